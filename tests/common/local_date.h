// Today's local date as the clock programs show it, "YYYY-MM-DD".
#pragma once

#include <time.h>

#include <string>

namespace rmkit::test_support {

inline std::string local_date_text() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[16];
    strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace rmkit::test_support
