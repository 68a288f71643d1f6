#include "platform/host/host_port.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include <rmkit/platform/hosted/data_segment.h>
#include <rmkit/platform/operation_expansion.h>

#include "platform/host/arguments.h"

namespace rmkit::host {

namespace {

constexpr const char* terminal_gone = "the terminal has gone away";

bool is_terminal(Os& os, int fd) {
    termios modes{};
    return os.tcgetattr(fd, &modes) == 0;
}

}  // namespace

HostPort::HostPort(Os& os, bool needs_keyboard, devices::Clock& clock, hosted::InputText input,
                   std::string drive_c)
    : MachinePort(clock, hosted::default_data_segment),
      os_(os),
      output_is_terminal_(is_terminal(os, STDOUT_FILENO)),
      output_(os, STDOUT_FILENO,
              output_is_terminal_ ? OutputBuffer::FewInline::no : OutputBuffer::FewInline::yes),
      stdin_(os, STDIN_FILENO, StdinReader::source_of(os, STDIN_FILENO), input),
      modes_(os),
      drive_c_(std::move(drive_c)) {
    // A reader that leaves shows up as EPIPE on the write, a file grown to
    // its size limit as EFBIG, not as signals that end the program.
    os_.signal(SIGPIPE, SIG_IGN);
    os_.signal(SIGXFSZ, SIG_IGN);
    const bool have_terminal = modes_.open(keyboard_terminal);
    if (!have_terminal && needs_keyboard) {
        const std::string reason = strerror(errno);
        fail("cannot open " + std::string(keyboard_terminal) + " (" + reason +
                 "): keys need a terminal",
             exit_no_terminal);
    }
    // A terminal without cursor moves shows a page only as its text goes by:
    // drawn apart from that text, on the keyboard terminal, it shows nothing.
    const Drawing drawing = drawing_for(os_.getenv("TERM"));
    if (output_is_terminal_) {
        screen_.emplace(&output_, true, drawing);
    } else if (have_terminal && drawing == Drawing::sequences) {
        terminal_output_.emplace(os_, modes_.fd());
        screen_.emplace(&*terminal_output_, false);
    } else {
        screen_.emplace(nullptr, false);
    }
}

void HostPort::finish() {
    flush_all();
    modes_.restore();
}

void HostPort::flush_all() {
    flush_output();
    if (terminal_output_) terminal_output_->flush();
}

// The exit handler that opening the keyboard terminal installs puts the
// modes back, once, on this way out as on every other.
void HostPort::end(int status) {
    flush_all();
    os_.exit(status);
    __builtin_unreachable();   // not known of a virtual call
}

void HostPort::say(const std::string& message) {
    const std::string line = std::string(program_invocation_short_name) + ": " + message + "\n";
    write_all(os_, STDERR_FILENO, reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

void HostPort::fail(const std::string& message, int status) {
    flush_all();
    say(message);
    os_.exit(status);
    __builtin_unreachable();
}

void HostPort::take_arguments(int argc, const char* const* argv) {
    const JoinedArguments joined = join_arguments(argc, argv);
    tail_ = joined.tail;
    if (joined.length <= command_tail_max) return;
    flush_output();   // keeps the order with standard output
    say("the command line is " + std::to_string(joined.length) + " bytes, more than DOS passes; " +
        "the program sees its first " + std::to_string(command_tail_max));
}

void HostPort::check(WriteOutcome outcome) {
    if (outcome == WriteOutcome::done) return;
    // Nothing more goes out, not even the bytes still buffered on the way out.
    output_closed_ = true;
    // Nobody reads any more: end quietly.
    if (outcome == WriteOutcome::closed_pipe) end(exit_closed_pipe);
    fail("write error: " + std::string(strerror(output_.error())), exit_write_error);
}

void HostPort::check_drawing(WriteOutcome outcome) {
    // Drawn on the keyboard terminal instead, a failure is left to the
    // keyboard, which finds a terminal that has gone at its next read.
    if (output_is_terminal_) check(outcome);
}

void HostPort::flush_output() {
    if (!output_closed_) check(output_.flush());
}

void HostPort::write_out_in_full(const uint8_t* bytes, size_t count) {
    if (output_is_terminal_) screen_->track(bytes, count);
    const WriteOutcome outcome = output_.append(bytes, count);
    if (outcome != WriteOutcome::done) check(outcome);
}

void HostPort::char_out(uint8_t character) {
    if (output_.append_byte(character)) return;   // never on a terminal
    write_char_in_full(character);
}

void HostPort::write_char_in_full(uint8_t character) { write_out_in_full(&character, 1); }

void HostPort::handle_write(uint16_t handle, const void* bytes, uint16_t count) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    // Until a program uses files, every handle is one it began with.
    if (handle == stdout_handle && !files_) return write_out(data, count);
    if (!is_own_standard(handle)) {
        write_file(handle, bytes, count);
        return;
    }
    if (handle == stdout_handle) return write_out(data, count);
    write_elsewhere(handle, data, count);
}

void HostPort::write_elsewhere(uint16_t handle, const uint8_t* data, uint16_t count) {
    // Standard error is the only other handle a program starts with; any
    // other number is no open file of the program's, whatever descriptor of
    // the host's it happens to match, so its bytes go nowhere, as a DOS
    // write on an invalid handle.
    if (handle != stderr_handle) return;
    flush_output();   // keeps the order with standard output
    write_all(os_, STDERR_FILENO, data, count);
}

uint16_t HostPort::handle_read(uint16_t handle, void* storage, uint16_t count) {
    return read_input(handle, storage, count).value;
}

DosResult HostPort::handle_read_checked(uint16_t handle, void* storage, uint16_t count) {
    return read_input(handle, storage, count);
}

DosResult HostPort::read_input(uint16_t handle, void* storage, uint16_t count) {
    if (!is_own_standard(handle)) return read_file(handle, storage, count);
    // Standard input is the only handle a program starts with that reads.
    if (handle != stdin_handle) return DosResult::error(dos_error_invalid_handle);
    return read_stdin(storage, count);
}

DosResult HostPort::read_stdin(void* storage, uint16_t count) {
    // What was written shows before the program waits on someone: a prompt
    // before the line typed in answer, a filter's lines before its input
    // pauses. A read that cannot wait leaves the output to gather.
    if (stdin_.may_wait()) flush_output();
    auto* bytes = static_cast<uint8_t*>(storage);
    if (stdin_.is_terminal() && !stdin_.holds_line()) {
        // The line is typed and edited on the terminal, which may be the
        // keyboard in raw mode: cooked for as long as the line takes.
        TerminalModes::CookedScope cooked(modes_);
        return stdin_.read(bytes, count);
    }
    return stdin_.read(bytes, count);
}

void HostPort::terminate(uint8_t exit_code) { end(exit_code); }

Keyboard& HostPort::keyboard() {
    if (!keyboard_) {
        if (!modes_.is_open()) {
            fail("no terminal to read keys from: cannot open " + std::string(keyboard_terminal),
                 exit_no_terminal);
        }
        keyboard_.emplace(os_, modes_.fd(), machine().keys());
    }
    modes_.go_raw();
    return *keyboard_;
}

void HostPort::pump_keys(Keyboard& keys, int wait_ms) {
    if (keys.pump(wait_ms) == Keyboard::Outcome::terminal_gone) fail(terminal_gone, exit_terminal_lost);
}

// Raw mode comes before the output goes: once a prompt shows, keys typed in
// answer to it are neither echoed nor taken as signals by the terminal. A
// look takes the keys that have come, at once, as the BIOS answers from its
// queue. Only a look that follows one that found none, with nothing written
// since, waits a little: a program asking in a loop sleeps, and the drain
// of the keys typed before a prompt is over before a key typed in answer
// to it can come.
WaitingKey HostPort::key_ready() {
    Keyboard& keys = keyboard();
    if (keys.queue().empty()) pump_keys(keys, 0);
    const bool wrote = output_.pending() != 0;
    flush_output();
    if (keys.queue().empty() && found_none_ && !wrote) pump_keys(keys, key_ready_wait_ms);
    found_none_ = keys.queue().empty();
    return found_none_ ? WaitingKey::none : waiting_key(keys.queue().front());
}

KeyCode HostPort::key_read() {
    Keyboard& keys = keyboard();
    flush_output();
    while (keys.queue().empty()) pump_keys(keys, Keyboard::wait_forever);
    found_none_ = false;
    return keys.queue().pop();
}

void HostPort::cursor_set(uint8_t page, uint8_t row, uint8_t column) {
    // Another page's cursor is only kept: the terminal shows page 0 alone.
    if (machine().set_hidden_cursor(page, row, column)) return;
    check_drawing(screen_->set_cursor(row, column));
}

void HostPort::window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) {
    check_drawing(screen_->window_blank(lines, attribute, window));
}

void HostPort::video_cell_set(uint8_t row, uint8_t column, TextCell cell) {
    check_drawing(screen_->set_cell(row, column, cell));
}

void HostPort::io_pause() { busy_delay_ns(io_pause_ns); }
uint16_t HostPort::flags_word() { return processor_flags(); }

CommandTail HostPort::command_tail() { return tail_; }

// The room lies in the buffer every write goes through, so committed bytes
// keep their place among the others; a terminal follows them at the commit.
OutputByte* HostPort::output_room(uint16_t count) {
    if (OutputByte* room = output_.room(count)) return room;
    flush_output();
    return output_.room(count);
}

void HostPort::output_commit(uint16_t used) {
    output_.commit(used);
    if (output_is_terminal_) screen_->track(output_.last(used), used);
}

#define RMKIT_PLATFORM_OP(name, ...) RMKIT_CHECK_SERVED(HostPort, name);
#include <rmkit/platform/operations.def>

}  // namespace rmkit::host
