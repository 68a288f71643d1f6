// The BIOS keyboard on a terminal: bytes read from the keyboard terminal go
// through the KeyDecoder into a 15-key BIOS queue. Waits block in poll(), so
// a program waiting for a key costs no processor time.
#pragma once

#include <rmkit/platform/devices/key_queue.h>
#include "platform/host/key_decoder.h"
#include "platform/host/os.h"

namespace rmkit::host {

class Keyboard {
public:
    // A lone Esc is the Esc key once this long has passed without another byte.
    static constexpr int esc_timeout_ms = 30;
    static constexpr int wait_forever = -1;

    enum class Outcome {
        waited,          // the wait ended, or a poll or read was cut short (EINTR,
                         // EAGAIN); there may be new keys
        terminal_gone,   // read gave end of file, EIO, ENXIO or EBADF
    };

    // The keys go into `queue`, the machine's.
    Keyboard(Os& os, int fd, devices::KeyQueue& queue) : os_(os), fd_(fd), queue_(queue) {}

    // Waits up to `wait_ms` (wait_forever: until bytes come) for bytes from
    // the terminal and queues the keys they complete. While a lone Esc or an
    // unfinished sequence is held, a wait is the Esc timeout instead; a
    // wait of 0 takes what has come and leaves the Esc held.
    Outcome pump(int wait_ms);

    devices::KeyQueue& queue() { return queue_; }

private:
    Outcome read_available();
    void queue_key(std::optional<KeyCode> key);

    Os& os_;
    int fd_;
    KeyDecoder decoder_;
    devices::KeyQueue& queue_;
};

}  // namespace rmkit::host
