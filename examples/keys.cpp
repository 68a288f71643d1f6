// Shows each keystroke as the BIOS reports it: key code, scan code and
// character, one line per key, until Esc. Keys are taken straight from the
// BIOS queue with key_read, not with con_wait_key, which would drop keys
// typed in quick succession or sent together by the terminal.
#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/diag/hex.h>
#include "examples.h"
#include <rmkit/platform/ascii.h>
#include <rmkit/platform/port.h>

namespace {

using rmkit::con_write_text;


void show_key(rmkit::KeyCode key) {
    char code[5];
    char scan[3];
    char character[3];
    rmkit::cvt_hex16(key.value, code);
    rmkit::cvt_hex8(key.scan(), scan);
    rmkit::cvt_hex8(key.character(), character);
    con_write_text("key ");
    con_write_text(code);
    con_write_text("  scan ");
    con_write_text(scan);
    con_write_text("  char ");
    con_write_text(character);
    const uint8_t shown = key.character();
    if (shown >= rmkit::ascii::first_printable && shown <= rmkit::ascii::last_printable) {
        con_write_text(" '");
        rmkit::con_write_char(shown);
        con_write_text("'");
    }
    con_write_text("\r\n");
}

}  // namespace

void keys_main() {
    con_write_text("Press keys; Esc ends.\r\n");
    for (;;) {
        const rmkit::KeyCode key = rmkit::platform().key_read();
        show_key(key);
        if (key.character() == rmkit::ascii::escape) return;
    }
}
