// Cases whose output is the result: dump lines, flags lines, quoted texts and
// plain writes. Each line starts with a label; the caller checks the rest.
// The texts these cases need lie in the block's work area, which no routine
// uses, below offset 80h so the block's own dump lines stay as documented;
// the area is zero again afterwards.
#include <stdint.h>

#include <rmkit/rmkit.h>
#include "conformance/report.h"

namespace conformance {

namespace {

using namespace rmkit;

constexpr uint16_t pattern_at = 0x10;
constexpr uint8_t pattern[16] = {0x00, 0x1F, 0x20, 0x21, 0x41, 0x7E, 0x7F, 0x80,
                                 0xFF, 0x30, 0x39, 0x61, 0x7A, 0x2E, 0x0D, 0x0A};
constexpr uint16_t line_end_at = 0x40;
constexpr char bar_line_end[] = "|\r\n";
constexpr uint16_t abc_at = 0x50;
constexpr uint16_t empty_at = 0x58;
constexpr uint16_t quote_at = 0x60;
constexpr uint16_t used_bytes = 0x70;
constexpr uint16_t paragraph_bytes = 16;

void place(uint16_t at, const char* text) {
    put(reinterpret_cast<char*>(data_block.work_area + at), text);
}

void point_line_end_at(uint16_t offset) {
    data_block.newline_ptr[0] = static_cast<uint8_t>(offset);
    data_block.newline_ptr[1] = static_cast<uint8_t>(offset >> 8);
}

// A dump shown from a segment `below` paragraphs under the block's, at
// `offset` further on, so that the same bytes show.
struct Dump {
    const char* label;
    uint16_t offset;
    uint8_t lines;  // none for a quoted text
    uint8_t below;
};

constexpr Dump dumps[] = {
    {"dbg_dump 0080", 0x80, 1, 0},
    {"dbg_dump 00A0 2 lines", 0xA0, 2, 0},
    {"dbg_dump pattern", pattern_at, 1, 0},
    {"dbg_dump pattern from segment D-1", pattern_at, 1, 1},
};

void show_dumps(uint16_t d) {
    show("dbg_dump 0 lines");
    write("[");
    dbg_dump(d, 0, 0);
    write("]");
    end_line();
    for (const Dump& dump : dumps) {
        show(dump.label);
        dbg_dump(static_cast<uint16_t>(d - dump.below),
                 static_cast<uint16_t>(dump.offset + dump.below * paragraph_bytes), dump.lines);
    }
}

void show_flags() {
    show("dbg_print_flags");
    dbg_print_flags();
}

void show_other_line_end(uint16_t d) {
    const auto crlf_at = static_cast<uint16_t>(data_block.newline_ptr[0] | data_block.newline_ptr[1] << 8);
    place(line_end_at, bar_line_end);
    point_line_end_at(line_end_at);
    show("dbg_dump with line end |");
    dbg_dump(d, pattern_at, 1);
    show("dbg_print_flags with line end |");
    dbg_print_flags();
    point_line_end_at(crlf_at);
}

// A quoted text shown in the same way as a dump.
constexpr Dump quoted[] = {
    {"dbg_print_quoted abc", abc_at, 0, 0},
    {"dbg_print_quoted empty", empty_at, 0, 0},
    {"dbg_print_quoted it's", quote_at, 0, 0},
    {"dbg_print_quoted abc from segment D-5", abc_at, 0, 5},
};

void show_quoted(uint16_t d) {
    for (const Dump& text : quoted) {
        show(text.label);
        dbg_print_quoted(static_cast<uint16_t>(d - text.below),
                         static_cast<uint16_t>(text.offset + text.below * paragraph_bytes));
        end_line();
    }
}

void show_writes() {
    show("con_write_text empty");
    write("[");
    con_write_text("");
    write("]");
    end_line();
    show("con_write_char XY");
    con_write_char('X');
    con_write_char('Y');
    end_line();
}

}  // namespace

void run_shown_cases(uint16_t d) {
    for (uint16_t i = 0; i < sizeof pattern; ++i) data_block.work_area[pattern_at + i] = pattern[i];
    place(abc_at, "abc");
    place(quote_at, "it's");
    show_dumps(d);
    show_flags();
    show_other_line_end(d);
    show_quoted(d);
    show_writes();
    for (uint16_t i = 0; i < used_bytes; ++i) data_block.work_area[i] = 0;
}

}  // namespace conformance
