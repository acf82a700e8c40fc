/*
 * Checks how files get names of their own in the web folder. One function cuts a path to a bare
 * name or refuses it with an empty string. The class builds on such names, remembers what it gave
 * to whom and numbers the clashes.
 */
#include "cards/wizard_web_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

TEST(WizardWebFolder, BareNamesNeverReachOutOfTheFolder) {
    // Blanks and dots at the end are dropped, so a name made of dots alone becomes empty. Device
    // names are refused with or without an extension, but "console" merely starts like one and
    // stays.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\pics\\a.jpg", "a.jpg"},
        {"a.jpg", "a.jpg"},
        {"C:\\pics/sub/b.png", "b.png"},
        {"C:b.gif", "b.gif"},                  // drive-relative
        {"C:\\pics\\a.jpg:stream", "stream"},  // never a stream of another file
        {"C:\\pics\\..", ""},
        {"C:\\pics\\...", ""},
        {"C:\\pics\\", ""},
        {"C:\\pics\\name. . ", "name"},
        {"C:\\pics\\CON.jpg", ""},
        {"C:\\pics\\nul", ""},
        {"C:\\pics\\com1.wav", ""},
        {"C:\\pics\\console.jpg", "console.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebFolderBareName(c.path), c.name) << c.path;
}

TEST(WizardWebFolder, TwoFilesOfOneNameGetTwoNamesAndAFileInTheFolderKeepsItsOwn) {
    std::set<std::string> onDisk = {"d:\\pages\\a-2.jpg"};
    auto exists = [&](const std::string& p) {
        std::string lower;
        // Lowered before the lookup, because Windows treats file names that differ only in case as
        // the same file.
        for (char c : p) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return onDisk.count(lower) > 0;
    };
    WebFolderNames names("D:\\Pages");
    EXPECT_EQ(names.Folder(), "D:\\Pages\\");
    // b.jpg already lies in the folder: no other file may take its name.
    names.Reserve({"C:\\one\\b.jpg", "d:\\pages\\B.JPG"});
    EXPECT_TRUE(names.InFolder("d:\\PAGES\\b.jpg"));
    EXPECT_FALSE(names.InFolder("D:\\Pages\\sub\\b.jpg"));

    EXPECT_EQ(names.NameFor("C:\\one\\a.jpg", exists), "a.jpg");
    EXPECT_EQ(names.NameFor("C:\\ONE\\A.jpg", exists), "a.jpg");     // the same file again
    EXPECT_EQ(names.NameFor("C:\\two\\a.jpg", exists), "a-3.jpg");   // a-2.jpg lies there already
    EXPECT_EQ(names.NameFor("C:\\three\\a.jpg", exists), "a-4.jpg");
    // This file is outside the folder, so it must give way to the reserved name.
    EXPECT_EQ(names.NameFor("C:\\one\\b.jpg", exists), "b-2.jpg");
    EXPECT_EQ(names.NameFor("d:\\pages\\B.JPG", exists), "B.JPG");
    EXPECT_EQ(names.NameFor("C:\\one\\music", exists), "music");
    EXPECT_EQ(names.NameFor("C:\\two\\music", exists), "music-2");
    EXPECT_EQ(names.NameFor("C:\\one\\..", exists), "");
}
