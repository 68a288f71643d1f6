// The block's texts as the diagnostic displays write them, the line end
// among them.
#pragma once

namespace rmkit {

// The NUL-ended text from `text`, a place inside the block, in one write on
// standard output, cut at the block's end.
void dbg_write_block_text_from(const char* text);

// Writes the text at newline_ptr, the line end of the diagnostic displays.
void dbg_write_line_end();

}  // namespace rmkit
