/*
 * Changes the case of ASCII letters in place, up to the NUL.
 */
#include <rmkit/convert/case.h>

namespace rmkit {

namespace {
// 32 in ASCII: 'A' (65) plus 32 is 'a' (97).
constexpr int case_distance = 'a' - 'A';

void fold(char* text, char first, char last, int step) {
    for (; *text != 0; ++text) {
        if (*text >= first && *text <= last) *text = static_cast<char>(*text + step);
    }
}
}  // namespace

void cvt_lower(char* text) { fold(text, 'A', 'Z', case_distance); }
void cvt_upper(char* text) { fold(text, 'a', 'z', -case_distance); }

}  // namespace rmkit
