// Reads a number from standard input and writes it back in decimal,
// hexadecimal and binary, then dumps the first line of the data block.
#include <rmkit/platform/host/host_main.h>
#include <rmkit/rmkit.h>

namespace {

void echo_number() {
    char line[32];
    rmkit::con_read_line(line, sizeof line);
    const int32_t value = rmkit::cvt_parse_int(line);
    char text[12];
    rmkit::cvt_dec32(value, text);
    rmkit::con_write_text(text);
    rmkit::con_write_char(' ');
    rmkit::cvt_hex32(static_cast<uint32_t>(value), text);
    rmkit::con_write_text(text);
    rmkit::con_write_char(' ');
    rmkit::cvt_bin8(static_cast<uint8_t>(value), text);
    rmkit::con_write_text(text);
    rmkit::con_write_char('\n');
    rmkit::dbg_dump(rmkit::platform().data_segment(), 0xA0, 1);
}

}  // namespace

int main() { rmkit::host::run_on_host(echo_number, false); }
