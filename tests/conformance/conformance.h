// The conformance program: runs the toolkit's routines on whatever platform
// is installed and writes one line per case on standard output. It uses the
// core routines only, so the same program runs on real DOS and on the
// simulated PC, and the two outputs can be compared byte for byte.
//
// Lines ending in " ok" or " FAIL ..." are checked by the program itself.
// The others show what an output routine wrote (dump lines, flags lines,
// quoted texts), for the caller to check. Nothing depends on the machine
// except the data segment on the first line, the flags lines, and the
// clock: clock values are shown as properties ("yes"/"no"), never as values.
#pragma once

// Standard input is expected to hold conformance_input, byte for byte.
void conformance_main();

inline constexpr char conformance_input[] = "abc\r\n\r\nlf\nonly\r\n-17\r\nHello\r\n";
