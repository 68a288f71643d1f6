/*
 * Samples the live flags at each call on x86, or returns a constant.
 */
#include "platform/host/processor.h"

#include <rmkit/platform/pc_map.h>

namespace rmkit::host {

uint16_t processor_flags() {
#if defined(__x86_64__)
    // The cast drops RFLAGS bits 16 and up.
    return static_cast<uint16_t>(__builtin_ia32_readeflags_u64());
#elif defined(__i386__)
    return static_cast<uint16_t>(__builtin_ia32_readeflags_u32());
#else
    return pc::flags_reserved_one | pc::flags_interrupt_enable;
#endif
}

}  // namespace rmkit::host
