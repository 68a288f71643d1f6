// Console text and keyboard: texts to standard output, lines from standard
// input through the DOS handle services, keystrokes from the BIOS queue.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit {

// Bytes before the NUL.
uint16_t con_text_length(const char* text);

// The text in one write on standard output (an empty text still makes the call).
void con_write_text(const char* text);

// `count` bytes in one write on standard output, the way con_write_text writes a text.
void con_write_bytes(const char* bytes, uint16_t count);

// One character through DOS character output.
void con_write_char(uint8_t character);

// One read of standard input into `storage`; the text ends at the first NUL or
// CR, which becomes NUL. Never touches storage beyond `count` bytes: when no
// NUL or CR lies inside them the last byte becomes the NUL, and a count of 0
// stores nothing. Returns the read service's result unchanged.
uint16_t con_read_line(char* storage, uint16_t count);

// The first keystroke that reaches an empty queue after the call; keys queued
// before it, and those that follow it before the queue is found empty again,
// are dropped.
KeyCode con_wait_key();

}  // namespace rmkit
