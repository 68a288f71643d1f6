// The toolkit data block: the program's static data, whose first 263 bytes
// hold the toolkit's texts, pointers and scratch area at fixed offsets. It is
// live storage: the memory dump formats into cvt_scratch, and a dump of the
// block shows those bytes as they stand at each read.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace rmkit {

inline constexpr uint16_t data_block_size = 1872;   // 117 dump lines of 16 bytes

struct alignas(16) DataBlock {
    uint8_t work_area[130];
    char cvt_scratch[30];
    char crlf_text[3];
    uint8_t newline_ptr[2];   // block offset of the line-end text, low byte first
    char bs_text[2];
    uint8_t bs_ptr[2];        // block offset of bs_text, low byte first
    char hex_digits[16];      // no NUL
    char flag_names[16][4];   // set/clear pairs, each "XX " and NUL
    char colon_text[2];
    char gap_text[3];
    char blank_text[2];
    char mid_text[3];
    char open_quote[2];
    char close_quote[2];
    uint8_t program_data[data_block_size - 263];
};

static_assert(sizeof(DataBlock) == data_block_size);
static_assert(offsetof(DataBlock, work_area) == 0x00);
static_assert(offsetof(DataBlock, cvt_scratch) == 0x82);
static_assert(offsetof(DataBlock, crlf_text) == 0xA0);
static_assert(offsetof(DataBlock, newline_ptr) == 0xA3);
static_assert(offsetof(DataBlock, bs_text) == 0xA5);
static_assert(offsetof(DataBlock, bs_ptr) == 0xA7);
static_assert(offsetof(DataBlock, hex_digits) == 0xA9);
static_assert(offsetof(DataBlock, flag_names) == 0xB9);
static_assert(offsetof(DataBlock, colon_text) == 0xF9);
static_assert(offsetof(DataBlock, gap_text) == 0xFB);
static_assert(offsetof(DataBlock, blank_text) == 0xFE);
static_assert(offsetof(DataBlock, mid_text) == 0x100);
static_assert(offsetof(DataBlock, open_quote) == 0x103);
static_assert(offsetof(DataBlock, close_quote) == 0x105);
static_assert(offsetof(DataBlock, program_data) == 263);

// The one live block.
extern DataBlock data_block;

// Puts the block back as a program starts with it.
void data_block_reset();

// A text inside the block, cut at the block's end when its NUL is missing.
struct BlockText {
    const char* bytes;
    uint16_t length;
};

// The NUL-ended text at a block offset; an offset outside the block gives an
// empty text, so a stray pointer entry cannot lead a reader out of the block.
BlockText data_text_at(uint16_t offset);

// The bytes before the NUL from `text`, a place inside the block, on to the
// block's end at most.
uint16_t data_text_length(const char* text);

// The line end of the diagnostic displays: the text at newline_ptr.
BlockText data_line_end();

}  // namespace rmkit
