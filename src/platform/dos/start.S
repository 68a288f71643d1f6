# Start-up of a .COM program. DOS loads the image at offset 0100h of one
# segment and enters here with CS = DS = ES = SS; the compiled code keeps
# all four equal and reaches other segments through FS.

    .code16gcc
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    # Our own stack at the top of the image; the full 32-bit ESP is set
    # because the compiled code addresses the stack through it.
    movl    $__stack_top, %esp
    # Zero the BSS.
    xorl    %eax, %eax
    movl    $__bss_start, %edi
    movl    $__bss_end, %ecx
    subl    %edi, %ecx
    rep stosb
    # Never returns: the program ends through DOS.
    calll   dos_start

    .section .note.GNU-stack, "", @progbits
