/* Layout of a .COM image: one segment, code from offset 0100h, then the
   read-only and initialised data; the BSS, the data block first in it, and
   the stack follow the image and take no room in the file. Linked as ELF, so --gc-sections drops what the
   program never reaches, then copied out as the flat image. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)
EXTERN(_start)

/* Overridden by the build with --defsym=__stack_bytes=N. */
__stack_bytes = DEFINED(__stack_bytes) ? __stack_bytes : 4096;
/* Frames up to this size cannot step over the guard band unseen. */
__stack_guard_bytes = 256;
__stack_guard_dwords = __stack_guard_bytes / 4;
__stack_guard_words = __stack_guard_bytes / 2;

SECTIONS
{
    . = 0x100;
    /* The traps right after the start-up, which jumps into them. */
    .text : { KEEP(*(.text.start)) *(.text.rmkit_traps) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    /* The start-up's tables of vectors, then the constructors of globals,
       called in order by the start-up, then the program's entry: the
       start-up reads them all in one pass, so nothing may lie between them.
       The section is aligned as the constructors' entries ask, the
       program's entry needs no alignment; it never returns, so the table
       needs no end. ld turns the older .ctors lists around as it merges
       them. Those lists follow the compiler's own entries of the same
       priority: where the link optimises several units as one, their
       constructors are one entry and a list in one of them cannot run
       between them. */
    .init_array : {
        KEEP(*(.rmkit_start_tables))
        __init_array_start = .;
        KEEP(*(.preinit_array))
        /* Entries kept only with what refers to them: the data block's. */
        *(.rmkit_block_entry)
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
        KEEP(*(.init_array))
        KEEP(*(.ctors))
        __program_entry = .;
        KEEP(*(.rmkit_program_entry))
    }
    /* The divide error's text last in the image, its line right after it
       (traps.S). */
    .data : { *(.data .data.*) *(.rmkit_divide_message) }
    .divide_line (NOLOAD) : { *(.rmkit_divide_line) }
    .bss (NOLOAD) : {
        __bss_start = .;
        /* The data block's name, of no bytes, at its storage. */
        *(.rmkit_block)
        *(.bss.rmkit_block_storage)
        *(.bss .bss.* COMMON)
        /* Whole double words: the start-up clears the BSS four bytes at a
           time, its last ones into this padding. */
        . = ALIGN(4);
        __bss_end = .;
    }
    __bss_dwords = (__bss_end - __bss_start + 3) / 4;
    /* The vectors the runtime replaces, as the start-up finds them: right
       past the bytes it clears, where its stores go on. */
    .vectors_found (__bss_start + __bss_dwords * 4) (NOLOAD) : {
        *(.rmkit_vectors_found)
    }
    /* The stack at the top of the segment, where DOS puts a .COM's own, so
       that a program which runs past its bottom writes into the free
       memory below rather than into its own variables and code. Right
       below the bottom, the guard band, which the start-up clears: every
       frame pushes its return address, so a frame no larger than the band
       that goes past the bottom writes a word into it. The guard word is
       the band's top word. */
    __stack_top = 0xFFF0;
    __stack_bottom = __stack_top - __stack_bytes;
    __stack_guard_band = __stack_bottom - __stack_guard_bytes;
    __stack_guard = __stack_bottom - 2;
    /* What the program needs of DOS: the segment up to the stack's top. */
    __memory_paragraphs = (__stack_top + 15) / 16;

    /* Sections no .COM program may have; each ASSERT below says why. */
    .no_heap : { *(.no_heap) }
    .fini_array : { KEEP(*(.fini_array .fini_array.* .dtors .dtors.*)) }
    .dynamic_linking : { *(.got .got.plt .igot.plt .iplt) }
    .rel.dyn : { *(.rel.*) }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }

    /* What -g adds: kept in the ELF for a debugger, at no address, so the
       flat image does not carry it. */
    .debug_abbrev 0 : { *(.debug_abbrev) }
    .debug_addr 0 : { *(.debug_addr) }
    .debug_aranges 0 : { *(.debug_aranges) }
    .debug_frame 0 : { *(.debug_frame) }
    .debug_info 0 : { *(.debug_info) }
    .debug_line 0 : { *(.debug_line) }
    .debug_line_str 0 : { *(.debug_line_str) }
    .debug_loc 0 : { *(.debug_loc) }
    .debug_loclists 0 : { *(.debug_loclists) }
    .debug_macinfo 0 : { *(.debug_macinfo) }
    .debug_macro 0 : { *(.debug_macro) }
    .debug_names 0 : { *(.debug_names) }
    .debug_pubnames 0 : { *(.debug_pubnames) }
    .debug_pubtypes 0 : { *(.debug_pubtypes) }
    .debug_ranges 0 : { *(.debug_ranges) }
    .debug_rnglists 0 : { *(.debug_rnglists) }
    .debug_str 0 : { *(.debug_str) }
    .debug_str_offsets 0 : { *(.debug_str_offsets) }
    .debug_types 0 : { *(.debug_types) }
}

ASSERT(SIZEOF(.no_heap) == 0,
       "rmkit: a DOS program has no heap: operator new is not available; give the object static or automatic storage")
ASSERT(SIZEOF(.fini_array) == 0,
       "rmkit: destructor functions and .fini_array are not run on DOS; use a global object with a destructor")
ASSERT(SIZEOF(.dynamic_linking) == 0 && SIZEOF(.rel.dyn) == 0,
       "rmkit: the program needs run-time relocation, which a .COM program cannot have; build it without -fpic")
ASSERT(DEFINED(rmkit_block) == DEFINED(rmkit_block_storage) &&
       (!DEFINED(rmkit_block) || rmkit_block == rmkit_block_storage),
       "rmkit: the data block's name does not stand at its storage")
ASSERT(ADDR(.divide_line) == ADDR(.data) + SIZEOF(.data),
       "rmkit: the divide error's line does not follow its text")
ASSERT(__program_entry == __init_array_start || __init_array_start % 4 == 0,
       "rmkit: the start-up's tables are not whole double words, so the constructors' table does not follow them")
ASSERT(__stack_bytes + __stack_guard_bytes <= __stack_top &&
       ADDR(.vectors_found) + SIZEOF(.vectors_found) <= __stack_guard_band,
       "rmkit: code, data, BSS and stack do not fit in the 64 KiB segment of a .COM program; lower STACK_SIZE or the static data")
