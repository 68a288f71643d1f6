#include <rmkit/platform/sim/call_text.h>

#include <stdio.h>

#include <iterator>

namespace rmkit::sim {

namespace {

struct OpText {
    const char* name;
    int arguments;   // how many of Call::args the operation takes
    bool result;     // whether it returns anything
};

constexpr OpText op_texts[] = {
    {"char_out", 1, false},     {"handle_read", 2, true}, {"handle_write", 2, true},
    {"terminate", 1, false},    {"key_ready", 0, true},   {"key_read", 0, true},
    {"cursor_set", 3, false},   {"window_blank", 6, false}, {"bda_byte", 1, true},
    {"bda_dword", 1, true},     {"port_in", 1, true},     {"port_out", 2, false},
    {"interrupts_off", 0, false}, {"interrupts_on", 0, false}, {"io_pause", 0, false},
    {"mem_byte", 2, true},      {"flags_word", 0, true},  {"data_segment", 0, true},
    {"command_tail", 0, true},
};
static_assert(std::size(op_texts) == static_cast<size_t>(sim::Op::command_tail) + 1);

}  // namespace

std::string call_text(const sim::Call& call) {
    const OpText& op = op_texts[static_cast<size_t>(call.op)];
    std::string text = op.name;
    char number[16];
    for (int i = 0; i < op.arguments; ++i) {
        snprintf(number, sizeof number, " %04X", call.args[static_cast<size_t>(i)]);
        text += number;
    }
    if (op.result) {
        const bool failed = call.op == sim::Op::handle_read && (call.result & sim::failed_bit);
        if (failed) text += " -> failed";
        snprintf(number, sizeof number, failed ? " %04X" : " -> %04X",
                 static_cast<unsigned>(call.result & ~sim::failed_bit));
        text += number;
    }
    return text;
}

}  // namespace rmkit::sim
