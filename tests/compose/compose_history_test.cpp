// The compose history file on a temporary program folder.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_history.h"
#include "support/program_folder.h"

using testing_support::FileOrMissing;
using testing_support::Snapshot;
using testing_support::WriteBytes;

namespace {

// Both ends are included and each line ends in CR LF, so Lines(6, 30) holds exactly 25 lines. The
// quotes belong to the text, as in the history file.
std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "\"Theme " + std::to_string(i) + "\"\r\n";
    return text;
}

class ComposeHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("history");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ProgramFolder = folder;
        // Reset first, so no path from an earlier test survives beside the ones SetPathGroup1
        // fills in.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        Settings = SettingsValues{};
    }
    void TearDown() override { testing_support::DeleteTree(folder); }
    std::string folder;
};

TEST_F(ComposeHistoryTest, TheWorkingThemeLineIsRecordedOnceAndTheFileKeptToItsLength) {
    const std::string missing = "<missing>";
    const struct {
        const char* what;
        std::string workingTheme;  // om-theme.tmp, or missing
        std::string history;       // om-hist.dat before, or missing
        int maxLines;
        // The trim works from the top, after any append. With limit 3, four old lines plus "Theme
        // 9" make five, so the first two go and 3, 4 and 9 stay. A limit of 0 acts as 25: 30 lines
        // plus one make 31, the first six go and 7 to 31 remain.
        std::string after;
    } cases[] = {
        {"no working theme", missing, "\"a\"\r\n", 25, "\"a\"\r\n"},
        {"first line, no history yet", "\"Sky\"\r\nsecond line\r\n", missing, 25, "\"Sky\"\r\n"},
        {"a line without CR LF", "\"Sky\"", "\"a\"\r\n", 25, "\"a\"\r\n\"Sky\"\r\n"},
        {"history without a last CR LF", "\"Sky\"\r\n", "\"a\"\r\n\"b\"", 25, "\"a\"\r\n\"b\"\r\n\"Sky\"\r\n"},
        {"already there: untouched", "\"Sky\"\r\n", "\"Sky\"\r\n\"a\"", 25, "\"Sky\"\r\n\"a\""},
        {"30 lines cut though nothing added", "\"Theme 28\"\r\n", Lines(1, 30), 25, Lines(6, 30)},
        {"a new line after 25", "\"Theme 26\"\r\n", Lines(1, 25), 25, Lines(2, 26)},
        {"limit 0 means 25", "\"Theme 31\"\r\n", Lines(1, 30), 0, Lines(7, 31)},
        {"limit 3", "\"Theme 9\"\r\n", Lines(1, 4), 3, Lines(3, 4) + "\"Theme 9\"\r\n"},
        {"empty first line", "\r\n\"Sky\"\r\n", missing, 25, missing},
        {"empty working theme", "", "\"a\"\r\n", 25, "\"a\"\r\n"},
        {"temporary folder", "\"x\",\"C:\\OML\\OM_Data\\OM_System\\OM_Temp\\p.jpg\"\r\n", Lines(1, 30), 25,
         Lines(1, 30)},
    };
    for (const auto& c : cases) {
        // Each case starts without either file, so a case marked missing doesn't see what the one
        // before it left.
        DeleteFileA(AppPaths.WorkingThemePath.c_str());
        DeleteFileA(AppPaths.ThemeHistoryPath.c_str());
        // An empty string still writes a file of no bytes, which is a different case from having
        // no file.
        if (c.workingTheme != missing) {
            ASSERT_TRUE(WriteBytes(AppPaths.WorkingThemePath, c.workingTheme));
        }
        if (c.history != missing) {
            ASSERT_TRUE(WriteBytes(AppPaths.ThemeHistoryPath, c.history));
        }
        Settings.Save.HistoryMaxNumber = c.maxLines;
        RecordComposeHistory();
        EXPECT_EQ(FileOrMissing(AppPaths.ThemeHistoryPath), c.after) << c.what;
        // The working theme is only read: its bytes must be the same after the call.
        if (c.workingTheme != missing) {
            EXPECT_EQ(FileOrMissing(AppPaths.WorkingThemePath), c.workingTheme) << c.what;
        }
    }
    // nothing else is left in the folder
    const auto files = Snapshot(folder);
    // The last case writes both files, so two entries means just those are left.
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(ComposeHistoryTest, TheFilesAreFoundInTheProgramFolderWhenThePathsAreNotSetYet) {
    // Throws away the paths SetUp filled in, so the call has only ProgramFolder to find the files
    // by.
    AppPaths = AppPathSet{};
    WriteBytes(folder + "om-theme.tmp", "\"Sky\"\r\n");
    RecordComposeHistory();
    EXPECT_EQ(FileOrMissing(folder + "om-hist.dat"), "\"Sky\"\r\n");
}

}  // namespace
