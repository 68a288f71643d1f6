// The modes of the keyboard terminal (/dev/tty). They are saved once when the
// terminal is opened; raw mode (no echo, no line editing, no signal keys, so
// Ctrl-C arrives as the key 2E03h and Ctrl-Z as 2C1Ah) is switched on at the
// first key use and the saved modes come back on every way out: a normal end,
// exit(), every signal whose default action ends the program and SIGTSTP
// (raw again on SIGCONT, after a SIGSTOP too). Modes are switched with TCSANOW, never TCSAFLUSH,
// so no typed key is thrown away, with the signals held off so a handler
// never sees a switch half done. Output processing is left as the user set
// it, so bytes look the same before and after raw mode starts and need no
// draining first.
#pragma once

#include <termios.h>

#include "platform/host/os.h"

namespace rmkit::host {

class TerminalModes {
public:
    explicit TerminalModes(Os& os) : os_(os) {}

    // Opens the controlling terminal and saves its modes; false (errno set)
    // when there is none. Installs the signal handlers that restore the modes.
    bool open(const char* path);
    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    void go_raw();     // idempotent
    void restore();    // the saved modes again
    bool raw() const;

    // Cooked input for the life of the scope (a line read from the same
    // terminal), raw again afterwards if it was raw.
    class CookedScope {
    public:
        explicit CookedScope(TerminalModes& modes) : modes_(modes), was_raw_(modes.raw()) {
            if (was_raw_) modes_.restore();
        }
        ~CookedScope() {
            if (was_raw_) modes_.go_raw();
        }
        CookedScope(const CookedScope&) = delete;
        CookedScope& operator=(const CookedScope&) = delete;

    private:
        TerminalModes& modes_;
        bool was_raw_;
    };

private:
    Os& os_;
    int fd_ = -1;
};

}  // namespace rmkit::host
