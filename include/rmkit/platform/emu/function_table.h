// The functions of a DOS program, from the symbol table of the ELF image the
// .COM was copied from: which function each offset of the segment lies in.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rmkit::emu {

struct FunctionRange {
    std::string name;
    uint16_t start;   // offset in the program's segment
    uint16_t size;
};

// The C++ name of a symbol ("depth(unsigned int)" for _Z5depthj), or the
// symbol itself when it names none.
std::string demangled(const std::string& symbol);

// The value of the symbol `name` of a 32-bit ELF image, or nullopt when it
// has none; throws std::runtime_error when the file is no such image.
std::optional<uint32_t> elf_symbol(const std::filesystem::path& elf, std::string_view name);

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
