// The least a provider can do for the memory dump: standard output's bytes
// copied into a buffer that goes out when full, memory read from one array
// holding the pattern segment, nothing else (no terminal, no error checks);
// or, discarding, not even the copy: the bytes are only counted. The same
// dbg_dump through it shows how fast a dump line can be whatever the
// provider, with the line's platform calls as they are.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pattern.h"
#include "platform/host/output_buffer.h"
#include <rmkit/platform/hosted/data_segment.h>
#include <rmkit/platform/port.h>
#include <rmkit/platform/sim/stub_port.h>

namespace rmkit::bench {

class BarePort final : public sim::StubPort {
public:
    enum class Output { written, discarded };

    explicit BarePort(Output output) : discard_(output == Output::discarded) {
        std::memcpy(segment_, pattern.bytes, segment_bytes);
    }

    void char_out(std::uint8_t character) override { put(&character, 1); }
    void handle_write(std::uint16_t handle, const void* bytes, std::uint16_t count) override {
        if (handle == stdout_handle) put(static_cast<const std::uint8_t*>(bytes), count);
    }
    // Any segment:offset reads the pattern byte of its low 16 address bits.
    std::uint8_t mem_byte(SegAddr at) override { return segment_[at.linear() & (segment_bytes - 1)]; }
    std::uint16_t data_segment() override { return hosted::default_data_segment; }

    // Out of line, so that the path of every text saves no registers for it.
    [[gnu::noinline, gnu::cold]] void flush() {
        write_out(reinterpret_cast<const std::uint8_t*>(buffer_), used_);
        used_ = 0;
    }

private:
    static constexpr std::size_t capacity = host::OutputBuffer::capacity;   // the same write calls

    [[gnu::noinline, gnu::cold]] static void write_out(const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t done = 0; done < count;) {
            const ssize_t written = ::write(STDOUT_FILENO, bytes + done, count - done);
            if (written <= 0) std::abort();
            done += static_cast<std::size_t>(written);
        }
    }

    // The host provider's way with a dump text: one to four bytes copied
    // with no loop into a buffer of a type that, unlike a character type,
    // aliases nothing the dump keeps in memory.
    enum class Octet : std::uint8_t {};
    static constexpr std::size_t few_bytes = 4;

    void put(const std::uint8_t* bytes, std::size_t count) {
        if (discard_) {
            discarded_ += count;
            return;
        }
        if (count - 1 >= few_bytes || used_ > capacity - few_bytes) return put_in_parts(bytes, count);
        Octet* const out = buffer_ + used_;
        out[0] = Octet{bytes[0]};
        if (count > 1) out[1] = Octet{bytes[1]};
        if (count > 2) out[2] = Octet{bytes[2]};
        if (count > 3) out[3] = Octet{bytes[3]};
        used_ += count;
    }

    [[gnu::noinline, gnu::cold]] void put_in_parts(const std::uint8_t* bytes, std::size_t count) {
        if (count > capacity - used_) flush();
        if (count > capacity) return write_out(bytes, count);
        for (std::size_t i = 0; i < count; ++i) buffer_[used_ + i] = Octet{bytes[i]};
        used_ += count;
    }

    std::uint8_t segment_[segment_bytes];
    Octet buffer_[capacity];
    std::size_t used_ = 0;
    bool discard_;
    std::size_t discarded_ = 0;
};

}  // namespace rmkit::bench
