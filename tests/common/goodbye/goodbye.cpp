/*
 * Writes one line from goodbye_main and a second from a global's destructor, which runs at program
 * exit.
 */
#include "common/goodbye/goodbye.h"

#include <rmkit/console/console.h>

namespace {

struct Goodbye {
    Goodbye() = default;
    ~Goodbye() { rmkit::con_write_text("goodbye\r\n"); }
    Goodbye(const Goodbye&) = delete;
    Goodbye& operator=(const Goodbye&) = delete;
};

Goodbye goodbye;

}  // namespace

void goodbye_main() { rmkit::con_write_text("hello\r\n"); }
