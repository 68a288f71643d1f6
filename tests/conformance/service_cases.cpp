#include "conformance/service_cases.h"

#include <rmkit/diag/hex.h>
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>
#include "conformance/report.h"

namespace conformance {

namespace {

using rmkit::platform;

// Handles that no program starts with: 5 and 19 are free places in DOS's
// table of 20, 20 lies past it.
constexpr uint16_t free_handle = 5;
constexpr uint16_t last_free_handle = 19;
constexpr uint16_t past_the_table = 20;
constexpr uint16_t no_handle = 0xFFFF;

constexpr uint16_t read_room = 4;

uint16_t read_from(uint16_t handle, uint16_t count) {
    char bytes[read_room];
    return platform().handle_read(handle, bytes, count);
}

// A checked read's result as one word: the count or DOS's error code, and
// bit 15 for the carry flag. The counts and codes here never reach it.
constexpr uint16_t carry_shown = 0x8000;

uint16_t checked_read_from(uint16_t handle, uint16_t count) {
    char bytes[read_room];
    const rmkit::DosResult result = platform().handle_read_checked(handle, bytes, count);
    return static_cast<uint16_t>(result.value | (result.failed ? carry_shown : 0));
}

// A write gives no result: the case checks what the streams received.
uint16_t write_to(uint16_t handle, const char* text, uint16_t count) {
    platform().handle_write(handle, text, count);
    return 0;
}

// A page's cursor word in the BIOS data area, as row high, column low.
uint16_t cursor_word(uint8_t page) {
    using namespace rmkit::pc;
    const auto column = static_cast<uint16_t>(bda_cursor_column + page * bda_cursor_word_bytes);
    const auto row = static_cast<uint16_t>(column + 1);
    return static_cast<uint16_t>(platform().bda_byte(row) << 8 | platform().bda_byte(column));
}

}  // namespace

const ServiceCase service_cases[] = {
    {"handle_read 5, not open", [] { return read_from(free_handle, read_room); }, true,
     rmkit::dos_error_invalid_handle, "", ""},
    {"handle_read 19, not open", [] { return read_from(last_free_handle, read_room); }, true,
     rmkit::dos_error_invalid_handle, "", ""},
    {"handle_read 20, past the table", [] { return read_from(past_the_table, read_room); }, true,
     rmkit::dos_error_invalid_handle, "", ""},
    {"handle_read FFFFh", [] { return read_from(no_handle, read_room); }, true,
     rmkit::dos_error_invalid_handle, "", ""},
    {"handle_read_checked 5, not open", [] { return checked_read_from(free_handle, read_room); },
     true, carry_shown | rmkit::dos_error_invalid_handle, "", ""},
    {"handle_read_checked FFFFh", [] { return checked_read_from(no_handle, read_room); }, true,
     carry_shown | rmkit::dos_error_invalid_handle, "", ""},
    // Before the line reads, which would miss any byte these took.
    {"handle_read 0 count 0", [] { return read_from(rmkit::stdin_handle, 0); }, true, 0, "", ""},
    {"handle_read_checked 0 count 0", [] { return checked_read_from(rmkit::stdin_handle, 0); },
     true, 0, "", ""},
    {"handle_write 1 ab", [] { return write_to(rmkit::stdout_handle, "ab", 2); }, false, 0,
     "ab", ""},
    {"handle_write 1 count 0", [] { return write_to(rmkit::stdout_handle, "lost", 0); }, false,
     0, "", ""},
    {"handle_write 2 err", [] { return write_to(rmkit::stderr_handle, "err", 3); }, false, 0, "",
     "err"},
    {"handle_write 2 count 0", [] { return write_to(rmkit::stderr_handle, "lost", 0); }, false,
     0, "", ""},
    {"handle_write 5, not open", [] { return write_to(free_handle, "lost", 4); }, false, 0, "",
     ""},
    {"handle_write FFFFh", [] { return write_to(no_handle, "lost", 4); }, false, 0, "", ""},
    // Row and column are read before anything is written: on a console the
    // writing moves page 0's cursor.
    {"cursor_set page 1 leaves page 0's cursor",
     [] {
         platform().cursor_set(rmkit::pc::shown_text_page, 5, 10);
         platform().cursor_set(1, 7, 20);
         return cursor_word(rmkit::pc::shown_text_page);
     },
     true, 0x050A, "", ""},
    {"cursor_set page 1 sets page 1's cursor",
     [] {
         platform().cursor_set(1, 7, 20);
         return cursor_word(1);
     },
     true, 0x0714, "", ""},
    {"cursor_set page 7 sets page 7's cursor",
     [] {
         platform().cursor_set(7, 3, 4);
         return cursor_word(7);
     },
     true, 0x0304, "", ""},
};

const uint16_t service_case_count = sizeof service_cases / sizeof service_cases[0];

void run_service_cases() {
    for (const ServiceCase& c : service_cases) {
        show(c.name);
        write("[");
        const uint16_t result = c.call();
        write("]");
        if (c.has_result) {
            char got[5];
            char want[5];
            rmkit::cvt_hex16(result, got);
            rmkit::cvt_hex16(c.result, want);
            write(" ");
            check("gives", got, want);
        } else {
            end_line();
        }
    }
}

}  // namespace conformance
