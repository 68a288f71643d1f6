    # A constructor listed in assembly, in the list the compiler fills: it
    # runs after the constructors of the C++ sources, though listed first.
    .section .init_array, "aw"
    .long   listed_constructor
    .section .note.GNU-stack, "", @progbits
