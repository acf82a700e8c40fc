// The folder of a path against the disk, and tag lines picked from a real file.
#include <gtest/gtest.h>
#include <set>
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/tag_lines.h"
#include "support/program_folder.h"

// The disk decides first: README has no dot but exists, so its parent is the answer. For a name
// that is not on the disk the dot decides, which makes new.txt a file and missing a folder. The
// empty path gives OM_Data under ProgramFolder.
TEST(FileParts, FolderOfPathTellsAnExistingFileFromAFolder) {
    const std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteFileReplacing(folder + "README", "x"));
    ProgramFolder = "C:\\prog\\";
    const struct {
        std::string path, folder;
    } cases[] = {
        {"", "C:\\prog\\OM_Data"},
        {folder + "README", folder.substr(0, folder.size() - 1)},  // a file without a dot
        {folder + "missing", folder + "missing"},                  // taken for a folder
        {folder + "new.txt", folder.substr(0, folder.size() - 1)},
        {"C:\\docs\\", "C:\\docs"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    // RemoveDirectoryA takes away only an empty folder, so the file goes first.
    DeleteFileA((folder + "README").c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(FileParts, TagLinesComeFromEveryLineOfTheFile) {
    const std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string file = folder + "tags.txt";
    const struct {
        std::string text;
        std::set<std::string> lines;
    } cases[] = {
        {"first\r\nsecond \"quoted\"\r\nlast", {"first", "second 'quoted'", "last"}},
        {"alone", {"alone"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileReplacing(file, c.text));
        CurrentTagFile = file;
        // Cleared before the picks, so that the check after them proves PickRandomTagLine itself
        // stored the file's name.
        Settings.Name.YourTagFile.clear();
        std::set<std::string> seen;
        // Picks are random, so lines are gathered until as many different ones as expected have
        // been seen, with 200 tries as the bound. A wrong line enters the set too and fails the
        // comparison.
        for (int i = 0; i < 200 && seen.size() < c.lines.size(); ++i) seen.insert(PickRandomTagLine());
        EXPECT_EQ(seen, c.lines) << c.text;
        EXPECT_EQ(Settings.Name.YourTagFile, file);
    }
    DeleteFileA(file.c_str());
    // With the file gone the pick is empty and CurrentTagFile is cleared as well.
    EXPECT_EQ(PickRandomTagLine(), "");
    EXPECT_EQ(CurrentTagFile, "");
    RemoveDirectoryA(folder.c_str());
}
