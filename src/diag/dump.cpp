#include <rmkit/diag/dump.h>

#include <stddef.h>
#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/hex.h>
#include <rmkit/platform/ascii.h>

namespace rmkit {

namespace {
constexpr uint16_t bytes_per_line = 16;
constexpr uint16_t half_line = 8;
constexpr uint8_t first_shown = ascii::first_printable + 1;   // blank, controls, DEL and 80h up show as dots
constexpr uint8_t last_shown = ascii::last_printable;
constexpr char hidden_byte = '.';

// Each part of a line is one call where the build optimises for size, as
// the DOS build does, and inlined into one routine where it optimises for
// speed.
#ifdef __OPTIMIZE_SIZE__
#define LINE_PART [[gnu::noinline]]
#else
#define LINE_PART
#endif

// The texts between the columns, each written as it stands in the block,
// and the hexadecimal digits, measured with them to tell whether a NUL lies
// among them; their offsets in Piece's order.
enum class Piece : uint8_t { colon, gap, blank, mid, digits };
constexpr uint16_t piece_offsets[] = {offsetof(DataBlock, colon_text), offsetof(DataBlock, gap_text),
                                      offsetof(DataBlock, blank_text), offsetof(DataBlock, mid_text),
                                      offsetof(DataBlock, hex_digits)};
constexpr uint8_t piece_count = sizeof piece_offsets / sizeof piece_offsets[0];

// The pieces' lengths, measured once a dump; their places are fixed.
struct Pieces {
    uint16_t lengths[piece_count];

    // No NUL among the hexadecimal digits.
    bool digits_shown() const {
        return lengths[static_cast<uint8_t>(Piece::digits)] >= sizeof data_block.hex_digits;
    }

    BlockText operator[](Piece piece) const {
        const auto index = static_cast<uint8_t>(piece);
        return {reinterpret_cast<const char*>(&data_block) + piece_offsets[index], lengths[index]};
    }
};

// A shown byte is itself, any other a dot. Chosen by mask rather than by
// branch where the build optimises for speed: over binary data the branch
// would be mispredicted on about every other byte. Where it optimises for
// size, as the DOS build does, the branch is the fewer instructions.
constexpr uint8_t shown_as(uint8_t byte) {
    const bool shown = static_cast<uint8_t>(byte - first_shown) <= last_shown - first_shown;
#ifdef __OPTIMIZE_SIZE__
    return shown ? byte : hidden_byte;
#else
    const uint8_t keep = static_cast<uint8_t>(-static_cast<int>(shown));
    return static_cast<uint8_t>((byte & keep) | (hidden_byte & ~keep));
#endif
}

// The same for a whole line's bytes at once, as one vector (a compiler
// extension, no library): a compare, two masks and an or for all sixteen,
// where byte by byte -O3 assembled the masks one at a time.
using ByteRow = uint8_t __attribute__((vector_size(bytes_per_line)));

// In place: a vector passed by value or returned would take an ABI of its
// own where the target has no vector registers (the DOS build).
void show_row(ByteRow& bytes) {
    const auto keep = reinterpret_cast<ByteRow>(static_cast<ByteRow>(bytes - first_shown) <= last_shown - first_shown);
    bytes = (bytes & keep) | (static_cast<ByteRow>(ByteRow{} + hidden_byte) & ~keep);
}

constexpr uint16_t scratch_first = offsetof(DataBlock, cvt_scratch);
constexpr uint16_t scratch_end = scratch_first + hex16_digits + 1;   // past the NUL after the most digits

// One call where the build optimises for size.
LINE_PART BlockText text_at(uint16_t offset) { return data_text_at(offset); }

// The block offset newline_ptr holds, and the text there, as
// data_line_end() reads it.
uint16_t line_end_offset() {
    return static_cast<uint16_t>(data_block.newline_ptr[0] | data_block.newline_ptr[1] << 8);
}
BlockText line_end_text() { return text_at(line_end_offset()); }

// The line end as it stands when the dump starts, and whether it stays so:
// it does when it starts past the scratch bytes the dump writes, which its
// text then cannot reach (an offset outside the block gives the empty
// text). One that starts before them may run into them, and is read again
// for each line.
struct LineEndAtStart {
    BlockText text;
    bool fixed;

    void measure() {
        const uint16_t offset = line_end_offset();
        text = text_at(offset);
        fixed = offset >= scratch_end;
    }
};

// The line's bytes through one run of memory, or through mem_byte where the
// port has no run for them, each read when the calls would read it.
class RunBytes {
public:
    explicit RunBytes(const uint8_t* run) : run_(run) {}
    uint8_t at(uint16_t i) const { return run_[i]; }
    void row(uint8_t* bytes) const { __builtin_memcpy(bytes, run_, bytes_per_line); }
    // Whether a read can see the scratch area, which the line's digits pass
    // through: only then do they have to be stored there one by one.
    bool may_show_scratch() const {
        const auto first = reinterpret_cast<uintptr_t>(run_);
        const auto scratch = reinterpret_cast<uintptr_t>(&data_block) + scratch_first;
        return first < scratch + (scratch_end - scratch_first) && scratch < first + bytes_per_line;
    }

private:
    const uint8_t* run_;
};

class PortBytes {
public:
    PortBytes(PlatformPort& port, SegAddr line) : port_(port), line_(line) {}
    uint8_t at(uint16_t i) const { return port_.mem_byte(line_.plus(i)); }
    void row(uint8_t* bytes) const {
        for (uint16_t i = 0; i < bytes_per_line; ++i) bytes[i] = at(i);
    }
    bool may_show_scratch() const { return true; }

private:
    PlatformPort& port_;
    SegAddr line_;
};

// The two digits of every byte value as they stand in the text, made from
// hex_digits, and made again only when a dump finds them changed: one copy a
// byte instead of two look-ups, and the table is not rebuilt for each dump.
// Static, like the dump's other measurements (LineWriter).
class DigitPairs {
public:
    using Pair = char[hex8_digits];

    static const Pair* current() {
        if (!made_ || __builtin_memcmp(made_from_, data_block.hex_digits, sizeof made_from_) != 0) make();
        return pairs_;
    }

private:
    static void make() {
        __builtin_memcpy(made_from_, data_block.hex_digits, sizeof made_from_);
        for (uint16_t value = 0; value < pair_count; ++value) {
            pairs_[value][0] = made_from_[value >> 4];
            pairs_[value][1] = made_from_[value & 0xF];
        }
        made_ = true;
    }

    static constexpr uint16_t pair_count = 256;
    static inline Pair pairs_[pair_count];
    static inline char made_from_[sizeof data_block.hex_digits];
    static inline bool made_ = false;
};

// The line as the pieces make it, with the places of the address's digits,
// the bytes' digits and the bytes as characters, and the line end when it
// stays as it is: built once a dump, copied whole into the room a provider
// lends for each line, the changing bytes then stored over it. Pieces too
// long for it leave the dump to the calls.
class LineLayout {
public:
    // Room for pieces of a few bytes; the copy of the whole of it for every
    // line is of a fixed size, which needs no loop.
    static constexpr uint16_t capacity = 128;

    // False when the line would not fit. The segment's digits stay in it.
    bool build(const Pieces& pieces, const LineEndAtStart& line_end, uint16_t segment) {
        built_ = true;
        pairs_ = DigitPairs::current();
        char digits[hex16_digits + 1];
        cvt_hex16(segment, digits);
        put(BlockText{digits, hex16_digits});
        put(pieces[Piece::colon]);
        offset_at_ = length_;
        reserve(hex16_digits);
        put(pieces[Piece::gap]);
        for (uint16_t i = 0; i < bytes_per_line; ++i) {
            hex_at_[i] = length_;
            reserve(hex8_digits);
            put(pieces[Piece::blank]);
            if (i == half_line - 1) put(pieces[Piece::mid]);
        }
        put(BlockText{" ", 1});
        characters_at_ = length_;
        reserve(bytes_per_line);
        line_end_fixed_ = line_end.fixed;
        if (line_end.fixed) put(line_end.text);
        // A line end the scratch area can reach may take the rest of the block.
        const auto rest = static_cast<uint16_t>(reinterpret_cast<const char*>(&data_block) + data_block_size -
                                                line_end.text.bytes);
        const uint16_t most = static_cast<uint16_t>(length_ + (line_end.fixed ? 0 : rest));
        room_ = most > capacity ? most : capacity;
        return length_ <= capacity;
    }

    bool built() const { return built_; }
    // Whether this dump's lines go by the calls: no layout holds them.
    bool unfit() const { return unfit_; }
    void set_unfit() { unfit_ = true; }
    // Room to ask for a line: its most and the whole layout; before the
    // layout is built, the most any layout it holds can need.
    uint16_t room() const { return room_; }

    // The line at `room`; returns its length. The bytes' digits pass
    // through the scratch area, as the calls' do, where a read of the line's
    // bytes could see it; elsewhere only the scratch's last state is stored.
    template <typename Bytes>
    uint16_t store(OutputByte* room, SegAddr line, const Bytes& bytes) const {
        __builtin_memcpy(room, bytes_, capacity);
        uint8_t row[bytes_per_line];
        if (bytes.may_show_scratch()) {
            cvt_hex16(line.segment, data_block.cvt_scratch);
            copy_text(room, data_block.cvt_scratch, hex16_digits);
            cvt_hex16(line.offset, data_block.cvt_scratch);
            copy_text(room + offset_at_, data_block.cvt_scratch, hex16_digits);
            for (uint16_t i = 0; i < bytes_per_line; ++i) {
                cvt_hex8(bytes.at(i), data_block.cvt_scratch);
                copy_text(room + hex_at_[i], data_block.cvt_scratch, hex8_digits);
            }
            bytes.row(row);
        } else {
            bytes.row(row);
            const auto high = static_cast<uint8_t>(line.offset >> 8);
            const auto low = static_cast<uint8_t>(line.offset);
            __builtin_memcpy(room + offset_at_, pairs_[high], hex8_digits);
            __builtin_memcpy(room + offset_at_ + hex8_digits, pairs_[low], hex8_digits);
#ifndef __OPTIMIZE_SIZE__
#pragma GCC unroll 16
#endif
            for (uint16_t i = 0; i < bytes_per_line; ++i) __builtin_memcpy(room + hex_at_[i], pairs_[row[i]], hex8_digits);
            // The scratch as the calls leave it: the last byte's digits and
            // NUL, then the offset's last digit and NUL.
            char* const scratch = data_block.cvt_scratch;
            __builtin_memcpy(scratch, pairs_[row[bytes_per_line - 1]], hex8_digits);
            scratch[hex8_digits] = 0;
            scratch[hex16_digits - 1] = pairs_[low][1];
            scratch[hex16_digits] = 0;
        }
        ByteRow characters;
        __builtin_memcpy(&characters, row, bytes_per_line);
        show_row(characters);
        __builtin_memcpy(room + characters_at_, &characters, bytes_per_line);
        if (line_end_fixed_) return length_;
        // Read now, after the line's digits, as the calls read it.
        const BlockText line_end = data_line_end();
        copy_text(room + length_, line_end.bytes, line_end.length);
        return static_cast<uint16_t>(length_ + line_end.length);
    }

private:
    static void copy_text(OutputByte* at, const char* text, uint16_t count) {
        for (uint16_t i = 0; i < count; ++i) at[i] = OutputByte{static_cast<uint8_t>(text[i])};
    }
    void reserve(uint16_t count) { length_ = static_cast<uint16_t>(length_ + count); }
    void put(BlockText text) {
        for (uint16_t i = 0; i < text.length && length_ + i < capacity; ++i) {
            bytes_[length_ + i] = static_cast<uint8_t>(text.bytes[i]);
        }
        reserve(text.length);
    }

    const DigitPairs::Pair* pairs_ = nullptr;
    uint8_t bytes_[capacity];   // the places of the changing bytes hold anything
    uint16_t length_ = 0;
    uint16_t offset_at_ = 0;
    uint16_t hex_at_[bytes_per_line];
    uint16_t characters_at_ = 0;
    bool line_end_fixed_ = false;
    bool built_ = false;
    bool unfit_ = false;
    uint16_t room_ = capacity + data_block_size;
};

// One dump. The pieces and the hexadecimal digits are looked at once: nothing
// a dump calls writes them, and the scratch area the dump writes lies before
// the pieces, out of the way of their measuring. Each piece is cut at the
// block's end, as the line end is. The bytes are read and written through
// the port looked up once: nothing a dump calls can install another.
// What the dump measures once lives in static storage: with one port in the
// program its places are constants, which leaves the line's loops a register
// more; and two dumps never run at once, since both would write the block's
// one scratch area.
class LineWriter {
public:
    explicit LineWriter(PlatformPort& port) : port_(port) {
        for (uint8_t piece = 0; piece < piece_count; ++piece) {
            pieces_.lengths[piece] = text_at(piece_offsets[piece]).length;
        }
    }

    void write(uint16_t segment, uint16_t offset, uint16_t lines) {
        SegAddr line{segment, offset};
        segment_ = segment;
        line_end_.measure();
        // Apart from this object, which the calls' routines are given where
        // they are not inlined, so that a port that lends nothing leaves the
        // layout unused and the compiler drops it.
        LineLayout layout;
        for (uint16_t n = 0; n < lines; ++n) {
            if (!store_line(line, layout)) write_by_calls(line.offset);
            line = line.plus(bytes_per_line);
        }
    }

private:
    // The line in the room the port lends, if it lends any; its bytes are
    // read through one run of memory where the port has one for them. The
    // layout is built once the port has lent room, so a port that lends none
    // (the same on every line) leaves no work here. Digits with a NUL among
    // them make texts whose length depends on the values, and pieces too
    // long for the layout a line it cannot hold: those dumps go by the calls.
    bool store_line(SegAddr line, LineLayout& layout) {
        if (layout.unfit()) return false;
        OutputByte* const room = port_.output_room(layout.room());
        if (room == nullptr) return false;
        if (!layout.built() && !(pieces_.digits_shown() && layout.build(pieces_, line_end_, line.segment))) {
            port_.output_commit(0);
            layout.set_unfit();
            return false;
        }
        const uint8_t* const run = port_.memory_span(line, bytes_per_line);
        const uint16_t length = run != nullptr ? layout.store(room, line, RunBytes(run))
                                               : layout.store(room, line, PortBytes(port_, line));
        port_.output_commit(length);
        return true;
    }

    // The parts that are written once a line are calls of their own where
    // the build optimises for size; the sixteen bytes' writes are not. The
    // line end is measured again for each line only where the scratch area
    // can reach it.
    void write_by_calls(uint16_t offset) {
        write_address_part(segment_, pieces_[Piece::colon]);
        write_address_part(offset, pieces_[Piece::gap]);
        write_hex_column(offset);
        write_char(' ');
        write_character_column(offset);
        if (!line_end_.fixed) line_end_.text = line_end_text();
        write_text_apart(line_end_.text.length, line_end_.text.bytes);
    }

    // The segment's or the offset's digits, and the piece after them.
    LINE_PART void write_address_part(uint16_t value, BlockText after) {
        cvt_hex16(value, data_block.cvt_scratch);
        write_scratch(hex16_digits);
        write_text_apart(after.length, after.bytes);
    }

    void write_text(const char* bytes, uint16_t length) { port_.handle_write(stdout_handle, bytes, length); }
    void write_char(uint8_t character) { port_.char_out(character); }
    // The length first: its register is the one the count is passed in, so
    // the text's address need not move through another.
    LINE_PART void write_text_apart(uint16_t length, const char* bytes) { write_text(bytes, length); }

    void write_piece(Piece piece) {
        const BlockText text = pieces_[piece];
        write_text(text.bytes, text.length);
    }
    void write_piece_apart(Piece piece) {
        const BlockText text = pieces_[piece];
        write_text_apart(text.length, text.bytes);
    }

    // With no NUL among the digits the scratch text is all the digits just
    // stored, which is what measuring it would find.
    uint16_t scratch_length(uint8_t digits) const {
        return pieces_.digits_shown() ? digits : text_at(scratch_first).length;
    }
    void write_scratch(uint8_t digits) { write_text(data_block.cvt_scratch, scratch_length(digits)); }

    // The sixteen bytes of the hexadecimal column, each with its blank, the
    // middle text after the eighth.
    void write_hex_column(uint16_t offset) {
        for (uint16_t i = 0; i < bytes_per_line; ++i) {
            cvt_hex8(byte_at(offset + i), data_block.cvt_scratch);
            write_scratch(hex8_digits);
            write_piece(Piece::blank);
            if (i == half_line - 1) write_piece_apart(Piece::mid);
        }
    }

    void write_character_column(uint16_t offset) {
        const auto end = static_cast<uint16_t>(offset + bytes_per_line);
        for (uint16_t at = offset; at != end; ++at) write_char(shown_as(byte_at(at)));
    }

    // The byte at `offset` of the dump's segment, the sum wrapping inside it.
    uint8_t byte_at(int offset) const { return port_.mem_byte(SegAddr{segment_, static_cast<uint16_t>(offset)}); }

    PlatformPort& port_;
    // Static, where the line's loops read it from memory rather than keep
    // it in a register.
    static inline uint16_t segment_;
    static inline Pieces pieces_;
    static inline LineEndAtStart line_end_;
};

}  // namespace

// Flattened: where a port lends nothing, a line makes dozens of platform
// calls through a handful of small routines, whose own calls cost more than
// their work where the whole program is in view. Not inlined into its
// caller where the build optimises for size: the line's loops then have
// the registers to themselves.
LINE_PART [[gnu::flatten]] void dbg_dump(uint16_t segment, uint16_t offset, uint16_t lines) {
    LineWriter(platform()).write(segment, offset, lines);
}

#undef LINE_PART

}  // namespace rmkit
