#pragma once

// Clears the screen, writes a title and then, straight into video memory, a
// row of the 16 foreground colours on full blocks, the 8 background colours
// on blanks and a word yellow on blue; a cell off the page is left out.
void colours_main();
