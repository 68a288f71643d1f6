# SETDATE.COM: sets DOS's date to the simulated PC's start, Saturday
# 2025-06-14, and the BIOS tick count to 09:26:53, far from midnight, so a
# program run after it reads the date a run on the emulator reads. Exits
# with DOS's answer to the date: 0, or FFh when it refused it.

    .code16
    .globl _start
_start:
    # Reading the tick count clears the midnight flag, which would move
    # the date on.
    movb    $0x00, %ah
    int     $0x1A
    movb    $0x01, %ah
    movw    $0x0009, %cx
    movw    $0x72FA, %dx
    int     $0x1A
    movb    $0x2B, %ah
    movw    $2025, %cx
    movw    $0x060E, %dx
    int     $0x21
    movb    $0x4C, %ah
    int     $0x21

    .section .note.GNU-stack, "", @progbits
