/*
 * Checks the helpers around an outgoing message one by one: group address files, placeholders,
 * random alternatives, moved data paths and the text colour of a rich edit control. Most tests run
 * a table of inputs and expected results through one loop, while others work on a real temporary
 * folder or a real window. The sender fields and the program folder are global state, and the path
 * test puts the folder back before it ends. Folders are created by the test itself and deleted as
 * its last step.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <richedit.h>

#include <set>

#include "base/paths.h"
#include "send/outgoing_message.h"
#include "tests/support/program_folder.h"

using testing_support::DeleteTree;
using testing_support::NewTempFolderPath;
using testing_support::WriteBytes;

// Writes on one side and reads on the other, in both directions. That holds only if the two names
// share one storage, so a copy made at start would fail here.
TEST(OutgoingMessage, SenderFieldsAreTheNameSettings) {
    Settings.Name.YourAddress = "me@example.com";
    EXPECT_EQ(OutgoingMessage.YourAddress, "me@example.com");
    OutgoingMessage.YourSMTPServer = "smtp.example.com";
    EXPECT_EQ(Settings.Name.YourSMTPServer, "smtp.example.com");
    OutgoingMessage.LogReplies = 1;
    EXPECT_EQ(Settings.Name.LogReplies, 1);
}

TEST(GroupAddressFile, EntriesCommentsAndInvalidLines) {
    // Line ends are mixed: CR LF, a bare LF, and none after the last line. The comment and the
    // blank line give no entry, so nine lines become seven entries.
    const std::string text =
        "; club members\r\n"
        "\r\n"
        "  <Ann@Example.COM>   Ann Smith\r\n"
        "\tbob@example.org\tBob\r\n"
        "carol+news@mail.example.net\n"
        "no address here\r\n"
        "x@y.z\r\n"
        "bad\"quote@example.com\r\n"
        "last@example.com";
    // The line keeps its spelling and loses only the outer blanks and a leading '<'. The address
    // is cut out and put in lower case. A line without a valid address stays in the list with an
    // empty address.
    struct Expected {
        const char* line;
        const char* address;
    } expected[] = {
        {"Ann@Example.COM>   Ann Smith", "ann@example.com"},
        {"bob@example.org\tBob", "bob@example.org"},
        {"carol+news@mail.example.net", "carol+news@mail.example.net"},
        {"no address here", ""},
        {"x@y.z", "x@y.z"},
        {"bad\"quote@example.com", ""},
        {"last@example.com", "last@example.com"},
    };
    std::vector<GroupAddressEntry> entries = ParseGroupAddressText(text);
    // Must stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].line, expected[i].line) << i;
        EXPECT_EQ(entries[i].address, expected[i].address) << i;
    }
}

TEST(GroupAddressFile, AddressMustMatchAsAWhole) {
    // A valid beginning is not enough: "a@b\r\nRCPT TO:<x@y>" starts with a good address but would
    // carry a second SMTP command. Capitals are refused here, which fits the parser handing out
    // lower case.
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {{"a@b", true}, {"first.last/x+y_z-1@sub.example-1.org", true}, {"@b", false}, {"a@", false},
                 {"A@b", false}, {"a@b>", false}, {"a@b\r\nRCPT TO:<x@y>", false}, {"a b@c", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(IsValidMailAddress(c.address), c.valid) << c.address;
    EXPECT_TRUE(IsGroupAddressPath("C:\\OM_Data\\OM_Groups\\club.txt"));
    EXPECT_FALSE(IsGroupAddressPath("bob@example.org"));
    EXPECT_FALSE(IsGroupAddressPath("C"));
}

TEST(GroupAddressFile, ReadsAFileAndReportsAMissingOne) {
    std::string folder = NewTempFolderPath("omgrp");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(folder + "g.txt", "; c\r\na@b.c Name\r\n"));
    std::vector<GroupAddressEntry> entries;
    ASSERT_TRUE(ReadGroupAddressFile(folder + "g.txt", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].address, "a@b.c");
    // The list still holds the entry of the first read, so this also shows that a failed read
    // empties it.
    EXPECT_FALSE(ReadGroupAddressFile(folder + "missing.txt", entries));
    EXPECT_TRUE(entries.empty());
    DeleteTree(folder);
}

TEST(NormalizePlaceholders, AnyCaseBecomesLowerCaseAndTheLengthStays) {
    // "[[Full Name]]" has a blank and "[[nickName" has no end, so neither is a placeholder and
    // both keep their capitals.
    std::string text = "Dear [[FullName]] ([[NICKNAME]]), [[fullname]] [[Full Name]] [[nickName";
    std::string before = text;
    std::string& result = NormalizePlaceholders(text);
    // The text is changed in place and the same object is returned, not a copy.
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, "Dear [[fullname]] ([[nickname]]), [[fullname]] [[Full Name]] [[nickName");
    EXPECT_EQ(text.size(), before.size());
}

TEST(PickRandomAlternative, ListsAndTrailingSeparators) {
    EXPECT_EQ(PickRandomAlternative("  Hello there  "), "Hello there");
    EXPECT_EQ(PickRandomAlternative(""), "");
    EXPECT_EQ(PickRandomAlternative("   "), "");
    EXPECT_EQ(PickRandomAlternative(" only ;; "), "only");
    std::set<std::string> seen;
    // With even picks, the chance that one of three choices is missing after 200 draws is about 3
    // * (2/3)^200, near 10^-35. An empty piece from ";;" would appear in the set and fail the
    // comparison.
    for (int i = 0; i < 200; ++i) seen.insert(PickRandomAlternative(" Hi ; Hello;Dear ;;"));
    EXPECT_EQ(seen, (std::set<std::string>{"Hi", "Hello", "Dear"}));
}

TEST(RelocateDataPath, FindsFilesUnderThisProgramsDataFolder) {
    std::string folder = NewTempFolderPath("omrel");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "OM_Data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "OM_Data\\Pics").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(folder + "OM_Data\\Pics\\sun.gif", "GIF89a"));
    std::string savedFolder = ProgramFolder;
    ProgramFolder = folder;
    // The part from OM_Data on is found in any letter case and put behind this program's folder,
    // keeping its spelling. A result is given only if it exists there: sun.gif is found, moon.gif
    // gives an empty text. An existing folder counts as well as a file.
    struct Case {
        std::string path;
        std::string result;
    } cases[] = {
        {"", ""},
        {"    ", ""},
        {" " + folder + "OM_Data\\Pics\\sun.gif ", folder + "OM_Data\\Pics\\sun.gif"},
        {"D:\\Other Install\\OM_DATA\\Pics\\sun.gif", folder + "OM_DATA\\Pics\\sun.gif"},
        {"D:\\Other Install\\om_data\\Pics\\moon.gif", ""},
        {"D:\\Other Install\\Pics\\sun.gif", ""},
        {folder + "OM_Data\\Pics", folder + "OM_Data\\Pics"},
        {"D:\\No Such Folder", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RelocateDataPath(c.path), c.result) << c.path;
    ProgramFolder = savedFolder;
    DeleteTree(folder);
}

TEST(SetRichEditTextColor, SetsTheDefaultColour) {
    // Loading the library registers the window class, so this has to come before CreateWindowExA.
    // Which class exists depends on the library that loaded, hence the second attempt below.
    ASSERT_TRUE(LoadLibraryA("riched32.dll") || LoadLibraryA("riched20.dll"));
    HWND edit = CreateWindowExA(0, "RichEdit", "", WS_POPUP | ES_MULTILINE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    if (!edit) edit = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_POPUP | ES_MULTILINE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(SetRichEditTextColor(edit, RGB(0x12, 0x34, 0x56)), 0);
    CHARFORMATA format{};
    // The control tells the version of the structure by its size, so this must be set before the
    // message is sent.
    format.cbSize = sizeof format;
    SendMessageA(edit, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(0x12, 0x34, 0x56));
    // With CFE_AUTOCOLOR set the control would draw in the system's text colour and ignore
    // crTextColor.
    EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
    DestroyWindow(edit);
}
