// Where a .COM program stands in its source: the function and the source
// line of an offset, and the calls that led there, read from the DWARF of
// the ELF image the .COM was copied from (elfutils' libdw). A program's
// offsets are the ELF's addresses: its one segment is CS = DS = SS.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rmkit::emu::detail {

// The registers an unwinder starts from, 32 bits wide as g++ -m16 code
// uses them; eip is the offset in the segment.
struct UnwindRegisters {
    uint32_t eax, ecx, edx, ebx, esp, ebp, esi, edi, eip;
};

// A 32-bit word of the program's segment at an offset, or nothing beyond it.
using SegmentReader = std::function<std::optional<uint32_t>(uint32_t offset)>;

class DebugInfo;

// The debug information of an ELF image; nullptr when this runner was built
// without libdw. Throws std::runtime_error for a file that is no ELF image.
std::shared_ptr<const DebugInfo> open_debug_info(const std::filesystem::path& elf);

// " in dos_program() at divzero.cpp:8" for the instruction at regs.eip
// (" in dos_program()" without line information, "" outside every
// function), then a line "  called from ..." for each call that led there,
// as far as .debug_frame tells, and for each function the compiler inlined
// into another; a run of calls from one place is one line.
std::string source_place(const DebugInfo& info, const UnwindRegisters& regs, const SegmentReader& read);

}  // namespace rmkit::emu::detail
