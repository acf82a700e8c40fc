/*
 * Checks how paths are split into file name and folder, and how text is converted to and from the
 * form the Windows file dialogs use, with parts separated by null characters.
 */
#include "toolkit/path_parts.h"
#include <gtest/gtest.h>

// The first row has no dot and gives an empty name; a dot in a folder name is enough for readme to
// be returned.
TEST(PathParts, FileNameFromPath) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"C:\\docs\\readme", ""}, {"C:\\docs\\a.txt", "a.txt"}, {"a.txt", "a.txt"}, {"", ""},
                 {"   ", ""}, {"C:\\my.docs\\readme", "readme"}, {"C:\\docs\\", ""}};
    for (const auto& c : cases) EXPECT_EQ(FileNameFromPath(c.path), c.name) << c.path;
}

// A blank path falls back to the data folder. Without a dot in the last part, the exists flag
// decides whether that part is a file to cut off.
TEST(PathParts, FolderOfAPath) {
    const std::string data = "C:\\prog\\OM_Data";
    const struct {
        const char* path;
        bool exists;
        const char* folder;
    } cases[] = {
        {"", false, "C:\\prog\\OM_Data"},  {"  ", false, "C:\\prog\\OM_Data"},
        {"C:\\docs\\", false, "C:\\docs"}, {"C:\\docs\\\\", false, "C:\\docs"},
        {"C:\\docs\\new.txt", false, "C:\\docs"},  // looks like a file
        {"C:\\docs\\README", true, "C:\\docs"},    // an existing file without a dot
        {"C:\\docs\\README", false, "C:\\docs\\README"},
        {"C:\\my.docs\\sub", false, "C:\\my.docs\\sub"},
        {"a.txt", false, "a.txt"}, {"a.txt", true, "a.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderPartOf(c.path, c.exists, data), c.folder) << c.path;
}

TEST(PathParts, DialogFiltersAndChosenFiles) {
    using namespace std::string_literals;
    EXPECT_EQ(DialogFilterText("Text files (*.TXT)|*.txt|All Files (*.*)|*.*"),
              "Text files (*.TXT)\0*.txt\0All Files (*.*)\0*.*\0"s);
    EXPECT_EQ(DialogFilterText("A|*.a|"), "A\0*.a\0\0"s);
    const struct {
        // Holds embedded nulls. A single choice ends at the first null, a multiple one at the
        // first double null, so old text behind it is ignored.
        std::string buffer;
        bool several;
        std::string chosen;
    } cases[] = {
        {"C:\\a.txt\0ong old start name\0"s, false, "C:\\a.txt"},
        {"C:\\docs\0a.txt\0b.txt\0\0tail of an old name\0"s, true, "C:\\docs\0a.txt\0b.txt"s},
        {"C:\\docs\\one.txt\0\0"s, true, "C:\\docs\\one.txt"},
        {""s, false, ""},
        {"\0\0"s, true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChosenFileText(c.buffer, c.several), c.chosen);
}
