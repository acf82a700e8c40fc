// The main window's Inbox, Outbox and Sent in the real program: each opens the mailbox window on
// its folder, which lists the folder through omail.idx and closes with Done.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/account_bytes.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "viewing/mailbox_window.h"

using testing_support::TempProgramFolder;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

namespace {

constexpr DWORD kTimeout = 30000;

std::string Message(const std::string& subject) {
    return "From: Ann <ann@x.test>\r\nTo: me@here.test\r\nSubject: " + subject +
           "\r\nDate: Mon, 05 Jan 2009 14:22:00 +0000\r\n\r\nHello.\r\n";
}

}  // namespace

TEST(MailboxCommands, InboxOutboxAndSentOpenTheMailboxWindowOnTheirFolders) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), testing_support::AccountRecordBytes({.title = "Home", .active = '1'})));
    for (const char* sub : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Inbox", "OM_Data\\MAILBOX\\Sent",
                            "OM_Data\\MAILBOX\\Outbox"})
        CreateDirectoryA(folder.File(sub).c_str(), nullptr);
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
