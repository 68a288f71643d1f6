// Letter case of a text, folded in place; bytes from 80h up never change.
#pragma once

namespace rmkit {

void cvt_lower(char* text);   // A-Z to a-z
void cvt_upper(char* text);   // a-z to A-Z

}  // namespace rmkit
