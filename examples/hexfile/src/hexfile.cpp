/*
 * Shows a file as hexadecimal and characters, one screenful per key press, from an optional
 * starting offset. hexfile_main splits the command line, checks the offset against the file's size
 * and seeks there, then alternates between reading into one screen buffer and passing it to
 * write_line in pieces of up to 16 bytes. A failed check ends the program through con_exit with
 * its own status, so the code after it can rely on the check having passed.
 */
#include "hexfile.h"

#include <rmkit/rmkit.h>

namespace {

using namespace rmkit;

constexpr uint16_t bytes_per_line = 16;
constexpr uint16_t half_line = 8;
constexpr uint16_t screen_bytes = bytes_per_line * hexfile_lines_per_screen;
constexpr uint8_t exit_usage = 1;
constexpr uint8_t exit_file = 2;
constexpr uint8_t exit_past_end = 3;
constexpr uint8_t escape = 0x1B;

void write_hex16(uint16_t value) {
    char digits[5];
    cvt_hex16(value, digits);
    con_write_text(digits);
}

// The name is printed first, so `what` brings its own colon and closing blank; the error follows
// as four hexadecimal digits.
[[noreturn]] void fail(const char* what, const char* name, uint16_t error, uint8_t status) {
    con_write_text("HEXFILE: ");
    con_write_text(name);
    con_write_text(what);
    write_hex16(error);
    con_write_text("\r\n");
    con_exit(status);
}

// OFFSET in hexadecimal, with or without DOS's trailing H; false when it
// holds anything else or more than eight digits.
bool hex_offset(const char* text, uint32_t& offset) {
    offset = 0;
    uint8_t digits = 0;
    for (; *text != '\0'; ++text) {
        const char c = *text;
        // An H ends the number only as the last character after a digit: "1Fh" gives 1Fh, while
        // "h" and "1h2" reach the rejection below.
        if ((c == 'h' || c == 'H') && text[1] == '\0' && digits > 0) break;
        uint8_t value;
        if (c >= '0' && c <= '9') {
            value = static_cast<uint8_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            value = static_cast<uint8_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            value = static_cast<uint8_t>(c - 'a' + 10);
        } else {
            return false;
        }
        // Eight digits fill all 32 bits, so a ninth would shift the first one out; leading zeros
        // count too.
        if (++digits > 8) return false;
        offset = offset << 4 | value;
    }
    return digits > 0;
}

// One line as the dump writes one: address, the bytes in hexadecimal with a
// dash after the eighth, then the bytes as characters (a dot for a blank, a
// control or a byte from 7Fh up). A short last line is filled with blanks.
void write_line(uint32_t at, const uint8_t* bytes, uint16_t count) {
    write_hex16(static_cast<uint16_t>(at >> 16));
    con_write_char(':');
    write_hex16(static_cast<uint16_t>(at));
    con_write_text("  ");
    for (uint16_t i = 0; i < bytes_per_line; ++i) {
        // The preset blanks stand in for missing bytes, which keeps the character column aligned
        // on a short line.
        char digits[3] = {' ', ' ', '\0'};
        if (i < count) cvt_hex8(bytes[i], digits);
        con_write_text(digits);
        con_write_char(' ');
        if (i == half_line - 1) con_write_text("- ");
    }
    con_write_char(' ');
    for (uint16_t i = 0; i < count; ++i) con_write_char(bytes[i] > ' ' && bytes[i] < 0x7F ? bytes[i] : '.');
    con_write_text("\r\n");
}

}  // namespace

void hexfile_main() {
    char line[128];
    con_command_line(line, sizeof line);
    const char* words[3];
    const uint16_t count = con_split_words(line, words, 3);
    uint32_t offset = 0;
    // The second word is parsed only when there is one; otherwise offset stays 0.
    if (count < 1 || count > 2 || (count == 2 && !hex_offset(words[1], offset))) {
        con_write_text("usage: HEXFILE NAME [OFFSET]   (OFFSET in hexadecimal)\r\n");
        con_exit(exit_usage);
    }
    const char* name = words[0];
    const FileResult<FileHandle> file = file_open(name, FileAccess::read);
    if (!file.ok()) fail(": cannot open it, DOS error ", name, file.error, exit_file);
    const FileResult<uint32_t> size = file_size(file.value);
    if (!size.ok()) fail(": cannot read it, DOS error ", name, size.error, exit_file);
    // An offset equal to the size passes: the first read then gets 0 bytes and no line is printed.
    if (offset > size.value) {
        char digits[9];
        cvt_hex32(size.value, digits);
        con_write_text("HEXFILE: ");
        con_write_text(name);
        con_write_text(": the offset is past its end, ");
        con_write_text(digits);
        con_write_text("\r\n");
        con_exit(exit_past_end);
    }
    const FileResult<uint32_t> start = file_seek(file.value, static_cast<int32_t>(offset), SeekFrom::start);
    if (!start.ok()) fail(": cannot read it, DOS error ", name, start.error, exit_file);

    uint8_t screen[screen_bytes];
    uint32_t at = offset;
    for (;;) {
        const FileResult<uint16_t> got = file_read(file.value, screen, screen_bytes);
        if (!got.ok()) fail(": cannot read it, DOS error ", name, got.error, exit_file);
        for (uint16_t done = 0; done < got.value; done += bytes_per_line) {
            // With 20 bytes read, the first line takes 16 and the second the remaining 4.
            const uint16_t left = static_cast<uint16_t>(got.value - done);
            write_line(at + done, screen + done, left < bytes_per_line ? left : bytes_per_line);
        }
        at += got.value;
        // The key wait comes before the length test, so the last screen also stays up until a key
        // is pressed.
        if (con_wait_key().character() == escape || got.value < screen_bytes) break;
    }
    file_close(file.value);
    con_exit(0);
}
