#include "dos/runtime_expected.h"

#include <cinttypes>
#include <cstdio>

#include "dos/runtime/cases.h"

namespace rmkit::dostest {

namespace {

constexpr int abort_status = 3;

std::string hex(uint64_t value) {
    char text[18];
    std::snprintf(text, sizeof text, "%016" PRIX64 " ", value);
    return text;
}

std::string line_of(const Results& results) {
    std::string line;
    for (uint8_t i = 0; i < results.count; ++i) line += hex(results.values[i]);
    return line + "\r\n";
}

// The lines the 'r' case computes, worked out on the host.
std::string wide_number_lines() {
    std::string lines;
    for (const DivisionCase& division : division_cases)
        lines += line_of(division_results(division.dividend, division.divisor));
    for (const uint8_t shift : shift_counts) lines += line_of(shift_results(shifted, shift));
    return lines;
}

// The constructors: the first file's global, the old-style list from its
// last entry, the second file's global.
const std::string constructed = "+p21+g";

}  // namespace

std::vector<RuntimeCase> runtime_cases() {
    return {
        {"ReturnRunsDestructorsInReverse", 'r',
         constructed + "r\r\n+s\r\ncopy ok\r\n" + "0101234789" + "1234734789" + "ab347347**" +
             " cmp ok\r\narea ok ~square \r\n" + wide_number_lines() + "-s-g-p",
         0},
        {"TerminateRunsDestructors", 'x', constructed + "x\r\n+s-s-g-p", 7},
        {"PureVirtualCallAborts", 'p', constructed + "p\r\npure virtual function called\r\n",
         abort_status},
        {"DeleteAborts", 'd',
         constructed + "d\r\n+soperator delete called: a DOS program has no heap\r\n",
         abort_status},
        {"FullDestructorTable", 'f', constructed + "f\r\n" + std::string(30, '.') + "-g-p", 0},
        {"WideDivisionByZeroAborts", 'z', constructed + "z\r\ndivision by zero\r\n", abort_status},
        {"OverfullDestructorTableAborts", 'o',
         constructed + "o\r\ntoo many objects with destructors: a DOS program has room for 32\r\n",
         abort_status},
    };
}


}  // namespace rmkit::dostest
