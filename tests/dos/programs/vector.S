# VECTOR.COM: writes to standard output the divide-error vector (INT 0) and
# the timer-tick vector (INT 1Ch) as DOS reports them, offset and segment
# (eight bytes), then 'T' if the BIOS's tick count moves within about a
# million loops (some ten ticks in DOSBox), '-' if not. Built without
# rmkit's runtime, so it installs no handler of its own: it shows what the
# programs run before it left in the vectors and the interrupt controller.

    .code16
    .globl _start
_start:
    movw    $0x3500, %ax
    int     $0x21
    movw    %bx, vectors
    movw    %es, vectors + 2
    movw    $0x351C, %ax
    int     $0x21
    movw    %bx, vectors + 4
    movw    %es, vectors + 6
    # The tick count's low word, at 0040:006C.
    movw    $0x40, %ax
    movw    %ax, %es
    movw    %es:0x6C, %bx
    movw    $16, %dx
1:  xorw    %cx, %cx
2:  cmpw    %es:0x6C, %bx
    jne     3f
    loop    2b
    decw    %dx
    jnz     1b
    jmp     4f
3:  movb    $'T', ticks
4:  movw    $0x4000, %ax
    movw    $1, %bx
    movw    $9, %cx
    movw    $vectors, %dx
    int     $0x21
    movw    $0x4C00, %ax
    int     $0x21

vectors:
    .word   0, 0, 0, 0
ticks:
    .byte   '-'

    .section .note.GNU-stack, "", @progbits
