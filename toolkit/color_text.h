#pragma once
// Colours as the program shows them: six hexadecimal digits, red first ("FF8800"), beside the
// COLORREF numbers (0x00BBGGRR) it keeps in memory and in its ini files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The characters a colour-code field may hold.
extern std::string HexColorChars;
// The message a refused colour code gets.
inline constexpr const char* IncorrectColorCodeText = "Incorrect Color code...";

// The low 24 bits as RRGGBB in upper-case digits; higher bits are lost (-1 gives "FFFFFF").
std::string ColorToHex(uint32_t color);
// The text padded with "0" or cut to six characters, read as RRGGBB. Reading stops at the first
// character that is no hexadecimal digit (after the reordering to BBGGRR); callers refuse such
// texts before converting them.
uint32_t HexToColor(const std::string& text);
// The text padded or cut as HexToColor does, its three pairs read as red, green and blue.
void HexToRgb(const std::string& text, int& red, int& green, int& blue);
// A colour code as a user typed it, tidied: every "#" dropped, filled with "0" or cut to six
// characters, upper case. Other characters stay as they are, for the caller to refuse.
std::string TidyColorCode(const std::string& typed);
// A typed colour code checked and tidied: nothing when it holds a character outside
// HexColorChars, else TidyColorCode's six digits.
std::optional<std::string> CheckedColorCode(std::string_view typed);
