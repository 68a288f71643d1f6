// The data block as a program starts with it, for the block's storage and
// for putting it back.
#pragma once

#include <rmkit/data/data_block.h>

namespace rmkit {

constexpr DataBlock initial_data_block() {
    DataBlock block{};
    block.crlf_text[0] = '\r';
    block.crlf_text[1] = '\n';
    block.newline_ptr[0] = offsetof(DataBlock, crlf_text);
    block.bs_text[0] = '\b';
    block.bs_ptr[0] = offsetof(DataBlock, bs_text);
    constexpr char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) block.hex_digits[i] = digits[i];
    constexpr char names[] = "OVNVDNUPEIDINGPLZRNZACNAPEPOCYNC";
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

}  // namespace rmkit
