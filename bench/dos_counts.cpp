// COUNTS.COM: each routine whose 16-bit instruction count bench/dos-counts
// reports, called once with the value its figure is for, so that
// `rmkit-run --count` gives that call's count as the routine's.
#include <rmkit/clock/cmos.h>
#include <rmkit/convert/decimal.h>
#include <rmkit/convert/parse.h>
#include <rmkit/diag/hex.h>
#include <rmkit/platform/cmos_registers.h>
#include <rmkit/platform/dos/program.h>

namespace {

char text[12];
volatile int32_t parsed;
volatile uint16_t clock_value;

}  // namespace

void dos_program() {
    rmkit::cvt_dec32(2147483647, text);
    rmkit::cvt_hex16(0xBEEF, text);
    parsed = rmkit::cvt_parse_int("-2147483648");
    // A clock register, which waits for the clock's update to pass.
    clock_value = rmkit::hw_read_cmos(rmkit::pc::cmos::reg_seconds);
}
