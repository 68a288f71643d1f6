# Entries of the faults and interrupts that end a .COM program: reached
# from the processor, DOS or a broken stack guard rather than called, so
# they set up what the compiled code expects before they hand on.

    .code16gcc
    # A broken stack guard: the frames below the stack's bottom are lost, so
    # the message is written from the stack's top.
    .section .text.rmkit_stack_overflow, "ax"
    .globl rmkit_stack_overflow
rmkit_stack_overflow:
    movl    $__stack_top, %esp
    calll   rmkit_report_stack_overflow

    # INT 0, the divide error: the processor pushed FLAGS, CS and the IP of
    # the division. The segment registers are made the program's again, as
    # the compiled code expects, CS:IP written into the message in
    # hexadecimal here, without the data block's digit table, so that a
    # program which uses no block carries none, and the message ends the
    # program as every other fault's does.
    .section .text.rmkit_divide_error_entry, "ax"
    .globl rmkit_divide_error_entry
rmkit_divide_error_entry:
    popw    %ax
    popw    %dx
    movw    %cs, %cx
    movw    %cx, %ds
    movw    %cx, %es
    cld
    # EDX = CS:IP, its digits taken from the top one nibble at a time.
    shll    $16, %edx
    movw    %ax, %dx
    movw    $divide_digits, %di
    movw    $8, %cx
1:  roll    $4, %edx
    movb    %dl, %al
    andb    $0x0F, %al
    addb    $'0', %al
    cmpb    $'9', %al
    jbe     2f
    addb    $'A' - '9' - 1, %al
2:  stosb
    # Past the colon after the segment's four digits.
    cmpw    $5, %cx
    jne     3f
    incw    %di
3:  loop    1b
    movl    $divide_message, %eax
    calll   _ZN5rmkit3dos10abort_withEPKc

    .section .data.rmkit_divide_message, "aw"
divide_message:
    .ascii  "divide error at "
divide_digits:
    .ascii  "ssss:oooo\r\n\0"

    # INT 23h, a Ctrl-C or Ctrl-Break that DOS saw in one of its calls: DOS
    # ends the program unless a handler returns, never through end_program,
    # so the vectors are put back here and the break handed on to the
    # handler found at start-up, which ends the program as it would have.
    # DOS enters on the program's stack with the registers of its call, so
    # every register and the flags come back as they were; the segment
    # registers are made the program's for the compiled code. A break DOS
    # sees again in fn 25h enters again and does the same.
    .section .text.rmkit_break_entry, "ax"
    .globl rmkit_break_entry
rmkit_break_entry:
    pushfw
    pushw   %ds
    pushw   %es
    pushal
    movw    %cs, %ax
    movw    %ax, %ds
    movw    %ax, %es
    cld
    calll   _ZN5rmkit3dos15restore_vectorsEv
    popal
    popw    %es
    popw    %ds
    popfw
    ljmpw   *%cs:rmkit_original_break

    # INT 1Ch, the timer's tick, from within the BIOS's timer interrupt.
    # On the program's own stack (not DOS's, inside one of its calls), the
    # stack pointer below the stack's bottom or a written guard word ends
    # the program; otherwise the tick goes on to the handler found at
    # start-up with every register as it was.
    .section .text.rmkit_tick_entry, "ax"
    .globl rmkit_tick_entry
rmkit_tick_entry:
    pushw   %ax
    pushw   %bx
    movw    %ss, %ax
    movw    %cs, %bx
    cmpw    %ax, %bx
    jne     1f
    cmpw    $__stack_bottom, %sp
    jb      2f
    cmpw    $0, %cs:__stack_guard
    jne     2f
1:  popw    %bx
    popw    %ax
    ljmpw   *%cs:rmkit_original_tick
2:  movw    %ax, %ds
    movw    %ax, %es
    cld
    movl    $__stack_top, %esp
    calll   rmkit_tick_stack_overflow

    .section .note.GNU-stack, "", @progbits
