/*
 * Walks a fixed table of screens over the platform's data segment, waiting for a key after each,
 * then ends the program with one more key.
 */
#include "pager.h"

#include <stdint.h>

#include <rmkit/console/command_line.h>
#include <rmkit/console/console.h>
#include <rmkit/diag/dump.h>
#include <rmkit/platform/port.h>

namespace pager {

namespace {
// Each offset is the previous one plus lines * 16: 20 lines cover 320 bytes, 0x0140.
struct Screen {
    uint16_t offset;
    uint16_t lines;
};
// 117 lines of 16 bytes: offsets 0 to 1871 of the block, without gap or overlap.
constexpr Screen screens[] = {{0x0000, 20}, {0x0140, 20}, {0x0280, 20},
                              {0x03C0, 20}, {0x0500, 20}, {0x0640, 17}};
}  // namespace

void pager_main() {
    const uint16_t segment = rmkit::platform().data_segment();
    for (const Screen& screen : screens) {
        rmkit::dbg_dump(segment, screen.offset, screen.lines);
        rmkit::con_wait_key();
    }
    rmkit::con_write_char('X');
    // Unlike the keys between screens, this one is kept.
    const rmkit::KeyCode last = rmkit::con_wait_key();
    rmkit::con_exit(last.character());
}

}  // namespace pager
