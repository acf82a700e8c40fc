#pragma once
// Fonts as the font fields show them and as the font dialogs size them. No windows here.
#include <string>

// A font as its read-only field shows it: "Courier New,  10pt Normal ", "Arial,  8pt Bold Italic ".
std::string FontDescription(const std::string& face, int points, int bold, int italic);
// The LOGFONT height of a size in points at the screen's pixels per inch (the division
// truncating), and back: the whole number of points nearest to the height, halves upward.
int FontHeightForPoints(int points, int pixelsPerInch);
int PointsForFontHeight(int height, int pixelsPerInch);
