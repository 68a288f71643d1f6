// The BIOS data area (segment 0040h) as the BIOS keeps it up to date: the
// shown page's cursor from the text screen, the other pages' cursors, the
// shown page and its offset in video memory, the tick count and the
// midnight flag from the timer, every other byte from memory.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/bios_timer.h>
#include <rmkit/platform/devices/page_cursors.h>
#include <rmkit/platform/devices/real_mode_memory.h>
#include <rmkit/platform/devices/text_screen.h>

namespace rmkit::devices {

struct BiosDataArea {
    const TextScreen& screen;
    const PageCursors& page_cursors;
    BiosTimer& timer;
    const RealModeMemory& memory;

    uint8_t byte(uint16_t offset) const;
    // Low byte first; the tick count in one reading of the timer.
    uint32_t dword(uint16_t offset) const;
};

}  // namespace rmkit::devices
