#include <rmkit/platform/sim/sim_pc.h>

#include <rmkit/data/data_block.h>
#include <rmkit/platform/hosted/no_platform.h>
#include <rmkit/platform/files/host_folder.h>
#include <rmkit/platform/operation_expansion.h>
#include <rmkit/platform/sim/run_end.h>

#include <stdexcept>
#include <type_traits>

namespace rmkit::sim {

namespace {
// Writes to other handles are logged with their count, but their bytes are not kept.
bool reaches_console(uint16_t handle) { return handle == stdout_handle || handle == stderr_handle; }

std::unique_ptr<files::Store> drive_of(const SimConfig& config, devices::Clock& clock) {
    if (!config.drive_folder.empty())
        return std::make_unique<files::HostFolder>(config.drive_folder, config.drive_access);
    auto disk = std::make_unique<files::MemoryDisk>(clock, config.disk_capacity);
    for (const files::DiskFile& file : config.files) disk->add(file);
    return disk;
}

// Set before main, so a program whose routine runs with no machine (a
// global's destructor in a test binary) ends with a line instead of a crash.
[[maybe_unused]] const bool missing_platform_reported =
    (platform_on_missing(hosted::end_without_platform), true);
}  // namespace

// Keeps platform() from handing out a destroyed machine.
SimPc::~SimPc() { platform_remove(*this); }

SimPc::SimPc(const SimConfig& config)
    : detail::SimClock(config.start_ns),
      MachinePort(clock_, config.data_segment),
      config_(config),
      screen_(config.screen_rows),
      flags_(config.flags),
      drive_(drive_of(config, clock_)),
      disk_(dynamic_cast<files::MemoryDisk*>(drive_.get())),
      files_(*drive_) {
    if (config.command_line.size() > command_tail_max)
        throw std::invalid_argument("a command line of more than 126 bytes, which DOS never passes");
    data_block_reset();
}

void SimPc::type_at(uint64_t virtual_ns, KeyCode key) { script_.type_at(virtual_ns, key); }
void SimPc::type_when_waited(KeyCode key) { script_.type_when_waited(key); }
void SimPc::console_input(std::string_view line) { input_.type_line(line); }
void SimPc::redirected_input(std::string bytes, hosted::InputText text) {
    input_.redirect(std::move(bytes), text);
}

namespace {

// The services of services.def that write args[0] bytes to standard output.
bool writes_standard_output(Op op) {
    switch (op) {
#define RMKIT_SERVICE(name, cost, words, shown, output) \
    case Op::name:                                      \
        return output;
#include <rmkit/platform/sim/services.def>
    default:
        return false;
    }
}

}  // namespace

std::string_view SimPc::written(const Call& call) const {
    const std::string_view all = record_.output;
    if (call.op == Op::char_out) return all.substr(call.bytes_at, 1);
    if (call.op == Op::handle_write && reaches_console(call.args[0]))
        return all.substr(call.bytes_at, call.args[1]);
    if (writes_standard_output(call.op)) return all.substr(call.bytes_at, call.args[0]);
    return {};
}

std::string SimPc::handle_output(uint16_t handle) const {
    if (handle == stdout_handle) return record_.stdout_bytes;
    if (handle == stderr_handle) return record_.stderr_bytes;
    return {};
}

void SimPc::begin_service(Op op) {
    switch (op) {
#define RMKIT_SERVICE(name, cost, words, shown, output) \
    case Op::name:                                      \
        begin(op, config_.costs.cost, {});              \
        return;
#include <rmkit/platform/sim/services.def>
    default:
        throw std::logic_error("begin_service takes the services beyond the platform's operations");
    }
}

void SimPc::log_service(std::array<uint16_t, 6> words, uint32_t result) {
    if (entry_ == unlogged) return;
    record_.calls[entry_].args = words;
    record_.calls[entry_].result = result;
}

void SimPc::log_service_failure(std::array<uint16_t, 6> words, uint16_t error) {
    log_service(words, error);
    if (entry_ != unlogged) record_.calls[entry_].failed = true;
}

void SimPc::log_output_service(std::string_view bytes) {
    if (entry_ != unlogged) record_.calls[entry_].args = {static_cast<uint16_t>(bytes.size())};
    show(stdout_handle, bytes);
}

std::optional<KeyCode> SimPc::look_for_key(bool take) {
    if (keys().empty()) {
        found_no_key();
        return std::nullopt;
    }
    empty_polls_ = 0;
    return take ? keys().pop() : keys().front();
}

void SimPc::clear_record() {
    record_.output.clear();
    record_.stdout_bytes.clear();
    record_.stderr_bytes.clear();
    record_.calls.clear();
}

void SimPc::begin(Op op, uint64_t cost_ns, std::array<uint16_t, 6> words) {
    clock_.advance(cost_ns);
    if (clock_.now_ns() - config_.start_ns > config_.run_limit_ns) stall();
    script_.deliver_due(clock_.now_ns(), keys());
    entry_ = unlogged;
    failure_.reset();
    if (!config_.record_calls) return;
    entry_ = record_.calls.size();
    record_.calls.push_back(Call{op, words});
}

namespace {

// DOS's error where a file service's result says it failed; none for a
// result that cannot say so.
template <typename T>
std::optional<uint16_t> failure_of(const FileResult<T>& result) {
    if (result.ok()) return std::nullopt;
    return result.error;
}
std::optional<uint16_t> failure_of(const FileStatus& result) {
    if (result.ok()) return std::nullopt;
    return result.error;
}
template <typename T>
std::optional<uint16_t> failure_of(const T&) {
    return std::nullopt;
}

}  // namespace

template <typename Serve, typename Shown>
auto SimPc::served(Serve serve, Shown shown) {
    if constexpr (std::is_void_v<decltype(serve())>) {
        serve();
        note(shown(nullptr));
    } else {
        auto result = serve();
        if (const std::optional<uint16_t> error = failure_of(result)) failure_ = *error;
        note(shown(result));
        return result;
    }
}

void SimPc::note(uint32_t result) {
    if (entry_ == unlogged) return;
    record_.calls[entry_].result = failure_ ? uint32_t{*failure_} : result;
    record_.calls[entry_].failed = failure_.has_value();
}

void SimPc::show(uint16_t handle, std::string_view bytes) {
    if (entry_ != unlogged) record_.calls[entry_].bytes_at = static_cast<uint32_t>(record_.output.size());
    record_.output += bytes;
    (handle == stdout_handle ? record_.stdout_bytes : record_.stderr_bytes) += bytes;
    for (const char byte : bytes) screen_.put(static_cast<uint8_t>(byte));
}

void SimPc::stall() {
    record_.stalled = true;
    throw detail::RunEnded{};
}

// Each operation is logged before it is served, so a call that ends the
// run stays in the log, with result 0. The machine serves the operations
// MachinePort has; serve_<name> the others. (`pc` is generic, so that only
// the branch taken needs its function.)
#define RMKIT_SIM_OPERATION(name, logged, result_type, parameters, arguments, cost, words, shown) \
    result_type SimPc::name parameters {                                                         \
        begin(Op::logged, config_.costs.cost, {RMKIT_UNPAREN words});                            \
        const auto serve = [&](auto& pc) {                                                       \
            if constexpr (serves_operation(&MachinePort::name))                                  \
                return pc.MachinePort::name arguments;                                           \
            else                                                                                 \
                return pc.serve_##name arguments;                                                \
        };                                                                                       \
        return served([&] { return serve(*this); },                                              \
                      [&]([[maybe_unused]] const auto& result) {                                 \
                          return uint32_t{RMKIT_UNPAREN shown};                                  \
                      });                                                                        \
    }
#define RMKIT_PLATFORM_OP(name, ...) RMKIT_SIM_OPERATION(name, name, __VA_ARGS__)
#define RMKIT_PLATFORM_VARIANT_OP(name, of, ...) RMKIT_SIM_OPERATION(name, of, __VA_ARGS__)
#define RMKIT_PLATFORM_ENDING_OP(name, result_type, parameters, arguments, cost, words, shown) \
    result_type SimPc::name parameters {                                                      \
        begin(Op::name, config_.costs.cost, {RMKIT_UNPAREN words});                           \
        serve_##name arguments;                                                               \
    }
#include <rmkit/platform/operations.def>
#undef RMKIT_SIM_OPERATION

void SimPc::serve_char_out(uint8_t character) {
    const char byte = static_cast<char>(character);
    show(stdout_handle, std::string_view(&byte, 1));
}

// Both reads are one call of the DOS service in the log, as the emulator,
// which cannot tell which of them a program's code meant, logs it too: a
// failed call is marked so with DOS's error code, whatever the operation
// shows of a success. The same for writes.
DosResult SimPc::marked(DosResult result) {
    if (result.failed) failure_ = result.value;
    return result;
}

DosResult SimPc::read_input(uint16_t handle, void* storage, uint16_t count) {
    const files::HandleKind kind = files_.kind(handle);
    if (kind == files::HandleKind::file || kind == files::HandleKind::null) {
        const FileResult<uint16_t> read = files_.read(handle, storage, count);
        return marked(read.ok() ? DosResult::success(read.value) : DosResult::error(read.error));
    }
    // Standard input and CON read the console; no other standard handle
    // is read here.
    const bool console = kind == files::HandleKind::console ||
                         (kind == files::HandleKind::standard && handle == stdin_handle);
    if (!console) return marked(DosResult::error(dos_error_invalid_handle));
    const std::optional<DosResult> received = input_.read(static_cast<uint8_t*>(storage), count);
    if (!received) stall();
    // DOS echoes a typed line on the screen, not on standard output.
    for (const char byte : input_.echoed()) screen_.put(static_cast<uint8_t>(byte));
    return marked(*received);
}

void SimPc::serve_handle_write(uint16_t handle, const void* bytes, uint16_t count) {
    write_output(handle, bytes, count);
}

DosResult SimPc::write_output(uint16_t handle, const void* bytes, uint16_t count) {
    const std::string_view text(static_cast<const char*>(bytes), count);
    switch (files_.kind(handle)) {
    case files::HandleKind::closed:
        return marked(DosResult::error(dos_error_invalid_handle));
    case files::HandleKind::standard:
        if (reaches_console(handle)) show(handle, text);
        return DosResult::success(count);
    case files::HandleKind::console:
        // CON is the screen itself, whatever standard output is.
        for (const char byte : text) screen_.put(static_cast<uint8_t>(byte));
        return DosResult::success(count);
    case files::HandleKind::null:
    case files::HandleKind::file:
        break;
    }
    const FileResult<uint16_t> written = files_.write(handle, bytes, count);
    return marked(written.ok() ? DosResult::success(written.value) : DosResult::error(written.error));
}

void SimPc::serve_terminate(uint8_t exit_code) {
    record_.exit_status = exit_code;
    throw detail::RunEnded{};
}

WaitingKey SimPc::serve_key_ready() {
    if (!keys().empty()) {
        empty_polls_ = 0;
        return waiting_key(keys().front());
    }
    found_no_key();
    return WaitingKey::none;
}

// The second empty look in a row is a wait: the waited key is typed after
// it has been answered, so a program that first drains the queue keeps it.
void SimPc::found_no_key() {
    if (empty_polls_++ == 0) empty_since_ns_ = clock_.now_ns();
    if (empty_polls_ == 2 && on_wait_) on_wait_();
    if (empty_polls_ >= 2) {
        if (const std::optional<KeyCode> key = script_.take_waited()) {
            keys().push(*key);
            empty_polls_ = 0;
            return;
        }
    }
    if (script_.empty() && clock_.now_ns() - empty_since_ns_ >= config_.key_wait_limit_ns) stall();
}

KeyCode SimPc::serve_key_read() { return wait_for_key(); }

KeyCode SimPc::wait_for_key() {
    empty_polls_ = 0;
    if (keys().empty()) {
        if (on_wait_) on_wait_();
        // The BIOS waits: the waiting program gets its waited key, or time
        // runs on to the next timed key.
        if (const std::optional<KeyCode> key = script_.take_waited()) {
            keys().push(*key);
        } else if (const std::optional<uint64_t> due = script_.next_timed_ns()) {
            clock_.advance(*due - clock_.now_ns());
            script_.deliver_due(clock_.now_ns(), keys());
        } else {
            stall();
        }
    }
    return keys().pop();
}

void SimPc::serve_cursor_set(uint8_t page, uint8_t row, uint8_t column) {
    if (!machine().set_hidden_cursor(page, row, column)) screen_.set_cursor(row, column);
}

void SimPc::serve_window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) {
    screen_.window_blank(lines, attribute, window);
}

// A cell off the page is video memory the screen does not show.
void SimPc::serve_video_cell_set(uint8_t row, uint8_t column, TextCell cell) {
    if (row < screen_.rows() && column < devices::TextScreen::columns) screen_.set_cell(row, column, cell);
}

CommandTail SimPc::serve_command_tail() {
    const std::string& line = config_.command_line;
    return command_tail_of(reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

}  // namespace rmkit::sim
