// A program whose global object writes when it is destroyed, after the entry
// function has returned: the same bytes on every provider.
#pragma once

void goodbye_main();

// All it writes, in order.
inline constexpr const char goodbye_output[] = "hello\r\ngoodbye\r\n";
