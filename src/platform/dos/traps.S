# Entries of the faults and interrupts that end a .COM program: reached
# from the processor, DOS or a broken stack guard rather than called, so
# they set up what they need themselves; and the ways out they share with
# the compiled code. Written here rather than compiled, as each is a few
# string and DOS instructions whose registers the compiler would load in
# 32 bits.
#include "platform/dos/asm_facts.h"

    .code16gcc
    # One section, which every program links whole, so that the jumps
    # between its pieces are short; they go to local names, as the
    # assembler gives a jump to a global one the long form.
    .section .text.rmkit_traps, "ax"

    # INT 1Ch, the timer's tick, from within the BIOS's timer interrupt.
    # On the program's own stack (not DOS's, inside one of its calls), the
    # stack pointer below the stack's bottom or a written guard word ends
    # the program; otherwise the tick goes on to the handler found at
    # start-up with every register as it was.
    .globl rmkit_tick_entry
    .type   rmkit_tick_entry, @function
rmkit_tick_entry:
    pushw   %ax
    pushw   %bx
    movw    %ss, %ax
    movw    %cs, %bx
    cmpw    %ax, %bx
    jne     1f
    cmpw    $__stack_bottom, %sp
    jb      2f
    cmpw    $0, %cs:__stack_guard
    jne     2f
1:  popw    %bx
    popw    %ax
    ljmpw   *%cs:rmkit_original_tick
    # The tick's interrupt is ended here, as the BIOS would have after the
    # tick's handler, so that the timer and the keyboard go on after the
    # program; then on into the stack overflow.
2:  movw    %ax, %ds
    movb    $RMKIT_END_OF_INTERRUPT, %al
    outb    %al, $RMKIT_INTERRUPT_CONTROLLER_PORT
    sti
    .size   rmkit_tick_entry, . - rmkit_tick_entry

    # A broken stack guard: the frames below the stack's bottom are lost, so
    # the message is written from the stack's top, through abort_with next.
    # SP alone: from here on only this file's 16-bit code runs, whose stack
    # instructions use no more.
    .globl rmkit_stack_overflow
    .set    rmkit_stack_overflow, stack_overflow
    .type   rmkit_stack_overflow, @function
stack_overflow:
    movw    $__stack_top, %sp
    movw    $stack_overflow_message, %ax

    # The end of a program that has gone wrong, called from compiled code
    # with the message in AX: the vectors put back, the message up to its
    # LF (so it ends in CR LF) on standard error, status abort_status.
    # Before the vectors are set, the start-up enters past the first steps
    # with the message in DX. Needs only DS to be the program's, as an
    # entry may come from anywhere.
    .size   rmkit_stack_overflow, . - stack_overflow
    .globl rmkit_abort_with
    .set    rmkit_abort_with, abort_with
    .type   rmkit_abort_with, @function
    .globl rmkit_abort_unset
abort_with:
    callw   restore_vectors
    xchgw   %ax, %dx
rmkit_abort_unset:
    cld
    movw    %dx, %si
1:  lodsb
    cmpb    $'\n', %al
    jne     1b
    # The bytes up to the LF and it.
    movw    %si, %cx
    subw    %dx, %cx
    movw    $RMKIT_STDERR_HANDLE, %bx
    movb    $RMKIT_DOS_HANDLE_WRITE, %ah
    int     $RMKIT_DOS_INTERRUPT
    movb    $RMKIT_ABORT_STATUS, %al
terminate:
    movb    $RMKIT_DOS_TERMINATE, %ah
    int     $RMKIT_DOS_INTERRUPT
    .size   rmkit_abort_with, . - abort_with

    # The one way a program ends, status in AL: a stack that went past its
    # bottom ends it there instead; the vectors put back, then DOS fn 4Ch.
    .globl rmkit_end_program
    .type   rmkit_end_program, @function
rmkit_end_program:
    xchgw   %ax, %bx
    callw   check_band
    xchgw   %ax, %bx
    # Into restore_vectors, next, which returns to the fn 4Ch.
    pushw   $terminate
    .size   rmkit_end_program, . - rmkit_end_program

    # The divide error's and the tick's vectors as found at start-up (DOS
    # itself restores the break's), the tick's first, as it comes at any
    # time. Changes no register; the originals are read through CS, as the
    # break's entry may come with any DS. DOS keeps AH.
    .type   restore_vectors, @function
restore_vectors:
    pushaw
    pushw   %ds
    movw    $(RMKIT_DOS_SET_VECTOR << 8 | RMKIT_TICK_INTERRUPT), %ax
    ldsw    %cs:rmkit_original_tick, %dx
    int     $RMKIT_DOS_INTERRUPT
    movb    $RMKIT_DIVIDE_ERROR_INTERRUPT, %al
    ldsw    %cs:rmkit_original_divide_error, %dx
    int     $RMKIT_DOS_INTERRUPT
    popw    %ds
    popaw
    retw
    .size   restore_vectors, . - restore_vectors

    # The whole guard band, its top word the guard word, and the stack
    # pointer: a recursion that went past the bottom and came back has
    # written some word of the band. Changes AX, CX and DI.
    .type   check_band, @function
check_band:
    movw    $__stack_guard_band, %di
    movw    $__stack_guard_words, %cx
    xorw    %ax, %ax
    repe scasw
    jne     stack_overflow
    # The caller's stack pointer, above this call's return address.
    cmpw    $__stack_bottom - 2, %sp
    jb      stack_overflow
    retw
    .size   check_band, . - check_band

    # INT 0, the divide error: the processor pushed FLAGS, CS and the IP of
    # the division, taken here as one 32-bit CS:IP. DS is made the
    # program's again, and CS:IP and the line end written after the
    # message's text, in hexadecimal here, without the data block's digit
    # table, so that a program which uses no block carries none.
    .globl rmkit_divide_error_entry
    .type   rmkit_divide_error_entry, @function
rmkit_divide_error_entry:
    popl    %eax
    pushw   %cs
    popw    %ds
    movw    $divide_digits, %di
    # The eight digits, the most significant first.
    movw    $8, %cx
1:  roll    $4, %eax
    pushw   %ax
    andb    $0x0F, %al
    # 0-9 to '0'-'9', 10-15 to 'A'-'F'.
    cmpb    $10, %al
    sbbb    $0x69, %al
    das
    movb    %al, (%di)
    incw    %di
    popw    %ax
    # The colon after the segment's four.
    cmpb    $5, %cl
    jne     2f
    movb    $':', (%di)
    incw    %di
2:  loop    1b
    movw    $('\n' << 8 | '\r'), (%di)
    movw    $divide_message, %ax
    jmp     abort_with
    .size   rmkit_divide_error_entry, . - rmkit_divide_error_entry

    # INT 23h, a Ctrl-C or Ctrl-Break that DOS saw in one of its calls: DOS
    # ends the program unless a handler returns, never through
    # rmkit_end_program, so the vectors are put back here and the break
    # handed on to the handler found at start-up, which ends the program as
    # it would have. DOS enters on the program's stack with the registers of
    # its call, so every register and the flags come back as they were. A
    # break DOS sees again in fn 25h enters again and does the same.
    .globl rmkit_break_entry
    .type   rmkit_break_entry, @function
rmkit_break_entry:
    pushfw
    callw   restore_vectors
    popfw
    ljmpw   *%cs:rmkit_original_break
    .size   rmkit_break_entry, . - rmkit_break_entry

    # Messages end at their LF, with no NUL.
    .section .rodata.rmkit_stack_overflow_message, "a"
stack_overflow_message:
    .ascii  "stack overflow\r\n"

    # The divide error's text the image's last bytes, so that the line the
    # entry writes right after it takes no room in the file (com.ld).
    .section .rmkit_divide_message, "a"
divide_message:
    .ascii  "divide error at "
    .section .rmkit_divide_line, "aw", @nobits
divide_digits:
    .skip   11

    # The vectors found at start-up, offset then segment, which the entries
    # read through CS; stored by the start-up in this order, right past the
    # BSS (com.ld).
    .section .rmkit_vectors_found, "aw", @nobits
rmkit_original_divide_error:
    .skip   4
rmkit_original_break:
    .skip   4
rmkit_original_tick:
    .skip   4

    # The band's check for compiled code (the destructors' table), in a
    # section of its own, as most programs have no use for it. Keeps DI, as
    # compiled code expects.
    .section .text.rmkit_check_stack_band, "ax"
    .globl rmkit_check_stack_band
    .type   rmkit_check_stack_band, @function
rmkit_check_stack_band:
    pushw   %di
    callw   check_band
    popw    %di
    retl
    .size   rmkit_check_stack_band, . - rmkit_check_stack_band

    .section .note.GNU-stack, "", @progbits
