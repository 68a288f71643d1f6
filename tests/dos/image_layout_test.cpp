// How the link lays out a .COM: the mark each start-up carries tells the
// stack's bottom that its link gave it, for a runner that has the image
// alone; the data block, which the start-up clears and puts its texts in,
// is there only in a program that names it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "dos/dosbox_run.h"
#include "platform/dos/stack_mark.h"
#include <rmkit/platform/pc_map.h>

namespace rmkit::dostest {
namespace {

std::vector<uint8_t> bytes_of(const std::filesystem::path& path) {
    std::ifstream file{path, std::ios::binary};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first number of the first line of the link map `definition` matches,
// -1 when none does.
long map_value(const std::filesystem::path& map, const std::regex& definition) {
    std::ifstream file{map};
    std::smatch match;
    for (std::string line; std::getline(file, line);) {
        if (std::regex_search(line, match, definition)) return std::stol(match[1], nullptr, 16);
    }
    return -1;
}

long linked_stack_bottom(const std::filesystem::path& map) {
    return map_value(map, std::regex{R"(^ *0x([0-9a-f]+) +__stack_bottom = )"});
}

// The address of the data block's storage, -1 where the link has none.
long block_storage(const std::filesystem::path& map) {
    return map_value(map, std::regex{R"(^ +0x([0-9a-f]+) +rmkit_block_storage$)"});
}


uint16_t marked(const std::filesystem::path& image) {
    const std::vector<uint8_t> bytes = bytes_of(image);
    return dos::marked_stack_bottom(bytes.data(), bytes.size());
}

// Programs of the default stack and of the smallest, which ends elsewhere.
TEST(DosStackMark, TellsTheLinkedStackBottom) {
    const std::filesystem::path dir = dos_program_dir();
    const std::filesystem::path smallest = std::filesystem::path{RMKIT_DOS_BIN_DIR} / "ARGSMIN";
    for (const std::filesystem::path& program : {dir / "EMPTY", dir / "PAGER", dir / "ARGS", smallest}) {
        SCOPED_TRACE(program.string());
        const long bottom = linked_stack_bottom(program.string() + ".map");
        ASSERT_GT(bottom, 0);
        EXPECT_EQ(marked(program.string() + ".COM"), bottom);
    }
    EXPECT_NE(marked(dir / "ARGS.COM"), marked(smallest.string() + ".COM"));
}

TEST(DosStackMark, IsAbsentFromAnImageWithoutTheStartUp) {
    EXPECT_EQ(marked(dos_program_dir() / "VECTOR.COM"), 0);
    const uint8_t short_image[] = {0xEB, 0x04, 'S', 'B', 0x10};
    EXPECT_EQ(dos::marked_stack_bottom(short_image, sizeof short_image), 0);
}

// The block lies past the image, in the memory the start-up clears, and
// only in a program that names it.
TEST(DosBlockStorage, LiesPastTheImageOnlyWhereTheProgramNamesTheBlock) {
    const std::filesystem::path dir = dos_program_dir();
    EXPECT_EQ(block_storage(dir / "EMPTY.map"), -1);
    const long pager_block = block_storage(dir / "PAGER.map");
    // DOS loads the image past the program's prefix.
    EXPECT_GE(pager_block, static_cast<long>(pc::psp_bytes + bytes_of(dir / "PAGER.COM").size()));
}

}  // namespace
}  // namespace rmkit::dostest
