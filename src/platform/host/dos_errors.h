// The DOS error code a program on the host is given for a failed
// operating-system call, so it meets the failure as it would under DOS.
#pragma once

#include <stdint.h>

namespace rmkit::host {

// For an errno of a failed read: a descriptor not open for reading
// (EBADF; 0-2 are always open), a directory (EISDIR) or one the program may
// not read (EACCES, EPERM) is DOS's "access denied", a device that failed
// (EIO) its "read fault", and anything else its "general failure".
uint16_t dos_error_of(int error);

}  // namespace rmkit::host
