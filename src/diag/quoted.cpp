#include <rmkit/diag/quoted.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/line_end.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit {

namespace {
// A segment without a NUL ends the text after one full pass.
}

void dbg_print_quoted(uint16_t segment, uint16_t offset) {
    dbg_write_block_text_from(data_block.open_quote);
    SegAddr at{segment, offset};
    for (uint32_t n = 0; n < pc::segment_bytes; ++n, at = at.plus(1)) {
        const char one[2] = {static_cast<char>(platform().mem_byte(at)), 0};
        if (one[0] == 0) break;
        con_write_text(one);
    }
    dbg_write_block_text_from(data_block.close_quote);
}

}  // namespace rmkit
