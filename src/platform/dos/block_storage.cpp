// The data block of a .COM program lies in the BSS, which the start-up
// clears; the image carries only its bytes from the first text to the last,
// which the first entry of the constructors' list copies in. The file then
// holds neither the 160 zeros before them nor the 1,609 after.
#include <stddef.h>

#include <rmkit/data/data_block.h>
#include "data/initial_block.h"

namespace rmkit::dos {

// The block's bytes that do not start as zero: the line end's text to the
// closing quote, in whole double words (the copy moves four bytes at a
// time), the last of them padded with the zeros that follow.
inline constexpr uint16_t head_first = offsetof(DataBlock, crlf_text);
inline constexpr uint16_t head_end = offsetof(DataBlock, program_data);
inline constexpr uint16_t head_dwords = (head_end - head_first + 3) / 4;

struct BlockHead {
    uint8_t bytes[head_dwords * 4];
};
struct BlockBytes {
    uint8_t bytes[data_block_size];
};

constexpr BlockBytes initial_bytes = __builtin_bit_cast(BlockBytes, initial_data_block());

constexpr BlockHead initial_head() {
    BlockHead head{};
    for (uint16_t i = 0; i < sizeof head.bytes; ++i) head.bytes[i] = initial_bytes.bytes[head_first + i];
    return head;
}

constexpr bool zero_outside_head() {
    for (uint16_t i = 0; i < data_block_size; ++i) {
        if ((i < head_first || i >= head_first + sizeof(BlockHead)) && initial_bytes.bytes[i] != 0) return false;
    }
    return true;
}
static_assert(zero_outside_head(), "the start-up's clearing gives the rest of the block its first content");

constexpr BlockHead head = initial_head();

}  // namespace rmkit::dos

// The block is cleared with the BSS and its head copied in before any
// constructor of a global runs. Its storage and the copy's entry, in a
// section of the constructors' list, are kept by the link only through the
// references of a section of no bytes that stands where the storage starts
// (com.ld) and bears the block's name: a program whose code names no block
// carries neither.
namespace {

// In 16-bit registers, as the addresses and the count are 16-bit: the
// compiler's copy loads each into a 32-bit one. SI and DI kept here (their
// high halves are not touched), as compiled code expects.
void put_block_head() {
    asm volatile("pushw %%si\n\t"
                 "pushw %%di\n\t"
                 "movw %0, %%si\n\t"
                 "movw %1, %%di\n\t"
                 "movw %2, %%cx\n\t"
                 "rep movsl\n\t"
                 "popw %%di\n\t"
                 "popw %%si"
                 :
                 : "i"(rmkit::dos::head.bytes),
                   "i"(reinterpret_cast<uint8_t*>(&rmkit::data_block) + rmkit::dos::head_first),
                   "i"(rmkit::dos::head_dwords)
                 : "cx", "memory");
}

}  // namespace

extern "C" {
// Of external linkage, for the reference below.
extern void (*const rmkit_block_head_entry)();
[[gnu::section(".rmkit_block_entry"), gnu::used]] void (*const rmkit_block_head_entry)() = put_block_head;
[[gnu::section(".bss.rmkit_block_storage"), gnu::used]] alignas(rmkit::DataBlock) uint8_t
    rmkit_block_storage[rmkit::data_block_size];
[[gnu::section(".rmkit_block"), gnu::used]] alignas(rmkit::DataBlock) constinit uint8_t rmkit_block[0] = {};
}
asm(".pushsection .rmkit_block, \"aw\"\n\t"
    ".reloc ., R_386_NONE, rmkit_block_storage\n\t"
    ".reloc ., R_386_NONE, rmkit_block_head_entry\n\t"
    ".popsection");

namespace rmkit {

extern DataBlock data_block __attribute__((alias("rmkit_block")));

}  // namespace rmkit
