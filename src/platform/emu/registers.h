// The processor's registers as services and interrupts see them: sixteen
// bits each, named rather than numbered by the engine that holds them.
#pragma once

#include <stdint.h>

namespace rmkit::emu::detail {

enum class Reg : uint8_t { ax, bx, cx, dx, si, di, bp, sp, cs, ds, es, ss, ip };


class Registers {
public:
    virtual uint16_t get(Reg reg) const = 0;
    virtual void set(Reg reg, uint16_t value) = 0;
    virtual uint32_t flags() const = 0;
    virtual void set_flags(uint32_t flags) = 0;
    // All 32 bits, as a program with operand-size prefixes may set them.
    virtual uint32_t stack_pointer() const = 0;

    void set_flag(uint32_t mask, bool on) { set_flags(on ? flags() | mask : flags() & ~mask); }

protected:
    ~Registers() = default;
};

inline uint8_t high(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t low(uint16_t word) { return static_cast<uint8_t>(word); }

}  // namespace rmkit::emu::detail
