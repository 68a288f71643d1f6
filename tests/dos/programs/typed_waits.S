# WAITS.COM: waits for keys the ways DOS programs do, busy before each
# wait: three times it works a while, drains the keyboard through INT 16h,
# polls INT 21h 0Bh until a key is ready and reads it with 08h; a fourth
# time it polls INT 21h 06h with DL FFh, which reads the key it finds. Each
# key's character is written to standard output with 02h; the status is 0.

    .code16
    .globl _start

busy_rounds = 32

_start:
    movw    $3, %si
1:  call    busy
    call    drain
2:  movb    $0x0B, %ah
    int     $0x21
    testb   %al, %al
    jz      2b
    movb    $0x08, %ah
    int     $0x21
    call    echo
    decw    %si
    jnz     1b

    call    busy
3:  movb    $0x06, %ah
    movb    $0xFF, %dl
    int     $0x21
    jz      3b
    call    echo
    movw    $0x4C00, %ax
    int     $0x21

busy:
    movw    $busy_rounds, %dx
1:  xorw    %cx, %cx
2:  loop    2b
    decw    %dx
    jnz     1b
    ret

drain:
    movb    $0x01, %ah
    int     $0x16
    jz      1f
    movb    $0x00, %ah
    int     $0x16
    jmp     drain
1:  ret

echo:
    movb    %al, %dl
    movb    $0x02, %ah
    int     $0x21
    ret

    .section .note.GNU-stack, "", @progbits
