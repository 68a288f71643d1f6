// A DOS program has no heap. operator new is defined in a section the
// linker script requires to be empty, so a program that allocates fails to
// link with the reason; kept out of the optimisation between functions,
// which would otherwise inline it into the program's code, out of that
// section; operator delete exists because every class with a
// virtual destructor refers to it, and it is never reached without new.
// The runtime includes no library header: <new> needs the 32-bit C library's
// headers, which a machine without g++-multilib lacks. The types of the
// operators' arguments are declared here as the library declares them, so
// the names match those a program that includes <new> refers to.
#include "platform/dos/runtime.h"

namespace std {
using size_t = decltype(sizeof 0);
enum class align_val_t : size_t {};
struct nothrow_t {
    explicit nothrow_t() = default;
};
}  // namespace std

namespace {

[[noreturn]] void no_heap() {
    rmkit::dos::abort_with("operator delete called: a DOS program has no heap\r\n");
}

}  // namespace

[[gnu::noipa, gnu::section(".no_heap")]] void* operator new(std::size_t) { no_heap(); }
[[gnu::noipa, gnu::section(".no_heap")]] void* operator new[](std::size_t) { no_heap(); }
[[gnu::noipa, gnu::section(".no_heap")]] void* operator new(std::size_t, std::align_val_t) { no_heap(); }
[[gnu::noipa, gnu::section(".no_heap")]] void* operator new[](std::size_t, std::align_val_t) { no_heap(); }
[[gnu::noipa, gnu::section(".no_heap")]] void* operator new(std::size_t, const std::nothrow_t&) noexcept {
    no_heap();
}
[[gnu::noipa, gnu::section(".no_heap")]] void* operator new[](std::size_t, const std::nothrow_t&) noexcept {
    no_heap();
}

void operator delete(void*) noexcept { no_heap(); }
void operator delete[](void*) noexcept { no_heap(); }
void operator delete(void*, std::size_t) noexcept { no_heap(); }
void operator delete[](void*, std::size_t) noexcept { no_heap(); }
void operator delete(void*, std::align_val_t) noexcept { no_heap(); }
void operator delete[](void*, std::align_val_t) noexcept { no_heap(); }
void operator delete(void*, std::size_t, std::align_val_t) noexcept { no_heap(); }
void operator delete[](void*, std::size_t, std::align_val_t) noexcept { no_heap(); }
