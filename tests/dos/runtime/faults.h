// The faults RUNTIME.COM runs into on purpose: divisions the processor
// refuses and a stack run past its bottom.
#pragma once

namespace rmkit::dostest {

// Runs the fault `letter` names, if it names one: 'w', 'l' and 'm' divide
// (16-bit by zero, 32-bit by zero, INT32_MIN by -1) after writing the
// segment and offset of the function that divides; 'k' fills the stack past
// its bottom and then writes, 'e' fills it and returns, 'q' recurses far
// past it without a DOS call and returns, 't' does so and waits at the
// deepest frame for two timer ticks.
void run_fault(char letter);

}  // namespace rmkit::dostest
