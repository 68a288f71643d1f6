#include <rmkit/diag/flags.h>

#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/line_end.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit {

namespace {
// The flags in line order, each with its set/clear pair at the same place
// in flag_names.
constexpr uint16_t shown_flags[] = {
    pc::flags_overflow,          // OV / NV
    pc::flags_direction,         // DN / UP
    pc::flags_interrupt_enable,  // EI / DI
    pc::flags_sign,              // NG / PL
    pc::flags_zero,              // ZR / NZ
    pc::flags_auxiliary_carry,   // AC / NA
    pc::flags_parity,            // PE / PO
    pc::flags_carry,             // CY / NC
};
static_assert(sizeof shown_flags / sizeof shown_flags[0] * 2 ==
              sizeof data_block.flag_names / sizeof data_block.flag_names[0]);
}  // namespace

void dbg_print_flags() {
    const uint16_t flags = platform().flags_word();
    for (uint16_t pair = 0; pair < sizeof shown_flags / sizeof shown_flags[0]; ++pair) {
        const bool set = (flags & shown_flags[pair]) != 0;
        dbg_write_block_text_from(data_block.flag_names[2 * pair + (set ? 0 : 1)]);
    }
    dbg_write_line_end();
}

}  // namespace rmkit
