// The keystrokes a test scripts for the simulated keyboard: some arrive at a
// virtual time, others when the program waits for a key.
#pragma once

#include <stdint.h>

#include <deque>
#include <map>
#include <optional>

#include <rmkit/platform/devices/key_queue.h>
#include <rmkit/platform/port.h>

namespace rmkit::sim {

class KeyScript {
public:
    void type_at(uint64_t virtual_ns, KeyCode key);
    void type_when_waited(KeyCode key) { state_.waited.push_back(key); }

    // Puts every timed key due by `now_ns` into the queue, oldest first; those
    // that find it full are dropped.
    void deliver_due(uint64_t now_ns, devices::KeyQueue& queue);
    std::optional<uint64_t> next_timed_ns() const;
    std::optional<KeyCode> take_waited();
    bool empty() const { return state_.timed.empty() && state_.waited.empty(); }
    size_t left() const { return state_.timed.size() + state_.waited.size(); }

    // The keys not yet typed, as one value, so that a machine can be handed on.
    struct State {
        std::multimap<uint64_t, KeyCode> timed;   // keys typed at one time keep their order
        std::deque<KeyCode> waited;
    };
    const State& state() const { return state_; }
    void restore(const State& state) { state_ = state; }

private:
    State state_;
};

}  // namespace rmkit::sim
