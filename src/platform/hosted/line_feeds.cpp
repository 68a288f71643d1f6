/*
 * Copies bytes, adding a CR before each LF that lacks one, until input or room runs out. after_cr_
 * outlives the call: with room for 1, an LF gives CR and taken 0, and the next call gives the LF.
 */
#include <rmkit/platform/hosted/line_feeds.h>

#include <rmkit/platform/ascii.h>

namespace rmkit::hosted {

Expansion LineFeedExpander::expand(const uint8_t* from, size_t count, uint8_t* to, size_t room) {
    Expansion done{0, 0};
    while (done.taken < count && done.given < room) {
        const uint8_t byte = from[done.taken];
        if (byte == ascii::line_feed && !after_cr_) {
            to[done.given++] = ascii::carriage_return;   // the LF itself goes on the next turn
            after_cr_ = true;
            continue;
        }
        to[done.given++] = byte;
        after_cr_ = byte == ascii::carriage_return;
        ++done.taken;
    }
    return done;
}

}  // namespace rmkit::hosted
