// Calendar fields of a local time given in nanoseconds since 1970-01-01 00:00.
#pragma once

#include <stdint.h>

namespace rmkit::devices {

struct LocalTime {
    uint16_t year;
    uint8_t month;     // 1-12
    uint8_t day;       // 1-31
    uint8_t weekday;   // 0 = Sunday
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
};

LocalTime local_time_at(uint64_t ns);

}  // namespace rmkit::devices
