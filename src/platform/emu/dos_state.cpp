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

DosState::DosState(uint16_t psp_segment)
    : psp_segment_(psp_segment), memory_(psp_segment, first_segment_past_memory) {}

uint16_t DosState::resolve_handle(uint16_t handle) const {
    return handle < handles_.size() ? handles_[handle] : handle;
}

void DosState::duplicate_handle(uint16_t from, uint16_t to) {
    if (to < handles_.size()) handles_[to] = resolve_handle(from);
}

uint32_t DosState::vector(uint8_t number) const { return program_vectors_[number].value_or(dos_vector(number)); }

void DosState::set_vector(uint8_t number, uint32_t handler) {
    if (handler == dos_vector(number)) {
        program_vectors_[number].reset();
    } else {
        program_vectors_[number] = handler;
    }
}

std::optional<std::string> DosState::vector_left(uint32_t begin, uint32_t end) const {
    for (unsigned number = 0; number < program_vectors_.size(); ++number) {
        const std::optional<uint32_t>& handler = program_vectors_[number];
        if (!handler || restored_by_dos(static_cast<uint8_t>(number))) continue;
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
