// One PC/AT as every provider sees it: the devices on one clock (CMOS clock,
// interval timer, system control port B, the key queue and the keyboard
// controller that shows it, BIOS timer and its interrupt flag), real-mode
// memory and the cursors of the text pages not shown, answering port,
// data-area and cursor requests. The port devices sit on one bus, each
// registered at its ports here. The screen on view is the front-end's own, the
// simulated PC's model or the host's terminal; the machine is shown it when
// a data-area read needs its cursor.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/bios_timer.h>
#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/devices/cmos_clock.h>
#include <rmkit/platform/devices/interval_timer.h>
#include <rmkit/platform/devices/key_queue.h>
#include <rmkit/platform/devices/keyboard_controller.h>
#include <rmkit/platform/devices/page_cursors.h>
#include <rmkit/platform/devices/port_bus.h>
#include <rmkit/platform/devices/real_mode_memory.h>
#include <rmkit/platform/devices/system_control_port_b.h>
#include <rmkit/platform/devices/text_screen.h>
#include <rmkit/platform/port.h>

namespace rmkit::devices {

class PcMachine {
public:
    explicit PcMachine(Clock& clock);
    PcMachine(const PcMachine&) = delete;
    PcMachine& operator=(const PcMachine&) = delete;

    uint8_t port_in(uint16_t port) { return ports_.in(port); }
    void port_out(uint16_t port, uint8_t value) { ports_.out(port, value); }
    void interrupts_off() { timer_.interrupts_off(); }
    void interrupts_on() { timer_.interrupts_on(); }

    // Segment 0040h, page 0's cursor from `shown`.
    uint8_t bda_byte(const TextScreen& shown, uint16_t offset);
    uint32_t bda_dword(const TextScreen& shown, uint16_t offset);

    // INT 10h function 02h for a page the screen does not show: its cursor
    // word is kept, as the BIOS keeps it. False for the page shown, whose
    // cursor the front-end moves on its screen.
    bool set_hidden_cursor(uint8_t page, uint8_t row, uint8_t column);

    // The text pages the screen does not show lie in video memory at
    // B800:page*1000h with their cursor words; `shown` is the page on view.
    uint8_t shown_page() const { return page_cursors_.shown(); }
    // A page not shown as it stands (page below 8), and the same put back.
    TextScreen hidden_page(uint8_t page, uint8_t rows) const;
    void keep_page(uint8_t page, const TextScreen& screen);
    // INT 10h function 05h: the page on view goes to video memory and
    // `page`'s cells and cursor come on `shown` (the cursor's shape stays).
    void show_page(TextScreen& shown, uint8_t page);
    // A mode set: page 0 on view, every cursor at the top left, the pages
    // not shown blanked unless kept.
    void reset_pages(TextScreen& shown, bool keep_contents);

    RealModeMemory& memory() { return memory_; }
    CmosClock& cmos() { return cmos_; }
    SystemControlPortB& port_b() { return port_b_; }
    IntervalTimer& interval_timer() { return interval_timer_; }
    KeyQueue& keys() { return keys_; }
    BiosTimer& timer() { return timer_; }
    // Where a front-end attaches a port device of its own.
    PortBus& ports() { return ports_; }

    // What the devices keep (memory apart), as one value, so that a machine
    // can be handed on.
    struct State {
        CmosClock::State cmos;
        SystemControlPortB::State port_b;
        IntervalTimer::State interval_timer;
        BiosTimer::State timer;
        PageCursors page_cursors;
    };
    State state() const {
        return {cmos_.state(), port_b_.state(), interval_timer_.state(), timer_.state(), page_cursors_};
    }
    void restore(const State& state);

private:
    CmosClock cmos_;
    IntervalTimer interval_timer_;   // before port B, which drives channel 2's gate
    SystemControlPortB port_b_;
    BiosTimer timer_;
    KeyQueue keys_;
    KeyboardController keyboard_{keys_};
    RealModeMemory memory_;
    PageCursors page_cursors_;
    PortBus ports_;
};

}  // namespace rmkit::devices
