/*
 * Writes texts held in the data block to the console, each measured first and cut at the block's
 * end.
 */
#include <rmkit/diag/line_end.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>

namespace rmkit {

void dbg_write_block_text_from(const char* text) { con_write_bytes(text, data_text_length(text)); }

void dbg_write_line_end() {
    const BlockText line_end = data_line_end();
    con_write_bytes(line_end.bytes, line_end.length);
}

}  // namespace rmkit
