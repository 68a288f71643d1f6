// Read before every source of a DOS program (g++ -include). A DOS program
// has one thread and no thread-local storage: the compiler would otherwise
// emit %gs-relative accesses that the assembler rejects with a message
// about relocation sizes.
#pragma once

#define thread_local _Pragma("GCC error \"thread_local is not available in a DOS program\"")
#define __thread _Pragma("GCC error \"thread_local is not available in a DOS program\"")
