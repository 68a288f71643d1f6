/*
 * Copies a simulated PC's situation into one value and puts such a value back, part by part.
 * restore() checks the state first and throws before it changes anything, so a refused state
 * leaves the machine as it was. Both methods walk the same fields, so a field saved in one has to
 * be put back in the other.
 */
#include <string.h>

#include <stdexcept>

#include <rmkit/platform/sim/sim_pc.h>

namespace rmkit::sim {

SimPc::State SimPc::state() {
    State state;
    state.now_ns = clock_.now_ns();
    state.memory.assign(reinterpret_cast<const char*>(machine().memory().bytes()), devices::RealModeMemory::size);
    state.devices = machine().state();
    state.keys = keys();
    state.screen = screen_;
    state.script = script_.state();
    state.input = input_.state();
    state.flags = flags_;
    state.handles = files_.state();
    if (disk_) state.disk = disk_->state();
    if (const auto* folder = dynamic_cast<const files::HostFolder*>(drive_.get())) state.folder = folder->state();
    state.record = record_;
    state.empty_polls = empty_polls_;
    state.empty_since_ns = empty_since_ns_;
    return state;
}

void SimPc::restore(const State& state) {
    if (state.now_ns < clock_.now_ns() || state.memory.size() != devices::RealModeMemory::size ||
        state.disk.has_value() != (disk_ != nullptr))
        throw std::logic_error("a state of another machine cannot be restored");
    // The clock is moved forward by the difference: a state of 500 ns restored at 200 ns advances
    // it by 300. That is why an earlier state is refused above.
    clock_.advance(state.now_ns - clock_.now_ns());
    memcpy(machine().memory().bytes(), state.memory.data(), state.memory.size());
    machine().restore(state.devices);
    keys() = state.keys;
    screen_ = state.screen;
    script_.restore(state.script);
    input_.restore(state.input);
    flags_ = state.flags;
    files_.restore(state.handles);
    // The check above has matched the state's disk to this machine's, so the optional holds a
    // value here.
    if (disk_) disk_->restore(*state.disk);
    if (auto* folder = dynamic_cast<files::HostFolder*>(drive_.get())) folder->restore(state.folder);
    record_ = state.record;
    empty_polls_ = state.empty_polls;
    empty_since_ns_ = state.empty_since_ns;
    entry_ = unlogged;
    failure_.reset();
}

}  // namespace rmkit::sim
