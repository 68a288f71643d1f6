// HEXFILE NAME [OFFSET]: a file in the memory dump's layout, sixteen bytes a
// line from OFFSET (hexadecimal, 0 when not given), a screen at a time with
// a key after each; Esc ends early. The address column is the file offset,
// its high and low 16 bits as the dump's segment and offset. Exit status 0
// at the file's end or on Esc, 1 a command line it does not take, 2 a file
// it cannot open or read (with DOS's error code), 3 an offset past the end.
#pragma once

void hexfile_main();

inline constexpr unsigned hexfile_lines_per_screen = 23;   // a screen of 25 less two for the key
