// Destructors of objects with static storage. The compiler registers each
// one with __cxa_atexit when its object has been constructed; the program's
// end runs them in reverse order.
#include "platform/dos/runtime.h"

namespace rmkit::dos {

namespace {

// One entry per global or function-local static with a destructor.
constexpr uint16_t max_exit_handlers = 32;
static_assert(max_exit_handlers == 32, "the message in __cxa_atexit names the limit");

struct ExitHandler {
    void (*function)(void*);
    void* object;
};

ExitHandler exit_handlers[max_exit_handlers];
uint16_t exit_handler_count;

}  // namespace

// Each handler leaves the table before it runs, so a destructor that ends
// the program does not run itself again. None runs on a stack that went
// past its bottom.
void run_exit_handlers() {
    check_stack_band();
    while (exit_handler_count > 0) {
        const ExitHandler handler = exit_handlers[--exit_handler_count];
        handler.function(handler.object);
    }
}

}  // namespace rmkit::dos

extern "C" {

// The one module of a .COM program.
void* __dso_handle = &__dso_handle;

int __cxa_atexit(void (*function)(void*), void* object, void*) {
    using namespace rmkit::dos;
    if (exit_handler_count == max_exit_handlers)
        abort_with("too many objects with destructors: a DOS program has room for 32\r\n");
    exit_handlers[exit_handler_count++] = ExitHandler{function, object};
    return 0;
}

}  // extern "C"
