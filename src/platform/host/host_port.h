// The PC services on a POSIX terminal. Standard output and input are fds 1
// and 0; keys come from the controlling terminal /dev/tty, so both can be
// redirected. All output waits in one buffer that goes out before every wait
// for a key or for input that has not come, and when the program ends.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/files/dos_files.h>
#include <rmkit/platform/files/host_folder.h>
#include <rmkit/platform/host/exit_status.h>
#include <rmkit/platform/hosted/machine_port.h>
#include "platform/host/host_clock.h"
#include "platform/host/processor.h"
#include "platform/host/keyboard.h"
#include "platform/host/os.h"
#include "platform/host/output_buffer.h"
#include "platform/host/stdin_reader.h"
#include "platform/host/terminal_modes.h"
#include "platform/host/terminal_screen.h"
#include <rmkit/platform/port.h>

namespace rmkit::host {

inline constexpr const char* keyboard_terminal = "/dev/tty";

// The machine's operations are the machine model's (MachinePort), on the
// host's clock, with the terminal's page on view.
class HostPort final : public hosted::MachinePort {
public:
    // When the last look found no key either, key_ready waits this long for
    // one before answering no, so a program asking in a loop sleeps instead
    // of spinning.
    static constexpr int key_ready_wait_ms = 10;

    // A port ready for use: the keyboard terminal is open if there is one.
    // When `needs_keyboard` and there is none, the program ends at once with
    // one line on standard error and exit_no_terminal, so a program that
    // cannot take keys fails before it writes anything. The devices keep
    // time by `clock`; standard input not from a terminal comes as `input`
    // says (see StdinReader).
    // Drive C is the folder `drive_c`, opened at the first file service; one
    // that cannot be opened then ends the program with a line and
    // exit_no_drive.
    HostPort(Os& os, bool needs_keyboard, devices::Clock& clock = host_clock(),
             hosted::InputText input = hosted::InputText::dos, std::string drive_c = files::host_drive_c());

    // The command tail from the program's arguments (see join_arguments); a
    // line longer than DOS passes is cut, with one line on standard error.
    void take_arguments(int argc, const char* const* argv);

    // Writes out what is buffered and puts the terminal back.
    void finish();
    // Writes out what is buffered and ends the program; the terminal is put
    // back on the way out (signal_guard's exit handler).
    [[noreturn]] void end(int status);

    void char_out(uint8_t character) override;
    uint16_t handle_read(uint16_t handle, void* storage, uint16_t count) override;
    DosResult handle_read_checked(uint16_t handle, void* storage, uint16_t count) override;
    void handle_write(uint16_t handle, const void* bytes, uint16_t count) override;
    [[noreturn]] void terminate(uint8_t exit_code) override;
    WaitingKey key_ready() override;
    KeyCode key_read() override;
    void cursor_set(uint8_t page, uint8_t row, uint8_t column) override;
    void window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) override;
    void video_cell_set(uint8_t row, uint8_t column, TextCell cell) override;
    void io_pause() override;
    uint16_t flags_word() override;
    CommandTail command_tail() override;
    DosResult handle_write_checked(uint16_t handle, const void* bytes, uint16_t count) override;
    FileResult<FileHandle> handle_create(const char* path, uint8_t attributes) override;
    FileResult<FileHandle> handle_open(const char* path, uint8_t mode) override;
    FileStatus handle_close(uint16_t handle) override;
    FileResult<uint32_t> handle_seek(uint16_t handle, int32_t offset, SeekFrom from) override;
    FileResult<DosStamp> handle_date(uint16_t handle) override;
    FileStatus path_delete(const char* path) override;
    FileStatus path_rename(const char* from, const char* to) override;
    FileResult<uint8_t> path_attributes(const char* path) override;
    FileStatus find_first(const char* pattern, uint8_t attributes, FindData& found) override;
    FileStatus find_next(FindData& found) override;
    OutputByte* output_room(uint16_t count) override;
    void output_commit(uint16_t used) override;

private:
    const devices::TextScreen& shown_page() const override { return screen_->page(); }

    // Inline: the memory dump makes dozens of these writes a line. Every
    // other case (the terminal to follow, a full buffer, a failure) is left
    // to a call of its own, so that this path saves no registers.
    void write_out(const uint8_t* bytes, size_t count) {
        if (output_.append_few(bytes, count)) return;   // never on a terminal
        write_out_in_full(bytes, count);
    }
    [[gnu::noinline]] void write_out_in_full(const uint8_t* bytes, size_t count);
    // Apart, so that the byte is put in memory for write_out_in_full there,
    // not before every char_out's test of the room.
    [[gnu::noinline]] void write_char_in_full(uint8_t character);
    [[gnu::noinline]] void write_elsewhere(uint16_t handle, const uint8_t* bytes, uint16_t count);
    void flush_output();
    void flush_all();   // standard output and the drawing on the keyboard terminal
    DosResult read_input(uint16_t handle, void* storage, uint16_t count);
    DosResult read_stdin(void* storage, uint16_t count);
    // End the program when standard output could not be written, for
    // check_drawing when the screen is drawn there.
    void check(WriteOutcome outcome);
    void check_drawing(WriteOutcome outcome);
    Keyboard& keyboard();
    void pump_keys(Keyboard& keys, int wait_ms);
    void say(const std::string& message);   // one line on standard error
    files::DosFiles& files();
    // What a handle other than the standard ones as the program began reaches.
    bool is_own_standard(uint16_t handle) const;
    DosResult read_file(uint16_t handle, void* storage, uint16_t count);
    DosResult write_file(uint16_t handle, const void* bytes, uint16_t count);
    [[noreturn]] void fail(const std::string& message, int status);

    Os& os_;
    bool output_is_terminal_;
    OutputBuffer output_;
    bool output_closed_ = false;
    StdinReader stdin_;
    TerminalModes modes_;
    std::optional<OutputBuffer> terminal_output_;   // drawing when stdout is elsewhere
    std::optional<TerminalScreen> screen_;
    std::optional<Keyboard> keyboard_;
    bool found_none_ = false;   // the last key_ready answered no, and no key_read came since
    CommandTail tail_ = command_tail_of(nullptr, 0);
    std::string drive_c_;
    std::optional<files::HostFolder> folder_;
    std::optional<files::DosFiles> files_;
};

}  // namespace rmkit::host
