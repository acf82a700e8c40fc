// The main window's Inbox, Outbox and Sent in the real program: each opens the mailbox window on
// its folder, which lists the folder through omail.idx, views a message in the preview window
// and closes with Done.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "send/send_log.h"
#include "support/account_bytes.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "viewing/mailbox_window.h"
#include "viewing/preview_state.h"

using testing_support::TempProgramFolder;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

namespace {

using testing_support::kTimeout;

// A program folder with one account and the three mailbox folders.
void MakeMailboxFolders(TempProgramFolder& folder) {
    ASSERT_TRUE(folder.Ready());
    ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), testing_support::AccountRecordBytes({.title = "Home", .active = '1'})));
    for (const char* sub : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Inbox", "OM_Data\\MAILBOX\\Sent",
                            "OM_Data\\MAILBOX\\Outbox"})
        CreateDirectoryA(folder.File(sub).c_str(), nullptr);
}

std::string Message(const std::string& subject) {
    return "From: Ann <ann@x.test>\r\nTo: me@here.test\r\nSubject: " + subject +
           "\r\nDate: Mon, 05 Jan 2009 14:22:00 +0000\r\n\r\nHello.\r\n";
}

}  // namespace

TEST(MailboxCommands, InboxOutboxAndSentOpenTheMailboxWindowOnTheirFolders) {
    TempProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(MakeMailboxFolders(folder));
    ASSERT_TRUE(WriteBytes(folder.File("OM_Data\\MAILBOX\\Inbox\\letter.eml"), Message("Letter")));
    ASSERT_TRUE(WriteBytes(folder.File("OM_Data\\MAILBOX\\Sent\\--09-01-05 142200  Sent.eml"), Message("Sent")));
    ASSERT_TRUE(folder.Start());
    ASSERT_NE(folder.WaitForWindow("Ostra Mail VOVU", kTimeout), nullptr) << folder.AllTexts();

    struct Case {
        const char* button;
        const char* label;
        bool replyShown, sendShown;
    } cases[] = {
        {"Inbox", "\\inbox", true, false},
        {"Sent", "\\sent", false, false},
        {"Outbox", "\\outbox", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(folder.PressButton(c.button, kTimeout));
        HWND window = folder.WaitForWindow("Ostra Mail VOVU - MAILBOX", kTimeout);
        ASSERT_NE(window, nullptr) << folder.AllTexts();
        HWND label = GetDlgItem(window, MailboxWindowId::FolderLabel);
        ASSERT_TRUE(WaitUntil([&] { return TempProgramFolder::TextOf(label) == c.label; }, kTimeout))
            << TempProgramFolder::TextOf(label);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(window, MailboxWindowId::Reply)) != FALSE, c.replyShown);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(window, MailboxWindowId::Send)) != FALSE, c.sendShown);
        ASSERT_TRUE(folder.PressButton("Done", kTimeout));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(window); }, kTimeout));
    }
    // The inbox was listed: the file got its marks and the folder its index.
    EXPECT_TRUE(testing_support::PathExists(folder.File("OM_Data\\MAILBOX\\Inbox\\--letter.eml")));
    EXPECT_NE(testing_support::FileOrMissing(folder.File("OM_Data\\MAILBOX\\Inbox\\omail.idx")).find("--letter.eml"),
              std::string::npos);
    ASSERT_TRUE(folder.PressButton("Exit", kTimeout));
    ASSERT_TRUE(folder.WaitForExit(kTimeout));
}

namespace {

// Presses a button of a window of the program with Space, as PressButton does.
void PressWithSpace(HWND window, int id) {
    HWND button = GetDlgItem(window, id);
    PostMessageA(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
}

}  // namespace

TEST(MailboxCommands, ThePreviewOfEachFolderSaysWhatItsMessageIsWhateverWasViewedBefore) {
    TempProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(MakeMailboxFolders(folder));
    // A message the user sent to Carol in December, kept as the sender keeps it: its name holds a
    // date digit "1" where a received message's name holds the priority.
    SYSTEMTIME december{2026, 12, 4, 17, 12, 0, 5, 0};
    SentCopyFile copy;
    ASSERT_TRUE(copy.Open("Winter party", december, folder.File("OM_Data\\MAILBOX\\Sent\\")));
    for (const char* line : {"From: \"Ann Lee\" <ann@here.test>", "To: \"Carol Smith\" <carol@x.test>",
                             "Subject: Winter party", "Date: Thu, 17 Dec 2026 12:00:05 +0000", "X-Priority: 3",
                             "", "See you on the 20th."})
        ASSERT_TRUE(copy.Line(line));
    ASSERT_FALSE(copy.Commit().empty());
    // A received message of normal priority, as the download names it.
    ASSERT_TRUE(WriteBytes(folder.File("OM_Data\\MAILBOX\\Inbox\\--09-01-05 142200  Lunch.eml"),
                           "From: Dora Vale <dora@x.test>\r\nTo: ann@here.test\r\nSubject: Lunch\r\n"
                           "Date: Mon, 05 Jan 2009 14:22:00 +0000\r\nX-Priority: 3\r\n\r\nAt noon?\r\n"));
    ASSERT_TRUE(folder.Start());
    ASSERT_NE(folder.WaitForWindow("Ostra Mail VOVU", kTimeout), nullptr) << folder.AllTexts();

    struct Case {
        const char* button;
        const char* header;
    } cases[] = {
        {"Sent", "To: Carol Smith.  Subject: Winter party"},
        {"Inbox", "From: Dora Vale.  Subject: Lunch"},
        {"Sent", "To: Carol Smith.  Subject: Winter party"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(folder.PressButton(c.button, kTimeout));
        HWND window = folder.WaitForWindow("Ostra Mail VOVU - MAILBOX", kTimeout);
        ASSERT_NE(window, nullptr) << folder.AllTexts();
        // The first row, chosen with the Down key, viewed with View.
        HWND grid = GetDlgItem(window, MailboxWindowId::Grid);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(grid) != FALSE; }, kTimeout));
        PostMessageA(grid, WM_KEYDOWN, VK_DOWN, 0x01500001);
        PostMessageA(grid, WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC1500001u));
        PressWithSpace(window, MailboxWindowId::View);
        HWND preview = folder.WaitForWindow("Ostra Mail VOVU - Preview", kTimeout);
        ASSERT_NE(preview, nullptr) << folder.AllTexts();
        HWND header = GetDlgItem(preview, PreviewId::Header);
        EXPECT_TRUE(WaitUntil([&] { return TempProgramFolder::TextOf(header) == c.header; }, kTimeout))
            << TempProgramFolder::TextOf(header);
        PostMessageA(preview, WM_COMMAND, MAKEWPARAM(PreviewId::Done, 0), 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(preview); }, kTimeout));
        PressWithSpace(window, MailboxWindowId::Done);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(window); }, kTimeout));
    }
    ASSERT_TRUE(folder.PressButton("Exit", kTimeout));
    ASSERT_TRUE(folder.WaitForExit(kTimeout));
}
