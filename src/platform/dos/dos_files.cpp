// The handle and file services on DOS: each one INT 21h call, AX and the
// carry flag taken as DOS leaves them. Each call first checks the stack's
// guard, as every DOS call of the provider does.
#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"
#include "platform/pc_services.h"

namespace rmkit {

using namespace dos;

namespace {

// AX, or DOS's error code in it when the carry flag is set.
template <typename T>
FileResult<T> result_of(uint16_t ax, bool carry) {
    return carry ? FileResult<T>::failed(ax) : FileResult<T>{static_cast<T>(ax), dos_ok};
}

FileStatus status_of(uint16_t ax, bool carry) { return FileStatus{carry ? ax : dos_ok}; }

// A call that takes DS:DX and gives AX.
[[gnu::always_inline]] inline uint16_t call_with_text(uint8_t function, uint8_t al, uint16_t cx,
                                                      const void* text, bool& carry) {
    uint16_t ax = pc::word_of(function, al);
    asm volatile("int %[vector]"
                 : "+a"(ax), "=@ccc"(carry), "+c"(cx)
                 : "d"(offset_of(text)), [vector] "i"(pc::dos_interrupt)
                 : "memory");
    return ax;
}

// Points DOS's search record at `found` (fn 1Ah), for the search call next.
// Where a service reads nothing from AL, its number goes into AH in the
// statement itself, as a 16-bit load (dos_port.cpp).
void use_record(FindData& found) {
    asm volatile("movb %0, %%ah\n\t"
                 "int %[vector]"
                 :
                 : "i"(pc::dos_set_search_record), "d"(offset_of(&found)),
                   [vector] "i"(pc::dos_interrupt)
                 : "eax", "memory");
}

}  // namespace

FileResult<FileHandle> PlatformPort::handle_create(const char* path, uint8_t attributes) {
    check_stack();
    bool carry;
    const uint16_t ax = call_with_text(pc::dos_create, 0, attributes, path, carry);
    return result_of<FileHandle>(ax, carry);
}

FileResult<FileHandle> PlatformPort::handle_open(const char* path, uint8_t mode) {
    check_stack();
    bool carry;
    const uint16_t ax = call_with_text(pc::dos_open, mode, 0, path, carry);
    return result_of<FileHandle>(ax, carry);
}

FileStatus PlatformPort::handle_close(uint16_t handle) {
    check_stack();
    uint16_t ax;
    bool carry;
    asm volatile("movb %2, %%ah\n\t"
                 "int %[vector]"
                 : "=a"(ax), "=@ccc"(carry)
                 : "i"(pc::dos_close), "b"(handle), [vector] "i"(pc::dos_interrupt)
                 : "memory");
    return status_of(ax, carry);
}

FileResult<uint32_t> PlatformPort::handle_seek(uint16_t handle, int32_t offset, SeekFrom from) {
    check_stack();
    const auto place = static_cast<uint32_t>(offset);
    uint16_t ax = pc::word_of(pc::dos_seek, static_cast<uint8_t>(from));
    uint16_t dx = static_cast<uint16_t>(place);
    bool carry;
    asm volatile("int %[vector]"
                 : "+a"(ax), "+d"(dx), "=@ccc"(carry)
                 : "b"(handle), "c"(static_cast<uint16_t>(place >> 16)), [vector] "i"(pc::dos_interrupt)
                 : "memory");
    if (carry) return FileResult<uint32_t>::failed(ax);
    return FileResult<uint32_t>{uint32_t{dx} << 16 | ax, dos_ok};
}

FileResult<DosStamp> PlatformPort::handle_date(uint16_t handle) {
    check_stack();
    uint16_t ax = pc::word_of(pc::dos_date, pc::dos_date_get);
    uint16_t cx;
    uint16_t dx;
    bool carry;
    asm volatile("int %[vector]"
                 : "+a"(ax), "=c"(cx), "=d"(dx), "=@ccc"(carry)
                 : "b"(handle), [vector] "i"(pc::dos_interrupt)
                 : "memory");
    if (carry) return FileResult<DosStamp>::failed(ax);
    return FileResult<DosStamp>{DosStamp{cx, dx}, dos_ok};
}

FileStatus PlatformPort::path_delete(const char* path) {
    check_stack();
    bool carry;
    const uint16_t ax = call_with_text(pc::dos_delete, 0, 0, path, carry);
    return status_of(ax, carry);
}

// ES is DS in a DOS program, so ES:DI is the new name's offset.
FileStatus PlatformPort::path_rename(const char* from, const char* to) {
    check_stack();
    uint16_t ax;
    bool carry;
    asm volatile("movb %2, %%ah\n\t"
                 "int %[vector]"
                 : "=a"(ax), "=@ccc"(carry)
                 : "i"(pc::dos_rename), "d"(offset_of(from)), "D"(offset_of(to)),
                   [vector] "i"(pc::dos_interrupt)
                 : "memory");
    return status_of(ax, carry);
}

FileResult<uint8_t> PlatformPort::path_attributes(const char* path) {
    check_stack();
    uint16_t cx = 0;
    uint16_t ax = pc::word_of(pc::dos_attributes, pc::dos_attributes_get);
    bool carry;
    asm volatile("int %[vector]"
                 : "+a"(ax), "+c"(cx), "=@ccc"(carry)
                 : "d"(offset_of(path)), [vector] "i"(pc::dos_interrupt)
                 : "memory");
    if (carry) return FileResult<uint8_t>::failed(ax);
    return FileResult<uint8_t>{static_cast<uint8_t>(cx), dos_ok};
}

FileStatus PlatformPort::find_first(const char* pattern, uint8_t attributes, FindData& found) {
    check_stack();
    use_record(found);
    bool carry;
    const uint16_t ax = call_with_text(pc::dos_find_first, 0, attributes, pattern, carry);
    return status_of(ax, carry);
}

FileStatus PlatformPort::find_next(FindData& found) {
    check_stack();
    use_record(found);
    uint16_t ax;
    bool carry;
    asm volatile("movb %2, %%ah\n\t"
                 "int %[vector]"
                 : "=a"(ax), "=@ccc"(carry)
                 : "i"(pc::dos_find_next), [vector] "i"(pc::dos_interrupt)
                 : "memory");
    return status_of(ax, carry);
}

}  // namespace rmkit
