// A simulated PC/AT under DOS for running the toolkit deterministically: a
// virtual clock that every platform call advances, the device models on that
// clock, a scripted keyboard and standard input, and a record of all output
// and of every call.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rmkit/platform/devices/key_queue.h>
#include <rmkit/platform/devices/pc_machine.h>
#include <rmkit/platform/devices/text_screen.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include <rmkit/platform/files/dos_files.h>
#include <rmkit/platform/files/memory_disk.h>
#include <rmkit/platform/hosted/machine_port.h>
#include <rmkit/platform/port.h>
#include <rmkit/platform/sim/call_log.h>
#include <rmkit/platform/sim/key_script.h>
#include <rmkit/platform/sim/sim_config.h>
#include <rmkit/platform/sim/standard_input.h>

namespace rmkit::sim {

namespace detail {
// The simulated PC's clock, in a base listed before the machine's so that
// it is made before the devices that keep time by it.
struct SimClock {
    explicit SimClock(uint64_t start_ns) : clock_(start_ns) {}
    devices::VirtualClock clock_;
};
}  // namespace detail

// The machine's operations are the machine model's (MachinePort), each
// charged and logged here as every other.
class SimPc final : private detail::SimClock, public hosted::MachinePort {
public:
    // A freshly started machine: the data block is put back to its initial
    // content and mapped live at (config.data_segment, 0). A command line
    // longer than DOS passes throws std::invalid_argument.
    explicit SimPc(const SimConfig& config = {});
    ~SimPc();   // no longer the installed port, if it was
    SimPc(const SimPc&) = delete;
    SimPc& operator=(const SimPc&) = delete;

    // --- Script ---
    // The key reaches the BIOS queue at that virtual time (dropped if full).
    void type_at(uint64_t virtual_ns, KeyCode key);
    // The key reaches the queue once the program waits for one: right after
    // the second of two looks at the keyboard in a row that both found the
    // queue empty, whatever other calls come between them, or at once when
    // key_read finds it empty. One key per wait, in the order given.
    void type_when_waited(KeyCode key);
    // One line typed at the console (without its Enter).
    void console_input(std::string_view line);
    // Standard input becomes a file holding these bytes (appended on each
    // call), byte for byte, or with InputText::dos as Linux text reaches a
    // program on the host (each LF that no CR comes before as CR LF).
    void redirected_input(std::string bytes,
                          hosted::InputText text = hosted::InputText::unchanged);
    // Standard input becomes a file read from `source` as the program reads
    // it; `kind` names what it reads ("a pipe").
    void redirected_stream(StandardInput::Source source, std::string kind = "a stream") {
        input_.redirect_stream(std::move(source), std::move(kind));
    }
    // Once what standard input was given has been read, every read fails
    // with DOS's error `code`.
    void input_fails(uint16_t code) { input_.fail_at_end(code); }
    void set_flags(uint16_t flags) { flags_ = flags; }
    // Called each time the program is found waiting for a key, before the
    // key it waits for is typed (a front-end draws the screen then).
    void on_wait(std::function<void()> observer) { on_wait_ = std::move(observer); }

    // --- Record ---
    // Bytes of char_out and of handle_write on handles 1 and 2, in order.
    const std::string& output() const { return record_.output; }
    const std::vector<Call>& calls() const { return record_.calls; }
    // The bytes a char_out or handle_write call put into output(); empty for others.
    std::string_view written(const Call& call) const;
    // The bytes of output() that went to one handle (char_out's to standard
    // output), as a file redirected there would hold them.
    std::string handle_output(uint16_t handle) const;
    // Forgets the output and the call log (the screen and devices keep their state).
    void clear_record();
    std::optional<uint8_t> exit_status() const { return record_.exit_status; }
    bool stalled() const { return record_.stalled; }
    // Keys of the script not yet typed.
    size_t keys_left() const { return script_.left(); }

    // --- Devices ---
    uint64_t now_ns() { return clock_.now_ns(); }
    devices::VirtualClock& clock() { return clock_; }
    devices::KeyQueue& keys() { return machine().keys(); }
    devices::CmosClock& cmos() { return machine().cmos(); }
    devices::SystemControlPortB& port_b() { return machine().port_b(); }
    devices::BiosTimer& timer() { return machine().timer(); }
    const devices::TextScreen& screen() const { return screen_; }
    // The page as video memory writes it.
    devices::TextScreen& screen() { return screen_; }
    const StandardInput& standard_input() const { return input_; }
    StandardInput& standard_input() { return input_; }

    // --- Services beyond the platform's operations (services.def), which
    // the CPU emulator's guest asks for: each charged, served by the caller
    // through the devices, and logged as its own call ---
    // Charges the service's cost and logs it, as every call begins.
    void begin_service(Op op);
    // The words and result the log keeps of the service begun last.
    void log_service(std::array<uint16_t, 6> words, uint32_t result);
    // The service begun last failed (DOS's carry flag) with DOS's `error`.
    void log_service_failure(std::array<uint16_t, 6> words, uint16_t error);
    // The service begun last writes these bytes to standard output, and so
    // to the screen; logged with their length.
    void log_output_service(std::string_view bytes);
    // A look at the keyboard by a service: the key waiting (taken when
    // `take`), or nothing; an empty look counts towards a wait as key_ready's do.
    std::optional<KeyCode> look_for_key(bool take);
    // Takes a key as key_read does, waiting for one.
    KeyCode wait_for_key();
    const SimConfig& config() const { return config_; }
    // Drive C in memory, with the files the program left; null when a host
    // folder stands for it (SimConfig::drive_folder).
    files::MemoryDisk* disk() { return disk_; }
    const files::DosFiles& dos_files() const { return files_; }
    // The files the program left open closed, as DOS closes them when it ends.
    void close_program_files() { files_.close_files(); }

    // What the machine has recorded of the run.
    struct Record {
        std::string output;
        std::string stdout_bytes;
        std::string stderr_bytes;
        std::vector<Call> calls;
        std::optional<uint8_t> exit_status;
        bool stalled = false;
    };

    // --- The whole machine as one value: a run made in a process of its own
    // hands its machine back to the caller's this way ---
    struct State {
        uint64_t now_ns = 0;
        std::string memory;   // the megabyte, the live region apart
        devices::PcMachine::State devices;
        devices::KeyQueue keys;
        devices::TextScreen screen;
        KeyScript::State script;
        StandardInput::State input;
        uint16_t flags = 0;
        files::DosFiles::State handles;
        std::optional<files::MemoryDisk::State> disk;   // drive C in memory
        files::HostFolder::State folder;                 // or a host folder's searches
        Record record;
        uint32_t empty_polls = 0;
        uint64_t empty_since_ns = 0;
    };
    // With no file open (std::logic_error otherwise); between calls.
    State state();
    // A state of this machine, made from the same configuration, no earlier
    // than its own; the observer and a stream's source stay this machine's.
    void restore(const State& state);

    // --- PlatformPort: the list's operations, each charged its cost and logged ---
#define RMKIT_PLATFORM_OP(name, result, parameters, ...) result name parameters override;
#define RMKIT_PLATFORM_ENDING_OP(name, result, parameters, ...) \
    [[noreturn]] result name parameters override;
#include <rmkit/platform/operations.def>
    // Every byte is a mem_byte call of its own, charged and logged.
    const uint8_t* memory_span(SegAddr, uint16_t) override { return nullptr; }

private:
    const devices::TextScreen& shown_page() const override { return screen_; }

    // What each operation the machine does not serve does, once charged and
    // logged.
    void serve_char_out(uint8_t character);
    uint16_t serve_handle_read(uint16_t handle, void* storage, uint16_t count) {
        return read_input(handle, storage, count).value;
    }
    DosResult serve_handle_read_checked(uint16_t handle, void* storage, uint16_t count) {
        return read_input(handle, storage, count);
    }
    void serve_handle_write(uint16_t handle, const void* bytes, uint16_t count);
    [[noreturn]] void serve_terminate(uint8_t exit_code);
    WaitingKey serve_key_ready();
    KeyCode serve_key_read();
    void serve_cursor_set(uint8_t page, uint8_t row, uint8_t column);
    void serve_window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window);
    void serve_video_cell_set(uint8_t row, uint8_t column, TextCell cell);
    void serve_io_pause() {}   // its cost is all it does
    uint16_t serve_flags_word() { return flags_; }
    CommandTail serve_command_tail();
    DosResult serve_handle_write_checked(uint16_t handle, const void* bytes, uint16_t count) {
        return write_output(handle, bytes, count);
    }
    FileResult<FileHandle> serve_handle_create(const char* path, uint8_t attributes) {
        return files_.create(path, attributes);
    }
    FileResult<FileHandle> serve_handle_open(const char* path, uint8_t mode) { return files_.open(path, mode); }
    FileStatus serve_handle_close(uint16_t handle) { return files_.close(handle); }
    FileResult<uint32_t> serve_handle_seek(uint16_t handle, int32_t offset, SeekFrom from) {
        return files_.seek(handle, offset, static_cast<uint8_t>(from));
    }
    FileResult<DosStamp> serve_handle_date(uint16_t handle) { return files_.stamp(handle); }
    FileStatus serve_path_delete(const char* path) { return files_.remove(path); }
    FileStatus serve_path_rename(const char* from, const char* to) { return files_.rename(from, to); }
    FileResult<uint8_t> serve_path_attributes(const char* path) { return files_.attributes(path); }
    FileStatus serve_find_first(const char* pattern, uint8_t attributes, FindData& found) {
        return files_.find_first(pattern, attributes, found);
    }
    FileStatus serve_find_next(FindData& found) { return files_.find_next(found); }
    // Standard output and error, CON and the files: what a write of a
    // handle reaches.
    DosResult write_output(uint16_t handle, const void* bytes, uint16_t count);
    // The result, with the call's entry in the log marked when it failed.
    DosResult marked(DosResult result);

    // Charges the call's cost, ends a run past its limit, delivers the keys
    // due and opens the call's entry in the log as `op`'s.
    void begin(Op op, uint64_t cost_ns, std::array<uint16_t, 6> words);
    // Serves the call and keeps its result, as `shown` gives it, in its entry.
    template <typename Serve, typename Shown>
    auto served(Serve serve, Shown shown);
    // Sets bits of the current call's result in the log.
    void note(uint32_t result);
    // Bytes for the console: standard output's or standard error's.
    void show(uint16_t handle, std::string_view bytes);
    [[noreturn]] void stall();
    DosResult read_input(uint16_t handle, void* storage, uint16_t count);
    void found_no_key();

    static constexpr size_t unlogged = SIZE_MAX;

    SimConfig config_;
    devices::TextScreen screen_;
    KeyScript script_;
    StandardInput input_;
    uint16_t flags_;
    std::unique_ptr<files::Store> drive_;
    files::MemoryDisk* disk_ = nullptr;
    files::DosFiles files_;

    Record record_;
    size_t entry_ = unlogged;       // the current call's place in the log
    std::optional<uint16_t> failure_;   // DOS's error, if the current call failed
    uint32_t empty_polls_ = 0;      // looks at the keyboard in a row that found no key
    uint64_t empty_since_ns_ = 0;   // when that stretch began
    std::function<void()> on_wait_;
};

// How a run on the simulated PC ended.
struct RunResult {
    std::optional<uint8_t> exit_status;   // set when the program called terminate
    bool stalled = false;                 // it waited for input the script never gives
};

// Installs `pc` as the platform, runs `entry` until it terminates, stalls or
// returns, and says how it ended.
RunResult run_program(SimPc& pc, void (*entry)());

// The same for any callable, such as a lambda calling one routine with arguments.
RunResult run_routine(SimPc& pc, const std::function<void()>& routine);

}  // namespace rmkit::sim
