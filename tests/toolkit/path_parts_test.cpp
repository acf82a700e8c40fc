#include "toolkit/path_parts.h"
#include <gtest/gtest.h>

TEST(PathParts, FileNameFromPath) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"C:\\docs\\readme", ""}, {"C:\\docs\\a.txt", "a.txt"}, {"a.txt", "a.txt"}, {"", ""},
                 {"   ", ""}, {"C:\\my.docs\\readme", "readme"}, {"C:\\docs\\", ""}};
    for (const auto& c : cases) EXPECT_EQ(FileNameFromPath(c.path), c.name) << c.path;
}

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
