// What the service cases write when a provider gives the expected results,
// for the suites that run the table on the simulated PC, the host and DOS.
#pragma once

#include <stdio.h>

#include <string>

#include "conformance/service_cases.h"

namespace conformance {

// A case's name, as its line begins.
inline std::string service_case_name(const ServiceCase& c) {
    return std::string(service_routines[static_cast<uint8_t>(c.service)]) + c.label;
}

// A case's line after its name and ": ".
inline std::string expected_service_text(const ServiceCase& c) {
    std::string text = std::string("[") + c.output + "]";
    if (has_result(c)) {
        char hex[5];
        snprintf(hex, sizeof hex, "%04X", c.result);
        text += std::string(" gives: \"") + hex + "\" ok";
    }
    return text;
}

// Standard output over the whole table.
inline std::string expected_service_output() {
    std::string all;
    for (uint16_t i = 0; i < service_case_count; ++i) {
        const ServiceCase& c = service_cases[i];
        all += service_case_name(c) + ": " + expected_service_text(c) + "\r\n";
    }
    return all;
}

// Standard error over the whole table.
inline std::string expected_service_error_output() {
    std::string all;
    for (uint16_t i = 0; i < service_case_count; ++i) all += service_cases[i].error_output;
    return all;
}

}  // namespace conformance
