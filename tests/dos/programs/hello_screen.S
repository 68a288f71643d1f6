# HELLO.COM: the services a small program draws its screen with, each
# showing its own bytes. Mode 3 clears the page; INT 21h 09h writes
# "Hello, DOS!" to standard output; INT 10h 0Eh writes "ab", a backspace,
# "c" and a line end on the screen; INT 21h 2Ah's date is written as
# "YYYY-MM-DD W" (W the weekday, 0 Sunday) with 09h; row 4 is written
# straight into video memory: the 16 foreground colours on a full block,
# the 8 background colours on a blank, then "Colours" yellow on blue. Rows
# 0-4 are then read back from video memory, character and attribute, into
# SCREEN.DAT, and the program ends with status 0 (1 when the file could
# not be written).

    .code16
    .globl _start

row_shown = 4
row_bytes = 160
rows_kept = 5
full_block = 0xDB

_start:
    movw    $0x0003, %ax
    int     $0x10
    movb    $0x09, %ah
    movw    $hello, %dx
    int     $0x21

    movw    $teletype, %si
1:  lodsb
    testb   %al, %al
    jz      2f
    movb    $0x0E, %ah
    movb    $0, %bh
    int     $0x10
    jmp     1b

2:  movb    $0x2A, %ah
    int     $0x21
    movb    %al, %bl
    movw    %dx, %bp
    movw    %cx, %ax
    movw    $date_text + 4, %di
    movw    $4, %cx
    call    decimal
    movw    %bp, %ax
    movb    %ah, %al
    xorb    %ah, %ah
    movw    $date_text + 7, %di
    movw    $2, %cx
    call    decimal
    movw    %bp, %ax
    xorb    %ah, %ah
    movw    $date_text + 10, %di
    movw    $2, %cx
    call    decimal
    addb    $'0', %bl
    movb    %bl, date_text + 11
    movb    $0x09, %ah
    movw    $date_text, %dx
    int     $0x21

    # The coloured row, written by the processor into video memory.
    movw    $0xB800, %ax
    movw    %ax, %es
    movw    $row_shown * row_bytes, %di
    cld
    movw    $full_block, %ax
3:  stosw
    incb    %ah
    cmpb    $16, %ah
    jb      3b
    movw    $0x0020, %ax
4:  stosw
    addb    $0x10, %ah
    cmpb    $0x80, %ah
    jb      4b
    addw    $2, %di
    movw    $colours, %si
    movb    $0x1E, %ah
5:  lodsb
    testb   %al, %al
    jz      6f
    stosw
    jmp     5b

    # Rows 0-4 read back through the processor, then into the file.
6:  pushw   %ds
    movw    $0xB800, %ax
    movw    %ax, %ds
    pushw   %cs
    popw    %es
    xorw    %si, %si
    movw    $kept, %di
    movw    $rows_kept * row_bytes / 2, %cx
    rep movsw
    popw    %ds
    movb    $0x3C, %ah
    xorw    %cx, %cx
    movw    $file_name, %dx
    int     $0x21
    jc      failed
    movw    %ax, %bx
    movb    $0x40, %ah
    movw    $rows_kept * row_bytes, %cx
    movw    $kept, %dx
    int     $0x21
    jc      failed
    movb    $0x3E, %ah
    int     $0x21
    movw    $0x4C00, %ax
    int     $0x21
failed:
    movw    $0x4C01, %ax
    int     $0x21

# AX in decimal, CX digits ending just before DI, leading zeros kept.
decimal:
    pushw   %bx
    pushw   %dx
    movw    $10, %bx
1:  xorw    %dx, %dx
    divw    %bx
    addb    $'0', %dl
    decw    %di
    movb    %dl, (%di)
    loop    1b
    popw    %dx
    popw    %bx
    ret

hello:
    .ascii  "Hello, DOS!\r\n$"
teletype:
    .asciz  "ab\bc\r\n"
date_text:
    .ascii  "YYYY-MM-DD W\r\n$"
colours:
    .asciz  "Colours"
file_name:
    .asciz  "SCREEN.DAT"
kept:
    .skip   rows_kept * row_bytes

    .section .note.GNU-stack, "", @progbits
