# KEYFEED.COM: stays resident and types the keys of KEYS.BIN (BIOS key
# codes, one little-endian word each, at most 64) into the BIOS keyboard
# buffer one at a time, when the program run after it waits for a key: on
# a read of the keyboard (INT 16h 00h, 10h) that finds the buffer empty, or
# after its second look in a row that finds it empty (INT 16h 01h, 11h;
# INT 21h 0Bh and 06h with DL FFh, which DOSBox answers from the buffer
# without INT 16h), which is answered empty, so that a program that drains
# the buffer before it waits keeps the key. DOS's console reads go through
# INT 16h. A key the BIOS drops (the basic read drops those only enhanced
# keyboards have) counts as typed, and a read then waits for the next one.
# Keys are stored with INT 16h 05h, the BIOS's own way, so they reach the
# program as typed keys do, with no timing between the two. Exits with
# status 1, staying nowhere, when KEYS.BIN cannot be read.

    .code16
    .globl _start
_start:
    jmp     install

old_keyboard:
    .word   0, 0
old_dos:
    .word   0, 0
next_key:
    .word   keys
keys_end:
    .word   keys
empty_looks:
    .byte   0

keyboard:
    cmpb    $0x00, %ah
    je      read
    cmpb    $0x10, %ah
    je      read
    cmpb    $0x01, %ah
    je      look
    cmpb    $0x11, %ah
    je      look
chain:
    ljmp    *%cs:old_keyboard

look:
    call    buffer_empty
    jnz     1f
    call    empty_look
    jnc     chain
    jmp     answer_empty
1:  movb    $0, %cs:empty_looks
    jmp     chain

dos:
    cmpb    $0x0B, %ah
    je      dos_look
    cmpb    $0x06, %ah
    jne     dos_chain
    cmpb    $0xFF, %dl
    je      dos_look
dos_chain:
    ljmp    *%cs:old_dos

dos_look:
    pushw   %ax
    movb    $0x01, %ah
    call    buffer_empty
    popw    %ax
    jnz     1f
    call    empty_look
    jnc     dos_chain
    movb    $0, %al
    jmp     answer_empty
1:  movb    $0, %cs:empty_looks
    jmp     dos_chain

# A look answered as it found the buffer: ZF set in the flags it returns with.
answer_empty:
    pushw   %bp
    movw    %sp, %bp
    orw     $0x0040, 6(%bp)
    popw    %bp
    iret

read:
    call    buffer_empty
    jnz     1f
    call    type_next
    jnc     read
1:  movb    $0, %cs:empty_looks
    jmp     chain

# ZF set when the look of the request's kind (01h for 00h/01h, 11h for
# 10h/11h) finds no key.
buffer_empty:
    pushw   %ax
    andb    $0x10, %ah
    orb     $0x01, %ah
    pushf
    lcall   *%cs:old_keyboard
    popw    %ax
    ret

# Counts an empty look; at the second in a row, types the next key and
# sets CF: the look is then answered empty by the handler itself.
empty_look:
    incb    %cs:empty_looks
    cmpb    $2, %cs:empty_looks
    jb      1f
    call    type_next
    stc
    ret
1:  clc
    ret

# Stores the next key; CF set when none is left.
type_next:
    pushw   %ax
    pushw   %cx
    pushw   %si
    movw    %cs:next_key, %si
    cmpw    %cs:keys_end, %si
    jae     1f
    movw    %cs:(%si), %cx
    addw    $2, %cs:next_key
    movb    $0, %cs:empty_looks
    movb    $0x05, %ah
    pushf
    lcall   *%cs:old_keyboard
    clc
    jmp     2f
1:  stc
2:  popw    %si
    popw    %cx
    popw    %ax
    ret

keys:
    .skip   128
keys_room = . - keys
resident_end:

install:
    movw    $0x3D00, %ax
    movw    $file_name, %dx
    int     $0x21
    jc      failed
    movw    %ax, %bx
    movb    $0x3F, %ah
    movw    $keys_room, %cx
    movw    $keys, %dx
    int     $0x21
    jc      failed
    addw    %ax, keys_end
    movb    $0x3E, %ah
    int     $0x21
    movw    $0x3516, %ax
    int     $0x21
    movw    %bx, old_keyboard
    movw    %es, old_keyboard + 2
    movw    $0x2516, %ax
    movw    $keyboard, %dx
    int     $0x21
    movw    $0x3521, %ax
    int     $0x21
    movw    %bx, old_dos
    movw    %es, old_dos + 2
    movw    $0x2521, %ax
    movw    $dos, %dx
    int     $0x21
    # Resident: the prefix, the handler and the keys, in paragraphs.
    movw    $0x3100, %ax
    movw    $((resident_end - _start + 0x100 + 15) >> 4), %dx
    int     $0x21
failed:
    movw    $0x4C01, %ax
    int     $0x21

file_name:
    .asciz  "KEYS.BIN"

    .section .note.GNU-stack, "", @progbits
