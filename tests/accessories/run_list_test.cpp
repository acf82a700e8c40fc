/*
 * Checks the text side of the run list on strings and vectors alone, without a file or a window.
 * List text is split into rows and joined again, a new command is sorted in, marked rows are
 * dropped, and the program's own file is recognised. The larger tests are tables whose loops print
 * the input of a failing case.
 */
#include "accessories/run_list.h"
#include <gtest/gtest.h>

TEST(RunListFile, ReadsEveryLineAndWritesEachWithCrLf) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},                        // a last line without its end
        {"a\r\n\r\nC:\\Tools\\X.exe\r\n", {"a", "", "C:\\Tools\\X.exe"}},  // blank rows stay
        {"https://Example.org/A?B=C\n", {"https://Example.org/A?B=C"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadRunListText(c.text), c.lines) << c.text;
    // Writing does not sort: b stays ahead of A, and the empty row becomes a bare line end.
    EXPECT_EQ(RunListText({"b", "", "A"}), "b\r\n\r\nA\r\n");
    EXPECT_EQ(ReadRunListText(RunListText(DefaultRunEntries())), DefaultRunEntries());
    // With no defaults the round trip above would prove nothing.
    EXPECT_FALSE(DefaultRunEntries().empty());
}

TEST(RunListFile, ANewCommandIsSortedInWithoutRegardToCaseAndKeptAsTyped) {
    // The two blank rows are absent from the updated lists below: adding a command drops them.
    const std::vector<std::string> list = {"c:\\apps\\zip.exe", "", "https://www.b.org/", "  "};
    struct Case {
        const char* command;
        bool added;
        std::vector<std::string> updated;
    } cases[] = {
        {"https://www.A.org/Page?Q=X", true,
         {"c:\\apps\\zip.exe", "https://www.A.org/Page?Q=X", "https://www.b.org/"}},
        {"Notepad.exe", true, {"c:\\apps\\zip.exe", "https://www.b.org/", "Notepad.exe"}},
        {"B.exe", true, {"B.exe", "c:\\apps\\zip.exe", "https://www.b.org/"}},
        {"HTTPS://WWW.B.ORG/", false, {}},
        {"C:\\Apps\\Zip.EXE", false, {}},
    };
    // Notepad.exe lands last because n follows h; by byte value its capital N would come before c.
    for (const Case& c : cases) {
        std::vector<std::string> updated;
        EXPECT_EQ(AddRunCommand(list, c.command, updated), c.added) << c.command;
        // A refused command leaves the content of updated unchecked.
        if (c.added) EXPECT_EQ(updated, c.updated) << c.command;
    }
}

TEST(RunListFile, OnlyThisProgramsOwnFileIsRefused) {
    // The name needs a backslash before it, and arguments may follow it.
    struct Case {
        const char* command;
        bool own;
    } cases[] = {
        {"C:\\Program Files\\OML\\OML.EXE", true},
        {"c:\\oml\\oml.exe \"-x\"", true},
        {"d:\\x\\Oml.Exe", true},
        {"oml.exe", false},  // no folder before it
        {"c:\\tools\\xoml.exe", false},
        {"https://example.org/oml.exe.html", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOwnProgram(c.command), c.own) << c.command;
}

TEST(RunListFile, RemovingKeepsTheOrderAndTheBlankRows) {
    // Marks and rows are matched by position, so the third mark drops "a".
    EXPECT_EQ(WithoutMarked({"z", "", "a", "m"}, {false, false, true, false}), (std::vector<std::string>{"z", "", "m"}));
    EXPECT_EQ(WithoutMarked({"z", "a"}, {true, true}), std::vector<std::string>{});
}

TEST(RunListFile, TheCancelNoticeCountsTheMarks) {
    EXPECT_EQ(MarkedForRemovalText(1), " 1 record is checkmarked for removal...");
    EXPECT_EQ(MarkedForRemovalText(2), " 2 records are checkmarked for removal...");
    EXPECT_EQ(MarkedForRemovalText(12), " 12 records are checkmarked for removal...");
}
