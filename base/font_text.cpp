/*
 * Words a font for display and converts its size between points and LOGFONT heights.
 */
#include "base/font_text.h"

std::string FontDescription(const std::string& face, int points, int bold, int italic) {
    std::string text = face + ", " + (points >= 0 ? " " : "") + std::to_string(points) + "pt ";
    text += bold ? "Bold " : "Normal ";
    if (italic) text += "Italic ";
    return text;
}

int FontHeightForPoints(int points, int pixelsPerInch) { return -(pixelsPerInch * points / 72); }

int PointsForFontHeight(int height, int pixelsPerInch) {
    if (pixelsPerInch <= 0) return 0;
    // floor(-height * 72 / ppi + 1/2) in whole numbers: floor((2n + d) / 2d).
    const long long n = -static_cast<long long>(height) * 72, d = pixelsPerInch;
    // 10 points at 96 pixels per inch is height -13; back, n is 936 and 1968 / 192 gives 10.
    // Negative sums round away from zero to stay a floor.
    const long long num = 2 * n + d, den = 2 * d;
    return static_cast<int>(num >= 0 ? num / den : -((-num + den - 1) / den));
}
