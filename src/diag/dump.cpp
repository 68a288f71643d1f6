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

// The texts between the columns, each written as it stands in the block;
// their offsets in Piece's order.
enum class Piece : uint8_t { colon, gap, blank, mid };
constexpr uint16_t piece_offsets[] = {offsetof(DataBlock, colon_text), offsetof(DataBlock, gap_text),
                                      offsetof(DataBlock, blank_text), offsetof(DataBlock, mid_text)};
constexpr uint8_t piece_count = sizeof piece_offsets / sizeof piece_offsets[0];

// One dump. The pieces and the hexadecimal digits are looked at once: nothing
// a dump calls writes them, and the scratch area the dump writes lies before
// the pieces, out of the way of their measuring. Each piece is cut at the
// block's end, as the line end is. The bytes are read and written through
// the port looked up once: nothing a dump calls can install another.
class LineWriter {
public:
    explicit LineWriter(PlatformPort& port) : port_(port) {
        for (uint8_t piece = 0; piece < piece_count; ++piece) pieces_[piece] = data_text_at(piece_offsets[piece]);
        for (const char digit : data_block.hex_digits) digits_shown_ = digits_shown_ && digit != 0;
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
            write_char(' ');
            write_character_column(line);
            dbg_write_line_end();
            line = line.plus(bytes_per_line);
        }
    }

private:
    // Through the port held here: looked up for each call, as the console's
    // routines do, its pointer and vtable loads came first in every write.
    LINE_PART void write_text(const char* bytes, uint16_t length) {
        port_.handle_write(stdout_handle, bytes, length);
    }
    LINE_PART void write_char(uint8_t character) { port_.char_out(character); }

    LINE_PART void write_piece(Piece piece) {
        const BlockText& text = pieces_[static_cast<uint8_t>(piece)];
        write_text(text.bytes, text.length);
    }

    // With no NUL among the digits the scratch text is all the digits just
    // stored, which is what measuring it would find.
    LINE_PART void write_scratch(uint8_t digits) {
        write_text(data_block.cvt_scratch, digits_shown_ ? digits : con_text_length(data_block.cvt_scratch));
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
            write_char(static_cast<uint8_t>((byte & keep) | (hidden_byte & ~keep)));
        }
    }

    PlatformPort& port_;
    BlockText pieces_[piece_count];
    bool digits_shown_ = true;   // no NUL among the hexadecimal digits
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
