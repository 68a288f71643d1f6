// The ways shownum shows a number: one class per notation behind one
// interface, chosen at run time.
#pragma once

#include <stdint.h>

class Format {
public:
    virtual ~Format() = default;
    virtual const char* name() const = 0;
    // The number as text in `out`, which holds at least 33 bytes.
    virtual void write(int32_t value, char* out) const = 0;
};

// The notations in the order they are shown, and how many there are.
const Format* const* formats();
extern const uint16_t format_count;
