/*
 * Puts the live block back to its starting bytes and finds the NUL-ended texts inside it, without
 * reading past its end.
 */
#include <rmkit/data/data_block.h>

#include "data/initial_block.h"

namespace rmkit {

namespace {

constexpr uint16_t le16(const uint8_t (&bytes)[2]) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

void data_block_reset() { data_block = initial_data_block(); }

BlockText data_text_at(uint16_t offset) {
    if (offset >= data_block_size) return BlockText{"", 0};
    const char* text = reinterpret_cast<const char*>(&data_block) + offset;
    // A text with no NUL before the block's end is cut there.
    uint16_t room = data_block_size - offset;
    uint16_t length = 0;
    while (length < room && text[length] != 0) ++length;
    return BlockText{text, length};
}

uint16_t data_text_length(const char* text) {
    return data_text_at(static_cast<uint16_t>(text - reinterpret_cast<const char*>(&data_block))).length;
}

// The offset is read from the block at each call, low byte first: 34h 12h means 1234h.
BlockText data_line_end() { return data_text_at(le16(data_block.newline_ptr)); }

}  // namespace rmkit
