/*
 * Holds scripted keys of two kinds: timed ones, queued once the clock reaches them, and waited
 * ones, handed out singly when asked for.
 */
#include <rmkit/platform/sim/key_script.h>

namespace rmkit::sim {

void KeyScript::type_at(uint64_t virtual_ns, KeyCode key) { timed_.emplace(virtual_ns, key); }

// A key due exactly now is delivered too, so those left are later than now_ns.
void KeyScript::deliver_due(uint64_t now_ns, devices::KeyQueue& queue) {
    while (!timed_.empty() && timed_.begin()->first <= now_ns) {
        queue.push(timed_.begin()->second);   // a full queue drops the key
        timed_.erase(timed_.begin());
    }
}

std::optional<uint64_t> KeyScript::next_timed_ns() const {
    if (timed_.empty()) return std::nullopt;
    return timed_.begin()->first;
}

std::optional<KeyCode> KeyScript::take_waited() {
    if (waited_.empty()) return std::nullopt;
    const KeyCode key = waited_.front();
    waited_.pop_front();
    return key;
}

}  // namespace rmkit::sim
