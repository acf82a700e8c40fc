/*
 * Converts between COLORREF numbers, whose low byte is red, and hexadecimal text with red first.
 * Both directions share one reordering step, since swapping the outer pairs is its own inverse.
 * Typed codes are checked against the permitted characters, then padded or cut to six, so the
 * converters have three pairs to read.
 */
#include "toolkit/color_text.h"
#include <cstdio>

std::string HexColorChars = "0123456789ABCDEFabcdef#";

namespace {

std::string SixCharacters(const std::string& text) { return (text + "000000").substr(0, 6); }

// Swaps characters 1-2 with 5-6: BBGGRR <-> RRGGBB.
std::string SwapEnds(std::string six) { return six.substr(4, 2) + six.substr(2, 2) + six.substr(0, 2); }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The hexadecimal number the text begins with; 0 when it begins with no digit.
uint32_t LeadingHex(const std::string& text) {
    uint32_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace

std::string ColorToHex(uint32_t color) {
    char digits[16];
    // At least six digits are written, more when higher bits are set; the last six are kept.
    // 0x000088FF gives "0088FF", then "FF8800".
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(color));
    std::string bgr = digits;
    return SwapEnds(bgr.substr(bgr.size() - 6));
}

// For "FF8800" the swap gives "0088FF", read as 0x0088FF with red in the low byte.
uint32_t HexToColor(const std::string& text) { return LeadingHex(SwapEnds(SixCharacters(text))); }

void HexToRgb(const std::string& text, int& red, int& green, int& blue) {
    const std::string six = SixCharacters(text);
    red = static_cast<int>(LeadingHex(six.substr(0, 2)));
    green = static_cast<int>(LeadingHex(six.substr(2, 2)));
    blue = static_cast<int>(LeadingHex(six.substr(4, 2)));
}

std::string TidyColorCode(const std::string& typed) {
    std::string code;
    for (char c : typed)
        if (c != '#') code += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return SixCharacters(code);
}

std::optional<std::string> CheckedColorCode(std::string_view typed) {
    if (typed.find_first_not_of(HexColorChars) != std::string_view::npos) return std::nullopt;
    return TidyColorCode(std::string(typed));
}
