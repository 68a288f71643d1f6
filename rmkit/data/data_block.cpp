/*
 * Builds the program's data block at compile time, can restore it at run time, and finds
 * zero-terminated texts in it by byte offset.
 */
#include <rmkit/data/data_block.h>

namespace rmkit {

namespace {

constexpr uint16_t le16(const uint8_t (&bytes)[2]) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

constexpr DataBlock make_initial_block() {
    DataBlock block{};
    block.crlf_text[0] = '\r';
    block.crlf_text[1] = '\n';
    // Only the low byte of the offset is stored and the high byte stays 0, so crlf_text must start
    // below offset 256; bs_text likewise.
    block.newline_ptr[0] = offsetof(DataBlock, crlf_text);
    block.bs_text[0] = '\b';
    block.bs_ptr[0] = offsetof(DataBlock, bs_text);
    constexpr char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) block.hex_digits[i] = digits[i];
    constexpr char names[] = "OVNVDNUPEIDINGPLZRNZACNAPEPOCYNC";
    // Entry i takes letters 2i and 2i+1, so entry 3 is "UP" and a blank.
    for (int i = 0; i < 16; ++i) {
        block.flag_names[i][0] = names[2 * i];
        block.flag_names[i][1] = names[2 * i + 1];
        block.flag_names[i][2] = ' ';
    }
    block.colon_text[0] = ':';
    block.gap_text[0] = block.gap_text[1] = ' ';
    block.blank_text[0] = ' ';
    block.mid_text[0] = '-';
    block.mid_text[1] = ' ';
    block.open_quote[0] = '\'';
    block.close_quote[0] = '\'';
    return block;
}

}  // namespace

constinit DataBlock data_block = make_initial_block();

void data_block_reset() { data_block = make_initial_block(); }

BlockText data_text_at(uint16_t offset) {
    if (offset >= data_block_size) return BlockText{"", 0};
    const char* text = reinterpret_cast<const char*>(&data_block) + offset;
    // The scan stops at the block's end even when no zero byte follows the offset.
    uint16_t room = data_block_size - offset;
    uint16_t length = 0;
    while (length < room && text[length] != 0) ++length;
    return BlockText{text, length};
}

// The offset is read from the block on each call, so a changed newline_ptr takes effect at once.
BlockText data_line_end() { return data_text_at(le16(data_block.newline_ptr)); }

}  // namespace rmkit
