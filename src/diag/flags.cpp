#include <rmkit/diag/flags.h>

#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/line_end.h>

namespace rmkit {

namespace {
// Each flag with the index of its set/clear pair in flag_names, in line order.
struct ShownFlag {
    uint16_t mask;
    uint8_t pair;
};
constexpr ShownFlag shown_flags[] = {
    {0x0800, 0},   // overflow          OV / NV
    {0x0400, 1},   // direction         DN / UP
    {0x0200, 2},   // interrupt enable  EI / DI
    {0x0080, 3},   // sign              NG / PL
    {0x0040, 4},   // zero              ZR / NZ
    {0x0010, 5},   // auxiliary carry   AC / NA
    {0x0004, 6},   // parity            PE / PO
    {0x0001, 7},   // carry             CY / NC
};
}  // namespace

void dbg_print_flags() {
    const uint16_t flags = platform().flags_word();
    for (const ShownFlag& flag : shown_flags) {
        const bool set = (flags & flag.mask) != 0;
        dbg_write_block_text_from(data_block.flag_names[2 * flag.pair + (set ? 0 : 1)]);
    }
    dbg_write_line_end();
}

}  // namespace rmkit
