/*
 * Writes a text page as UTF-8 lines and tells where two such texts part. page_text maps the
 * characters through code page 437 and ends each row with a newline; page_difference splits both
 * texts at the newlines, finds the first unequal row and then the first unequal character in it.
 * Rows and columns count from 0, and columns count characters, not bytes.
 */
#include <rmkit/platform/screen/page_text.h>

#include <stddef.h>

#include <vector>

#include <rmkit/platform/screen/code_page_437.h>

namespace rmkit::screen {

namespace {

void append_utf8(std::string& text, char32_t point) {
    auto byte = [&](uint32_t value) { text += static_cast<char>(value); };
    const auto p = static_cast<uint32_t>(point);
    if (p < 0x80) {
        byte(p);
    } else if (p < 0x800) {
        // The lead byte takes the upper five bits and the next byte the lower six: U+00E9 becomes
        // C3 A9.
        byte(0xC0 | p >> 6);
        byte(0x80 | (p & 0x3F));
    } else {
        // Code page 437 lies within the basic multilingual plane.
        byte(0xE0 | p >> 12);
        // The middle six bits; U+2588 becomes E2 96 88 in all.
        byte(0x80 | (p >> 6 & 0x3F));
        byte(0x80 | (p & 0x3F));
    }
}

bool blank(uint8_t character) { return character == ' ' || character == 0; }

// A newline ends a line and does not start another, so "a\n" is one line, "a\n\nb" is three and an
// empty text is none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The byte offset of each character of a UTF-8 line, so columns count
// characters; a byte that starts no character counts as one.
std::vector<size_t> character_starts(const std::string& line) {
    std::vector<size_t> starts;
    for (size_t at = 0; at < line.size(); ++at)
        if ((static_cast<uint8_t>(line[at]) & 0xC0) != 0x80) starts.push_back(at);
    return starts;
}

size_t first_differing_column(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // The characters that start within the shared bytes are counted, which gives the column where
    // the rows part.
    const std::vector<size_t> starts = character_starts(a.substr(0, at));
    // A character both rows start alike but finish differently is the one that differs.
    size_t column = starts.size();
    // é (C3 A9) and è (C3 A8) share their first byte, which was counted as a start, so column 1
    // goes back to 0.
    if (at < a.size() && (static_cast<uint8_t>(a[at]) & 0xC0) == 0x80 && column > 0) --column;
    return column;
}

}  // namespace

std::string utf8_of_cell(uint8_t character) {
    std::string text;
    append_utf8(text, code_page_437[character]);
    return text;
}

std::string page_text(const devices::TextScreen& page) {
    std::string text;
    for (uint8_t row = 0; row < page.rows(); ++row) {
        // Trailing spaces and zero characters are cut, so a blank row is just its newline.
        int end = devices::TextScreen::columns;
        while (end > 0 && blank(page.cell(row, static_cast<uint8_t>(end - 1)).character)) --end;
        for (int column = 0; column < end; ++column) {
            const uint8_t character = page.cell(row, static_cast<uint8_t>(column)).character;
            append_utf8(text, code_page_437[character]);
        }
        text += '\n';
    }
    return text;
}

std::optional<std::string> page_difference(const std::string& got, const std::string& wanted) {
    if (got == wanted) return std::nullopt;
    const std::vector<std::string> got_lines = lines_of(got);
    const std::vector<std::string> wanted_lines = lines_of(wanted);
    size_t row = 0;
    while (row < got_lines.size() && row < wanted_lines.size() && got_lines[row] == wanted_lines[row]) ++row;
    const std::string none = "(no such row)";
    const std::string& a = row < got_lines.size() ? got_lines[row] : none;
    const std::string& b = row < wanted_lines.size() ? wanted_lines[row] : none;
    // When one text has run out of rows there is no character to compare, and column 0 is
    // reported.
    const size_t column =
        row < got_lines.size() && row < wanted_lines.size() ? first_differing_column(a, b) : 0;
    return "the screen differs at row " + std::to_string(row) + ", column " + std::to_string(column) +
           ":\n  shown:    |" + a + "|\n  expected: |" + b + "|";
}

}  // namespace rmkit::screen
