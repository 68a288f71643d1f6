/*
 * Reads the symbol table of a 32-bit ELF image and answers from it in two ways: the value of one
 * named symbol, or a table giving the function at each offset of a 64 KB segment. Both go through
 * for_each_symbol, which loads the whole file and hands each symbol with its name to a callback.
 * Structures are copied out through a bounds check, so a file cut short ends in an exception.
 */
#include <rmkit/platform/emu/function_table.h>

#include <cxxabi.h>
#include <elf.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <rmkit/platform/pc_map.h>

namespace rmkit::emu {

namespace {

template <typename Record>
Record record_at(const std::vector<char>& file, size_t at) {
    // The first test keeps the unsigned subtraction in the second from wrapping when `at` lies
    // past the end.
    if (at > file.size() || file.size() - at < sizeof(Record))
        throw std::runtime_error("a truncated ELF image");
    Record record;
    // Copied rather than cast, since a record may lie at an offset not aligned for its type.
    memcpy(&record, file.data() + at, sizeof record);
    return record;
}

std::vector<char> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Calls `take(symbol, name)` for each symbol of a 32-bit ELF image.
template <typename Take>
void for_each_symbol(const std::filesystem::path& elf, Take take) {
    const std::vector<char> file = contents(elf);
    const auto header = record_at<Elf32_Ehdr>(file, 0);
    if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS32)
        throw std::runtime_error(elf.string() + " is no 32-bit ELF image");
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto symbols = record_at<Elf32_Shdr>(file, header.e_shoff + size_t{i} * header.e_shentsize);
        if (symbols.sh_type != SHT_SYMTAB) continue;
        // For a symbol table, sh_link is the index of the section holding its names.
        const auto names = record_at<Elf32_Shdr>(
            file, header.e_shoff + size_t{symbols.sh_link} * header.e_shentsize);
        for (size_t at = 0; at + sizeof(Elf32_Sym) <= symbols.sh_size; at += sizeof(Elf32_Sym)) {
            const auto symbol = record_at<Elf32_Sym>(file, symbols.sh_offset + at);
            if (symbol.st_name >= names.sh_size) continue;
            const size_t name_at = names.sh_offset + symbol.st_name;
            if (name_at >= file.size()) continue;
            const char* name = file.data() + name_at;
            // The length is limited by both the section and the file, so a name without a
            // terminator ends at whichever comes first.
            take(symbol, std::string(name, strnlen(name, std::min<size_t>(names.sh_size - symbol.st_name,
                                                                         file.size() - name_at))));
        }
    }
}

}  // namespace

std::string demangled(const std::string& symbol) {
    int status = 0;
    // The result is allocated with malloc and must be freed. "_Z11dos_programv" becomes
    // "dos_program()"; a name that is not mangled fails here and is returned unchanged.
    char* name = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !name) return symbol;
    std::string result = name;
    free(name);
    return result;
}

std::optional<uint32_t> elf_symbol(const std::filesystem::path& elf, std::string_view name) {
    std::optional<uint32_t> value;
    for_each_symbol(elf, [&](const Elf32_Sym& symbol, const std::string& symbol_name) {
        // The walk does not stop at a match, so of several definitions with this name the last one
        // counts.
        if (symbol_name == name && symbol.st_shndx != SHN_UNDEF) value = symbol.st_value;
    });
    return value;
}

FunctionTable::FunctionTable(const std::filesystem::path& elf) {
    for_each_symbol(elf, [&](const Elf32_Sym& symbol, const std::string& name) {
        // A symbol without a size covers no offset, so it could never be found through the index.
        if (ELF32_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_size == 0) return;
        if (symbol.st_value > 0xFFFF) return;
        functions_.push_back(FunctionRange{demangled(name), static_cast<uint16_t>(symbol.st_value),
                                           static_cast<uint16_t>(symbol.st_size)});
    });
    if (functions_.empty()) throw std::runtime_error(elf.string() + " names no functions");
    // One past the last index marks an offset that belongs to no function.
    const auto none = static_cast<uint32_t>(functions_.size());
    index_by_offset_.assign(pc::segment_bytes, none);
    for (uint32_t f = 0; f < functions_.size(); ++f) {
        const FunctionRange& range = functions_[f];
        // Counted in 32 bits, so a range running past the segment's end stops there instead of
        // wrapping to 0. Where ranges overlap, the later symbol takes the offset.
        for (uint32_t offset = range.start; offset < uint32_t{range.start} + range.size && offset < pc::segment_bytes;
             ++offset) {
            index_by_offset_[offset] = f;
        }
    }
}

}  // namespace rmkit::emu
