#include "platform/host/host_hardware.h"

namespace rmkit::host {

uint16_t processor_flags() {
#if defined(__x86_64__)
    return static_cast<uint16_t>(__builtin_ia32_readeflags_u64());
#elif defined(__i386__)
    return static_cast<uint16_t>(__builtin_ia32_readeflags_u32());
#else
    constexpr uint16_t always_set = 0x0002;
    constexpr uint16_t interrupt_enable = 0x0200;
    return always_set | interrupt_enable;
#endif
}

}  // namespace rmkit::host
