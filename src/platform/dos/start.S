# Start-up of a .COM program. DOS loads the image at offset 0100h of one
# segment and enters here with CS = DS = ES = SS; the compiled code keeps
# all four equal and reaches other segments through FS.
#include "platform/dos/asm_facts.h"
#include "platform/dos/stack_mark.h"

    # DOS fn 35h: the vector `number` into `original` (offset, segment).
    .macro read_vector number, original
    movw    $(RMKIT_DOS_GET_VECTOR << 8 | \number), %ax
    int     $RMKIT_DOS_INTERRUPT
    movw    %bx, \original
    movw    %es, \original + 2
    .endm

    # DOS fn 25h: the vector `number` to `entry` in the program's segment.
    .macro set_vector number, entry
    movw    $(RMKIT_DOS_SET_VECTOR << 8 | \number), %ax
    movw    $\entry, %dx
    int     $RMKIT_DOS_INTERRUPT
    .endm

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
    movw    RMKIT_PSP_MEMORY_END, %ax
    movw    %cs, %dx
    subw    %dx, %ax
    cmpw    $__memory_paragraphs, %ax
    jae     1f
    movw    $no_memory_message, %ax
    jmp     rmkit_abort_unset
1:
    # Our own stack; the full 32-bit ESP is set because the compiled code
    # addresses the stack through it.
    movl    $__stack_top, %esp
    # Zero the BSS and the stack's guard band, four bytes at a time.
    xorl    %eax, %eax
    movw    $__bss_start, %di
    movw    $__bss_dwords, %cx
    rep stosl
    movw    $__stack_guard_band, %di
    movw    $__stack_guard_dwords, %cx
    rep stosl
    # The runtime's handlers, before anything can divide or overflow.
    # Every vector is read before any is set, and the break's is set first,
    # so a break that DOS notices during these calls finds the others'
    # originals to put back. Fn 35h sets ES, made the program's again after.
    read_vector RMKIT_DIVIDE_ERROR_INTERRUPT, rmkit_original_divide_error
    read_vector RMKIT_BREAK_INTERRUPT, rmkit_original_break
    read_vector RMKIT_TICK_INTERRUPT, rmkit_original_tick
    pushw   %ds
    popw    %es
    set_vector RMKIT_BREAK_INTERRUPT, rmkit_break_entry
    set_vector RMKIT_DIVIDE_ERROR_INTERRUPT, rmkit_divide_error_entry
    set_vector RMKIT_TICK_INTERRUPT, rmkit_tick_entry
    # The constructors of globals, in link order. Each keeps ESI and the
    # direction flag, as compiled code does.
    movw    $__init_array_start, %si
2:  cmpw    $__init_array_end, %si
    je      3f
    lodsl
    calll   *%eax
    jmp     2b
    # Never returns: the program ends through DOS.
3:  calll   dos_start
    .size   _start, . - _start

    .section .rodata.rmkit_no_memory_message, "a"
no_memory_message:
    .asciz  "not enough memory\r\n"

    .section .note.GNU-stack, "", @progbits
