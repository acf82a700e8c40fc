/*
 * Checks the conversions between colour numbers, which hold red in the lowest byte, and hex codes,
 * which write red first. The readers accept any text and fill or cut it to six digits.
 * TidyColorCode cleans up typed text without judging its characters, while CheckedColorCode also
 * refuses what isn't hex.
 */
#include "toolkit/color_text.h"
#include <gtest/gtest.h>

TEST(ColorText, ColorToHexPutsRedFirstAndKeepsTheLowSixDigits) {
    const struct {
        uint32_t color;
        const char* text;
    } cases[] = {{0x0088FF, "FF8800"}, {0, "000000"}, {0xFFFFFF, "FFFFFF"}, {0x1000000, "000000"},
                 {0xFFFFFFFFu, "FFFFFF"}, {0x563412, "123456"}, {0x0A0B0C, "0C0B0A"}};
    for (const auto& c : cases) EXPECT_EQ(ColorToHex(c.color), c.text) << std::hex << c.color;
}

// Short codes are filled with zeros on the right, so "F" is read as "F00000", a red of 0xF0. The
// pairs are swapped before reading, so "FF88G0" becomes "G088FF" and stops at once with 0.
TEST(ColorText, HexToColorPadsCutsAndStopsAtAForeignCharacter) {
    const struct {
        const char* text;
        uint32_t color;
    } cases[] = {{"FF8800", 0x0088FF}, {"ff8800", 0x0088FF}, {"", 0}, {"F", 0x0000F0},
                 {"12345678", 0x563412}, {"FF88G0", 0}, {"ABC", 0x00C0AB}, {"0", 0},
                 {"12G456", 0x56}};  // reordered "56G412": the reading stops after "56"
    for (const auto& c : cases) EXPECT_EQ(HexToColor(c.text), c.color) << c.text;
}

// The step changes all three bytes at once, so 254 varied colours stand in for the whole range.
TEST(ColorText, EveryColourSurvivesTheRoundTrip) {
    for (uint32_t color = 0; color <= 0xFFFFFF; color += 0x010305) EXPECT_EQ(HexToColor(ColorToHex(color)), color);
}

// Each pair is read by itself: the bad pair in "G1FF00" makes red 0 but leaves green at 255.
TEST(ColorText, HexToRgbReadsThePairs) {
    const struct {
        const char* text;
        int r, g, b;
    } cases[] = {{"0A0B0C", 10, 11, 12}, {"ABC", 171, 192, 0}, {"", 0, 0, 0}, {"FFFFFFFF", 255, 255, 255},
                 {"G1FF00", 0, 255, 0}};
    for (const auto& c : cases) {
        int r = -1, g = -1, b = -1;
        HexToRgb(c.text, r, g, b);
        EXPECT_EQ(r, c.r) << c.text;
        EXPECT_EQ(g, c.g) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
}

TEST(ColorText, TidyColorCodeDropsHashesFillsCutsAndRaisesTheCase) {
    const struct {
        const char* typed;
        const char* tidy;
    } cases[] = {{"#ff8800", "FF8800"}, {"", "000000"}, {"12345", "123450"}, {"#", "000000"},
                 {"1234567", "123456"}, {"a#b#c", "ABC000"}, {"12g45z", "12G45Z"}, {"#12 4", "12 400"},
                 {"##abcdef12", "ABCDEF"}};
    for (const auto& c : cases) EXPECT_EQ(TidyColorCode(c.typed), c.tidy) << c.typed;
}

// Hashes are dropped wherever they stand, but a blank or a letter beyond F refuses the whole code.
TEST(ColorText, CheckedColorCodeTidiesOrRefuses) {
    const struct {
        const char* typed;
        const char* code;  // null: refused
    } cases[] = {{"#ff8800", "FF8800"}, {"abc", "ABC000"}, {"1234567", "123456"}, {"", "000000"},
                 {"#", "000000"},       {"#a#B#c", "ABC000"}, {"12G456", nullptr}, {"ff 880", nullptr},
                 {"0x1234", nullptr},   {"#12ab", "12AB00"}, {"12ax", nullptr},   {"ff8800cc", "FF8800"},
                 {"#a#b#c#d#e#f", "ABCDEF"}, {"12 ab", nullptr}, {"red", nullptr}};
    for (const auto& c : cases) {
        const std::optional<std::string> code = CheckedColorCode(c.typed);
        ASSERT_EQ(code.has_value(), c.code != nullptr) << c.typed;
        if (code) {
            EXPECT_EQ(*code, c.code) << c.typed;
        }
    }
}
