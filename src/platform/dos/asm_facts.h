// The PC and DOS facts the start-up and the fault entries use, as macros
// for the assembler; asm_facts.cpp holds each equal to the name the C++
// code uses, so every fact still has one value.
#ifndef RMKIT_PLATFORM_DOS_ASM_FACTS_H
#define RMKIT_PLATFORM_DOS_ASM_FACTS_H

#define RMKIT_DOS_INTERRUPT 0x21
#define RMKIT_DOS_SET_VECTOR 0x25
#define RMKIT_DOS_GET_VECTOR 0x35
#define RMKIT_DOS_HANDLE_WRITE 0x40
#define RMKIT_DOS_TERMINATE 0x4C
#define RMKIT_STDERR_HANDLE 2
#define RMKIT_ABORT_STATUS 3
// The prefix's word that holds the segment past the program's memory.
#define RMKIT_PSP_MEMORY_END 0x02

#define RMKIT_DIVIDE_ERROR_INTERRUPT 0x00
#define RMKIT_BREAK_INTERRUPT 0x23
#define RMKIT_TICK_INTERRUPT 0x1C

#define RMKIT_INTERRUPT_CONTROLLER_PORT 0x20
#define RMKIT_END_OF_INTERRUPT 0x20

#endif  // RMKIT_PLATFORM_DOS_ASM_FACTS_H
