// DOS results show in failed expectations as "5 bytes" or "error 6".
#pragma once

#include <ostream>

#include <rmkit/platform/port.h>

namespace rmkit {

inline void PrintTo(const DosResult& result, std::ostream* out) {
    if (result.failed) {
        *out << "error " << result.value;
    } else {
        *out << result.value << " bytes";
    }
}

}  // namespace rmkit
