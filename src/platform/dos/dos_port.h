// The platform on real DOS: each operation is one DOS or BIOS call, one
// port access or one processor instruction, issued from 16-bit real mode.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit::dos {

// A DOS program has this one provider, so PlatformPort's operations are
// its own members there (RMKIT_ONE_PROVIDER), defined in dos_port.cpp, and
// a program links only those it calls. Notes on them:
// - terminate runs the destructors of statics first, the last constructed
//   first;
// - key_ready and key_read are INT 16h fn 01h/00h: keys that only the
//   enhanced functions report (F11, F12 and the like) are dropped by the
//   BIOS and never delivered;
// - command_tail takes a length byte above command_tail_max (some shells
//   mark a longer line so) as command_tail_max: the bytes past it are no
//   tail's.
#ifndef RMKIT_ONE_PROVIDER
#error "the DOS provider is built with RMKIT_ONE_PROVIDER, as every DOS source is"
#endif

class DosPort final : public PlatformPort {};

// With -m16 a data pointer is an offset into the one segment that CS, DS,
// ES and SS share.
inline uint16_t offset_of(const void* pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The one port of a DOS program; constant-initialised, so it exists before
// the start-up code runs anything.
extern constinit DosPort dos_port;

}  // namespace rmkit::dos
