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

#include "bench/pattern.h"
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit::bench {

class BarePort final : public PlatformPort {
public:
    enum class Output { written, discarded };

    explicit BarePort(Output output) : discard_(output == Output::discarded) {
        for_each_pattern_byte([&](std::uint32_t index, std::uint8_t byte) { segment_[index] = byte; });
    }

    void char_out(std::uint8_t character) override { put(&character, 1); }
    void handle_write(std::uint16_t handle, const void* bytes, std::uint16_t count) override {
        if (handle == stdout_handle) put(static_cast<const std::uint8_t*>(bytes), count);
    }
    // Any segment:offset reads the pattern byte of its low 16 address bits.
    std::uint8_t mem_byte(SegAddr at) override { return segment_[at.linear() & (segment_bytes - 1)]; }
    std::uint16_t data_segment() override { return pc::default_data_segment; }

    // Out of line, so that the path of every text saves no registers for it.
    [[gnu::noinline, gnu::cold]] void flush() {
        write_out(buffer_, used_);
        used_ = 0;
    }

    // Nothing else is called by the dump.
    std::uint16_t handle_read(std::uint16_t, void*, std::uint16_t) override { std::abort(); }
    [[noreturn]] void terminate(std::uint8_t) override { std::abort(); }
    bool key_ready() override { std::abort(); }
    KeyCode key_read() override { std::abort(); }
    void cursor_set(std::uint8_t, std::uint8_t, std::uint8_t) override { std::abort(); }
    void window_blank(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                      std::uint8_t) override {
        std::abort();
    }
    std::uint8_t bda_byte(std::uint16_t) override { std::abort(); }
    std::uint32_t bda_dword(std::uint16_t) override { std::abort(); }
    std::uint8_t port_in(std::uint16_t) override { std::abort(); }
    void port_out(std::uint16_t, std::uint8_t) override { std::abort(); }
    void interrupts_off() override { std::abort(); }
    void interrupts_on() override { std::abort(); }
    void io_pause() override { std::abort(); }
    std::uint16_t flags_word() override { std::abort(); }
    CommandTail command_tail() override { std::abort(); }

private:
    static constexpr int stdout_fd = 1;
    static constexpr std::size_t capacity = 4096;

    [[gnu::noinline, gnu::cold]] static void write_out(const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t done = 0; done < count;) {
            const ssize_t written = ::write(stdout_fd, bytes + done, count - done);
            if (written <= 0) std::abort();
            done += static_cast<std::size_t>(written);
        }
    }

    // A plain byte loop: fewer instructions a dump text than a call of memcpy.
    void put(const std::uint8_t* bytes, std::size_t count) {
        if (discard_) {
            discarded_ += count;
            return;
        }
        if (count > capacity - used_) return put_in_parts(bytes, count);
        std::uint8_t* out = buffer_ + used_;
        used_ += count;
        for (std::size_t i = 0; i < count; ++i) out[i] = bytes[i];
    }

    [[gnu::noinline, gnu::cold]] void put_in_parts(const std::uint8_t* bytes, std::size_t count) {
        flush();
        if (count > capacity) return write_out(bytes, count);
        put(bytes, count);
    }

    std::uint8_t segment_[segment_bytes];
    std::uint8_t buffer_[capacity];
    std::size_t used_ = 0;
    bool discard_;
    std::size_t discarded_ = 0;
};

}  // namespace rmkit::bench
