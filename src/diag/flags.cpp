#include <rmkit/diag/flags.h>

#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/line_end.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit {

namespace {
// Each flag with the index of its set/clear pair in flag_names, in line order.
struct ShownFlag {
    uint16_t mask;
    uint8_t pair;
};
constexpr ShownFlag shown_flags[] = {
    {pc::flags_overflow, 0},          // OV / NV
    {pc::flags_direction, 1},         // DN / UP
    {pc::flags_interrupt_enable, 2},  // EI / DI
    {pc::flags_sign, 3},              // NG / PL
    {pc::flags_zero, 4},              // ZR / NZ
    {pc::flags_auxiliary_carry, 5},   // AC / NA
    {pc::flags_parity, 6},            // PE / PO
    {pc::flags_carry, 7},             // CY / NC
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
