// The facts the start-up and the fault entries write as macros, held equal
// to the names the C++ code uses.
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

#include "platform/dos/asm_facts.h"
#include "platform/dos/runtime.h"
#include "platform/pc_services.h"

namespace rmkit::dos {

static_assert(RMKIT_DOS_INTERRUPT == pc::dos_interrupt);
static_assert(RMKIT_DOS_SET_VECTOR == pc::dos_set_vector);
static_assert(RMKIT_DOS_GET_VECTOR == pc::dos_get_vector);
static_assert(RMKIT_DOS_HANDLE_WRITE == pc::dos_handle_write);
static_assert(RMKIT_DOS_TERMINATE == pc::dos_terminate);
static_assert(RMKIT_STDERR_HANDLE == stderr_handle);
static_assert(RMKIT_ABORT_STATUS == abort_status);
static_assert(RMKIT_PSP_MEMORY_END == pc::psp_memory_end);
static_assert(RMKIT_DIVIDE_ERROR_INTERRUPT == pc::divide_error_interrupt);
static_assert(RMKIT_BREAK_INTERRUPT == pc::dos_break_interrupt);
static_assert(RMKIT_TICK_INTERRUPT == pc::timer_tick_interrupt);
static_assert(RMKIT_INTERRUPT_CONTROLLER_PORT == pc::interrupt_controller_port);
static_assert(RMKIT_END_OF_INTERRUPT == pc::end_of_interrupt);

}  // namespace rmkit::dos
