/*
 * Lays out a .COM program's starting memory, with load_program placing the prefix, the image and
 * the stack's zero word relative to the prefix's first byte, and start_sp_of working out a stack
 * pointer from the size of the memory.
 */
#include "platform/emu/program_loader.h"

#include <string.h>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

constexpr uint16_t psp_fcb1 = 0x5C;
constexpr uint16_t psp_fcb2 = 0x6C;

}  // namespace

uint16_t start_sp_of(uint16_t psp_segment, uint16_t end_segment) {
    // From segment 1000h to 1800h is 8000h bytes, so the stack pointer is 7FFEh; 64 KiB or more
    // gives FFFEh.
    const uint32_t memory_bytes = uint32_t{static_cast<uint16_t>(end_segment - psp_segment)} * pc::paragraph_bytes;
    return memory_bytes < pc::segment_bytes ? static_cast<uint16_t>(memory_bytes - 2) : start_sp;
}

void load_program(std::span<uint8_t> megabyte, uint32_t psp_linear, std::basic_string_view<uint8_t> image,
                  const std::string& command_line, uint16_t end_segment, uint16_t sp) {
    uint8_t* psp = megabyte.data() + psp_linear;
    memset(psp, 0, com_start);
    psp[0] = pc::int_opcode;
    psp[1] = pc::dos_end_interrupt;
    psp[pc::psp_memory_end] = static_cast<uint8_t>(end_segment);
    psp[pc::psp_memory_end + 1] = static_cast<uint8_t>(end_segment >> 8);
    // No file names in the first two arguments: empty FCBs.
    memset(psp + psp_fcb1 + 1, ' ', 11);
    // The drive byte before each name stays zero from the memset, which means the default drive.
    memset(psp + psp_fcb2 + 1, ' ', 11);
    const CommandTail tail =
        command_tail_of(reinterpret_cast<const uint8_t*>(command_line.data()), command_line.size());
    memcpy(psp + pc::psp_command_tail, &tail, sizeof tail);
    memcpy(psp + com_start, image.data(), image.size());
    psp[sp] = 0;
    psp[sp + 1] = 0;
}

}  // namespace rmkit::emu::detail
