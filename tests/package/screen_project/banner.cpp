/*
 * Draws through the toolkit's calls alone: one clear, then each text after its own cursor setting.
 */
#include "banner.h"

#include <rmkit/rmkit.h>

void banner_main() {
    rmkit::scr_clear();
    rmkit::scr_set_cursor(10, 30);
    rmkit::con_write_text("rmkit screen");
    rmkit::scr_set_cursor(12, 30);
    rmkit::con_write_text("second line\r\n");
}
