// What a .COM program runs: the program defines dos_program(), and the
// start-up calls it once the globals are constructed. Returning from it
// ends the program with status 0.
#pragma once

void dos_program();
