// What DOS keeps for a running program beyond its memory: the standard
// handles it made copies of others, and the interrupt vectors it set.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>

#include <rmkit/platform/pc_map.h>

#include "platform/emu/dos_memory.h"

namespace rmkit::emu::detail {

inline constexpr unsigned vector_count = pc::vector_count;
inline constexpr unsigned vector_bytes = pc::vector_bytes;

// Where a vector the program never set points: DOS's handlers, which the
// runner stands in for, one double word apart from F000:0000 on.
inline constexpr uint16_t dos_handler_segment = 0xF000;
inline constexpr uint16_t dos_handlers_bytes = pc::vector_table_bytes;
constexpr uint32_t dos_vector(uint8_t number) { return uint32_t{dos_handler_segment} << 16 | number * vector_bytes; }

class DosState {
public:
    DosState(uint16_t psp_segment, uint16_t end_segment);

    // Standard handles a program made into copies of others (INT 21h 46h).
    uint16_t resolve_handle(uint16_t handle) const;
    void duplicate_handle(uint16_t from, uint16_t to);
    // Bytes written to handles that reach neither standard output nor
    // standard error, which count towards the output limit all the same.
    void wrote_elsewhere(uint16_t count) { written_elsewhere_ += count; }
    uint64_t written_elsewhere() const { return written_elsewhere_; }
    // Bytes the program has read from its handles.
    void read_in(uint16_t count) { read_in_ += count; }
    uint64_t bytes_read() const { return read_in_; }

    // Where the search record lies (INT 21h 1Ah sets it, 2Fh reads it),
    // segment high; none until set: the program's default, PSP:0080h.
    const std::optional<uint32_t>& search_record() const { return search_record_; }
    void set_search_record(uint32_t at) { search_record_ = at; }

    // Interrupt vectors as the table in page 0 holds them, which INT 21h 35h
    // reads and 25h sets, segment high; one the program never set points at
    // DOS's own handler.
    uint32_t vector(uint8_t number) const { return vectors_[number]; }
    void set_vector(uint8_t number, uint32_t handler);
    // The program's own write of `size` bytes at `offset` in the table, low
    // byte first.
    void write_table(uint16_t offset, unsigned size, uint64_t value);
    // A vector of which the program has written some bytes but not yet all
    // four: its offset without its segment, or the reverse. A PC would take
    // an interrupt through it to an address neither the old vector nor the
    // new one names.
    bool half_written(uint8_t number) const { return bytes_written_[number] != 0; }
    // The handler the program set for `number`, if it points elsewhere than DOS's.
    std::optional<uint32_t> program_vector(uint8_t number) const;

    // DOS does not put a vector back when a program ends, so one that still
    // points into the program's memory [begin, end) sends the next program's
    // interrupt into memory no longer in use: the line saying which, up to
    // where the program ended.
    std::optional<std::string> vector_left(uint32_t begin, uint32_t end) const;


    DosMemory& memory() { return memory_; }
    const DosMemory& memory() const { return memory_; }
    uint16_t psp_segment() const { return psp_segment_; }

    // DOS's character input hands out an extended key as a 00h, then its
    // scan code at the next call.
    std::optional<uint8_t> pending_scan;
    // INT 21h 33h: whether DOS checks for Ctrl-C at every call or only at
    // console and printer calls.
    uint8_t break_check = 0;

private:
    uint16_t psp_segment_;
    DosMemory memory_;
    std::array<uint16_t, 5> handles_{0, 1, 2, 3, 4};
    std::array<uint32_t, vector_count> vectors_;
    // Bit n: byte n of the vector written since it was last whole.
    std::array<uint8_t, vector_count> bytes_written_{};
    uint64_t written_elsewhere_ = 0;
    uint64_t read_in_ = 0;
    std::optional<uint32_t> search_record_;
};


}  // namespace rmkit::emu::detail
