#include <rmkit/data/data_block.h>

#include "data/initial_block.h"

namespace rmkit {

namespace {

constexpr uint16_t le16(const uint8_t (&bytes)[2]) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

void data_block_reset() { data_block = initial_data_block(); }

// A moving pointer up to the block's end, no count beside it.
BlockText data_text_at(uint16_t offset) {
    if (offset >= data_block_size) return BlockText{"", 0};
    const char* const block = reinterpret_cast<const char*>(&data_block);
    const char* const text = block + offset;
    const char* end = text;
    while (end != block + data_block_size && *end != 0) ++end;
    return BlockText{text, static_cast<uint16_t>(end - text)};
}

uint16_t data_text_length(const char* text) {
    return data_text_at(static_cast<uint16_t>(text - reinterpret_cast<const char*>(&data_block))).length;
}

// The offset is read from the block at each call, low byte first: 34h 12h means 1234h.
BlockText data_line_end() { return data_text_at(le16(data_block.newline_ptr)); }

}  // namespace rmkit
