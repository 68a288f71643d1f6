// con_read_line on the simulated PC into storage of exactly `count` bytes, so
// AddressSanitizer reports any byte touched outside it. The input picks the
// count, what the storage held before and what standard input delivers (one
// typed console line or a redirected file); the storage afterwards must be
// those bytes with one NUL put at the first NUL or CR, or at the last byte
// when there is neither.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <rmkit/console/console.h>
#include "fuzz_check.h"
#include <rmkit/platform/ascii.h>
#include <rmkit/platform/sim/sim_pc.h>

namespace {

using rmkit::fuzz::require;
using Bytes = std::vector<uint8_t>;

constexpr size_t header_size = 5;   // mode, count, fill byte, old-content length
constexpr uint8_t mode_redirected = 0x01;
constexpr uint8_t mode_small_count = 0x02;
constexpr uint16_t small_count_range = 0x100;
constexpr const char* console_line_end = "\r\n";

struct Case {
    bool redirected;
    uint16_t count;
    Bytes old_storage;   // exactly count bytes
    std::string input;
};

Case decode(const uint8_t* data, size_t size) {
    const uint8_t mode = data[0];
    const uint16_t raw_count = static_cast<uint16_t>(data[1] | data[2] << 8);
    Case c{(mode & mode_redirected) != 0,
           (mode & mode_small_count) ? static_cast<uint16_t>(raw_count % small_count_range) : raw_count,
           {}, {}};
    const size_t given = std::min<size_t>(data[4], size - header_size);
    c.old_storage.assign(c.count, data[3]);
    std::copy_n(data + header_size, std::min<size_t>(given, c.count), c.old_storage.begin());
    c.input.assign(reinterpret_cast<const char*>(data + header_size + given), size - header_size - given);
    return c;
}

// The bytes DOS hands over: from a file the next `count`, at the console the
// typed line (cut to what the line editor takes) with its CR LF, up to
// `count` of them.
std::string delivered(const Case& c) {
    std::string stream = c.input;
    if (!c.redirected) {
        stream.resize(std::min(stream.size(), rmkit::sim::StandardInput::max_console_line));
        stream += console_line_end;
    }
    return stream.substr(0, c.count);
}

struct Expected {
    Bytes storage;
    std::string text;
};

Expected expected_after(const Case& c, const std::string& received) {
    Expected e{c.old_storage, {}};
    std::copy(received.begin(), received.end(), e.storage.begin());
    if (c.count == 0) return e;
    const auto ends_text = [](uint8_t byte) { return byte == 0 || byte == rmkit::ascii::carriage_return; };
    auto end = std::find_if(e.storage.begin(), e.storage.end(), ends_text);
    if (end == e.storage.end()) end = e.storage.end() - 1;
    e.text.assign(e.storage.begin(), end);
    *end = 0;
    return e;
}

void check_read_call(const rmkit::sim::SimPc& pc, uint16_t count, uint16_t result) {
    require(pc.calls().size() == 1, "con_read_line made other than one platform call");
    const rmkit::sim::Call& call = pc.calls().front();
    require(call.op == rmkit::sim::Op::handle_read, "the one call is not handle_read");
    require(call.args[0] == rmkit::stdin_handle, "the read is not on standard input");
    require(call.args[1] == count, "the read was not given the caller's count");
    require(call.result == result, "the result is not what the read service returned");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < header_size) return 0;
    const Case c = decode(data, size);
    const std::string received = delivered(c);
    const Expected expected = expected_after(c, received);

    rmkit::sim::SimPc pc;
    if (c.redirected) {
        pc.redirected_input(c.input);
    } else {
        pc.console_input(c.input);
    }

    // Exactly count bytes, so one byte beyond is outside the allocation.
    auto* storage = static_cast<char*>(std::malloc(c.count));
    std::copy(c.old_storage.begin(), c.old_storage.end(), storage);
    uint16_t result = 0;
    const rmkit::sim::RunResult run =
        rmkit::sim::run_routine(pc, [&] { result = rmkit::con_read_line(storage, c.count); });
    const Bytes after(storage, storage + c.count);
    std::free(storage);

    require(!run.stalled && !run.exit_status, "the read did not return");
    check_read_call(pc, c.count, result);
    require(result == received.size(), "the result is not the number of bytes delivered");
    if (c.count > 0) {
        const auto nul = std::find(after.begin(), after.end(), 0);
        require(nul != after.end(), "no NUL inside the storage");
        require(std::string(after.begin(), nul) == expected.text,
                "the text is not the bytes up to the first NUL or CR");
    }
    require(after == expected.storage, "bytes other than the text's end changed");
    return 0;
}
