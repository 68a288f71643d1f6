#include <rmkit/diag/dump.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/hex.h>
#include <rmkit/diag/line_end.h>

namespace rmkit {

namespace {
constexpr uint16_t bytes_per_line = 16;
constexpr uint16_t half_line = 8;
constexpr uint8_t first_shown = 0x21;   // blank, controls, DEL and 80h up show as dots
constexpr uint8_t last_shown = 0x7E;
constexpr char hidden_byte = '.';

void write_scratch() { con_write_text(data_block.cvt_scratch); }

// The bytes are read through the port looked up once per dump: nothing a
// dump calls can install another.
void write_hex_column(PlatformPort& port, SegAddr line) {
    for (uint16_t i = 0; i < bytes_per_line; ++i) {
        cvt_hex8(port.mem_byte(line.plus(i)), data_block.cvt_scratch);
        write_scratch();
        con_write_text(data_block.blank_text);
        if (i == half_line - 1) con_write_text(data_block.mid_text);
    }
}

void write_character_column(PlatformPort& port, SegAddr line) {
    for (uint16_t i = 0; i < bytes_per_line; ++i) {
        const uint8_t byte = port.mem_byte(line.plus(i));
        // Chosen by mask rather than by branch: over binary data the branch
        // would be mispredicted on about every other byte.
        const bool shown = static_cast<uint8_t>(byte - first_shown) <= last_shown - first_shown;
        const uint8_t keep = static_cast<uint8_t>(-static_cast<int>(shown));
        con_write_char(static_cast<uint8_t>((byte & keep) | (hidden_byte & ~keep)));
    }
}
}  // namespace

// Flattened: a line makes 85 platform calls through a handful of small
// console and conversion routines, whose own calls cost more than their work
// where the whole program is in view.
[[gnu::flatten]] void dbg_dump(uint16_t segment, uint16_t offset, uint16_t lines) {
    PlatformPort& port = platform();
    SegAddr line{segment, offset};
    for (uint16_t n = 0; n < lines; ++n) {
        cvt_hex16(line.segment, data_block.cvt_scratch);
        write_scratch();
        con_write_text(data_block.colon_text);
        cvt_hex16(line.offset, data_block.cvt_scratch);
        write_scratch();
        con_write_text(data_block.gap_text);
        write_hex_column(port, line);
        con_write_char(' ');
        write_character_column(port, line);
        dbg_write_line_end();
        line = line.plus(bytes_per_line);
    }
}

}  // namespace rmkit
