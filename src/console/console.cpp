#include <rmkit/console/console.h>

#include <rmkit/platform/ascii.h>

namespace rmkit {

// A moving pointer rather than a 16-bit index, which a 32- or 64-bit build
// would widen again on every step.
uint16_t con_text_length(const char* text) {
    const char* end = text;
    while (*end != 0) ++end;
    return static_cast<uint16_t>(end - text);
}

void con_write_bytes(const char* bytes, uint16_t count) {
    platform().handle_write(stdout_handle, bytes, count);
}

void con_write_text(const char* text) { con_write_bytes(text, con_text_length(text)); }

void con_write_char(uint8_t character) { platform().char_out(character); }

uint16_t con_read_line(char* storage, uint16_t count) {
    const uint16_t received = platform().handle_read(stdin_handle, storage, count);
    if (count == 0) return received;
    // The text ends at the first NUL or CR; with neither inside the storage the
    // last byte becomes the end, so nothing beyond `count` is read or written.
    char* end = storage;
    char* const last = storage + count - 1;
    while (end != last && *end != 0 && *end != ascii::carriage_return) ++end;
    *end = 0;
    return received;
}

namespace {
void drain_keys() {
    while (platform().key_ready() != WaitingKey::none) platform().key_read();
}
}  // namespace

KeyCode con_wait_key() {
    drain_keys();
    while (platform().key_ready() == WaitingKey::none) {
    }
    const KeyCode key = platform().key_read();
    drain_keys();
    return key;
}

}  // namespace rmkit
