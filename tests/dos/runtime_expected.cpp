/*
 * Works out on the host what the DOS runtime program must write for each letter it reads. The
 * expected texts start with the constructors' output and the echoed letter, and the 'r' case adds
 * 64-bit results from the same inline functions the program itself calls. Divide errors are
 * matched by shape instead, because their segment and offsets are not fixed here.
 */
#include "dos/runtime_expected.h"

#include <cinttypes>
#include <cstdio>
#include <regex>

#include "dos/runtime/cases.h"

namespace rmkit::dostest {

namespace {

std::string hex(uint64_t value) {
    // Sixteen digits, the space and the terminating null.
    char text[18];
    std::snprintf(text, sizeof text, "%016" PRIX64 " ", value);
    return text;
}

std::string line_of(const Results& results) {
    std::string line;
    // Only the first `count` values are set: a division fills four of the five.
    for (uint8_t i = 0; i < results.count; ++i) line += hex(results.values[i]);
    return line + "\r\n";
}

// The lines the 'r' case computes, worked out on the host.
std::string wide_number_lines() {
    // Divisions before shifts, as the program writes them.
    std::string lines;
    for (const DivisionCase& division : division_cases)
        lines += line_of(division_results(division.dividend, division.divisor));
    for (const uint8_t shift : shift_counts) lines += line_of(shift_results(shifted, shift));
    return lines;
}

}  // namespace

bool divide_reported(char letter, const std::string& output) {
    // Bytes from the dividing function's start to its division.
    constexpr unsigned long division_reach = 64;
    // \1 demands the same segment in both lines; the two offsets are captured apart.
    static const std::regex report{
        "at ([0-9A-F]{4}):([0-9A-F]{4})\r\ndivide error at \\1:([0-9A-F]{4})\r\n"};
    const std::string prefix = constructed + letter + "\r\n";
    std::smatch match;
    // Output shorter than the prefix fails here too, so substr stays in range.
    if (output.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = output.substr(prefix.size());
    if (!std::regex_match(rest, match, report)) return false;
    const unsigned long function = std::stoul(match[2], nullptr, 16);
    const unsigned long division = std::stoul(match[3], nullptr, 16);
    // A function at 0200 accepts 0200 to 023F.
    return division >= function && division < function + division_reach;
}

std::vector<RuntimeCase> runtime_cases() {
    // In 'r', 0123456789 with five characters moved up two becomes 0101234789; five moved down
    // three then give 1234734789. In 'f', thirty statics and two globals fill the table's 32
    // places.
    return {
        {"ReturnRunsDestructorsInReverse", 'r',
         constructed + "r\r\n+s\r\ncopy ok\r\n" + "0101234789" + "1234734789" + "ab347347**" +
             " cmp ok\r\narea ok ~square \r\n" + wide_number_lines() + "-s-g-p",
         0},
        {"TerminateRunsDestructors", 'x', constructed + "x\r\n+s-s-g-p", 7},
        // DOS ends the program, past its destructors; the emulator checks
        // that the divide-error vector was put back.
        {"BreakEndsThroughDos", 'c', constructed + "c\r\n", 0},
        {"PureVirtualCallAborts", 'p', constructed + "p\r\npure virtual function called\r\n",
         abort_status},
        {"DeleteAborts", 'd',
         constructed + "d\r\n+soperator delete called: a DOS program has no heap\r\n",
         abort_status},
        {"FullDestructorTable", 'f', constructed + "f\r\n" + std::string(30, '.') + "-g-p", 0},
        {"WideDivisionByZeroAborts", 'z', constructed + "z\r\ndivision by zero\r\n", abort_status},
        {"StackOverflowNoticedAtADosCall", 'k', constructed + "k\r\nstack overflow\r\n", abort_status},
        {"StackOverflowNoticedAtTheEnd", 'e', constructed + "e\r\nstack overflow\r\n", abort_status},
        {"DeepRecursionWithoutDosCallsNoticed", 'q', constructed + "q\r\nstack overflow\r\n",
         abort_status},
        {"OverfullDestructorTableAborts", 'o',
         constructed + "o\r\ntoo many objects with destructors: a DOS program has room for 32\r\n",
         abort_status},
    };
}


}  // namespace rmkit::dostest
