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
constexpr uint16_t not_open = rmkit::dos_error_invalid_handle;

// A checked read's result as one word: the count or DOS's error code, and
// bit 15 for the carry flag. The counts and codes here never reach it.
constexpr uint16_t carry_shown = 0x8000;

constexpr uint8_t page_0_row = 5;
constexpr uint8_t page_0_column = 10;

// A page's cursor word in the BIOS data area, as row high, column low.
uint16_t cursor_word(uint8_t page) {
    using namespace rmkit::pc;
    const auto column = static_cast<uint16_t>(bda_cursor_column + page * bda_cursor_word_bytes);
    const auto row = static_cast<uint16_t>(column + 1);
    return static_cast<uint16_t>(platform().bda_byte(row) << 8 | platform().bda_byte(column));
}

// Makes a case's calls; gives its result, if it has one.
uint16_t call(const ServiceCase& c) {
    char bytes[read_room];
    switch (c.service) {
    case Service::handle_read:
        return platform().handle_read(c.handle, bytes, c.count);
    case Service::handle_read_checked: {
        const rmkit::DosResult result = platform().handle_read_checked(c.handle, bytes, c.count);
        return static_cast<uint16_t>(result.value | (result.failed ? carry_shown : 0));
    }
    case Service::handle_write: {
        const char* text = *c.output != 0 ? c.output : *c.error_output != 0 ? c.error_output : "lost";
        platform().handle_write(c.handle, text, c.count);
        return 0;
    }
    case Service::cursor_page_0:
    case Service::cursor_page:
        break;
    }
    // Page 0 first, so that a cursor_set of another page that moved it shows.
    const auto page = static_cast<uint8_t>(c.handle);
    platform().cursor_set(rmkit::pc::shown_text_page, page_0_row, page_0_column);
    platform().cursor_set(page, static_cast<uint8_t>(c.count >> 8), static_cast<uint8_t>(c.count));
    return cursor_word(c.service == Service::cursor_page ? page : rmkit::pc::shown_text_page);
}

}  // namespace

const char* const service_routines[] = {"handle_read ", "handle_read_checked ", "handle_write ",
                                        "cursor_set ", "cursor_set "};
static_assert(sizeof service_routines / sizeof service_routines[0] ==
              static_cast<uint8_t>(Service::cursor_page) + 1);

using enum Service;

const ServiceCase service_cases[] = {
    {"5, not open", handle_read, free_handle, read_room, not_open, "", ""},
    {"19, not open", handle_read, last_free_handle, read_room, not_open, "", ""},
    {"20, past the table", handle_read, past_the_table, read_room, not_open, "", ""},
    {"FFFFh", handle_read, no_handle, read_room, not_open, "", ""},
    {"5, not open", handle_read_checked, free_handle, read_room, carry_shown | not_open, "", ""},
    {"FFFFh", handle_read_checked, no_handle, read_room, carry_shown | not_open, "", ""},
    // Before the line reads, which would miss any byte these took.
    {"0 count 0", handle_read, rmkit::stdin_handle, 0, 0, "", ""},
    {"0 count 0", handle_read_checked, rmkit::stdin_handle, 0, 0, "", ""},
    {"1 ab", handle_write, rmkit::stdout_handle, 2, 0, "ab", ""},
    {"1 count 0", handle_write, rmkit::stdout_handle, 0, 0, "", ""},
    {"2 err", handle_write, rmkit::stderr_handle, 3, 0, "", "err"},
    {"2 count 0", handle_write, rmkit::stderr_handle, 0, 0, "", ""},
    {"5, not open", handle_write, free_handle, 4, 0, "", ""},
    {"FFFFh", handle_write, no_handle, 4, 0, "", ""},
    // Row and column are read before anything is written: on a console the
    // writing moves page 0's cursor.
    {"page 1 leaves page 0's cursor", cursor_page_0, 1, 0x0714, 0x050A, "", ""},
    {"page 1 sets page 1's cursor", cursor_page, 1, 0x0714, 0x0714, "", ""},
    {"page 7 sets page 7's cursor", cursor_page, 7, 0x0304, 0x0304, "", ""},
};

const uint16_t service_case_count = sizeof service_cases / sizeof service_cases[0];

void run_service_cases() {
    for (const ServiceCase& c : service_cases) {
        write(service_routines[static_cast<uint8_t>(c.service)]);
        show(c.label);
        write("[");
        const uint16_t result = call(c);
        write("]");
        if (has_result(c)) {
            char got[5];
            char want[5];
            rmkit::cvt_hex16(result, got);
            rmkit::cvt_hex16(c.result, want);
            check(" gives", got, want);
        } else {
            end_line();
        }
    }
}

}  // namespace conformance
