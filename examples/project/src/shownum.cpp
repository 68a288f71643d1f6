/*
 * Runs one question-and-answer session on the console: it echoes the command line's words, reads a
 * number, shows it in every gathered notation, then shows the time and waits for a key. The
 * notations are collected from formats() by a global's constructor, so the start-up must run
 * constructors before shownum_main. The number read also decides the exit status.
 */
#include "shownum.h"

#include <stdint.h>

#include <rmkit/platform/cmos_registers.h>
#include <rmkit/rmkit.h>

#include "formats.h"

namespace {

using rmkit::con_write_text;

constexpr uint16_t max_words = 8;
constexpr uint16_t max_formats = 4;
constexpr uint8_t reg_no_wait = rmkit::pc::cmos::index_nmi_off;

// The notations to show, gathered when the program starts: a global object
// whose constructor runs before the entry function.
struct Notations {
    // Only the first count entries are set; the rest stay uninitialised.
    const Format* list[max_formats];
    uint16_t count = 0;

    Notations() {
        // count is both index and result. The second bound keeps the copy inside list if more
        // notations are added than max_formats; extra ones are then left out.
        for (; count < format_count && count < max_formats; ++count) list[count] = formats()[count];
    }
};
const Notations notations;

// The clock's time as it reads, in BCD; returned and passed by value.
struct ClockTime {
    uint8_t hours, minutes, seconds;
};

ClockTime read_time() {
    ClockTime time{};
    // Seconds go first, without reg_no_wait, so this read waits out an update cycle. The other two
    // follow at once, while the registers are still steady; a different order could mix two times.
    time.seconds = static_cast<uint8_t>(rmkit::hw_read_cmos(rmkit::pc::cmos::reg_seconds));
    time.minutes = static_cast<uint8_t>(rmkit::hw_read_cmos(rmkit::pc::cmos::reg_minutes | reg_no_wait));
    time.hours = static_cast<uint8_t>(rmkit::hw_read_cmos(rmkit::pc::cmos::reg_hours | reg_no_wait));
    return time;
}

void write_bcd(uint8_t value) {
    char digits[3];
    // Each BCD digit fills four bits, so the hexadecimal text is already the decimal reading: 0x26
    // shows as 26.
    rmkit::cvt_hex8(value, digits);
    con_write_text(digits);
}

void show_time(ClockTime time) {
    con_write_text("time ");
    write_bcd(time.hours);
    con_write_text(":");
    write_bcd(time.minutes);
    con_write_text(":");
    write_bcd(time.seconds);
    con_write_text("\r\n");
}

void show_number(int32_t value) {
    // Room for 32 binary digits and the NUL, the size Format::write asks for.
    char text[33];
    for (uint16_t i = 0; i < notations.count; ++i) {
        const Format& format = *notations.list[i];
        con_write_text(format.name());
        con_write_text(" ");
        format.write(value, text);
        con_write_text(text);
        con_write_text("\r\n");
    }
}

}  // namespace

void shownum_main() {
    char command_line[rmkit::con_command_line_max + 1];
    rmkit::con_command_line(command_line, sizeof command_line);
    const char* words[max_words];
    const uint16_t word_count = rmkit::con_split_words(command_line, words, max_words);
    con_write_text("shownum");
    // word_count can exceed the room in words, so both bounds are needed.
    for (uint16_t i = 0; i < word_count && i < max_words; ++i) {
        con_write_text(" [");
        con_write_text(words[i]);
        con_write_text("]");
    }
    con_write_text("\r\nnumber? ");
    // Zeroed: the text ends at the first NUL or CR, wherever the bytes read end.
    char line[40] = {};
    rmkit::con_read_line(line, sizeof line);
    const int32_t value = rmkit::cvt_parse_int(line);
    con_write_text("\r\n");
    show_number(value);
    show_time(read_time());
    con_write_text("press a key\r\n");
    rmkit::con_wait_key();
    // DOS keeps one byte of status: -17 ends with 0xEF, 239.
    rmkit::con_exit(static_cast<uint8_t>(value));
}
