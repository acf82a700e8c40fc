/*
 * Checks the table of ready-made colour schemes and the one-line text form in which a scheme is
 * stored. Presets are compared by position, name and single colours. A stored line is compared as
 * text and read back, and lines written differently go through the reader, which gives a scheme or
 * nothing.
 */
#include "base/color_schemes.h"
#include <gtest/gtest.h>
#include "toolkit/color_text.h"

TEST(ColorSchemes, PresetsRunFromSpringToDefaultWithRedFirstColours) {
    // The place in this list is the preset's index, so 6 is Muddy and 25 is Default below.
    // ColorPresetCount bounds the loop: a preset added to the table needs its name here too.
    const char* names[] = {"Spring", "Summer",  "Autumn", "Winter",  "Skyblue", "All Blue", "Muddy",
                           "Misty",  "Rainbow", "Pumpkin", "Surfing", "Goldie",  "Pink",     "Ebony",
                           "Sand",   "Cherokee", "Adobe", "Silver",  "Pansy",   "Brick",    "Maroon",
                           "Lavender", "Grass", "Sage",   "Strawy",  "Default"};
    for (int i = 0; i < ColorPresetCount; ++i) EXPECT_STREQ(ColorPresets[i].name, names[i]) << i;
    // Colours whose three parts differ show that the table is read red first, in the file's order.
    const ColorScheme& muddy = ColorPresets[6].colors;
    // Red sits in the low byte: 7D3F00 is red 7D, green 3F, blue 00, held as 0x003F7D. ColorToHex
    // gives red first again.
    EXPECT_EQ(muddy.MainBkgColor, 0x003F7Du);  // 7D3F00
    EXPECT_EQ(ColorToHex(muddy.MainBorderColor), "FFF69D");
    EXPECT_EQ(ColorToHex(muddy.OtherColor), "003E1F");
    EXPECT_EQ(ColorToHex(muddy.EditorBackGroundColor), "800040");
    const ColorScheme& standard = ColorPresets[25].colors;
    EXPECT_EQ(ColorToHex(standard.MainBorderColor), "2359D6");
    EXPECT_EQ(ColorToHex(standard.OtherBkgColor), "FFFFDC");
    EXPECT_EQ(ColorToHex(standard.EditorColor), "00000F");
}

TEST(ColorSchemes, TheStoredLineHoldsTheNineNumbersInTheFilesOrder) {
    ColorScheme scheme;
    uint32_t value = 1;
    // Numbering through SchemeMembers shows the order of the line. MainBkgColor is second in it,
    // so 0xFFFAFA comes out in second place, as decimal 16775930.
    for (auto member : SchemeMembers) scheme.*member = value++;
    scheme.MainBkgColor = 0xFFFAFA;
    EXPECT_EQ(StoredSchemeLine(scheme), "1,16775930,3,4,5,6,7,8,9\r\n");
    EXPECT_EQ(ReadStoredScheme(StoredSchemeLine(scheme)), scheme);
    EXPECT_EQ(ReadStoredScheme(StoredSchemeLine(ColorPresets[25].colors)), ColorPresets[25].colors);
}

TEST(ColorSchemes, OnlyNineNumbersMakeAStoredScheme) {
    const ColorScheme counted{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const struct {
        const char* text;
        bool scheme;
    } cases[] = {
        {"1,2,3,4,5,6,7,8,9", true},          // without its line end
        {"1,2,3\r\n4,5,6\r\n7,8,9\r\n", true}, // line ends separate fields as commas do
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n", true},
        {"1, 2 ,3,4,5,6,7,8,9,10,11\r\n", true},  // blanks around a number; more than nine
        {"\r\n1,2,3,4,5,6,7,8,9\r\n", true},     // an empty first line
        {"", false},
        {"\r\n", false},
        {"1,2,3,4,5,6,7,8\r\n", false},
        {"1,2,3,4,5,,7,8,9\r\n", false},  // an empty field between commas
        {"1,2,3,4,x,6,7,8,9\r\n", false},
        {"1,2,3,4,-5,6,7,8,9\r\n", false},
        {"1,2,3,4,99999999999,6,7,8,9\r\n", false},
    };
    // A bad field yields no scheme at all, not a partly filled one. 99999999999 is more than 32
    // bits hold (4294967295).
    for (const auto& c : cases) {
        const std::optional<ColorScheme> read = ReadStoredScheme(c.text);
        ASSERT_EQ(read.has_value(), c.scheme) << c.text;
        if (read) {
            EXPECT_EQ(*read, counted) << c.text;
        }
    }
}
