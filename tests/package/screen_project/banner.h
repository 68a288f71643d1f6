#pragma once

// Clears the screen and writes two lines in its middle.
void banner_main();
