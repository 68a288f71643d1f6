/*
 * Splits nanoseconds since the Unix epoch into date, weekday and time of day, using integer
 * division throughout.
 */
#include <rmkit/platform/devices/local_time.h>

#include <chrono>

#include <rmkit/platform/devices/clock.h>

namespace rmkit::devices {

LocalTime local_time_at(uint64_t ns) {
    using namespace std::chrono;
    const auto days_since_epoch = static_cast<int>(ns / ns_per_day);
    // sys_days counts from 1970-01-01, so day 0 is that Thursday, weekday 4 with Sunday as 0.
    const sys_days date{days{days_since_epoch}};
    const year_month_day ymd{date};
    // Fractions of a second are dropped. At 90,061 s, day 1 has 3,661 s left, which gives
    // 01:01:01.
    const uint64_t second_of_day = (ns % ns_per_day) / ns_per_second;
    constexpr uint64_t seconds_per_hour = 3600;
    constexpr uint64_t seconds_per_minute = 60;
    return LocalTime{
        static_cast<uint16_t>(static_cast<int>(ymd.year())),
        static_cast<uint8_t>(static_cast<unsigned>(ymd.month())),
        static_cast<uint8_t>(static_cast<unsigned>(ymd.day())),
        static_cast<uint8_t>(weekday{date}.c_encoding()),
        static_cast<uint8_t>(second_of_day / seconds_per_hour),
        static_cast<uint8_t>(second_of_day % seconds_per_hour / seconds_per_minute),
        static_cast<uint8_t>(second_of_day % seconds_per_minute),
    };
}

}  // namespace rmkit::devices
