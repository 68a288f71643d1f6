// What each side of the output comparison offers: the text of every
// converter and the recorded platform calls of the memory dump.
#pragma once

#include <cstdint>
#include <string>

// Declares one set of functions inside the namespace passed as the argument, so both sides have
// identical signatures and a comparison can make the same call on current::dec8 and earlier::dec8.
// Text comes back as std::string by value, so neither side's result depends on a buffer the other
// may reuse.
#define SAME_OUTPUT_SIDE(name)                                                     \
    namespace name {                                                               \
    std::string dec8(std::int8_t value);                                           \
    std::string dec16(std::int16_t value);                                         \
    std::string dec32(std::int32_t value);                                         \
    std::string bin8(std::uint8_t value);                                          \
    std::string hex8(std::uint8_t value);                                          \
    std::string hex16(std::uint16_t value);                                        \
    std::string hex32(std::uint32_t value);                                        \
    std::int32_t parse_int(const char* text);                                      \
    std::string dump(std::uint16_t data_segment, std::uint16_t segment, std::uint16_t offset, \
                     std::uint16_t lines);                                         \
    }

// These are declarations only: a function added to the macro needs a definition in both namespaces
// before both can be called.
SAME_OUTPUT_SIDE(current)
SAME_OUTPUT_SIDE(earlier)
