/*
 * Holds the handle copies and interrupt vectors of one run. Vectors start at DOS's own handlers
 * and change either whole, through set_vector, or byte by byte, through write_table, which also
 * tracks vectors left partly written. Whether a vector is the program's is judged by comparing its
 * value with DOS's, so one that was put back no longer counts, neither for program_vector nor for
 * the check at the program's end.
 */
#include "platform/emu/dos_state.h"

#include <stdio.h>

#include "platform/emu/address.h"
#include "platform/emu/program_loader.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

// DOS puts these back from the program segment prefix when a program ends.
bool restored_by_dos(uint8_t number) {
    return number >= pc::dos_first_restored_vector && number <= pc::dos_last_restored_vector;
}

}  // namespace

DosState::DosState(uint16_t psp_segment, uint16_t end_segment)
    : psp_segment_(psp_segment), memory_(psp_segment, end_segment) {
    for (unsigned number = 0; number < vector_count; ++number) vectors_[number] = dos_vector(static_cast<uint8_t>(number));
}

uint16_t DosState::resolve_handle(uint16_t handle) const {
    return handle < handles_.size() ? handles_[handle] : handle;
}

void DosState::duplicate_handle(uint16_t from, uint16_t to) {
    // The source is resolved now, so the copy keeps its target when the source is redirected
    // later. Handles beyond the table are not recorded and stand for themselves.
    if (to < handles_.size()) handles_[to] = resolve_handle(from);
}

void DosState::set_vector(uint8_t number, uint32_t handler) {
    vectors_[number] = handler;
    bytes_written_[number] = 0;
}

void DosState::write_table(uint16_t offset, unsigned size, uint64_t value) {
    constexpr uint8_t whole = (1u << vector_bytes) - 1;
    for (unsigned i = 0; i < size && offset + i < vector_count * vector_bytes; ++i) {
        const unsigned number = (offset + i) / vector_bytes;
        const unsigned shift = 8 * ((offset + i) % vector_bytes);
        const auto byte = static_cast<uint8_t>(value >> (8 * i));
        vectors_[number] = (vectors_[number] & ~(0xFFu << shift)) | uint32_t{byte} << shift;
        // A word written at 84h sets bits 0 and 1 of vector 21h, which is then half written; the
        // word at 86h sets bits 2 and 3, and the full mask 0Fh is cleared to 0 again. Writing the
        // same byte twice completes nothing.
        bytes_written_[number] |= static_cast<uint8_t>(1u << ((offset + i) % vector_bytes));
        if (bytes_written_[number] == whole) bytes_written_[number] = 0;
    }
}

std::optional<uint32_t> DosState::program_vector(uint8_t number) const {
    if (vectors_[number] == dos_vector(number)) return std::nullopt;
    return vectors_[number];
}

std::optional<std::string> DosState::vector_left(uint32_t begin, uint32_t end) const {
    for (unsigned number = 0; number < vector_count; ++number) {
        const std::optional<uint32_t> handler = program_vector(static_cast<uint8_t>(number));
        if (!handler || restored_by_dos(static_cast<uint8_t>(number))) continue;
        // Compared as linear addresses, because different segment and offset pairs can name the
        // same byte. The lowest numbered match is the one reported.
        const uint32_t at = SegAddr{static_cast<uint16_t>(*handler >> 16), static_cast<uint16_t>(*handler)}.linear();
        if (at < begin || at >= end) continue;
        char text[96];
        snprintf(text, sizeof text, "INT %02Xh still points into the program (%04X:%04X) after it ended at ",
                 number, *handler >> 16, *handler & 0xFFFF);
        return text;
    }
    return std::nullopt;
}

}  // namespace rmkit::emu::detail
