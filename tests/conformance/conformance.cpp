/*
 * Prints the data segment, then runs the groups of cases in a fixed order, handing the segment to
 * the cases that dump memory.
 */
#include "conformance/conformance.h"

#include <rmkit/diag/hex.h>
#include <rmkit/platform/port.h>
#include "conformance/report.h"
#include "conformance/service_cases.h"

void conformance_main() {
    using namespace conformance;
    const uint16_t d = rmkit::platform().data_segment();
    char hex[5];
    rmkit::cvt_hex16(d, hex);
    show("data segment");
    write(hex);
    end_line();
    run_checked_cases();
    run_service_cases();
    run_read_line_cases();
    run_shown_cases(d);
}
