#pragma once

namespace rmkit {

// The pager: six screens of the data block's dump with a keystroke after
// each, "X", one more keystroke; ends with that key's character code.
[[noreturn]] void pager_main();

}  // namespace rmkit
