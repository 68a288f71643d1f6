#pragma once

namespace rmkit {

// Writes the text at newline_ptr, the line end of the diagnostic displays.
void dbg_write_line_end();

}  // namespace rmkit
