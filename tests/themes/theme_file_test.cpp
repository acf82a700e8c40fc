// The theme file, the scroll-bar files and the start-up upgrade, on real files in a
// temporary program folder.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "cards/page_scrollbar.h"
#include "support/program_folder.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "themes/theme_upgrade.h"

using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::Snapshot;
using testing_support::WriteBytes;

namespace {

// Fixture that gives every test its own program folder on disk and resets the process-wide theme
// globals, so no result depends on the order in which tests run.
class ThemeFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("themes");
        // Parents come before their children because CreateDirectoryA makes one level only. The
        // paths are joined without a separator, so the folder path must already end in a
        // backslash. A failed ASSERT_TRUE leaves SetUp at once, with the folder's name in the
        // message.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System",
                                     folder + "OM_Data\\OM_System\\ThemePics", folder + "OM_Data\\om_Stationery",
                                     folder + "OM_Data\\om_MailMe"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        // The code under test takes its paths and state from globals rather than arguments, so
        // they must point into the temporary folder before a test calls anything.
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        CurrentThemeName = "Default";
        ThemeEditor.ThemeEditorUsed = 0;
        ThemeScrollbarColors = ScrollbarColorSet{};
        ScrollbarSpares = ScrollbarSpareValues{};
    }
    void TearDown() override { testing_support::DeleteTree(folder); }
    std::string Sbar() const { return FileOrMissing(AppPaths.ThemeScrollbarPath); }
    std::string folder;
};

// Expected text of one scroll-bar record: 17 fields, of which only the name, base and face vary
// here. The last six, three numbers and three texts, are the spare values, zero and empty after
// SetUp.
std::string BarLine(const std::string& name, int base, int face) {
    return "\"" + name + "\",1," + std::to_string(base) + "," + std::to_string(face) +
           ",0,13423316,16777215,13423316,8684164,4473412,14474972,0,0,0,\"\",\"\",\"\"\r\n";
}

// Starts from folders without files. The theme bar file gets a record for both built-in themes,
// the page bar file one for Plain Text alone.
TEST_F(ThemeFileTest, FirstStartWritesTheBuiltInThemesAndBothBarFilesAndASecondChangesNothing) {
    UpgradeThemeFile();
    EXPECT_EQ(FileOrMissing(AppPaths.ThemeFilePath), WriteThemeLine(DefaultThemeRecord(folder)) + "\r\n" +
                                                         WriteThemeLine(PlainTextThemeRecord(folder)) + "\r\n");
    EXPECT_EQ(Sbar(), BarLine("Default", 14149612, 8208128) + BarLine("Plain Text", 12632256, 12632256));
    EXPECT_EQ(FileOrMissing(AppPaths.PageScrollbarPath), BarLine("Plain Text", 12632256, 12632256));
    EXPECT_EQ(PageScrollbarColors.Name, "Plain Text");

    const auto first = Snapshot(folder);
    // The second run finds the records written by the first and must not append them again.
    UpgradeThemeFile();
    EXPECT_EQ(Snapshot(folder), first);
}

// The old format has no category field. Conversion has to insert one, drop the unreadable line and
// keep the order of the rest.
TEST_F(ThemeFileTest, AnOldThemeFileIsConvertedAndNothingRenamedWithItsThumbnail) {
    auto oldLine = [&](const std::string& name, const std::string& tail) {
        std::string line = WriteThemeLine(DefaultThemeRecord(folder));
        // Cuts name and category off a current line and puts the new name in front. The searched
        // text ,"General" is 10 characters long, so +10 lands on the comma before the third field,
        // which then follows the name directly.
        line = "\"" + name + "\"" + line.substr(line.find(",\"General\"") + 10);
        return line + tail;
    };
    // The third line has a quote that never closes, so it yields no record: four lines in, three
    // themes out.
    WriteBytes(folder + "om-theme.fit",
               oldLine("Sea", "\r\n") + oldLine("nothing", "\r\n") + "\"broken\r\n" + oldLine("Sun", "\r\n"));
    // The two bytes are no real picture; the thumbnail is followed by its file name alone.
    WriteBytes(AppPaths.ThemePicsFolder + "nothing.bmp", "BM");
    UpgradeThemeFile();

    EXPECT_FALSE(PathExists(folder + "om-theme.fit"));
    EXPECT_TRUE(PathExists(AppPaths.ThemePicsFolder + "plain text.bmp"));
    EXPECT_FALSE(PathExists(AppPaths.ThemePicsFolder + "nothing.bmp"));
    std::vector<std::string> names, categories;
    for (const ThemeRecord& r : ReadThemeFileText(FileOrMissing(AppPaths.ThemeFilePath))) {
        names.push_back(r[TfName]);
        categories.push_back(r[TfCategory]);
    }
    // The renamed "nothing" already counts as Plain Text, so only Default is missing and is added
    // at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"Sea", "Plain Text", "Sun", "Default"}));
    EXPECT_EQ(categories, std::vector<std::string>(4, "General"));
}

TEST_F(ThemeFileTest, AnOldThemeFileBesideACurrentOneIsLeftAlone) {
    WriteBytes(folder + "om-theme.fit", "\"Old\",\"x\"\r\n");
    // With a current file present the old one is neither read in nor deleted.
    WriteBytes(AppPaths.ThemeFilePath, "\"Mine\",\"Default\"\r\n");
    UpgradeThemeFile();
    EXPECT_EQ(FileOrMissing(folder + "om-theme.fit"), "\"Old\",\"x\"\r\n");
    // "Default" as a category counts as the Default theme: only Plain Text is added.
    EXPECT_EQ(FileOrMissing(AppPaths.ThemeFilePath),
              "\"Mine\",\"Default\"\r\n" + WriteThemeLine(PlainTextThemeRecord(folder)) + "\r\n");
}

TEST_F(ThemeFileTest, LoadThemeFindsTheNameRelocatesThePathsAndDerivesTheStyles) {
    // A path from another installation. The part from OM_Data onward is kept and put behind this
    // program folder, where the next line creates the file so that the path resolves.
    const std::string other = "D:\\Elsewhere\\OM_Data\\om_Stationery\\sea.jpg";
    WriteBytes(folder + "OM_Data\\om_Stationery\\sea.jpg", "JPEG");
    ThemeRecord sea = DefaultThemeRecord(folder);
    // Outer blanks and case must not matter for the lookup, and the comma inside the quotes must
    // not split the field.
    sea[TfName] = "  Sea, Sun ";
    sea[TfStationery] = other;
    // Nothing creates this file, so the loaded path is expected to be empty although it lies in
    // the right folder.
    sea[TfMidi] = folder + "OM_Data\\gone.mid";
    sea[TfHomePage] = "say \xFFhi\xFF";
    // Style "3" sets bold and italic together, while "1" below sets bold alone.
    sea[TfFontStyle] = "3";
    sea[TfQuotedFontStyle] = "1";
    sea[TfFullScreenFlag] = "1";
    sea[TfNoAdLine] = "1";
    ThemeRecord other1 = DefaultThemeRecord(folder);
    other1[TfName] = "Other";
    WriteBytes(AppPaths.ThemeFilePath, WriteThemeLine(other1) + "\r\n" + WriteThemeLine(sea) + "\r\n");
    // The wanted record comes second and in capitals, so taking the first one would show as 1 and
    // 2 instead of 3 and 4.
    WriteBytes(AppPaths.ThemeScrollbarPath, BarLine("Other", 1, 2) + BarLine("SEA, SUN", 3, 4));

    // Zeroed before the load, so the 0 expected afterwards shows that the stored "1" does not
    // reach CurrentTheme.
    CurrentTheme.NoAdLine = 0;
    CurrentThemeName = "sea, sun";
    LoadTheme();
    EXPECT_EQ(CurrentTheme.YourStationery, folder + "OM_Data\\om_Stationery\\sea.jpg");
    EXPECT_EQ(CurrentTheme.YourMidi, "");
    // The comparison is by exact text, so the small "om" in om_Data matters here even though
    // Windows treats both spellings as one folder.
    EXPECT_EQ(CurrentTheme.MailToPicture, folder + "om_Data\\om_MailMe");
    EXPECT_EQ(CurrentTheme.YourHomePage, "say \xFFhi\xFF");
    EXPECT_EQ(CurrentTheme.Bold, 1);
    EXPECT_EQ(CurrentTheme.Italic, 1);
    EXPECT_EQ(CurrentTheme.QuotedBold, 1);
    EXPECT_EQ(CurrentTheme.QuotedItalic, 0);
    EXPECT_EQ(CurrentTheme.FullScreenFlag, 0);
    EXPECT_EQ(CurrentTheme.NoAdLine, 0);
    // The name stays as the caller spelled it and is not replaced by the file's spelling.
    EXPECT_EQ(CurrentThemeName, "sea, sun");
    EXPECT_EQ(ThemeScrollbarColors.QuickBase, 3);
    EXPECT_EQ(ThemeScrollbarColors.QuickFace, 4);

    // A name the file lacks leaves the theme as it was; with the editor used, the bars stay too.
    ThemeEditor.ThemeEditorUsed = 1;
    CurrentThemeName = "Other";
    LoadTheme();
    // "Other" has a bar record with base 1; the 3 from the earlier load shows it was not taken.
    EXPECT_EQ(ThemeScrollbarColors.QuickBase, 3);
    CurrentTheme.Face = "Verdana";
    CurrentThemeName = "Nowhere";
    LoadTheme();
    EXPECT_EQ(CurrentTheme.Face, "Verdana");
}

// Saving removes each record of that name in any case and writes the new one on top. Here "winter"
// and "WINTER" give way to one "Winter", while "Winter Sun" stays because whole names are
// compared.
TEST_F(ThemeFileTest, ScrollbarRecordsAreFoundInUpperCaseAndSavedFirst) {
    WriteBytes(AppPaths.ThemeScrollbarPath, BarLine("winter", 1, 1) + BarLine("Winter Sun", 2, 2) +
                                                BarLine("DEFAULT", 5, 6) + BarLine("WINTER", 3, 3));
    CurrentThemeName = "Default";
    EXPECT_EQ(LoadThemeScrollbarColors(), 1);
    EXPECT_EQ(ThemeScrollbarColors.Name, "DEFAULT");
    EXPECT_EQ(ThemeScrollbarColors.QuickBase, 5);

    // The other fields loaded from "DEFAULT" equal the constants in BarLine, so changing these two
    // is enough to predict the saved line.
    ThemeScrollbarColors.QuickBase = 7;
    ThemeScrollbarColors.QuickFace = 8;
    ASSERT_TRUE(SaveThemeScrollbarColors("Winter"));
    EXPECT_EQ(Sbar(), BarLine("Winter", 7, 8) + BarLine("Winter Sun", 2, 2) + BarLine("DEFAULT", 5, 6));

    // A theme without a record gets one of the values held, once.
    CurrentThemeName = "New";
    // Returns 0 because no record was found, yet appends one at the end with the held 7 and 8. The
    // second call therefore finds it and returns 1.
    EXPECT_EQ(LoadThemeScrollbarColors(), 0);
    EXPECT_EQ(LoadThemeScrollbarColors(), 1);
    EXPECT_EQ(Sbar(), BarLine("Winter", 7, 8) + BarLine("Winter Sun", 2, 2) + BarLine("DEFAULT", 5, 6) +
                          BarLine("New", 7, 8));
}

TEST_F(ThemeFileTest, TheSpareValuesAreSharedWithThePageRecord) {
    // The numbers count up from 0, so a field read from or written to the wrong position shows in
    // its value.
    WriteBytes(AppPaths.PageScrollbarPath, "\"Test\",0,1,2,3,4,5,6,7,8,9,10,11,12,\"a\",\"b\",\"c\"\r\n");
    ASSERT_EQ(LoadPageScrollbarColors(), 1);
    EXPECT_EQ(PageScrollbarColors.Quick, 0);
    EXPECT_EQ(PageScrollbarColors.Track, 9);
    // The colours are the defaults set in SetUp, but the six spare values come from the page
    // record just loaded: both record kinds share one ScrollbarSpares.
    ASSERT_TRUE(SaveThemeScrollbarColors("Default"));
    EXPECT_EQ(Sbar(), "\"Default\",1,12632256,12632256,0,13423316,16777215,13423316,8684164,4473412,14474972,"
                      "10,11,12,\"a\",\"b\",\"c\"\r\n");
    // Changes the second text only, so "b" becomes "z" in the page record while its own colours
    // are written back unchanged.
    ScrollbarSpares.SpareText[1] = "z";
    ASSERT_TRUE(SavePageScrollbarColors("Test"));
    EXPECT_EQ(FileOrMissing(AppPaths.PageScrollbarPath), "\"Test\",0,1,2,3,4,5,6,7,8,9,10,11,12,\"a\",\"z\",\"c\"\r\n");
}

}  // namespace
