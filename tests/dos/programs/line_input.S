# LINEIN.COM: reads a line with INT 21h 0Ah into a buffer with room for
# four characters and the CR, then writes "|" and the characters the
# buffer holds to standard output with 40h, and ends with their count as
# its status. What DOS echoes while it reads comes before the "|".

    .code16
    .globl _start

room = 5

_start:
    movw    $buffer, %dx
    movb    $0x0A, %ah
    int     $0x21
    movb    $'|', %dl
    movb    $0x02, %ah
    int     $0x21
    movw    $buffer + 2, %dx
    movb    buffer + 1, %cl
    xorb    %ch, %ch
    movw    $1, %bx
    movb    $0x40, %ah
    int     $0x21
    movb    buffer + 1, %al
    movb    $0x4C, %ah
    int     $0x21

buffer:
    .byte   room, 0
    .fill   room, 1, 0

    .section .note.GNU-stack, "", @progbits
