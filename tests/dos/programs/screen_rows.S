# SCRROWS.COM: writes the 25 rows of text page 0, character and attribute
# of each cell as video memory holds them, to standard output, so that a
# run after another program's keeps the screen that program left. Status 0
# when all 4,000 bytes were written, else 1.

    .code16
    .globl _start

video_segment = 0xB800
page_bytes = 25 * 80 * 2

_start:
    movw    $video_segment, %ax
    movw    %ax, %ds
    xorw    %dx, %dx
    movw    $page_bytes, %cx
    movw    $1, %bx
    movb    $0x40, %ah
    int     $0x21
    movb    $1, %bl
    jc      1f
    cmpw    $page_bytes, %ax
    jne     1f
    movb    $0, %bl
1:  movb    %bl, %al
    movb    $0x4C, %ah
    int     $0x21

    .section .note.GNU-stack, "", @progbits
