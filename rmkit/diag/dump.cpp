#include <rmkit/diag/dump.h>

#include <stddef.h>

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

// Each part of a line is one call where the build optimises for size, as
// the DOS build does, and inlined into one routine where it optimises for
// speed.
#ifdef __OPTIMIZE_SIZE__
#define LINE_PART [[gnu::noinline]]
#else
#define LINE_PART
#endif

// The texts between the columns, each written as it stands in the block.
enum class Piece : uint8_t { colon, gap, blank, mid };
constexpr uint16_t piece_offsets[] = {offsetof(DataBlock, colon_text), offsetof(DataBlock, gap_text),
                                      offsetof(DataBlock, blank_text), offsetof(DataBlock, mid_text)};

// One dump. The pieces are measured once, each cut at the block's end as
// the line end is: nothing a dump calls writes them, and measuring runs on
// from them away from the scratch area the dump writes, which lies before
// them. The bytes are read through the port looked up once: nothing a dump
// calls can install another.
class LineWriter {
public:
    explicit LineWriter(PlatformPort& port) : port_(port) {
        for (uint8_t piece = 0; piece < pieces; ++piece) pieces_[piece] = data_text_at(piece_offsets[piece]);
    }

    void write(uint16_t segment, uint16_t offset, uint16_t lines) {
        SegAddr line{segment, offset};
        for (uint16_t n = 0; n < lines; ++n) {
            cvt_hex16(line.segment, data_block.cvt_scratch);
            write_scratch(hex16_digits);
            write_piece(Piece::colon);
            cvt_hex16(line.offset, data_block.cvt_scratch);
            write_scratch(hex16_digits);
            write_piece(Piece::gap);
            write_hex_column(line);
            con_write_char(' ');
            write_character_column(line);
            dbg_write_line_end();
            line = line.plus(bytes_per_line);
        }
    }

private:
    static constexpr uint8_t pieces = 4;

    LINE_PART void write_piece(Piece piece) {
        const BlockText& text = pieces_[static_cast<uint8_t>(piece)];
        con_write_bytes(text.bytes, text.length);
    }

    // The digits just stored end at their NUL, so the scratch text is no
    // longer than they are; counting within them lets an optimising build
    // take each byte's test from the digit it has just stored.
    LINE_PART static void write_scratch(uint8_t digits) {
        uint16_t length = 0;
#ifndef __OPTIMIZE_SIZE__
#pragma GCC unroll 4
#endif
        for (; length < digits; ++length) {
            if (data_block.cvt_scratch[length] == 0) break;
        }
        con_write_bytes(data_block.cvt_scratch, length);
    }

    void write_hex_column(SegAddr line) {
        for (uint16_t i = 0; i < bytes_per_line; ++i) {
            cvt_hex8(port_.mem_byte(line.plus(i)), data_block.cvt_scratch);
            write_scratch(hex8_digits);
            write_piece(Piece::blank);
            if (i == half_line - 1) write_piece(Piece::mid);
        }
    }

    void write_character_column(SegAddr line) {
        for (uint16_t i = 0; i < bytes_per_line; ++i) {
            const uint8_t byte = port_.mem_byte(line.plus(i));
            // Chosen by mask rather than by branch: over binary data the branch
            // would be mispredicted on about every other byte.
            const bool shown = static_cast<uint8_t>(byte - first_shown) <= last_shown - first_shown;
            const uint8_t keep = static_cast<uint8_t>(-static_cast<int>(shown));
            con_write_char(static_cast<uint8_t>((byte & keep) | (hidden_byte & ~keep)));
        }
    }

    PlatformPort& port_;
    BlockText pieces_[pieces];
};

#undef LINE_PART
}  // namespace

// Flattened: a line makes 85 platform calls through a handful of small
// routines, whose own calls cost more than their work where the whole
// program is in view.
[[gnu::flatten]] void dbg_dump(uint16_t segment, uint16_t offset, uint16_t lines) {
    LineWriter(platform()).write(segment, offset, lines);
}

}  // namespace rmkit
