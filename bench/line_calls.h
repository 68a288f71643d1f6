// The platform calls of one dump line alone: the arguments the dump gives
// them, in the same order (36 text writes, 17 character writes, 32 memory
// reads), with no conversion, text length or column logic around them. The
// floor under a dump line that keeps its calls, on whichever provider.
#pragma once

#include <cstdint>

#include <rmkit/data/data_block.h>
#include <rmkit/platform/port.h>

namespace rmkit::bench {

inline constexpr std::uint16_t bytes_per_dump_line = 16;

// Returns a value of the bytes read, so that the hexadecimal column's reads stay.
inline std::uint8_t port_calls_of_line(PlatformPort& port, SegAddr line) {
    const DataBlock& block = data_block;
    std::uint8_t bytes_read = 0;
    port.handle_write(stdout_handle, block.cvt_scratch, 4);
    port.handle_write(stdout_handle, block.colon_text, 1);
    port.handle_write(stdout_handle, block.cvt_scratch, 4);
    port.handle_write(stdout_handle, block.gap_text, 2);
    for (std::uint16_t i = 0; i < bytes_per_dump_line; ++i) {
        bytes_read ^= port.mem_byte(line.plus(i));
        port.handle_write(stdout_handle, block.cvt_scratch, 2);
        port.handle_write(stdout_handle, block.blank_text, 1);
        if (i == bytes_per_dump_line / 2 - 1) port.handle_write(stdout_handle, block.mid_text, 2);
    }
    port.char_out(' ');
    for (std::uint16_t i = 0; i < bytes_per_dump_line; ++i) port.char_out(port.mem_byte(line.plus(i)));
    port.handle_write(stdout_handle, block.crlf_text, 2);
    return bytes_read;
}

}  // namespace rmkit::bench
