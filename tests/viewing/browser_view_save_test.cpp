// Save in the browser view of a message read from the server: the message is stored and its row
// in the main window's header grids marked, only when the file was written.
#include <cstring>
#include <string>

#include "accessories/browser_host.h"
#include "compose/compose_window.h"
#include "compose/subject_prompt.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "receive/server_reading.h"
#include "support/browser_pane.h"
#include "support/modal_driver.h"
#include "support/server_marks_fixture.h"
#include "toolkit/choosers.h"
#include "base/done_box.h"
#include "viewing/browser_view.h"
#include "viewing/browser_view_fixture.h"

namespace {

// Answer that ChooseScripted gives when Save asks for a folder. An empty string plays a cancelled
// choice, so a test sets this before SaveInView runs.
std::string g_chosenFolder;
std::string ChooseScripted(HWND, const std::string&, const std::string&) { return g_chosenFolder; }

HWND g_view = nullptr;
// Makes the repeating timer press the buttons a single time per view. SaveInView resets it, and
// afterwards it tells whether the view ever became ready.
bool g_clicked = false;
// Runs on the view's own message loop, because ShowBrowserView blocks the test until the view
// closes. A tick that finds no visible view with an active browser does nothing and leaves the
// work to the next one, 30 ms later.
void CALLBACK SaveThenDone(HWND, UINT, UINT_PTR, DWORD) {
    HWND view = browserviewtest::OpenBrowserView();
    if (g_clicked || !view || !IsWindowVisible(view) || !HostedBrowserActive) return;
    // Set before the clicks: a dialog that Save opens pumps messages too, and a tick arriving
    // inside it would otherwise press Save again.
    g_clicked = true;
    g_view = view;
    ModalDriver::Click(view, BrowserViewId::Save);
    ModalDriver::Click(view, BrowserViewId::Done);
}

class BrowserSave : public server_marks::Fixture {
protected:
    void SetUp() override {
        server_marks::Fixture::SetUp();
        ASSERT_TRUE(testing_support::InitBrowserHost());
        // The chosen folder has to exist for the file to be written. The failing case names a
        // sibling, "Missing", that is not created.
        CreateDirectoryA((folder + "OM_Data\\mailbox\\INBOX\\Kept").c_str(), nullptr);
        owner = CreateWindowExA(0, "STATIC", "preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        Viewing = ViewingState{};
        Viewing.PreviewWindow = owner;
        viewing = PreviewRequest{};
        viewing.ViewingServerMessage = 1;
        // Account 1 with number 2 is the pair the marking has to find in the grids.
        LoadedServerMessage.Account = 1;
        LoadedServerMessage.Number = 2;
        SetCurrentMessageText("From: Bob <bob@example.com>\r\nTo: me@example.com\r\nSubject: Menu\r\n\r\nSoup.\r\n");
        CurrentMessage.Correspondent = "Bob";
        CurrentMessage.Subject = "Menu";
        CurrentFilePath = folder + "om.htm";
        std::memset(&CurrentAccountRecord, ' ', sizeof CurrentAccountRecord);
        SetAccountField(CurrentAccountRecord.Pop3Server, "pop.example.com");
        BrowserProgId = "Shell.Explorer";
        SetFolderChooser(ChooseScripted);
        g_chosenFolder = inbox + "Kept";
    }
    void TearDown() override {
        SetFolderChooser(nullptr);
        Viewing = ViewingState{};
        LoadedServerMessage = LoadedServerMessageInfo{};
        // Null when an assertion ended SetUp early, since TearDown runs even then.
        if (owner) DestroyWindow(owner);
        server_marks::Fixture::TearDown();
    }
    // Presses Save and then Done in the view; the subject prompt is answered with OK, the "Done!"
    // notice by the fixture's answerer.
    void SaveInView() {
        // Armed before the view opens, as nothing after ShowBrowserView runs until the view has
        // closed.
        ModalDriver prompt(PromptId::ChangeSubjectField,
                           [](HWND d) { ModalDriver::Click(d, PromptId::ChangeSubjectOk); });
        g_clicked = false;
        // A timer without a window gets its id from Windows, so KillTimer needs the returned
        // value.
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, SaveThenDone);
        outcome = ShowBrowserView(owner, {&viewing});
        KillTimer(nullptr, timer);
        EXPECT_TRUE(g_clicked) << (boxes.empty() ? std::string("no box") : boxes.back());
    }
    HWND owner = nullptr;
    PreviewRequest viewing;
    ViewerOutcome outcome;
};

// Account and number of rows 1 to 3. The loaded message, account 1 number 2, is row 2; row 1
// shares just the account and row 3 just the number, so a search comparing one of the two would
// mark a wrong row.
const std::vector<server_marks::HeaderRow> kRows = {{1, 1}, {1, 2}, {2, 2}};

TEST_F(BrowserSave, ASavedServerMessageIsMarkedForDeletionAndAsDownloaded) {
    SetRows(HeaderLists.MainHeaderGrid, kRows);
    SaveInView();
    EXPECT_EQ(outcome.SaveFolderChosen, 1);
    EXPECT_EQ(FilesIn(inbox + "Kept\\").size(), 1u);
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, 2), "Del");
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 2), "OK");
    for (int row : {1, 3}) {
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, row), "") << row;
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, row), "") << row;
    }
}

TEST_F(BrowserSave, TheKnownSendersGridIsSearchedWhenTheMainGridHasNoRowAndGoogleMailGetsNoDeleteMark) {
    // The main grid holds account 1 number 1 alone, so the search has to go on to the known
    // senders' grid, where row 2 matches.
    SetRows(HeaderLists.MainHeaderGrid, {{1, 1}});
    SetRows(HeaderLists.KnownHeaderGrid, kRows);
    SetAccountField(CurrentAccountRecord.Pop3Server, "pop.gmail.com");
    SaveInView();
    EXPECT_EQ(Cell(HeaderLists.KnownHeaderGrid, 4, 2), "");
    EXPECT_EQ(Cell(HeaderLists.KnownHeaderGrid, 10, 2), "OK");
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 1), "");
}

TEST_F(BrowserSave, NothingIsMarkedWhenTheSaveWasCancelledFailedOrTheMessageIsNotFromTheServer) {
    struct Case {
        const char* what;
        std::string folder;
        int serverMessage;
        int saved;  // the message file was written
    };
    // Three different reasons for no mark: no folder was chosen, the write failed, or the write
    // succeeded for a message that is not on the server. The stored message comes last because it
    // leaves CurrentFilePath on its own file for whatever follows.
    const Case cases[] = {
        {"cancelled", "", 1, 0},
        {"the folder is missing", inbox + "Missing", 1, 0},
        {"a stored message", inbox + "Kept", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRows(HeaderLists.MainHeaderGrid, kRows);
        g_chosenFolder = c.folder;
        viewing.ViewingServerMessage = c.serverMessage;
        if (!c.serverMessage) {
            CurrentFilePath = inbox + "--070305 091437 3 Menu.eml";
            HANDLE f = CreateFileA(CurrentFilePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(f);
        }
        // Emptied so that the last box checked below belongs to this case.
        boxes.clear();
        SaveInView();
        EXPECT_EQ(outcome.SaveFolderChosen, c.saved);
        if (c.folder.find("Missing") != std::string::npos) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().find("could not be saved"), std::string::npos) << boxes.back();
        }
        for (int row : {1, 2, 3}) {
            EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, row), "") << row;
            EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, row), "") << row;
        }
    }
}

}  // namespace
