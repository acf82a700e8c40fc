/*
 * Exercises the file and folder helpers against real entries in a temporary folder. Existence
 * checks run over tables of paths with different attributes and spellings; folder creation is
 * tried with success and with a failure that shows a message box. The last tests look for a moved
 * file by its name and convert paths between their short and long forms.
 */
#include "base/files.h"
#include <gtest/gtest.h>
#include "support/temp_folder.h"
#include "support/window_watch.h"

TEST(FileExists, OnlyPlainVisibleFilesCount) {
    TempFolder t;
    std::string plain = t.Write("mail.eml", "x");
    std::string hidden = t.Write("hidden.txt", "x", FILE_ATTRIBUTE_HIDDEN);
    std::string system = t.Write("system.txt", "x", FILE_ATTRIBUTE_SYSTEM);
    std::string readOnly = t.Write("kept.txt", "x", FILE_ATTRIBUTE_READONLY);
    std::string folder = t.Folder("Inbox");
    std::string withNul = plain;
    // The zero character lands before the extension, between "mail" and ".eml". It is built by
    // count because a string made from the literal "\0" would be empty.
    withNul.insert(withNul.size() - 4, std::string(1, '\0'));
    struct Row {
        std::string name;
        bool expected;
    } rows[] = {
        {plain, true},
        {"  " + plain + "   ", true},  // blanks around the name are ignored
        {withNul, true},               // zero characters are removed
        {readOnly, true},
        {"", false},
        {"    ", false},
        {std::string(3, '\0'), false},
        {hidden, false},
        {system, false},
        {folder, false},
        {folder + "\\", false},
        {t.Path() + "missing.eml", false},
        {t.Path() + "*.eml", false},  // a wildcard that would match a file still does not count
        {t.Path() + "mail.em?", false},
        {t.Path() + "mail<.eml", false},
        {t.Path() + "mail>.eml", false},
        {t.Path() + "mail|.eml", false},
    };
    for (const Row& r : rows) EXPECT_EQ(r.expected, FileExists(r.name)) << "[" << r.name << "]";
    // Windows refuses to delete a read-only file, so the attribute comes off before cleaning up.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FolderExists, VisibleFoldersAndRoots) {
    TempFolder t;
    std::string folder = t.Folder("Sent");
    std::string hidden = t.Folder("Secret", FILE_ATTRIBUTE_HIDDEN);
    std::string file = t.Write("notes.txt", "x");
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    // The first two characters of the Windows folder, such as "C:", name a drive that surely
    // exists. It is tested bare and with its backslash.
    std::string drive(windows, 2);
    struct Row {
        std::string path;
        bool expected;
    } rows[] = {
        {folder, true},
        {folder + "\\", true},
        {drive, true},
        {drive + "\\", true},
        {hidden, false},
        {file, false},
        {t.Path() + "Missing", false},
        {t.Path() + "Se*", false},
        {"", false},
    };
    // "Se*" would match the visible Sent if taken as a pattern, and must still count as no folder.
    for (const Row& r : rows) EXPECT_EQ(r.expected, FolderExists(r.path)) << "[" << r.path << "]";
}

TEST(MakeFolder, CreatesMissingLevelsAndLeavesExistingOnes) {
    TempFolder t;
    std::string deep = t.Path() + "OM_Data\\MAILBOX\\Inbox";
    MakeFolder(deep);
    EXPECT_TRUE(FolderExists(deep));

    std::string kept = t.Write("OM_Data\\MAILBOX\\Inbox\\a.eml", "mail");
    // The second call meets a folder that exists, now with a closing backslash. It has to leave
    // the mail inside alone.
    MakeFolder(deep + "\\");
    EXPECT_TRUE(FileExists(kept));
}

TEST(MakeFolder, ReportsAFailureWithThePathAndTheErrorNumber) {
    TempFolder t;
    // A file stands where the parent folder would have to be, so creating Sub under it must fail.
    std::string file = t.Write("blocker", "x");
    std::string wanted = file + "\\Sub";
    std::string shown;
    {
        // MakeFolder does not return until its box is answered, so the watch has to exist before
        // the call. 0xFFFF is the control number of a message box's text. The answer is posted,
        // not sent, so the callback finishes before the box handles it.
        WindowWatch watch("Ostra Mail VOVU", [&](HWND box) {
            shown = WindowWatch::TextOf(GetDlgItem(box, 0xFFFF));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        MakeFolder(wanted);
        EXPECT_TRUE(watch.Seen());
    }
    // Position 0 means the text starts with the path and a blank line. The 4 below counts those
    // two line ends, so a longer text proves that something follows them.
    EXPECT_EQ(0u, shown.find(wanted + "\r\n\r\n")) << shown;
    EXPECT_GT(shown.size(), wanted.size() + 4);
    EXPECT_FALSE(FolderExists(wanted));
}

TEST(LocateFile, FallsBackToTheSameNameInTheFallbackFolder) {
    TempFolder t;
    std::string here = t.Write("here.jpg", "x");
    t.Folder("photos");
    std::string moved = t.Write("photos\\moved.jpg", "x");
    struct Row {
        std::string path, fallback, expected;
    } rows[] = {
        {here, t.Path() + "photos\\", here},
        {"C:\\old place\\moved.jpg", t.Path() + "photos\\", moved},
        {"C:\\old place\\moved.jpg", t.Path() + "photos", moved},
        {"C:\\old place\\gone.jpg", t.Path() + "photos\\", ""},
        {"C:\\old place\\moved", t.Path() + "photos\\", ""},  // no dot: no file name to look for
        {"", t.Path() + "photos\\", ""},
    };
    // A path that exists wins over the fallback. Otherwise the part after the last backslash is
    // sought in the fallback folder, which may be given with or without its closing backslash.
    for (const Row& r : rows) EXPECT_EQ(r.expected, LocateFile(r.path, r.fallback)) << r.path;
}

TEST(ShortPathName, RoundTripsThroughLongPathName) {
    TempFolder t;
    t.Folder("Long Folder Name");
    // Blanks, length and the four-letter extension keep this name out of the 8.3 form, so its
    // short form has to differ.
    std::string file = t.Write("Long Folder Name\\a rather long file name.text", "x");
    std::string shortForm = ShortPathName(file);
    std::string longOfFolder = LongPathName(t.Path());
    EXPECT_EQ(std::string::npos, shortForm.find(' ')) << shortForm;
    EXPECT_TRUE(FileExists(shortForm)) << shortForm;
    // LongPathName drops the closing backslash of a folder, hence the one put in here.
    EXPECT_EQ(LongPathName(t.Path()) + "\\Long Folder Name\\a rather long file name.text", LongPathName(shortForm));
    EXPECT_NE('\\', shortForm.back());
    // An element that does not exist is kept as it was given.
    EXPECT_EQ(ShortPathName(t.Path()) + "\\No Such Folder\\x y.txt", ShortPathName(t.Path() + "No Such Folder\\x y.txt"));
    EXPECT_EQ(longOfFolder, LongPathName(ShortPathName(t.Path())));
}
