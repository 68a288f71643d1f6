// The memory routines the compiler calls for copies and initialisers, even
// in freestanding code. Every pointer is an offset into the one segment, so
// the string instructions do each in one go; the start-up clears the
// direction flag and the functions leave it clear.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
    void* to = destination;
    asm volatile("rep movsb" : "+D"(to), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

void* memset(void* destination, int value, size_t count) {
    void* to = destination;
    asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return destination;
}

// Forwards unless the destination starts inside the source; then backwards
// from the last byte, so no byte is overwritten before it is copied.
void* memmove(void* destination, const void* source, size_t count) {
    const auto to = reinterpret_cast<uintptr_t>(destination);
    const auto from = reinterpret_cast<uintptr_t>(source);
    if (to - from >= count) return memcpy(destination, source, count);
    uintptr_t last_to = to + count - 1;
    uintptr_t last_from = from + count - 1;
    asm volatile("std\n\trep movsb\n\tcld"
                 : "+D"(last_to), "+S"(last_from), "+c"(count)
                 :
                 : "memory");
    return destination;
}

int memcmp(const void* left, const void* right, size_t count) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (; count > 0; --count, ++a, ++b) {
        if (*a != *b) return *a - *b;
    }
    return 0;
}

}  // extern "C"
