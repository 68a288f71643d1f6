#include "platform/emu/translation_abort.h"

#include <setjmp.h>
#include <signal.h>

namespace rmkit::emu::detail {

namespace {

thread_local sigjmp_buf* translation_abort = nullptr;

void on_abort(int) {
    if (translation_abort) siglongjmp(*translation_abort, 1);
}

}  // namespace

std::optional<uc_err> unless_aborted(const std::function<uc_err()>& run) {
    struct sigaction ours {};
    struct sigaction previous {};
    ours.sa_handler = on_abort;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGABRT, &ours, &previous);
    sigjmp_buf target;
    std::optional<uc_err> result;
    if (sigsetjmp(target, 1) == 0) {
        translation_abort = &target;
        result = run();
    }
    translation_abort = nullptr;
    sigaction(SIGABRT, &previous, nullptr);
    return result;
}

}  // namespace rmkit::emu::detail

// Unicorn 2.0 does not free the bitmap it keeps for a page of translated
// code that the program writes to when the emulator closes; LeakSanitizer
// builds of this library are told that leak is none of theirs.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define RMKIT_EMU_LEAKS_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RMKIT_EMU_LEAKS_CHECKED)
extern "C" const char* __lsan_default_suppressions() { return "leak:libunicorn.so\n"; }
#endif
