#include <rmkit/platform/sim/call_text.h>

#include <stdio.h>

#include <rmkit/platform/operation_expansion.h>

namespace rmkit::sim {

namespace {

struct OpText {
    const char* name;
    int arguments;   // how many of Call::args the operation takes
    bool result;     // whether the log keeps a result
};

// In sim::Op's order, as both come from the list.
constexpr OpText op_texts[] = {
#define RMKIT_PLATFORM_OP(name, result, parameters, arguments, cost, words, shown) \
    {#name, RMKIT_COUNT words, RMKIT_COUNT shown != 0},
#define RMKIT_PLATFORM_VARIANT_OP(...)
#include <rmkit/platform/operations.def>
#define RMKIT_SERVICE(name, cost, words, shown, output) {#name, words, shown},
#include <rmkit/platform/sim/services.def>
};

}  // namespace

std::string call_text(const sim::Call& call) {
    const OpText& op = op_texts[static_cast<size_t>(call.op)];
    std::string text = op.name;
    char number[16];
    for (int i = 0; i < op.arguments; ++i) {
        snprintf(number, sizeof number, " %04X", call.args[static_cast<size_t>(i)]);
        text += number;
    }
    if (op.result || call.failed) {
        snprintf(number, sizeof number, call.failed ? " -> failed %04X" : " -> %04X",
                 static_cast<unsigned>(call.result));
        text += number;
    }
    return text;
}

}  // namespace rmkit::sim
