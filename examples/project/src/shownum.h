// shownum: a small DOS utility on rmkit, and the template of a project of
// your own. It greets with its command line, reads a number from standard
// input, shows it in decimal, hexadecimal and binary, shows the time of the
// CMOS clock, waits for a key and exits with the number's low byte as status.
#pragma once

// The entry function: the same on the host, the simulated PC and DOS.
void shownum_main();
