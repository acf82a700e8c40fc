/*
 * Checks the text that describes a font and the conversion between point size and pixel height in
 * both directions.
 */
#include "base/font_text.h"
#include <gtest/gtest.h>

TEST(FontText, DescriptionAndSize) {
    const struct {
        const char* face;
        int points, bold, italic;
        const char* text;
    } descriptions[] = {{"Courier New", 10, 0, 0, "Courier New,  10pt Normal "},
                        {"Arial", 8, 1, 1, "Arial,  8pt Bold Italic "},
                        {"Terminal", 0, 0, 1, "Terminal,  0pt Normal Italic "},
                        {"", -3, 5, 0, ", -3pt Bold "}};
    // A number that is not negative keeps a blank in the place of the sign, which explains two
    // blanks before 10 and one before -3. Bold 5 counts like 1.
    for (const auto& d : descriptions) EXPECT_EQ(FontDescription(d.face, d.points, d.bold, d.italic), d.text);

    // The height truncates; the size from a height is the nearest whole number, halves upward.
    const struct {
        int points, pixelsPerInch, height;
    } heights[] = {{10, 96, -13}, {12, 96, -16}, {7, 120, -11}, {9, 72, -9}, {0, 96, 0}};
    // 7 points at 120 pixels per inch are 7 * 120 / 72 = 11.67, cut to -11.
    for (const auto& h : heights) EXPECT_EQ(FontHeightForPoints(h.points, h.pixelsPerInch), h.height) << h.points;
    const struct {
        int height, pixelsPerInch, points;
    } sizes[] = {{-13, 96, 10}, {-16, 96, 12}, {-11, 120, 7}, {-1, 144, 1}, {-3, 144, 2},
                 {-2, 144, 1},  {1, 144, 0},   {3, 144, -1}, {-14, 96, 11}, {0, 96, 0}};
    // Height -3 at 144 gives 1.5 and rises to 2; height 3 gives -1.5 and rises to -1.
    for (const auto& s : sizes) EXPECT_EQ(PointsForFontHeight(s.height, s.pixelsPerInch), s.points) << s.height;
}
