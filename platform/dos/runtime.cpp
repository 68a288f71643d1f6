// What the compiler may call behind the program's back, since nothing from
// a C or C++ runtime library is linked.
#include "platform/dos/dos_port.h"

namespace {
// Exit status of a program that called a pure virtual function.
constexpr uint8_t pure_virtual_status = 255;
}  // namespace

extern "C" void __cxa_pure_virtual() { rmkit::dos_port.terminate(pure_virtual_status); }
