// om-wizard.ini on disk in a temporary program folder: the missing file, a save read back byte
// for byte, and a file that holds only some keys.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "cards/wizard_settings.h"
#include "support/program_folder.h"

using testing_support::FileOrMissing;
using testing_support::WriteBytes;

namespace {

// Loading and saving work on global settings and on a path held in AppPaths. The fixture points
// the path into a fresh folder and empties the globals before and after each test, so no test sees
// values from another.
class WizardSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("wizini");
        // Parents come before children, because CreateDirectoryA makes only the last folder of a
        // path.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        // Makes sure the path lies in the temporary folder before any test saves. A failed
        // assertion here skips the test body, while TearDown still runs.
        ASSERT_EQ(AppPaths.WizardSettingsPath, folder + "OM_Data\\OM_System\\om-wizard.ini");
        WizardSettings = WizardSettingsValues{};
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
    }
    void TearDown() override {
        WizardSettings = WizardSettingsValues{};
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
        testing_support::DeleteTree(folder);
    }
    std::string folder;
};

}  // namespace

// With no file at all, only the colours are set. TTime and TransColor keep what they held, unlike
// with a file that lacks those keys.
TEST_F(WizardSettingsTest, MissingFileGivesTheColourDefaultsAndKeepsTheRest) {
    WizardSettings.TTime = "8";
    TextboxScrollbarColors.Transparent = 1;
    TextboxScrollbarColors.TransColor = "123456";
    TextboxScrollbarColors.Face = 7;
    LoadWizardSettings();
    EXPECT_EQ(TextboxScrollbarColors.Face, 13423316);
    EXPECT_EQ(TextboxScrollbarColors.HiLight, 16777214);
    EXPECT_EQ(TextboxScrollbarColors.Transparent, 1);
    EXPECT_EQ(TextboxScrollbarColors.TransColor, "123456");
    EXPECT_EQ(WizardSettings.TTime, "8");
    // Loading must not create the file.
    EXPECT_EQ(FileOrMissing(AppPaths.WizardSettingsPath), "<missing>");
}

TEST_F(WizardSettingsTest, SavedFileLoadsBackAndSavesTheSameBytes) {
    // Values as a load leaves them, so that the second save can match the first.
    WizardSettings.MessageColor = "FF8800";
    WizardSettings.Opacity = "50";
    WizardSettings.TTime = "2";
    WizardSettings.VTime = "3";
    WizardSettings.SlideShow = "1";
    WizardSettings.WEBPage = "0";
    WizardSettings.WEBPageDir = "D:\\Pages\\";
    WizardSettings.Message = "Hello\r\nthere";
    WizardSettings.File[MainPictureSlot] = folder + "main.jpg";
    WizardSettings.Color[0] = 255;
    WizardSettings.Style[MainPictureSlot] = " 7  Wipe LEFT";
    TextboxScrollbarColors.Transparent = 1;
    TextboxScrollbarColors.TransColor = "FF00FF";
    ASSERT_TRUE(SaveWizardSettings());
    const std::string saved = FileOrMissing(AppPaths.WizardSettingsPath);

    // Empties the globals, so that the values checked next can only come from the file.
    WizardSettings = WizardSettingsValues{};
    TextboxScrollbarColors = TextboxScrollbarColorSet{};
    LoadWizardSettings();
    EXPECT_EQ(WizardSettings.Message, "Hello\r\nthere");
    EXPECT_EQ(WizardSettings.File[MainPictureSlot], folder + "main.jpg");
    EXPECT_EQ(WizardSettings.Color[0], 255);
    EXPECT_EQ(WizardSettings.Style[MainPictureSlot], "7  Wipe LEFT");  // blanks around a value drop
    EXPECT_EQ(TextboxScrollbarColors.Transparent, 1);
    // Puts back the leading blank that the load dropped. Without it the second save would write "7
    // Wipe LEFT" and be one byte shorter than the first.
    WizardSettings.Style[MainPictureSlot] = " 7  Wipe LEFT";
    ASSERT_TRUE(SaveWizardSettings());
    EXPECT_EQ(FileOrMissing(AppPaths.WizardSettingsPath), saved);
}

// Once the file exists, an absent key counts like an empty one: TransColor, TTime and WEBPageDir
// have no line here and still get their defaults. SlideShow and Color2 have lines with unusable
// text and fall back too.
TEST_F(WizardSettingsTest, PartialFileTakesDefaults) {
    ASSERT_TRUE(WriteBytes(AppPaths.WizardSettingsPath,
                           "Message=a<br />b\r\n[Scrollbar]\r\nHiLight=\r\n[Wizard]\r\nSlideShow=yes\r\nColor2=abc\r\n"));
    LoadWizardSettings();
    EXPECT_EQ(WizardSettings.Message, "a\r\nb");
    EXPECT_EQ(TextboxScrollbarColors.HiLight, 16777214);
    EXPECT_EQ(TextboxScrollbarColors.TransColor, "FF00FF");
    EXPECT_EQ(WizardSettings.SlideShow, "0");
    EXPECT_EQ(WizardSettings.Color[2], 0);
    EXPECT_EQ(WizardSettings.TTime, "5");
    EXPECT_EQ(WizardSettings.VTime, "4");
    EXPECT_EQ(WizardSettings.WEBPageDir, "C:\\");
}
