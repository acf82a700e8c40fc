// The theme editor's rules without its window. Builds natively too.
#include <gtest/gtest.h>

#include <string>

#include "themes/theme_editor_rules.h"

namespace {

// Pins the rules the theme editor applies to plain strings and numbers: placement presets, colour
// codes in file names, window widths, displayed texts, tag line frames and the removal of a
// theme's lines. Each test calls free functions and compares their results, often over a table
// whose failing entry is named in the message. The tests share no state, so they can run in any
// order.
TEST(ThemeEditorRules, PlacementListTextsSetOptionAndPercentages) {
    struct Case {
        const char* text;
        const char* placement;  // null: the text changes nothing
        // Per cent across the page as text: 0 is the left edge, 50 the centre and 100 the right
        // edge. "Bottom-Center" gives 50 here and 100 for the top.
        const char* left;
        const char* top;
    } cases[] = {
        {"repeat Hor & Vert", "3", "0", "0"}, {"repeat Hor-Top", "2", "0", "0"},
        {"repeat Hor-Bottom", "2", "0", "100"}, {"repeat Vert-Left", "1", "0", "0"},
        {"repeat Vert-Right", "1", "100", "0"}, {"Top-Left", "4", "0", "0"},
        {"Top-Center", "4", "50", "0"}, {"Top-Right", "4", "100", "0"},
        {"Center-Left", "4", "0", "50"}, {"Centered", "4", "50", "50"},
        {"Center-Right", "4", "100", "50"}, {"Bottom-Left", "4", "0", "100"},
        {"Bottom-Center", "4", "50", "100"}, {"Bottom-Right", "4", "100", "100"},
        {"Placement...", nullptr, nullptr, nullptr}, {"centered", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlacementPreset* p = FindPlacementPreset(c.text);
        // The list's heading, an empty text and "centered" in the wrong case have no preset, so
        // the loop moves on before p is dereferenced.
        if (!c.placement) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->placement, c.placement);
        EXPECT_STREQ(p->percentLeft, c.left);
        EXPECT_STREQ(p->percentTop, c.top);
    }
    // Every entry of the list but the first is a preset.
    ASSERT_EQ(PlacementEntries().size(), 15u);
    EXPECT_STREQ(PlacementEntries()[0], "Placement...");
    for (size_t i = 1; i < PlacementEntries().size(); ++i) EXPECT_NE(FindPlacementPreset(PlacementEntries()[i]), nullptr);
}

// The code is the six characters after the file name's first "#", not checked as hex. "12.jpg" has
// six and is returned, "1.jpg" has five and gives an empty string, and a "#" in a folder's name is
// ignored.
TEST(ThemeEditorRules, StationeryFileNameCarriesColorAfterItsFirstHash) {
    struct Case {
        const char* path;
        const char* code;
    } cases[] = {
        {"C:\\OM\\om_Data\\om_Stationery\\sky#A0C8F0 clouds.jpg", "A0C8F0"},
        {"C:\\pics\\sky#12.jpg", "12.jpg"},  // six characters, not all digits: the caller refuses
        {"C:\\pics\\sky#1.jpg", ""},          // five characters after the "#"
        {"C:\\a#FF0000\\plain.jpg", ""},      // a "#" in the folder only
        {"flowers#FFE4C4.jpg", "FFE4C4"},     // no folder
        {"C:\\pics\\a#0000FF#FF0000.gif", "0000FF"},
        {"C:\\pics\\plain.jpg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StationeryNameColor(c.path), c.code);
    }
}

// The switch lies just above 96 pixels per inch: 97 already gives 345 and 78. The window and the
// grid both lose 25 units, so they must change together.
TEST(ThemeEditorRules, LargeFontScreensGetTheNarrowWindow) {
    struct Case {
        int pixelsPerInch, window, grid;
    } cases[] = {{96, 370, 103}, {97, 345, 78}, {120, 345, 78}, {72, 370, 103}};
    for (const Case& c : cases) {
        const ThemeEditorWidths w = ThemeEditorWidthsFor(c.pixelsPerInch);
        EXPECT_EQ(w.window, c.window) << c.pixelsPerInch;
        EXPECT_EQ(w.grid, c.grid) << c.pixelsPerInch;
    }
}

TEST(ThemeEditorRules, ShownTexts) {
    EXPECT_EQ(StationeryDisplayText("C:\\pics\\sky.jpg", 640, 480), "w:640  h:480 | sky.jpg");
    EXPECT_EQ(StationeryDisplayText("C:\\pics\\sky.jpg", 0, 0), "sky.jpg");
    // A path that names the stationery folder itself, not a picture in it, shows nothing even when
    // a size is given.
    EXPECT_EQ(StationeryDisplayText("C:\\OM\\om_Data\\om_Stationery", 640, 480), "");

    EXPECT_EQ(EditorThemeName("   "), "Default");
    // The length is passed because a string built from the literal alone would end at its first
    // null. Nulls at either end are dropped along with outer spaces.
    EXPECT_EQ(EditorThemeName(std::string("Sea\0\0", 5)), "Sea");
    EXPECT_EQ(EditorThemeName(std::string("\0Sea Side ", 10)), "Sea Side");
    EXPECT_TRUE(IsPlainTextTheme("plain TEXT"));
    EXPECT_FALSE(IsPlainTextTheme("Plain Text 2"));
    for (const char* name : {"", "default", "DEFAULT", "Plain text"}) EXPECT_TRUE(IsBuiltInThemeName(name)) << name;
    EXPECT_FALSE(IsBuiltInThemeName("Winter"));

    EXPECT_EQ(ThemeEditorTitle("Seasons", "Winter"), "Category: Seasons - Theme: Winter");
    EXPECT_EQ(HomePageText("<a href=\xFFx\xFF>"), "<a href=\"x\">");
}

TEST(ThemeEditorRules, FixedTagLineIsFramed) {
    struct Case {
        const char* line;
        const char* framed;
    } cases[] = {
        {"++ Hello ++", "+++ Hello +++"}, {"+++", ""}, {"", ""}, {"  Hi there ", "+++ Hi there +++"},
        {"+++ a+b +++", "+++ a+b +++"},
    };
    // Pluses and spaces are stripped from both ends and the rest is framed again; when nothing is
    // left the result is empty, not a bare frame. The plus inside "a+b" stays.
    for (const Case& c : cases) EXPECT_EQ(FramedTagLine(c.line), c.framed) << c.line;
}

TEST(ThemeEditorRules, RemovingThemeDropsOnlyItsOwnLines) {
    const std::string file =
        "\"Default\",\"General\",\"x\"\r\n"
        "\"Winter\",\"Seasons\",\"a\"\r\n"
        "\"Winter Sun\",\"Seasons\",\"b\"\r\n"
        "\"WINTER\",\"Other\",\"c\"\r\n"
        "\r\n"
        "\"Summer\",\"Seasons\",\"Winter\"";
    // Only the whole first field counts, in any case: "WINTER" goes, "Winter Sun" stays, and so
    // does Summer with Winter in its third field. The blank line is kept, and the last line gains
    // the line end it lacked.
    EXPECT_EQ(WithoutThemeLines(file, "winter"),
              "\"Default\",\"General\",\"x\"\r\n"
              "\"Winter Sun\",\"Seasons\",\"b\"\r\n"
              "\r\n"
              "\"Summer\",\"Seasons\",\"Winter\"\r\n");
    EXPECT_EQ(WithoutThemeLines("", "Winter"), "");
    // Lines ended by a bare line feed are recognised too and come out with a carriage return and
    // line feed.
    EXPECT_EQ(WithoutThemeLines("\"A\",1\n\"B\",2\n", "a"), "\"B\",2\r\n");
}

}  // namespace
