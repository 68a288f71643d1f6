// One side of the output comparison. This file is compiled twice: once
// against the toolkit as it stands and once against an earlier revision whose
// names are moved to another namespace; SIDE names the functions each build
// offers to compare.cpp.
#include "side.h"

#include <cstdlib>
#include <cstring>

#include <rmkit/rmkit.h>

namespace SIDE {

namespace {
constexpr std::size_t text_room = 16;
constexpr std::uint32_t pattern_multiplier = 2654435761u;   // spreads offsets over all byte values

// For each operation of the list, a layer over Port that ends the process
// if the operation is called, with the parameters Port gives it, or no layer
// where Port has no such operation (a revision before it was added). The
// dump makes none of these calls but those RecordingPort records.
#define RMKIT_PLATFORM_OP(name, ...)                                                       \
    template <typename Port, typename Signature>                                           \
    class Faulting_##name : public Port {};                                                \
    template <typename Port, typename Result, typename Base, typename... Parameters>       \
    class Faulting_##name<Port, Result (Base::*)(Parameters...)> : public Port {           \
    public:                                                                                \
        Result name(Parameters...) override { std::abort(); }                              \
    };                                                                                     \
    template <typename Port>                                                               \
    struct Signature_##name {                                                              \
        using type = void;                                                                 \
    };                                                                                     \
    template <typename Port>                                                               \
        requires requires { &Port::name; }                                                 \
    struct Signature_##name<Port> {                                                        \
        using type = decltype(&Port::name);                                                \
    };                                                                                     \
    template <typename Port>                                                               \
    using Faulting_##name##_over = Faulting_##name<Port, typename Signature_##name<Port>::type>;
#include <rmkit/platform/operations.def>

// Every operation faulting, one layer each.
using FaultingPort =
#define RMKIT_PLATFORM_OP(name, ...) Faulting_##name##_over<
#include <rmkit/platform/operations.def>
    rmkit::PlatformPort
#define RMKIT_PLATFORM_OP(name, ...) >
#include <rmkit/platform/operations.def>
    ;

// Every platform call the dump makes, in order, as text; memory is a fixed
// pattern except the data segment, which is the live data block.
class RecordingPort final : public FaultingPort {
public:
    explicit RecordingPort(std::uint16_t data_segment) : data_seg(data_segment) {}

    const std::uint16_t data_seg;
    std::string log;

    void char_out(std::uint8_t character) override { log += "c"; log += char(character); }
    void handle_write(std::uint16_t handle, const void* bytes, std::uint16_t count) override {
        log += "w" + std::to_string(handle) + ":";
        log.append(static_cast<const char*>(bytes), count);
    }
    std::uint8_t mem_byte(rmkit::SegAddr at) override {
        log += "m" + std::to_string(at.segment) + ":" + std::to_string(at.offset);
        if (at.segment == data_seg && at.offset < rmkit::data_block_size) {
            return reinterpret_cast<const std::uint8_t*>(&rmkit::data_block)[at.offset];
        }
        return static_cast<std::uint8_t>((at.linear() * pattern_multiplier) >> 24);
    }
    std::uint16_t data_segment() override {
        log += "D";
        return data_seg;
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
