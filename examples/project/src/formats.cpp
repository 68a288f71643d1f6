/*
 * Turns a 32-bit number into text in several notations, each a stateless class that hands the
 * value to one rmkit converter. Callers reach them through the array from formats() and must stop
 * at format_count, as the array has no end marker.
 */
#include "formats.h"

#include <rmkit/rmkit.h>

namespace {

class Decimal final : public Format {
public:
    const char* name() const override { return "decimal"; }
    void write(int32_t value, char* out) const override { rmkit::cvt_dec32(value, out); }
};

class Hexadecimal final : public Format {
public:
    const char* name() const override { return "hex"; }
    void write(int32_t value, char* out) const override {
        // The cast keeps the bit pattern, so -17 gives FFFFFFEF.
        rmkit::cvt_hex32(static_cast<uint32_t>(value), out);
    }
};

// The low byte, as DOS keeps of an exit status.
class LowByteBinary final : public Format {
public:
    const char* name() const override { return "low byte"; }
    void write(int32_t value, char* out) const override {
        // Only bits 0 to 7 survive: -17 gives 11101111.
        rmkit::cvt_bin8(static_cast<uint8_t>(value), out);
    }
};

// Made on first use: a function-local static with a constructor.
const Format* const* all_formats() {
    static const Decimal decimal;
    static const Hexadecimal hexadecimal;
    static const LowByteBinary binary;
    static const Format* const list[] = {&decimal, &hexadecimal, &binary};
    return list;
}

}  // namespace

const Format* const* formats() { return all_formats(); }
// Must equal the length of list in all_formats. A constant initialiser sets it before constructors
// of globals in other files run.
const uint16_t format_count = 3;
