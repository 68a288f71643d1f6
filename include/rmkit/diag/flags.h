#pragma once

namespace rmkit {

// The processor flags as eight two-letter mnemonics and the line end.
void dbg_print_flags();

}  // namespace rmkit
