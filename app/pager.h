// The pager, a program on the toolkit (so in a namespace of its own, not
// the library's): six screens of the data block's dump with a keystroke
// after each, "X", one more keystroke; ends with that key's character code.
#pragma once

namespace pager {

[[noreturn]] void pager_main();

}  // namespace pager
