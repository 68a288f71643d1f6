// A program to debug: a global it adds to, a function with a local, a key
// and a line of standard input it echoes, and its exit status.
#include <rmkit/console/command_line.h>
#include <rmkit/console/console.h>
#include <rmkit/platform/dos/program.h>

volatile unsigned counted = 0;

[[gnu::noinline]] unsigned square(unsigned value) {
    unsigned result = value * value;
    counted = counted + result;
    return result;
}

void dos_program() {
    using namespace rmkit;
    unsigned total = 0;
    for (unsigned i = 1; i <= 3; ++i) total += square(i);
    const KeyCode key = con_wait_key();
    con_write_char(static_cast<uint8_t>(key.character()));
    char line[16];
    const uint16_t got = con_read_line(line, sizeof line);
    con_write_bytes(line, got);
    con_exit(static_cast<uint8_t>(total));
}
