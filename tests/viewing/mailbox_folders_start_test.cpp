// Where the mailbox window's folder choices start: the folder tree at the program's mailbox
// folder, and the shell's folder browser of Move and Extract at their own folders, with the
// program folder under Wine's view of the whole file system (Z:\), where the browser once
// stopped at the drive.
#include "mailbox_fixture.h"

#include <commctrl.h>

#include "accessories/file_picker.h"
#include "text/text_util.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "mailbox/viewer_state.h"

using namespace mailbox_test;
namespace Col = MailboxColumn;
namespace Id = MailboxWindowId;

namespace {

std::string ItemText(HWND view, HTREEITEM item) { return TreeItemText(view, item); }

// The shell's folder browser open on this thread: a dialog with a tree and an OK button that is
// not the mailbox window.
struct BrowserSearch {
    HWND mailbox = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK FindBrowser(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BrowserSearch*>(data);
    if (window == search->mailbox || !IsWindowVisible(window) || !GetDlgItem(window, IDOK)) return TRUE;
    HWND child = nullptr;
    while ((child = FindWindowExA(window, child, nullptr, nullptr))) {
        if (testing_support::ClassOf(child) == "SysTreeView32" ||
            FindWindowExA(child, nullptr, "SysTreeView32", nullptr)) {
            search->found = window;
            return FALSE;
        }
    }
    return TRUE;
}

// Answers the folder browser a moment after it shows, as a user would after a look: OK when its
// folder line shows the expected folder, else Cancel (nothing is moved or written elsewhere).
struct BrowserAnswer {
    struct State {
        HWND mailbox = nullptr;
        std::string expected;
        std::vector<std::string> shown;  // the folder line at each answer
        int ticks = 0;
    };
    static State& Now() {
        static State state;
        return state;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
        State& state = Now();
        BrowserSearch search{state.mailbox};
        EnumThreadWindows(GetCurrentThreadId(), FindBrowser, reinterpret_cast<LPARAM>(&search));
        if (!search.found || ++state.ticks < 20) return;
        state.ticks = 0;
        KillTimer(nullptr, timer);
        HWND line = nullptr;
        for (HWND child = GetWindow(search.found, GW_CHILD); child && !line; child = GetWindow(child, GW_HWNDNEXT))
            if (testing_support::ClassOf(child) == "Edit") line = child;
        const std::string shown = line ? testing_support::TextOf(line) : "";
        state.shown.push_back(shown);
        const bool right = ansi::EqualsNoCase(shown, state.expected);
        SendMessageA(GetDlgItem(search.found, right ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
    }
    static void Arm(HWND mailbox, const std::string& expected) {
        Now().mailbox = mailbox;
        Now().expected = expected;
        Now().ticks = 0;
        SetTimer(nullptr, 0, 100, Tick);
    }
};

class MailboxFoldersStart : public MailboxFixture {
protected:
    // The program folder moves under Z:\ (the host's /tmp), as a program run from the build is.
    void SetUp() override {
        MailboxFixture::SetUp();
        if (HasFatalFailure()) return;
        if (GetFileAttributesA("Z:\\tmp") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no Z:\\tmp here";
        testing_support::DeleteTree(folder);
        const std::string moved =
            "Z:\\tmp\\oml-start-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(moved.c_str(), nullptr)) << moved;
        UseProgramFolder(moved);
        ASSERT_TRUE(CreateDirectoryA((folder + "om_data\\om_unpacked").c_str(), nullptr));
        ASSERT_EQ(GetFileAttributesA(inbox.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY) << inbox;
        Settings.Save.LastCopyToFolder.clear();
        Settings.Name.ExtractFolder.clear();
        Settings.Save.UnpackFolder.clear();
        SetFolderChooser(BrowseForFolder);
    }
    void TearDown() override {
        SetFolderChooser(nullptr);
        MailboxFixture::TearDown();
    }
    static void Press(HWND window, int id) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
};

}  // namespace

TEST_F(MailboxFoldersStart, TheTreeShowsTheMailboxFolderAndTheChoosersStartAtTheirFolders) {
    const std::string moved = StoredName("--", 2, 10, '3', "Moved");
    Write(inbox, moved, MessageText("a@x.test", "Moved", "Fri, 02 Jan 2009 10:00:00 +0000"));
    Write(inbox, StoredName("--", 1, 10, '3', "Parts"),
          "From: b@x.test\r\nSubject: Parts\r\nDate: Thu, 01 Jan 2009 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
          "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
          "--b1\r\nContent-Type: text/plain\r\n\r\nSee the list.\r\n"
          "--b1\r\nContent-Type: application/pdf; name=\"list.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
          "Content-Disposition: attachment; filename=\"list.pdf\"\r\n\r\nJVBERi0=\r\n--b1--\r\n");
    BrowserAnswer::Now() = {};
    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    bool ran = false;
    WindowWatch::When(Id::Done, [&](HWND w) {
        ran = true;
        shown = MailboxListOf(w);
        ASSERT_NE(shown, nullptr);
        // The tree: the mailbox folder alone at the top, its folders below, the inbox chosen.
        HWND view = GetWindow(GetDlgItem(w, Id::FolderTree), GW_CHILD);
        HTREEITEM top = TreeView_GetRoot(view);
        EXPECT_EQ(ItemText(view, top), "MAILBOX");
        EXPECT_EQ(TreeView_GetNextSibling(view, top), nullptr) << "no drives, no Z:\\ with the whole file system";
        std::vector<std::string> below;
        for (HTREEITEM i = TreeView_GetChild(view, top); i; i = TreeView_GetNextSibling(view, i))
            below.push_back(ItemText(view, i));
        EXPECT_EQ(below, (std::vector<std::string>{"Inbox", "Outbox", "Sent"}));
        EXPECT_EQ(ItemText(view, TreeView_GetSelection(view)), "Inbox");

        // Move: the browser starts at the mailbox folder, and OK moves the message there.
        ASSERT_EQ(Rows(), 2);
        const int movedRow = NameOf(Cell(Col::Path, 1)) == moved ? 1 : 2;
        GridSetText(shown->MailboxGrid, Col::Move, movedRow, "Move");
        BrowserAnswer::Arm(w, "MAILBOX");
        Press(w, Id::Move);
        EXPECT_EQ(BrowserAnswer::Now().shown, (std::vector<std::string>{"MAILBOX"}));
        EXPECT_TRUE(ansi::EqualsNoCase(Settings.Save.LastCopyToFolder, folder + "OM_Data\\MAILBOX"))
            << Settings.Save.LastCopyToFolder;
        EXPECT_TRUE(Exists(folder + "OM_Data\\MAILBOX\\" + moved));
        EXPECT_FALSE(Exists(inbox + moved));

        // Extract with no folder of its own yet and the default one there: it starts there.
        ASSERT_EQ(Rows(), 1);
        GridSetText(shown->MailboxGrid, Col::Extract, 1, "Extr");
        BrowserAnswer::Arm(w, "om_unpacked");
        // Extract then shows the folder in the file picker, which is left at once.
        WindowWatch::When(FilePickerId::Grid, [](HWND picker) { WindowWatch::Press(picker, FilePickerId::Cancel); });
        Press(w, Id::Extract);
        EXPECT_EQ(BrowserAnswer::Now().shown, (std::vector<std::string>{"MAILBOX", "om_unpacked"}));
        EXPECT_TRUE(ansi::EqualsNoCase(Settings.Name.ExtractFolder, folder + "om_data\\om_unpacked"))
            << Settings.Name.ExtractFolder;
        EXPECT_EQ(testing_support::FileOrMissing(folder + "om_data\\om_unpacked\\list.pdf"), "%PDF-");
        WindowWatch::Press(w, Id::Done);
    });
    OpenMailboxWindow(owner);
    EXPECT_TRUE(ran);
    shown = &list;
}
