#include "toolkit/color_text.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "BBGGRR" <-> "RRGGBB": the first and last pair change places.
std::string SwapOuterPairs(std::string six) {
    std::swap(six[0], six[4]);
    std::swap(six[1], six[5]);
    return six;
}

}  // namespace

std::string ColorToHex(int32_t color) {
    static const char digits[] = "0123456789ABCDEF";
    const uint32_t value = static_cast<uint32_t>(color) & 0xFFFFFF;
    std::string bgr(6, '0');
    for (int i = 0; i < 6; ++i) bgr[5 - i] = digits[(value >> (4 * i)) & 0xF];
    return SwapOuterPairs(bgr);
}

int32_t HexToColor(const std::string& text) {
    const std::string bgr = SwapOuterPairs((text + "000000").substr(0, 6));
    int32_t value = 0;
    for (char c : bgr) {
        int d = HexDigit(c);
        if (d < 0) break;
        value = value * 16 + d;
    }
    return value;
}
