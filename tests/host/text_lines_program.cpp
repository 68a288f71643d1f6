// A test program that reads standard input twice with con_read_line and
// shows each text between brackets: how lines from a Linux pipe end.
#include <rmkit/console/console.h>
#include <rmkit/platform/host/host_main.h>

namespace {

constexpr uint16_t line_room = 16;

void text_lines_main() {
    for (int line = 0; line < 2; ++line) {
        char text[line_room] = {};
        rmkit::con_read_line(text, line_room);
        rmkit::con_write_text("[");
        rmkit::con_write_text(text);
        rmkit::con_write_text("]");
    }
}

}  // namespace

int main() { rmkit::host::run_on_host(text_lines_main, false); }
