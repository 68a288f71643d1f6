// Divides by a zero it reads at run time.
#include <rmkit/platform/dos/program.h>

volatile unsigned divisor = 0;
volatile unsigned quotient;

void dos_program() {
    quotient = 100 / divisor;
}
