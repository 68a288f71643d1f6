/*
 * Copies bytes, putting a CR before each LF that lacks one; after_cr_ lasts between calls, so a
 * pair split across buffers stays whole.
 */
#include <rmkit/platform/devices/line_feeds.h>

namespace rmkit::devices {

namespace {
constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t line_feed = 0x0A;
}  // namespace

Expansion LineFeedExpander::expand(const uint8_t* from, size_t count, uint8_t* to, size_t room) {
    Expansion done{0, 0};
    while (done.taken < count && done.given < room) {
        const uint8_t byte = from[done.taken];
        if (byte == line_feed && !after_cr_) {
            to[done.given++] = carriage_return;   // the LF itself goes on the next turn
            // With room 1, an LF gives taken 0, given 1; the next call then writes only the LF.
            after_cr_ = true;
            continue;
        }
        to[done.given++] = byte;
        after_cr_ = byte == carriage_return;
        ++done.taken;
    }
    return done;
}

}  // namespace rmkit::devices
