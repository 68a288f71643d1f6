// One side of the output comparison. This file is compiled twice: once
// against the toolkit as it stands and once against an earlier revision whose
// names are moved to another namespace; SIDE names the functions each build
// offers to compare.cpp.
#include "side.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <rmkit/rmkit.h>

namespace SIDE {

namespace {
constexpr std::size_t text_room = 16;
constexpr std::uint32_t pattern_multiplier = 2654435761u;   // spreads offsets over all byte values

// Services a revision's port may lack, one layer each. The dump reaches
// none of them, so where the port has one a call is a fault.
template <typename Port>
class LaterTail : public Port {};

template <typename Port>
    requires requires(Port& port) { port.command_tail(); }
class LaterTail<Port> : public Port {
public:
    auto command_tail() -> decltype(std::declval<Port&>().command_tail()) override { std::abort(); }
};

template <typename Port>
class LaterCheckedRead : public Port {};

template <typename Port>
    requires requires(Port& port) { port.handle_read_checked(0, nullptr, 0); }
class LaterCheckedRead<Port> : public Port {
public:
    auto handle_read_checked(std::uint16_t, void*, std::uint16_t)
        -> decltype(std::declval<Port&>().handle_read_checked(0, nullptr, 0)) override {
        std::abort();
    }
};

template <typename Port>
using LaterServices = LaterCheckedRead<LaterTail<Port>>;

// The screen blank with the parameters a revision's port gives it (four
// window bytes before they became one ScreenWindow). The dump never blanks.
template <typename Port, typename Signature = decltype(&Port::window_blank)>
class ScreenBlank;

template <typename Port, typename... Parameters>
class ScreenBlank<Port, void (Port::*)(Parameters...)> : public Port {
public:
    void window_blank(Parameters...) override { std::abort(); }
};

// Every platform call the dump makes, in order, as text; memory is a fixed
// pattern except the data segment, which is the live data block.
class RecordingPort final : public LaterServices<ScreenBlank<rmkit::PlatformPort>> {
public:
    explicit RecordingPort(std::uint16_t data_segment) : data_seg(data_segment) {}

    const std::uint16_t data_seg;
    std::string log;

    void char_out(std::uint8_t character) override { log += "c"; log += char(character); }
    std::uint16_t handle_read(std::uint16_t, void*, std::uint16_t) override { return note("r", 0); }
    void handle_write(std::uint16_t handle, const void* bytes, std::uint16_t count) override {
        log += "w" + std::to_string(handle) + ":";
        log.append(static_cast<const char*>(bytes), count);
    }
    [[noreturn]] void terminate(std::uint8_t) override { std::abort(); }
    bool key_ready() override { return note("k", 0) != 0; }
    rmkit::KeyCode key_read() override { return rmkit::KeyCode{note("K", 0)}; }
    void cursor_set(std::uint8_t, std::uint8_t, std::uint8_t) override { note("s", 0); }
    std::uint8_t bda_byte(std::uint16_t) override { return static_cast<std::uint8_t>(note("a", 0)); }
    std::uint32_t bda_dword(std::uint16_t) override { return note("d", 0); }
    std::uint8_t port_in(std::uint16_t) override { return static_cast<std::uint8_t>(note("i", 0)); }
    void port_out(std::uint16_t, std::uint8_t) override { note("o", 0); }
    void interrupts_off() override { note("-", 0); }
    void interrupts_on() override { note("+", 0); }
    void io_pause() override { note("p", 0); }
    std::uint8_t mem_byte(rmkit::SegAddr at) override {
        log += "m" + std::to_string(at.segment) + ":" + std::to_string(at.offset);
        if (at.segment == data_seg && at.offset < rmkit::data_block_size) {
            return reinterpret_cast<const std::uint8_t*>(&rmkit::data_block)[at.offset];
        }
        return static_cast<std::uint8_t>((at.linear() * pattern_multiplier) >> 24);
    }
    std::uint16_t flags_word() override { return note("f", 0); }
    std::uint16_t data_segment() override { return note("D", data_seg); }

private:
    std::uint16_t note(const char* what, std::uint16_t result) {
        log += what;
        return result;
    }
};

template <typename T>
std::string text(void (*convert)(T, char*), T value) {
    char out[text_room];
    std::memset(out, '#', sizeof out);   // bytes past the NUL must stay as they were
    convert(value, out);
    return std::string(out, sizeof out);
}
}  // namespace

std::string dec8(std::int8_t value) { return text(rmkit::cvt_dec8, value); }
std::string dec16(std::int16_t value) { return text(rmkit::cvt_dec16, value); }
std::string dec32(std::int32_t value) { return text(rmkit::cvt_dec32, value); }
std::string bin8(std::uint8_t value) { return text(rmkit::cvt_bin8, value); }
std::string hex8(std::uint8_t value) { return text(rmkit::cvt_hex8, value); }
std::string hex16(std::uint16_t value) { return text(rmkit::cvt_hex16, value); }
std::string hex32(std::uint32_t value) { return text(rmkit::cvt_hex32, value); }
std::int32_t parse_int(const char* text) { return rmkit::cvt_parse_int(text); }

std::string dump(std::uint16_t data_segment, std::uint16_t segment, std::uint16_t offset,
                 std::uint16_t lines) {
    RecordingPort port(data_segment);
    rmkit::data_block_reset();
    rmkit::platform_install(port);
    rmkit::dbg_dump(segment, offset, lines);
    return port.log;
}

}  // namespace SIDE
