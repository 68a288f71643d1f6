// RUNTIME.COM: ordinary C++ on DOS. The first byte of standard input picks
// what it does; standard error is made a copy of standard output, so the
// test reads the runtime's messages from the same file.
#include <stddef.h>
#include <stdint.h>

#include <rmkit/console/command_line.h>
#include <rmkit/console/console.h>
#include <rmkit/platform/dos/program.h>
#include <rmkit/platform/port.h>

#include "dos/runtime/cases.h"
#include "dos/runtime/early.h"
#include "dos/runtime/faults.h"
#include "dos/runtime/noisy.h"

extern "C" {
void* memcpy(void* destination, const void* source, size_t count);
void* memmove(void* destination, const void* source, size_t count);
void* memset(void* destination, int value, size_t count);
int memcmp(const void* left, const void* right, size_t count);
}

namespace rmkit::dostest {
namespace {

Noisy first_global{'p'};

void write_hex(uint64_t value) {
    char digits[17];
    for (int place = 15; place >= 0; --place) {
        digits[place] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    digits[16] = ' ';
    con_write_bytes(digits, sizeof digits);
}

// DOS fn 46h: handle 2 becomes another name for handle 1.
void error_to_output() {
    uint16_t ax = 0x4600;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(uint16_t{stdout_handle}), "c"(uint16_t{stderr_handle})
                 : "cc");
}

Noisy& local_static() {
    static Noisy local{'s'};
    return local;
}

struct Block {
    uint8_t bytes[48];
};

Block counting_block(uint8_t first) {
    Block block;
    for (uint8_t& byte : block.bytes) byte = first++;
    return block;
}

// The copy is changed, never the caller's block.
uint8_t last_after_change(Block block) {
    block.bytes[47] = 0xEE;
    return block.bytes[47];
}

void copies() {
    const Block original = counting_block(0x30);
    Block copy = original;
    const Block cleared{};
    con_write_text(last_after_change(copy) == 0xEE && copy.bytes[47] == 0x5F &&
                           cleared.bytes[40] == 0
                       ? "copy ok\r\n"
                       : "copy wrong\r\n");
    char text[] = "0123456789";
    memmove(text + 2, text, 5);  // overlapping, moving up
    con_write_text(text);
    memmove(text, text + 3, 5);  // overlapping, moving down
    con_write_text(text);
    memset(text + 8, '*', 2);
    memcpy(text, "ab", 2);
    con_write_text(text);
    const int order = memcmp("abc", "abd", 3);
    con_write_text(order < 0 && memcmp("abc", "abc", 3) == 0 && memcmp("b", "a", 1) > 0
                       ? " cmp ok\r\n"
                       : " cmp wrong\r\n");
}

class Shape {
public:
    virtual ~Shape() = default;
    virtual uint16_t area() const = 0;
};

class Square final : public Shape {
public:
    explicit Square(uint16_t side) : side_{side} {}
    ~Square() override { con_write_text("~square "); }
    uint16_t area() const override { return static_cast<uint16_t>(side_ * side_); }

private:
    uint16_t side_;
};

void shapes() {
    const Square square{12};
    const Shape& shape = square;
    con_write_text(shape.area() == 144 ? "area ok " : "area wrong ");
}

void write_results(const Results& results) {
    for (uint8_t i = 0; i < results.count; ++i) write_hex(results.values[i]);
    con_write_text("\r\n");
}

// Through volatile copies, so the compiler must call its helpers.
void wide_numbers() {
    for (const DivisionCase& division : division_cases) {
        volatile int64_t dividend = division.dividend;
        volatile int64_t divisor = division.divisor;
        write_results(division_results(dividend, divisor));
    }
    for (const uint8_t count : shift_counts) {
        volatile uint8_t shift = count;
        volatile uint64_t value = shifted;
        write_results(shift_results(value, shift));
    }
}

class Late final : public Early {
public:
    void hook() override {}
};

struct Quiet {
    ~Quiet() { con_write_text("."); }
};

// `count` function-local statics with destructors, the last one first.
template <int count>
void statics() {
    static Quiet quiet;
    if constexpr (count > 1) statics<count - 1>();
}

char chosen_case() {
    char letter = '?';
    platform().handle_read(stdin_handle, &letter, 1);
    return letter;
}

}  // namespace
}  // namespace rmkit::dostest

void dos_program() {
    using namespace rmkit;
    using namespace rmkit::dostest;
    error_to_output();
    const char letter = chosen_case();
    con_write_bytes(&letter, 1);
    con_write_text("\r\n");
    switch (letter) {
    case 'r':  // everything, then returns
        local_static();
        local_static();
        con_write_text("\r\n");
        copies();
        shapes();
        con_write_text("\r\n");
        wide_numbers();
        return;
    case 'p': {
        const Late late;
        return;
    }
    case 'd':
        ::operator delete(&local_static());
        return;
    case 'f':  // with the two globals, a full table
        statics<30>();
        return;
    case 'o':  // one more than the table holds
        statics<31>();
        return;
    case 'z': {  // a 64-bit division by zero
        volatile uint64_t zero = 0;
        write_hex(shifted / zero);
        return;
    }
    case 'c':  // a Ctrl-C as DOS hands it on: DOS's handler ends the program
        asm volatile("int $0x23");
        con_write_text("the break returned\r\n");
        return;
    case 'x':  // ends from inside, destructors still run
        local_static();
        con_exit(7);
    default:
        run_fault(letter);
    }
}
