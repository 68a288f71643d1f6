// Command lines typed after ARGS.COM and the tail DOS hands the program,
// for its runs in DOSBox and on the CPU emulator.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rmkit::dostest {

struct TypedLine {
    std::string name;
    std::string after_name;   // typed after ARGS.COM; the redirection follows at once
    std::string tail;         // what DOS passes of it
    int words;
};

inline TypedLine typed_as_passed(std::string name, std::string after_name, int words) {
    return TypedLine{std::move(name), after_name, after_name, words};
}

inline const std::string long_word(70, 'x');
inline const std::vector<TypedLine> typed_lines = {
    typed_as_passed("Nothing", "", 0),
    typed_as_passed("TwoWords", " one two", 2),
    typed_as_passed("CaseKept", " Mixed CASE", 2),
    typed_as_passed("BlanksAndQuotes", "   /x   \"a b\"  c", 4),
    typed_as_passed("MoreWordsThanShown", " 1 2 3 4 5 6 7 8 9 10", 10),
    // 142 bytes typed: DOS passes the first 126, the second word cut short.
    {"LongerThanDosPasses", " " + long_word + " " + long_word,
     " " + long_word + " " + long_word.substr(0, 54), 2},
};

}  // namespace rmkit::dostest
