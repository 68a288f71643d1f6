#include "platform/emu/run_wire.h"

#include <string.h>

#include <stdexcept>
#include <type_traits>

namespace rmkit::emu::detail {

namespace {

static_assert(std::is_trivially_copyable_v<sim::Call>);

class Writer {
public:
    template <typename Value>
    void value(const Value& v) {
        static_assert(std::is_trivially_copyable_v<Value>);
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void text(std::string_view t) {
        value(static_cast<uint64_t>(t.size()));
        bytes_.append(t);
    }
    std::string bytes() && { return std::move(bytes_); }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename Value>
    Value value() {
        Value v;
        memcpy(&v, take(sizeof v).data(), sizeof v);
        return v;
    }
    std::string text() { return std::string(take(value<uint64_t>())); }
    std::string_view take(uint64_t count) {
        if (count > bytes_.size()) throw std::runtime_error("the emulator's process gave a truncated result");
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return taken;
    }
    bool done() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

void screen(Writer& w, const devices::TextScreen& screen) {
    w.value(screen.rows());
    for (uint8_t row = 0; row < screen.rows(); ++row)
        for (uint8_t column = 0; column < devices::TextScreen::columns; ++column) w.value(screen.cell(row, column));
    w.value(screen.cursor_row());
    w.value(screen.cursor_column());
    w.value(screen.cursor_shape());
}

devices::TextScreen screen(Reader& r) {
    devices::TextScreen screen(r.value<uint8_t>());
    for (uint8_t row = 0; row < screen.rows(); ++row)
        for (uint8_t column = 0; column < devices::TextScreen::columns; ++column)
            screen.set_cell(row, column, r.value<devices::Cell>());
    const auto row = r.value<uint8_t>();
    const auto column = r.value<uint8_t>();
    screen.set_cursor(row, column);
    const auto shape = r.value<uint16_t>();
    screen.set_cursor_shape(static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape));
    return screen;
}

}  // namespace

std::string encode(const ComRun& run) {
    Writer w;
    w.text(run.out);
    w.text(run.err);
    w.value(run.exit_status.has_value());
    w.value(run.exit_status.value_or(0));
    w.value(run.end);
    w.value(run.fault);
    w.text(run.message);
    w.text(run.handled_exception);
    screen(w, run.screen);
    w.text({reinterpret_cast<const char*>(run.calls.data()), run.calls.size() * sizeof(sim::Call)});
    w.value(run.instructions);
    w.value(static_cast<uint64_t>(run.functions.size()));
    for (const FunctionCount& f : run.functions) {
        w.text(f.name);
        w.value(f.instructions);
        w.value(f.inclusive);
        w.value(f.entries);
    }
    return std::move(w).bytes();
}

ComRun decode(std::string_view bytes) {
    Reader r(bytes);
    ComRun run;
    run.out = r.text();
    run.err = r.text();
    const bool has_status = r.value<bool>();
    const auto status = r.value<uint8_t>();
    if (has_status) run.exit_status = status;
    run.end = r.value<RunEnd>();
    run.fault = r.value<Fault>();
    run.message = r.text();
    run.handled_exception = r.text();
    run.screen = screen(r);
    const std::string calls = r.text();
    if (calls.size() % sizeof(sim::Call) != 0) throw std::runtime_error("the emulator's process gave a broken call log");
    run.calls.resize(calls.size() / sizeof(sim::Call));
    if (!calls.empty()) memcpy(run.calls.data(), calls.data(), calls.size());
    run.instructions = r.value<uint64_t>();
    const auto functions = r.value<uint64_t>();
    for (uint64_t i = 0; i < functions; ++i) {
        FunctionCount f;
        f.name = r.text();
        f.instructions = r.value<uint64_t>();
        f.inclusive = r.value<uint64_t>();
        f.entries = r.value<uint64_t>();
        run.functions.push_back(std::move(f));
    }
    if (!r.done()) throw std::runtime_error("the emulator's process gave more than a result");
    return run;
}

}  // namespace rmkit::emu::detail
