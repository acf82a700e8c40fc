// Which entries the theme lists show, which lines a save or a category rename touches, and how
// a theme's fields read in the editor. Builds natively too.
#include <gtest/gtest.h>

#include "themes/theme_list_text.h"

namespace {

// Builds a full default record in which only the two fields the lists depend on differ.
ThemeRecord Theme(const std::string& name, const std::string& category) {
    ThemeRecord r = DefaultThemeRecord("C:\\OM\\");
    r[TfName] = name;
    r[TfCategory] = category;
    return r;
}

TEST(ThemeLists, CategoriesDedupedByCaseAndBlanksKeepingTheFirstSpelling) {
    // Six records give four entries: "NATURE" folds into "  Nature ", shown without its blanks,
    // and "General" into the earlier "general".
    const std::vector<ThemeRecord> records = {Theme("a", "  Nature "), Theme("b", "general"), Theme("c", "NATURE"),
                                              Theme("d", "General"), Theme("e", "_x"), Theme("f", "zoo")};
    // "zoo" counts as "ZOO", before '_'
    EXPECT_EQ(ThemeCategoryEntries(records), (std::vector<std::string>{"general", "Nature", "zoo", "_x"}));
    EXPECT_TRUE(ThemeCategoryEntries({}).empty());
}

TEST(ThemeLists, SortCountsSmallLettersAsCapitalsAndOtherwiseByCode) {
    // '_' (95) lies between 'Z' (90) and 'a' (97): counted as capitals, small letters sort before it.
    std::vector<std::string> entries = {"b", "_under", "A", "[", "apple", "Zoo", "1"};
    SortThemeEntries(entries);
    // "A" precedes "apple" because it is a prefix of "APPLE", and "[" (91) follows "Zoo" because
    // 'Z' is 90.
    EXPECT_EQ(entries, (std::vector<std::string>{"1", "A", "apple", "b", "Zoo", "[", "_under"}));
}

TEST(ThemeLists, ThemesOfTheCategoryOrEveryThemeWhenNoneMatches) {
    const std::vector<ThemeRecord> records = {Theme(" Winter ", "Seasons"), Theme("Autumn", "seasons"),
                                              Theme("Dots", " Fun"), Theme("Default", "General")};
    // The selection is both input and output: a category without a match is replaced by "Show
    // all", while a match keeps the caller's spelling. Theme names are listed trimmed and sorted.
    struct Case {
        std::string selected;
        std::vector<std::string> listed;
        std::string selectedAfter;
    } cases[] = {
        {"SEASONS", {"Autumn", "Winter"}, "SEASONS"},
        {"show ALL", {"Autumn", "Default", "Dots", "Winter"}, "show ALL"},
        // the stored category " Fun" is not trimmed for the match: every theme is shown instead
        {"Fun", {"Autumn", "Default", "Dots", "Winter"}, "Show all"},
        {"nothing", {"Autumn", "Default", "Dots", "Winter"}, "Show all"},
    };
    for (Case& c : cases) {
        // Works on a copy because ThemeListEntries may overwrite its argument, and the original is
        // still needed for the failure message.
        std::string selected = c.selected;
        EXPECT_EQ(ThemeListEntries(records, selected), c.listed) << c.selected;
        EXPECT_EQ(selected, c.selectedAfter) << c.selected;
    }
    // With no records the list stays empty, but the selection still falls back.
    std::string selected = "General";
    EXPECT_TRUE(ThemeListEntries({}, selected).empty());
    EXPECT_EQ(selected, "Show all");
}

TEST(ThemeLists, RenameChangesTheCategoryAfterTheFirstCommaOnly) {
    std::vector<std::string> lines = {
        "\"Sky\",\"GENERAL\",\"x\",\"3\"",
        "\"Sea, General\",\"General\",\"y\"",  // the name's comma comes first: this one keeps its category
        "\"Dots\",\"Generally\",\"z\"",
        "\"Rain\",\"general\",\"General\"",
        "no comma here",
    };
    // Blanks and quotes are stripped from both arguments, so General becomes My Own. The result
    // counts changed lines: Sky and Rain. "Generally" is no match because the whole field is
    // compared, and Rain's third field stays as it is.
    EXPECT_EQ(RenameCategoryInLines(lines, " \"General\" ", " My \"Own\" "), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Sky\",\"My Own\",\"x\",\"3\"", "\"Sea, General\",\"General\",\"y\"",
                                               "\"Dots\",\"Generally\",\"z\"", "\"Rain\",\"My Own\",\"General\"",
                                               "no comma here"}));
    EXPECT_EQ(RenameCategoryInLines(lines, "Absent", "New"), 0);
}

// The quoted name must match in full: a longer name that merely begins with it does not count, nor
// does a line cut off before its closing quote.
TEST(ThemeLists, SaveFindsEarlierLinesOfTheNameInAnyCase) {
    EXPECT_TRUE(IsThemeLineOf("\"WINTER\",\"General\"", "Winter"));
    EXPECT_TRUE(IsThemeLineOf("\"winter\",\"General\"", "Winter"));
    EXPECT_FALSE(IsThemeLineOf("\"Winter Sun\",\"General\"", "Winter"));
    EXPECT_FALSE(IsThemeLineOf("\"Winte", "Winter"));
}

TEST(ThemeLists, FieldsAsTheEditorShowsThem) {
    EXPECT_EQ(MailToPositionEntry("L"), 1);
    EXPECT_EQ(MailToPositionEntry("C"), 2);
    EXPECT_EQ(MailToPositionEntry("R"), 3);
    // An empty or unknown letter falls back to the first entry, the same one as "L".
    EXPECT_EQ(MailToPositionEntry(""), 1);
    EXPECT_EQ(MailToPositionEntry("X"), 1);

    // The code is taken only when '#' opens the name and six digits are followed by a blank. The
    // next three names each break one of these conditions and give an empty text.
    EXPECT_EQ(StationeryColorCode("#A0C8F0 clouds.jpg"), "A0C8F0");
    EXPECT_EQ(StationeryColorCode("#12.jpg"), "");
    EXPECT_EQ(StationeryColorCode("sky#A0C8F0 clouds.jpg"), "");
    EXPECT_EQ(StationeryColorCode("#A0C8F0x.jpg"), "");

    EXPECT_EQ(StationeryEditorText("sky.jpg", 640, 480), "w:640  h:480 | sky.jpg");
    // A size of 0 by 0 drops the whole prefix, leaving the bare file name.
    EXPECT_EQ(StationeryEditorText("sky.jpg", 0, 0), "sky.jpg");
}

}  // namespace
