// What one .COM program runs: each program defines dos_program() in its own
// file under programs/, and the shared start-up calls it.
#pragma once

void dos_program();
