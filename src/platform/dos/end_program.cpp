// The one way a DOS program ends: every ending (a return from the program,
// con_exit, terminate, a fault the runtime stops) comes here.
#include "platform/pc_services.h"
#include "platform/dos/runtime.h"

namespace rmkit::dos {

void end_program(uint8_t status) {
    restore_vectors();
    asm volatile("int $0x21" : : "a"(pc::word_of(pc::dos_terminate, status)));
    __builtin_unreachable();
}

}  // namespace rmkit::dos
