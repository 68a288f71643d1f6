/* Layout of a .COM image: one segment, code from offset 0100h, then the
   read-only and initialised data, the data block's head last; the block's
   zero tail, the BSS and the stack follow the image and take no room in the
   file. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = 4096;

SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* The data block last in the image, so its zero tail follows its head
       without a gap and is the first of the bytes the start-up clears; the
       tail's own output section keeps the BSS's alignment out of the way. */
    .block_head : { *(.block_head) }
    .block_tail (NOLOAD) : {
        __bss_start = .;
        *(.bss.block_tail)
    }
    /* Placed by address: ld would otherwise start it over the tail. */
    .bss ADDR(.block_tail) + SIZEOF(.block_tail) (NOLOAD) : ALIGN(4) {
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    . = ALIGN(16) + STACK_BYTES;
    __stack_top = .;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(SIZEOF(.block_head) == 0 || ADDR(.block_tail) == ADDR(.block_head) + SIZEOF(.block_head),
       "the data block's tail does not follow its head")
ASSERT(__stack_top <= 0xFFF0, "program does not fit in one 64 KB segment")
