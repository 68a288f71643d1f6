# Start-up of a .COM program. DOS loads the image at offset 0100h of one
# segment and enters here with CS = DS = ES = SS; the compiled code keeps
# all four equal and reaches other segments through FS.
#include "platform/dos/asm_facts.h"
#include "platform/dos/stack_mark.h"

    .code16gcc
    .section .text.start, "ax"
    .globl _start
    .type   _start, @function
_start:
    # The stack's mark, jumped over.
    .byte   RMKIT_STACK_MARK_JUMP, RMKIT_STACK_MARK_DISTANCE
    .byte   RMKIT_STACK_MARK_FIRST, RMKIT_STACK_MARK_SECOND
    .word   __stack_bottom
    cld
    # The stack lies at the top of the segment, so the program needs all of
    # it: with less free memory DOS gave it less (the prefix's word at 0002h
    # is the segment past its memory), and the stack would lie over memory
    # it does not own. DOS's own stack is still in use here.
    movw    $no_memory_message, %dx
    movw    %cs, %ax
    addw    $__memory_paragraphs, %ax
    cmpw    RMKIT_PSP_MEMORY_END, %ax
    # JA in its short form, which the assembler gives no jump out of this
    # file: com.ld puts the traps right after the start-up, and the link
    # fails should the way out lie past the byte's reach.
    .byte   0x77, rmkit_abort_unset - . - 1
    # Our own stack; the full 32-bit ESP is set because the compiled code
    # addresses the stack through it.
    movl    $__stack_top, %esp
    # Zero the stack's guard band and the BSS, four bytes at a time; DI is
    # left where com.ld puts the vectors found.
    xorl    %eax, %eax
    movw    $__stack_guard_band, %di
    movw    $__stack_guard_dwords, %cx
    rep stosl
    movw    $__bss_start, %di
    movw    $__bss_dwords, %cx
    rep stosl
    # The runtime's handlers, before anything can divide or overflow.
    # Every vector is read (DOS fn 35h) before any is set (fn 25h), and the
    # break's is set first, so a break that DOS notices during these calls
    # finds the others' originals to put back. CX is 0 after the clears.
    movw    $vectors_read, %si
    movb    $3, %cl
1:  lodsb
    movb    $RMKIT_DOS_GET_VECTOR, %ah
    int     $RMKIT_DOS_INTERRUPT
    # Fn 35h sets ES, made the program's again for the stores.
    pushw   %es
    pushw   %ds
    popw    %es
    xchgw   %ax, %bx
    stosw
    popw    %ax
    stosw
    loop    1b
    # SI is at vectors_set now.
    movb    $3, %cl
2:  lodsw
    xchgw   %ax, %dx
    lodsb
    movb    $RMKIT_DOS_SET_VECTOR, %ah
    int     $RMKIT_DOS_INTERRUPT
    loop    2b
    # SI is at the constructors of globals now (com.ld), to be called in
    # the table's order, then the program: the table's last entry, which never
    # returns, as the program ends through DOS. Each keeps ESI and the
    # direction flag, as compiled code does.
3:  lodsl
    calll   *%eax
    jmp     3b
    .size   _start, . - _start

    # Right before the constructors' table (com.ld), in whole double words.
    .section .rmkit_start_tables, "a"
    # The vectors read, in the order traps.S keeps them.
vectors_read:
    .byte   RMKIT_DIVIDE_ERROR_INTERRUPT, RMKIT_BREAK_INTERRUPT, RMKIT_TICK_INTERRUPT
    # The vectors set, each entry's offset then its number; right after
    # vectors_read.
vectors_set:
    .word   rmkit_break_entry
    .byte   RMKIT_BREAK_INTERRUPT
    .word   rmkit_divide_error_entry
    .byte   RMKIT_DIVIDE_ERROR_INTERRUPT
    .word   rmkit_tick_entry
    .byte   RMKIT_TICK_INTERRUPT

    .section .rodata.rmkit_no_memory_message, "a"
    # Messages end at their LF (rmkit_abort_with).
no_memory_message:
    .ascii  "not enough memory\r\n"

    # After the constructors' table (com.ld).
    .section .rmkit_program_entry, "a"
    .long   dos_start

    .section .note.GNU-stack, "", @progbits
