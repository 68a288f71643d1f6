// The functions of a DOS program, from the symbol table of the ELF image the
// .COM was copied from: which function each offset of the segment lies in.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rmkit::emu {

struct FunctionRange {
    std::string name;
    uint16_t start;   // offset in the program's segment
    uint16_t size;
};

class FunctionTable {
public:
    // The function symbols of an ELF image; throws std::runtime_error when
    // the file is no 32-bit ELF image with a symbol table.
    explicit FunctionTable(const std::filesystem::path& elf);

    const std::vector<FunctionRange>& functions() const { return functions_; }
    // Index into functions() of the one holding `offset`, or functions().size().
    uint32_t index_at(uint16_t offset) const { return index_by_offset_[offset]; }

private:
    std::vector<FunctionRange> functions_;
    std::vector<uint32_t> index_by_offset_;
};

}  // namespace rmkit::emu
