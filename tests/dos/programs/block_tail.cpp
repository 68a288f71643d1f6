// BLKTAIL.COM: shows its data segment and whether the data block is as a
// program starts with it (its zero parts zero, its texts in place), then
// fills the whole block, so that another run in the same DOSBox session
// starts on memory a program has left dirty.
#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/hex.h>
#include <rmkit/platform/dos/program.h>
#include <rmkit/platform/port.h>

namespace {
constexpr uint8_t dirty_byte = 0xFF;

bool all_zero(const uint8_t* bytes, uint16_t size) {
    for (uint16_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// The work area and scratch before the texts, the tail after them, and the
// texts' first, a middle and last bytes.
bool block_is_fresh() {
    const rmkit::DataBlock& block = rmkit::data_block;
    return all_zero(block.work_area, sizeof block.work_area) &&
           all_zero(reinterpret_cast<const uint8_t*>(block.cvt_scratch), sizeof block.cvt_scratch) &&
           all_zero(block.program_data, sizeof block.program_data) && block.crlf_text[0] == '\r' &&
           block.hex_digits[15] == 'F' && block.close_quote[0] == '\'' && block.close_quote[1] == 0;
}
}  // namespace

void dos_program() {
    const bool fresh = block_is_fresh();
    rmkit::cvt_hex16(rmkit::platform().data_segment(), rmkit::data_block.cvt_scratch);
    rmkit::con_write_text(rmkit::data_block.cvt_scratch);
    rmkit::con_write_text(fresh ? " fresh" : " dirty");
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(&rmkit::data_block);
    for (uint16_t i = 0; i < rmkit::data_block_size; ++i) bytes[i] = dirty_byte;
}
