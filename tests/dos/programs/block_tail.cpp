// BLKTAIL.COM: shows its data segment and whether the data block's tail is
// zero as the program starts, then fills the tail, so that another run in
// the same DOSBox session starts on memory a program has left dirty.
#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/hex.h>
#include <rmkit/platform/dos/program.h>
#include <rmkit/platform/port.h>

namespace {
constexpr uint8_t dirty_byte = 0xFF;

bool tail_is_zero() {
    for (const uint8_t byte : rmkit::data_block.program_data) {
        if (byte != 0) return false;
    }
    return true;
}
}  // namespace

void dos_program() {
    const bool zero = tail_is_zero();
    rmkit::cvt_hex16(rmkit::platform().data_segment(), rmkit::data_block.cvt_scratch);
    rmkit::con_write_text(rmkit::data_block.cvt_scratch);
    rmkit::con_write_text(zero ? " zero" : " dirty");
    for (uint8_t& byte : rmkit::data_block.program_data) byte = dirty_byte;
}
