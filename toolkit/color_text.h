#pragma once
// Colours as the program shows and writes them: six hexadecimal digits red, green, blue
// ("RRGGBB", upper case, no "#"), against COLORREF numbers (red in the low byte).
#include <cstdint>
#include <string>

// The low 24 bits of a COLORREF as "RRGGBB"; higher bits are lost (-1 gives "FFFFFF").
std::string ColorToHex(int32_t color);
// "RRGGBB" (padded with zeros on the right, cut after six characters) as a COLORREF. Reading
// stops at the first character of the reordered text that is no hexadecimal digit.
int32_t HexToColor(const std::string& text);
