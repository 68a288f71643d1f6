/*
 * Puts 4500 bytes in one stack frame; volatile keeps the array.
 */
#include <stdint.h>

#include <rmkit/platform/dos/program.h>

volatile uint8_t sink;

void dos_program() {
    volatile uint8_t frame[4500];
    frame[0] = 1;
    sink = frame[0];
}
