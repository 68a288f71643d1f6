// A test program that takes a key, reads a line from standard input, shows
// the text read between brackets, takes one more key and ends with the
// line read's byte count: a line typed on the keyboard terminal in the
// middle of raw keyboard use.
#include <rmkit/console/console.h>
#include <rmkit/platform/host/host_main.h>
#include <rmkit/platform/port.h>

namespace {

constexpr uint16_t line_room = 32;

void line_main() {
    rmkit::con_wait_key();
    char line[line_room] = {};
    const uint16_t received = rmkit::con_read_line(line, line_room);
    rmkit::con_write_text("[");
    rmkit::con_write_text(line);
    rmkit::con_write_text("]");
    rmkit::con_wait_key();
    rmkit::platform().terminate(static_cast<uint8_t>(received));
}

}  // namespace

int main() { rmkit::host::run_on_host(line_main, true); }
