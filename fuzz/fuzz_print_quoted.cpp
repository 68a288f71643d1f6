// dbg_print_quoted over one 64 KiB segment filled from the input, often
// started close to the offset wrap and often without any NUL, checked against
// the segment read as one straight run of bytes from the start offset.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <rmkit/data/data_block.h>
#include <rmkit/diag/quoted.h>
#include <rmkit/platform/sim/stub_port.h>
#include "fuzz_check.h"

namespace {

using rmkit::fuzz::require;

constexpr size_t segment_size = rmkit::pc::segment_bytes;
constexpr size_t header_size = 6;   // placement, segment, offset, fill byte
constexpr uint8_t placements = 3;
constexpr uint16_t near_wrap_span = 0x100;
constexpr uint16_t straddle_slack = 0x10;

using Segment = std::array<uint8_t, segment_size>;

// Where the text starts: as given, in the last bytes before the wrap, or so
// that the bytes from the input run over the wrap.
uint16_t start_offset(uint8_t placement, uint16_t given, size_t body_size) {
    switch (placement % placements) {
    case 1: return static_cast<uint16_t>(segment_size - 1 - given % near_wrap_span);
    case 2: return static_cast<uint16_t>(segment_size - body_size % segment_size + given % straddle_slack);
    default: return given;
    }
}

// The segment as seen by the routine; every read must be the next byte of
// the walk, in the one segment it was given.
class SegmentPort final : public rmkit::sim::StubPort {
public:
    SegmentPort(const Segment& memory, uint16_t segment, uint16_t start)
        : memory_(memory), segment_(segment), start_(start) {}

    uint8_t mem_byte(rmkit::SegAddr at) override {
        require(at.segment == segment_, "read outside the text's segment");
        require(at.offset == static_cast<uint16_t>(start_ + reads_), "read out of walk order");
        ++reads_;
        return memory_[at.offset];
    }

    void handle_write(uint16_t handle, const void* bytes, uint16_t count) override {
        require(handle == rmkit::stdout_handle, "write on a handle other than standard output");
        require(count == 1, "a write of other than one character");
        output_.append(static_cast<const char*>(bytes), count);
        ++writes_;
    }

    const std::string& output() const { return output_; }
    size_t writes() const { return writes_; }
    size_t reads() const { return reads_; }

private:
    const Segment& memory_;
    uint16_t segment_;
    uint16_t start_;
    size_t reads_ = 0;
    size_t writes_ = 0;
    std::string output_;
};

uint16_t le16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < header_size) return 0;
    const uint16_t segment = le16(data + 1);
    const uint8_t fill = data[5];
    const uint8_t* body = data + header_size;
    const size_t body_size = std::min(size - header_size, segment_size);
    const uint16_t start = start_offset(data[0], le16(data + 3), body_size);

    static Segment memory;
    memory.fill(fill);
    for (size_t k = 0; k < body_size; ++k) memory[(start + k) % segment_size] = body[k];

    // The walk seen from the start offset: the segment turned so it begins there.
    Segment walk;
    std::rotate_copy(memory.begin(), memory.begin() + start, memory.end(), walk.begin());
    const size_t length = static_cast<size_t>(std::find(walk.begin(), walk.end(), 0) - walk.begin());
    const std::string expected =
        "'" + std::string(reinterpret_cast<const char*>(walk.data()), length) + "'";

    rmkit::data_block_reset();
    static rmkit::DataBlock block_before;
    block_before = rmkit::data_block;

    SegmentPort port(memory, segment, start);
    rmkit::platform_install(port);
    rmkit::dbg_print_quoted(segment, start);

    require(port.output() == expected, "output is not the quoted bytes up to the NUL");
    require(port.writes() == length + 2, "writes are not one per byte plus the two quotes");
    require(port.reads() == std::min(length + 1, segment_size),
            "reads do not stop at the NUL or after one pass of the segment");
    require(std::memcmp(&block_before, &rmkit::data_block, sizeof block_before) == 0,
            "the data block changed");
    return 0;
}
