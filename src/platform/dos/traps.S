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
    pushl   $divide_message
    calll   _ZN5rmkit3dos10abort_withEPKc

    .section .data.rmkit_divide_message, "aw"
divide_message:
    .ascii  "divide error at "
divide_digits:
    .ascii  "ssss:oooo\r\n\0"

    # INT 23h, a Ctrl-C or Ctrl-Break that DOS saw in one of its calls: DOS
    # ends the program unless a handler returns, never through end_program,
    # so INT 0's vector is put back here and the break handed on to the
    # handler found at start-up, which ends the program as it would have.
    # DOS enters on the program's stack with the registers of its call, so
    # the vectors are read through CS and every register comes back as it
    # was; the flags too, as fn 25h's IRET restores them. A break DOS sees
    # again in fn 25h enters again and does the same.
    .section .text.rmkit_break_entry, "ax"
    .globl rmkit_break_entry
rmkit_break_entry:
    pushw   %ds
    pushw   %dx
    pushw   %ax
    ldsw    %cs:rmkit_original_divide_error, %dx
    movw    $0x2500, %ax                    # DOS fn 25h: set INT 0's vector
    int     $0x21
    popw    %ax
    popw    %dx
    popw    %ds
    ljmpw   *%cs:rmkit_original_break

    .section .note.GNU-stack, "", @progbits
