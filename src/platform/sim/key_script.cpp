/*
 * Keeps scripted keys of two kinds: timed ones, moved to the key queue once virtual time reaches
 * them, and waited ones, handed out one at a time on request.
 */
#include <rmkit/platform/sim/key_script.h>

namespace rmkit::sim {

void KeyScript::type_at(uint64_t virtual_ns, KeyCode key) { state_.timed.emplace(virtual_ns, key); }

void KeyScript::deliver_due(uint64_t now_ns, devices::KeyQueue& queue) {
    // A key whose time is exactly now is already due.
    while (!state_.timed.empty() && state_.timed.begin()->first <= now_ns) {
        queue.push(state_.timed.begin()->second);   // a full queue drops the key
        state_.timed.erase(state_.timed.begin());
    }
}

std::optional<uint64_t> KeyScript::next_timed_ns() const {
    if (state_.timed.empty()) return std::nullopt;
    return state_.timed.begin()->first;
}

std::optional<KeyCode> KeyScript::take_waited() {
    if (state_.waited.empty()) return std::nullopt;
    const KeyCode key = state_.waited.front();
    state_.waited.pop_front();
    return key;
}

}  // namespace rmkit::sim
