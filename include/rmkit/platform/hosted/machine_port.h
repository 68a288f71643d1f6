// The operations a PC's own parts answer, served once for every provider on
// a hosted system from one machine model: the BIOS data area, the ports, the
// interrupt flag, real-mode memory and the data segment the data block is
// mapped at. A provider derives from it and serves the rest (DOS, the
// keyboard, the screen); the simulated PC charges and logs these calls on
// top of the machine's answers.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/devices/pc_machine.h>
#include <rmkit/platform/devices/text_screen.h>
#include <rmkit/platform/port.h>

namespace rmkit::hosted {

class MachinePort : public PlatformPort {
public:
    MachinePort(const MachinePort&) = delete;
    MachinePort& operator=(const MachinePort&) = delete;

    uint8_t bda_byte(uint16_t offset) override;
    uint32_t bda_dword(uint16_t offset) override;
    uint8_t port_in(uint16_t port) override;
    void port_out(uint16_t port, uint8_t value) override;
    void interrupts_off() override;
    void interrupts_on() override;
    uint8_t mem_byte(SegAddr at) override;
    uint16_t data_segment() override;
    const uint8_t* memory_span(SegAddr at, uint16_t count) override;

    devices::PcMachine& machine() { return machine_; }
    // The real-mode memory behind mem_byte, for programs that lay out memory
    // before they run (the dump benchmarks fill a segment this way).
    devices::RealModeMemory& memory() { return machine_.memory(); }

protected:
    // The devices keep time by `clock`, which must be made before this
    // port; the data block is mapped live at (data_segment, 0).
    MachinePort(devices::Clock& clock, uint16_t data_segment);
    ~MachinePort() = default;

    // The page on view (page 0), the provider's own, whose cursor the data
    // area reports.
    virtual const devices::TextScreen& shown_page() const = 0;

private:
    uint32_t shown_page_begin() const;

    devices::PcMachine machine_;
    uint16_t data_segment_;
};

}  // namespace rmkit::hosted
