// A fresh simulated PC installed as the platform for each test, and helpers
// that pick calls out of its log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"
#include <rmkit/data/data_block.h>
#include <rmkit/platform/sim/sim_pc.h>

namespace rmkit::sim::testing {

class SimTest : public ::testing::Test {
protected:
    explicit SimTest(const SimConfig& config = {}) : pc(config) { platform_install(pc); }

    // The calls of one kind, in order.
    std::vector<Call> calls_of(Op op) const {
        std::vector<Call> picked;
        for (const Call& call : pc.calls())
            if (call.op == op) picked.push_back(call);
        return picked;
    }

    // Points the diagnostic displays' line end at the text at a block offset.
    static void set_newline_ptr(uint16_t offset) {
        data_block.newline_ptr[0] = static_cast<uint8_t>(offset);
        data_block.newline_ptr[1] = static_cast<uint8_t>(offset >> 8);
    }

    // The values written to one port, in order.
    std::vector<uint8_t> port_writes(uint16_t port) const {
        std::vector<uint8_t> values;
        for (const Call& call : calls_of(Op::port_out))
            if (call.args[0] == port) values.push_back(static_cast<uint8_t>(call.args[1]));
        return values;
    }

    // The output calls as "W:<bytes>" for handle_write and "C:<byte>" for char_out.
    std::vector<std::string> writes() const {
        std::vector<std::string> pieces;
        for (const Call& call : pc.calls()) {
            if (call.op == Op::handle_write) pieces.push_back("W:" + std::string(pc.written(call)));
            if (call.op == Op::char_out) pieces.push_back("C:" + std::string(pc.written(call)));
        }
        return pieces;
    }

    SimPc pc;
};

}  // namespace rmkit::sim::testing
