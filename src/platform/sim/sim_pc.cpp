#include <rmkit/platform/sim/sim_pc.h>

#include <rmkit/data/data_block.h>
#include <rmkit/platform/hosted/no_platform.h>
#include <rmkit/platform/sim/run_end.h>

#include <stdexcept>

namespace rmkit::sim {

namespace {
bool reaches_console(uint16_t handle) { return handle == stdout_handle || handle == stderr_handle; }

// Set before main, so a program whose routine runs with no machine (a
// global's destructor in a test binary) ends with a line instead of a crash.
[[maybe_unused]] const bool missing_platform_reported =
    (platform_on_missing(hosted::end_without_platform), true);
}  // namespace

SimPc::~SimPc() { platform_remove(*this); }

SimPc::SimPc(const SimConfig& config)
    : config_(config),
      clock_(config.start_ns),
      machine_(clock_),
      screen_(config.screen_rows),
      flags_(config.flags) {
    if (config.command_line.size() > command_tail_max)
        throw std::invalid_argument("a command line of more than 126 bytes, which DOS never passes");
    data_block_reset();
    machine_.memory().map_live(config.data_segment, reinterpret_cast<uint8_t*>(&data_block),
                               sizeof(DataBlock));
}

void SimPc::type_at(uint64_t virtual_ns, KeyCode key) { script_.type_at(virtual_ns, key); }
void SimPc::type_when_waited(KeyCode key) { script_.type_when_waited(key); }
void SimPc::console_input(std::string line) { input_.type_line(std::move(line)); }
void SimPc::redirected_input(std::string bytes, hosted::InputText text) {
    input_.redirect(std::move(bytes), text);
}

std::string_view SimPc::written(const Call& call) const {
    const std::string_view all = output_;
    if (call.op == Op::char_out) return all.substr(call.bytes_at, 1);
    if (call.op == Op::handle_write && reaches_console(call.args[0]))
        return all.substr(call.bytes_at, call.args[1]);
    return {};
}

std::string SimPc::handle_output(uint16_t handle) const {
    std::string bytes;
    for (const Call& call : calls_) {
        const bool to_handle = call.op == Op::char_out ? handle == stdout_handle
                                                       : call.args[0] == handle;
        if (to_handle) bytes += written(call);
    }
    return bytes;
}

void SimPc::clear_record() {
    output_.clear();
    calls_.clear();
}

void SimPc::begin(Op, uint64_t cost_ns) {
    clock_.advance(cost_ns);
    if (clock_.now_ns() - config_.start_ns > config_.run_limit_ns) stall();
    script_.deliver_due(clock_.now_ns(), keys_);
}

void SimPc::log(Op op, std::array<uint16_t, 6> args, uint32_t result, uint32_t bytes_at) {
    if (config_.record_calls) calls_.push_back(Call{op, args, result, bytes_at});
}

uint32_t SimPc::show(std::string_view bytes) {
    const auto at = static_cast<uint32_t>(output_.size());
    output_ += bytes;
    for (const char byte : bytes) screen_.put(static_cast<uint8_t>(byte));
    return at;
}

void SimPc::stall() {
    stalled_ = true;
    throw detail::RunEnded{};
}

void SimPc::char_out(uint8_t character) {
    begin(Op::char_out, config_.costs.dos_call_ns);
    const char byte = static_cast<char>(character);
    log(Op::char_out, {character}, 0, show(std::string_view(&byte, 1)));
}

uint16_t SimPc::handle_read(uint16_t handle, void* storage, uint16_t count) {
    return read_input(handle, storage, count).value;
}

DosResult SimPc::handle_read_checked(uint16_t handle, void* storage, uint16_t count) {
    return read_input(handle, storage, count);
}

// Both reads are one call of the DOS service in the log, as the emulator,
// which cannot tell which of them a program's code meant, logs it too.
DosResult SimPc::read_input(uint16_t handle, void* storage, uint16_t count) {
    begin(Op::handle_read, config_.costs.dos_call_ns);
    const auto logged = [&](DosResult result) {
        log(Op::handle_read, {handle, count}, result.value | (result.failed ? failed_bit : 0));
        return result;
    };
    if (handle != stdin_handle) return logged(DosResult::error(dos_error_invalid_handle));
    const std::optional<DosResult> received = input_.read(static_cast<uint8_t*>(storage), count);
    if (!received) {
        logged(DosResult::success(0));
        stall();
    }
    // DOS echoes a typed line on the screen, not on standard output.
    for (const char byte : input_.echoed()) screen_.put(static_cast<uint8_t>(byte));
    return logged(*received);
}

void SimPc::handle_write(uint16_t handle, const void* bytes, uint16_t count) {
    begin(Op::handle_write, config_.costs.dos_call_ns);
    uint32_t at = 0;
    if (reaches_console(handle)) at = show(std::string_view(static_cast<const char*>(bytes), count));
    log(Op::handle_write, {handle, count}, count, at);
}

void SimPc::terminate(uint8_t exit_code) {
    begin(Op::terminate, config_.costs.dos_call_ns);
    log(Op::terminate, {exit_code}, 0);
    exit_status_ = exit_code;
    throw detail::RunEnded{};
}

bool SimPc::key_ready() {
    begin(Op::key_ready, config_.costs.bios_call_ns);
    const bool ready = !keys_.empty();
    log(Op::key_ready, {}, ready ? 1 : 0);
    if (ready) {
        empty_polls_ = 0;
    } else {
        found_no_key();
    }
    return ready;
}

// The second empty look in a row is a wait: the waited key is typed after
// it has been answered, so a program that first drains the queue keeps it.
void SimPc::found_no_key() {
    if (empty_polls_++ == 0) empty_since_ns_ = clock_.now_ns();
    if (empty_polls_ == 2 && on_wait_) on_wait_();
    if (empty_polls_ >= 2) {
        if (const std::optional<KeyCode> key = script_.take_waited()) {
            keys_.push(*key);
            empty_polls_ = 0;
            return;
        }
    }
    if (script_.empty() && clock_.now_ns() - empty_since_ns_ >= config_.key_wait_limit_ns) stall();
}

KeyCode SimPc::key_read() {
    begin(Op::key_read, config_.costs.bios_call_ns);
    empty_polls_ = 0;
    if (keys_.empty()) {
        if (on_wait_) on_wait_();
        // The BIOS waits: the waiting program gets its waited key, or time
        // runs on to the next timed key.
        if (const std::optional<KeyCode> key = script_.take_waited()) {
            keys_.push(*key);
        } else if (const std::optional<uint64_t> due = script_.next_timed_ns()) {
            clock_.advance(*due - clock_.now_ns());
            script_.deliver_due(clock_.now_ns(), keys_);
        } else {
            log(Op::key_read, {}, 0);
            stall();
        }
    }
    const KeyCode key = keys_.pop();
    log(Op::key_read, {}, key.value);
    return key;
}

void SimPc::cursor_set(uint8_t page, uint8_t row, uint8_t column) {
    begin(Op::cursor_set, config_.costs.bios_call_ns);
    if (!machine_.set_hidden_cursor(page, row, column)) screen_.set_cursor(row, column);
    log(Op::cursor_set, {page, row, column}, 0);
}

void SimPc::window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) {
    begin(Op::window_blank, config_.costs.bios_call_ns);
    screen_.window_blank(lines, attribute, window);
    log(Op::window_blank, {lines, attribute, window.top, window.left, window.bottom, window.right}, 0);
}

uint8_t SimPc::bda_byte(uint16_t offset) {
    begin(Op::bda_byte, config_.costs.cpu_ns);
    const uint8_t value = machine_.bda_byte(screen_, offset);
    log(Op::bda_byte, {offset}, value);
    return value;
}

uint32_t SimPc::bda_dword(uint16_t offset) {
    begin(Op::bda_dword, config_.costs.cpu_ns);
    const uint32_t value = machine_.bda_dword(screen_, offset);
    log(Op::bda_dword, {offset}, value);
    return value;
}

uint8_t SimPc::port_in(uint16_t port) {
    begin(Op::port_in, config_.costs.port_access_ns);
    const uint8_t value = machine_.port_in(port);
    log(Op::port_in, {port}, value);
    return value;
}

void SimPc::port_out(uint16_t port, uint8_t value) {
    begin(Op::port_out, config_.costs.port_access_ns);
    machine_.port_out(port, value);
    log(Op::port_out, {port, value}, 0);
}

void SimPc::interrupts_off() {
    begin(Op::interrupts_off, config_.costs.cpu_ns);
    machine_.interrupts_off();
    log(Op::interrupts_off, {}, 0);
}

void SimPc::interrupts_on() {
    begin(Op::interrupts_on, config_.costs.cpu_ns);
    machine_.interrupts_on();
    log(Op::interrupts_on, {}, 0);
}

void SimPc::io_pause() {
    begin(Op::io_pause, config_.costs.io_pause_ns);
    log(Op::io_pause, {}, 0);
}

uint8_t SimPc::mem_byte(SegAddr at) {
    begin(Op::mem_byte, config_.costs.cpu_ns);
    const uint8_t value = machine_.memory().read(at);
    log(Op::mem_byte, {at.segment, at.offset}, value);
    return value;
}

uint16_t SimPc::flags_word() {
    begin(Op::flags_word, config_.costs.cpu_ns);
    log(Op::flags_word, {}, flags_);
    return flags_;
}

uint16_t SimPc::data_segment() {
    begin(Op::data_segment, config_.costs.cpu_ns);
    log(Op::data_segment, {}, config_.data_segment);
    return config_.data_segment;
}

CommandTail SimPc::command_tail() {
    begin(Op::command_tail, config_.costs.cpu_ns);
    const std::string& line = config_.command_line;
    const CommandTail tail =
        command_tail_of(reinterpret_cast<const uint8_t*>(line.data()), line.size());
    log(Op::command_tail, {}, tail.length);
    return tail;
}

}  // namespace rmkit::sim
