// The data block of a .COM program in two pieces that com.ld lays end to
// end: the head with the texts and pointers in the image, and the zero tail
// in the area the start-up clears, so the file does not carry 1,609 zeros.
// Together they are the one contiguous block `data_block` names.
#include <stddef.h>

#include <rmkit/data/data_block.h>
#include "data/initial_block.h"

namespace rmkit::dos {

inline constexpr uint16_t block_head_size = offsetof(DataBlock, program_data);

struct BlockHead {
    uint8_t bytes[block_head_size];
};
struct BlockBytes {
    uint8_t bytes[data_block_size];
};

constexpr BlockBytes initial_bytes = __builtin_bit_cast(BlockBytes, initial_data_block());

constexpr BlockHead initial_head() {
    BlockHead head{};
    for (uint16_t i = 0; i < block_head_size; ++i) head.bytes[i] = initial_bytes.bytes[i];
    return head;
}

constexpr bool tail_starts_zero() {
    for (uint16_t i = block_head_size; i < data_block_size; ++i) {
        if (initial_bytes.bytes[i] != 0) return false;
    }
    return true;
}
static_assert(tail_starts_zero(), "the start-up's clearing gives the tail its first content");

}  // namespace rmkit::dos

// In sections com.ld knows. The head goes where no routine a program links
// names the block; the tail goes with it, through a reference from the
// head's section that places no bytes, and costs the file nothing. It asks
// for no alignment, which the compiler would otherwise raise for a large
// array and so open a gap after the head.
extern "C" {
[[gnu::section(".block_head")]] alignas(rmkit::DataBlock) constinit
    rmkit::dos::BlockHead rmkit_block_head = rmkit::dos::initial_head();
[[gnu::section(".bss.block_tail"), gnu::used, gnu::aligned(1)]] uint8_t
    rmkit_block_tail[rmkit::data_block_size - rmkit::dos::block_head_size];
}
asm(".pushsection .block_head, \"aw\"\n\t"
    ".reloc ., R_386_NONE, rmkit_block_tail\n\t"
    ".popsection");

namespace rmkit {

extern DataBlock data_block __attribute__((alias("rmkit_block_head")));

}  // namespace rmkit
