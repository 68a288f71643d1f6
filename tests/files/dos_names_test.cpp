// DOS's names and paths as every provider that keeps files reads them.
#include <rmkit/files/dos_names.h>
#include <rmkit/files/file_types.h>

#include <string>

#include <gtest/gtest.h>

namespace {

using rmkit::DosName;
using rmkit::DosPath;

std::string fcb(const DosName& name) { return std::string(name.bytes, sizeof name.bytes); }

struct NameCase {
    const char* text;
    const char* fcb;   // null: refused
};

TEST(DosNames, NamesFitEightDotThreeInUpperCase) {
    const NameCase cases[] = {
        {"README.TXT", "README  TXT"},
        {"readme.txt", "README  TXT"},
        {"A", "A          "},
        {"A.", "A          "},
        {"ABCDEFGH.IJK", "ABCDEFGHIJK"},
        {"$~!#-_@.{}^", "$~!#-_@ {}^"},
        {"\x80\xE9.\xFF", "\x80\xE9      \xFF  "},   // bytes from 80h up stay as they are
        {"ABCDEFGHIJ", "ABCDEFGH   "},   // cut as DOS cuts
        {"A.BCDE", "A       BCD"},
        {"A.B.C", nullptr},
        {".TXT", nullptr},
        {"", nullptr},
        {"A B", nullptr},
        {"A?", nullptr},
        {"A*", nullptr},
        {"A+B", nullptr},
        {"A|B", nullptr},
        {"A\tB", nullptr},
        {"A:B", nullptr},
        {"A\"", nullptr},
    };
    for (const NameCase& c : cases) {
        DosName name;
        const bool fits = rmkit::dos_name_of(c.text, std::char_traits<char>::length(c.text), name);
        ASSERT_EQ(fits, c.fcb != nullptr) << c.text;
        if (fits) {
            EXPECT_EQ(fcb(name), c.fcb) << c.text;
        }
    }
}

TEST(DosNames, PatternsFillTheirSideWithAnyByte) {
    const NameCase cases[] = {
        {"*.TXT", "????????TXT"},
        {"*.*", "???????????"},
        {"*", "????????   "},
        {"A?.C", "A?      C  "},
        {"AB*CD.E*F", "AB??????E??"},   // what follows a star on its side is ignored
        {"????????.???", "???????????"},
        {"a*.t?t", "A???????T?T"},
        {"A.B.*", nullptr},
        {"ABCDEFGHI*", "ABCDEFGH   "},
        {"*.T|T", nullptr},
    };
    for (const NameCase& c : cases) {
        DosName pattern;
        const bool fits = rmkit::dos_pattern_of(c.text, std::char_traits<char>::length(c.text), pattern);
        ASSERT_EQ(fits, c.fcb != nullptr) << c.text;
        if (fits) {
            EXPECT_EQ(fcb(pattern), c.fcb) << c.text;
        }
    }
}

TEST(DosNames, PatternMatchesAsDosCompares) {
    struct MatchCase {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const MatchCase cases[] = {
        {"*.TXT", "README.TXT", true},  {"*.TXT", "README.TX", false}, {"*.TXT", "TXT", false},
        {"A?.C", "AB.C", true},         {"A?.C", "A.C", true},         // '?' takes the filling blank
        {"A?.C", "ABC.C", false},       {"A?.C", "AB.CC", false},      {"*.*", "MAKEFILE", true},
        {"*", "MAKEFILE", true},        {"*", "A.B", false},           {"A*", "ABCDEFGH", true},
        {"README", "README", true},     {"README", "README.TXT", false},
    };
    for (const MatchCase& c : cases) {
        DosName pattern;
        DosName name;
        ASSERT_TRUE(rmkit::dos_pattern_of(c.pattern, std::char_traits<char>::length(c.pattern), pattern));
        ASSERT_TRUE(rmkit::dos_name_of(c.name, std::char_traits<char>::length(c.name), name));
        EXPECT_EQ(rmkit::dos_name_matches(pattern, name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST(DosNames, TextAndDevices) {
    const char* const texts[] = {"README.TXT", "MAKEFILE", "A.B", "ABCDEFGH.IJK"};
    for (const char* text : texts) {
        DosName name;
        ASSERT_TRUE(rmkit::dos_name_of(text, std::char_traits<char>::length(text), name));
        char shown[rmkit::dos_name_text_max + 1];
        EXPECT_EQ(rmkit::dos_name_text(name, shown), std::char_traits<char>::length(text));
        EXPECT_STREQ(shown, text);
    }
    struct DeviceCase {
        const char* text;
        rmkit::DosDevice device;
    };
    const DeviceCase devices[] = {
        {"CON", rmkit::DosDevice::console}, {"con.txt", rmkit::DosDevice::console},
        {"NUL", rmkit::DosDevice::null},    {"NUL.C", rmkit::DosDevice::null},
        {"PRN", rmkit::DosDevice::other},   {"COM1", rmkit::DosDevice::other},
        {"CLOCK$", rmkit::DosDevice::other}, {"CONS", rmkit::DosDevice::none},
        {"NU", rmkit::DosDevice::none},     {"COM5", rmkit::DosDevice::none},
    };
    for (const DeviceCase& c : devices) {
        DosName name;
        ASSERT_TRUE(rmkit::dos_name_of(c.text, std::char_traits<char>::length(c.text), name));
        EXPECT_EQ(rmkit::dos_device_of(name), c.device) << c.text;
    }
}

std::string parts(const DosPath& path) {
    std::string text;
    for (uint8_t i = 0; i < path.depth; ++i) {
        char part[rmkit::dos_name_text_max + 1];
        rmkit::dos_name_text(path.parts[i], part);
        text += std::string(i == 0 ? "" : "|") + part;
    }
    return text;
}

TEST(DosNames, PathsResolveFromTheRootOfDriveC) {
    struct PathCase {
        std::string text;
        rmkit::PathLast last;
        uint16_t error;
        const char* parts;
    };
    using rmkit::PathLast;
    std::string longest;   // 64 bytes: six full folders and a last part
    std::string longest_parts;
    for (int i = 0; i < 6; ++i) {
        longest += "\\AAAAAAAA";
        longest_parts += "AAAAAAAA|";
    }
    longest += "\\ABCDE.TXT";
    longest_parts += "ABCDE.TXT";
    const PathCase cases[] = {
        {"A.TXT", PathLast::name, rmkit::dos_ok, "A.TXT"},
        {"C:A.TXT", PathLast::name, rmkit::dos_ok, "A.TXT"},
        {"c:\\sub\\a.txt", PathLast::name, rmkit::dos_ok, "SUB|A.TXT"},
        {"/SUB/A.TXT", PathLast::name, rmkit::dos_ok, "SUB|A.TXT"},
        {"SUB\\.\\INNER\\..\\A.TXT", PathLast::name, rmkit::dos_ok, "SUB|A.TXT"},
        {"SUB\\..\\A.TXT", PathLast::name, rmkit::dos_ok, "A.TXT"},
        {"..\\A.TXT", PathLast::name, rmkit::dos_error_path_not_found, ""},
        {"SUB\\..\\..\\A.TXT", PathLast::name, rmkit::dos_error_path_not_found, ""},
        {"D:A.TXT", PathLast::name, rmkit::dos_error_path_not_found, ""},
        {"SUB\\\\A.TXT", PathLast::name, rmkit::dos_ok, "SUB|A.TXT"},
        {"LONGNAME1\\A.TXT", PathLast::name, rmkit::dos_ok, "LONGNAME|A.TXT"},
        {"S|B\\A.TXT", PathLast::name, rmkit::dos_error_path_not_found, ""},
        {"A|B.TXT", PathLast::name, rmkit::dos_error_path_not_found, ""},
        {"A B.TXT", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"A.B.C", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {".TXT", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"S*B\\A.TXT", PathLast::pattern, rmkit::dos_error_path_not_found, ""},
        {"LONGNAME1.TXTX", PathLast::name, rmkit::dos_ok, "LONGNAME.TXT"},
        {"*.TXT", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"*.TXT", PathLast::pattern, rmkit::dos_ok, "????????.TXT"},
        {"C:\\SUB\\A?.C", PathLast::pattern, rmkit::dos_ok, "SUB|A?.C"},
        {"", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"C:", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"\\", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"SUB\\", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {"SUB\\..", PathLast::name, rmkit::dos_error_file_not_found, ""},
        {longest, PathLast::name, rmkit::dos_ok, longest_parts.c_str()},
        {longest + "T", PathLast::name, rmkit::dos_error_path_not_found, ""},
        {std::string(200, '\\'), PathLast::name, rmkit::dos_error_path_not_found, ""},
    };
    for (const PathCase& c : cases) {
        DosPath path{};
        ASSERT_EQ(rmkit::dos_path_of(c.text.c_str(), c.last, path), c.error) << c.text;
        if (c.error == rmkit::dos_ok) {
            EXPECT_EQ(parts(path), c.parts) << c.text;
        }
    }
}

TEST(DosNames, PathOfManyPartsStaysInItsArray) {
    // 64 bytes of one-letter folders hold the most parts a path can have.
    std::string text;
    while (text.size() + 3 <= rmkit::dos_path_max) text += "A\\";
    text += "B";
    DosPath path{};
    ASSERT_EQ(rmkit::dos_path_of(text.c_str(), rmkit::PathLast::name, path), rmkit::dos_ok) << text;
    EXPECT_EQ(path.depth, rmkit::dos_path_depth_max);
}

TEST(DosStamp, PacksAsDosDoes) {
    constexpr rmkit::DosStamp stamp = rmkit::DosStamp::of(2025, 6, 14, 9, 26, 53);
    static_assert(stamp.date == ((45 << 9) | (6 << 5) | 14));
    static_assert(stamp.time == ((9 << 11) | (26 << 5) | 26));
    static_assert(stamp.year() == 2025 && stamp.month() == 6 && stamp.day() == 14);
    static_assert(stamp.hours() == 9 && stamp.minutes() == 26 && stamp.seconds() == 52);
}

}  // namespace
