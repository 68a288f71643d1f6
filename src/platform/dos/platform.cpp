// The routines' way to their port in a DOS program, which has the one
// provider from before its first instruction: no port to install, look up
// or miss, so each call of platform() compiles to the port's address.
#include <rmkit/platform/port.h>

#include "platform/dos/dos_port.h"

namespace rmkit {

PlatformPort& platform() { return dos::dos_port; }

}  // namespace rmkit
