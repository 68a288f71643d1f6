# Start-up of a .COM program. DOS loads the image at offset 0100h of one
# segment and enters here with CS = DS = ES = SS; the compiled code keeps
# all four equal and reaches other segments through FS.
#include "platform/dos/stack_mark.h"

    .code16gcc
    .section .text.start, "ax"
    .globl _start
_start:
    # The stack's mark, jumped over.
    .byte   RMKIT_STACK_MARK_JUMP, RMKIT_STACK_MARK_DISTANCE
    .byte   RMKIT_STACK_MARK_FIRST, RMKIT_STACK_MARK_SECOND
    .word   __stack_bottom
    cld
    # Our own stack at the top of the segment; the full 32-bit ESP is set
    # because the compiled code addresses the stack through it.
    movl    $__stack_top, %esp
    # Zero the BSS and the stack's guard band, four bytes at a time.
    xorl    %eax, %eax
    movw    $__bss_start, %di
    movw    $__bss_dwords, %cx
    rep stosl
    movw    $__stack_guard_band, %di
    movw    $__stack_guard_dwords, %cx
    rep stosl
    # Never returns: the program ends through DOS.
    calll   dos_start

    .section .note.GNU-stack, "", @progbits
