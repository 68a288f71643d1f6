# VECTOR.COM: writes the divide-error vector (INT 0) as DOS reports it, its
# offset and segment (four bytes), to standard output. Built without rmkit's
# runtime, so it installs no handler of its own: it shows what the programs
# run before it left in the vector.

    .code16
    .globl _start
_start:
    movw    $0x3500, %ax
    int     $0x21
    movw    %bx, vector
    movw    %es, vector + 2
    movw    $0x4000, %ax
    movw    $1, %bx
    movw    $4, %cx
    movw    $vector, %dx
    int     $0x21
    movw    $0x4C00, %ax
    int     $0x21

vector:
    .word   0, 0

    .section .note.GNU-stack, "", @progbits
