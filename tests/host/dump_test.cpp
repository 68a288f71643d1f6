// The memory dump on the host, which stores whole lines in the room its
// output buffer lends and reads their bytes as runs of memory, against the
// same dump on the simulated PC, which makes every call: the same bytes, and
// the scratch area left as the calls leave it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include <rmkit/data/data_block.h>
#include <rmkit/diag/dump.h>
#include <rmkit/platform/hosted/data_segment.h>
#include <rmkit/platform/sim/sim_pc.h>
#include "common/case_name.h"
#include "host/fake_os.h"
#include "platform/host/host_port.h"

namespace rmkit::host {
namespace {

using testing::FakeOs;

constexpr uint16_t block_segment = hosted::default_data_segment;

void set_newline_ptr(uint16_t offset) {
    data_block.newline_ptr[0] = static_cast<uint8_t>(offset);
    data_block.newline_ptr[1] = static_cast<uint8_t>(offset >> 8);
}

// Changes to the block before the dump.
void as_it_starts() {}
void line_end_at(uint16_t offset) { set_newline_ptr(offset); }
void nul_among_digits() { data_block.hex_digits[0xC] = 0; }
// The blank runs on into the mid text: a piece of a few bytes more, which
// still fits a line's layout.
void blank_runs_on() { data_block.blank_text[1] = '_'; }
// The gap runs on through the block's texts into its program area: a piece
// far longer than a line's layout holds.
void gap_runs_far() {
    for (char* at = data_block.gap_text; at < reinterpret_cast<char*>(data_block.program_data); ++at) {
        if (*at == 0) *at = '|';
    }
    std::memset(data_block.program_data, 'g', 300);
}
// Without any NUL from the gap on, the piece is cut at the block's end.
void gap_to_the_block_end() {
    gap_runs_far();
    std::memset(data_block.program_data, 'e', sizeof data_block.program_data);
}

struct DumpCase {
    const char* name;
    SegAddr from;
    uint16_t lines;
    void (*prepare)();
};

const DumpCase dump_cases[] = {
    {"live_block", {block_segment, 0}, 117, as_it_starts},
    {"live_block_under_another_segment", {block_segment - 4u, 0x40}, 3, as_it_starts},
    {"line_across_the_live_start", {block_segment - 1u, 0x08}, 2, as_it_starts},
    {"line_across_the_live_end", {block_segment, data_block_size - 24}, 3, as_it_starts},
    {"line_wrapping_in_its_segment", {0x5000, 0xFFF8}, 3, as_it_starts},
    {"line_across_the_end_of_1_mib", {0xFFFF, 0x0008}, 2, as_it_starts},
    {"last_line_of_1_mib", {0xF000, 0xFFF0}, 2, as_it_starts},
    {"long_piece_that_fits", {0x2000, 0x10}, 4, blank_runs_on},
    {"piece_longer_than_a_line", {0x2000, 0x10}, 4, gap_runs_far},
    {"piece_cut_at_the_block_end", {block_segment, 0x80}, 4, gap_to_the_block_end},
    {"line_end_at_the_scratch", {block_segment, 0x80}, 4,
     [] { line_end_at(offsetof(DataBlock, cvt_scratch)); }},
    {"line_end_inside_the_scratch", {0x3000, 0}, 3, [] { line_end_at(offsetof(DataBlock, cvt_scratch) + 3); }},
    {"line_end_past_the_digits", {0x3000, 0}, 3, [] { line_end_at(offsetof(DataBlock, cvt_scratch) + 5); }},
    {"line_end_running_into_the_scratch", {block_segment, 0x70}, 3,
     [] {
         std::memset(data_block.work_area + 120, 'w', 10);
         line_end_at(120);
     }},
    {"line_end_outside_the_block", {0x3000, 0}, 2, [] { line_end_at(0xFFFF); }},
    {"nul_among_the_hex_digits", {block_segment, 0x80}, 4, nul_among_digits},
    {"nul_among_the_digits_elsewhere", {0x4000, 0}, 4, nul_among_digits},
};

class HostDump : public ::testing::TestWithParam<DumpCase> {
protected:
    void TearDown() override { data_block_reset(); }
};

// Every byte outside the live block differs from its neighbours and from the
// bytes 64 KiB and 1 MiB away, so a line read from the wrong place shows;
// the block's first and last bytes differ from the memory it hides.
void fill(devices::RealModeMemory& memory, const DumpCase& c) {
    constexpr size_t edge = 16;
    for (size_t i = 0; i < edge; ++i) {
        data_block.work_area[i] = static_cast<uint8_t>(0xA0 + i);
        data_block.program_data[sizeof data_block.program_data - 1 - i] = static_cast<uint8_t>(0xC0 + i);
    }
    for (uint32_t i = 0; i < uint32_t{c.lines} * 16; ++i) {
        const SegAddr at = c.from.plus(static_cast<uint16_t>(i));
        const uint32_t linear = devices::RealModeMemory::linear(at);
        const uint32_t live = devices::RealModeMemory::linear(SegAddr{block_segment, 0});
        if (linear - live < data_block_size) continue;
        memory.write(at, static_cast<uint8_t>(linear * 0x9E3779B1u >> 24));
    }
}

struct Dumped {
    std::string bytes;
    std::string scratch;
};

Dumped dumped(PlatformPort& port, devices::RealModeMemory& memory, const DumpCase& c,
              const std::function<std::string()>& output) {
    data_block_reset();
    c.prepare();
    fill(memory, c);
    platform_install(port);
    dbg_dump(c.from.segment, c.from.offset, c.lines);
    return {output(), std::string(data_block.cvt_scratch, sizeof data_block.cvt_scratch)};
}

TEST_P(HostDump, WritesTheSimulatedPcsBytes) {
    const DumpCase& c = GetParam();
    sim::SimPc pc;
    const Dumped on_pc = dumped(pc, pc.memory(), c, [&] { return pc.handle_output(stdout_handle); });
    FakeOs os;
    os.terminal = false;
    HostPort port(os, false);
    const Dumped on_host = dumped(port, port.memory(), c, [&] {
        port.finish();
        return os.written_to[1];
    });
    ASSERT_FALSE(on_pc.bytes.empty());
    EXPECT_EQ(on_host.bytes, on_pc.bytes);
    EXPECT_EQ(on_host.scratch, on_pc.scratch);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, HostDump, ::testing::ValuesIn(dump_cases), rmkit::testing::case_name);

// The host makes each byte's digits from a table it keeps between dumps:
// digits changed between two dumps, and changed back, show in the next.
TEST(HostDumpDigits, FollowHexDigitsChangedBetweenDumps) {
    static constexpr char lower_case[] = "0123456789abcdef";
    const auto three_dumps = [](PlatformPort& port) {
        data_block_reset();
        platform_install(port);
        dbg_dump(block_segment, 0xA0, 2);
        std::memcpy(data_block.hex_digits, lower_case, sizeof data_block.hex_digits);
        dbg_dump(block_segment, 0xA0, 2);
        data_block_reset();
        dbg_dump(block_segment, 0xA0, 2);
        data_block_reset();
    };
    sim::SimPc pc;
    three_dumps(pc);
    FakeOs os;
    os.terminal = false;
    HostPort port(os, false);
    three_dumps(port);
    port.finish();
    const std::string on_pc = pc.handle_output(stdout_handle);
    EXPECT_NE(on_pc.find("0d 0a 00 a0"), std::string::npos) << on_pc;   // the line end and its pointer
    EXPECT_EQ(os.written_to[1], on_pc);
}

}  // namespace
}  // namespace rmkit::host
