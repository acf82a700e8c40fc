// The mailbox window itself, opened as the main window's Inbox opens it and driven by messages:
// the buttons of each folder kind, changing folder in the tree, the quit check that keeps the
// window on a folder with marks, and closing.
#include "mailbox_fixture.h"

#include <memory>

#include "text/text_util.h"
#include "ctlpack.h"
#include "toolkit/command_search.h"
#include "toolkit/ctlpack_calls.h"
#include "support/window_picture.h"
#include "mailbox/viewer_state.h"

using namespace mailbox_test;
namespace Col = MailboxColumn;
namespace Id = MailboxWindowId;

namespace {

class MailboxWindowTest : public MailboxFixture {
protected:
    // Visible buttons among those that depend on the folder kind.
    static std::vector<int> ShownButtons(HWND window) {
        std::vector<int> shown;
        for (int id : {Id::Reply, Id::Rules, Id::Forward, Id::Edit, Id::Send, Id::Refresh, Id::Extract})
            if (IsWindowVisible(GetDlgItem(window, id))) shown.push_back(id);
        return shown;
    }
    static std::string TreePath(HWND window) {
        char path[MAX_PATH] = {};
        SendMessageA(GetDlgItem(window, Id::FolderTree), CPM_GETTEXT, sizeof path, reinterpret_cast<LPARAM>(path));
        return path;
    }
    static std::string Label(HWND window) { return testing_support::TextOf(GetDlgItem(window, Id::FolderLabel)); }
};

}  // namespace

TEST_F(MailboxWindowTest, FolderKindsQuitCheckAndClosing) {
    ASSERT_NE(ctlpack, nullptr);
    for (int day = 1; day <= 3; ++day)
        Write(inbox, StoredName("--", day, 10, '3', "In" + std::to_string(day)),
              MessageText("a@x.test", "In", "Thu, 0" + std::to_string(day) + " Jan 2009 10:00:00 +0000"));
    Write(sent, StoredName("--", 1, 10, ' ', "Out"), MessageText("me@here.test", "Out", "01 Jan 2009 10:00:00 +0000"));
    Write(outbox, "--09-01-01 1000003 Unsent.htm", "<! SUBJECT: Unsent >\r\n<html></html>");
    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    const std::string inboxFolder = inbox.substr(0, inbox.size() - 1);
    bool ran = false;
    std::unique_ptr<BoxAnswers> deleteQuestion;

    WindowWatch::When(Id::Done, [&](HWND w) {
        ran = true;
        EXPECT_EQ(w, OpenMailbox.window);
        EXPECT_EQ(OpenMailbox.MailboxWindowOpen, 1);
        shown = MailboxListOf(w);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(testing_support::TextOf(w), "Ostra Mail VOVU - MAILBOX");
        EXPECT_EQ(Label(w), "\\inbox");
        EXPECT_TRUE(ansi::EqualsNoCase(TreePath(w), inboxFolder)) << TreePath(w);
        EXPECT_EQ(Rows(), 3);
        EXPECT_EQ(ShownButtons(w), (std::vector<int>{Id::Reply, Id::Rules, Id::Forward, Id::Refresh, Id::Extract}));
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "mailbox_window.bmp");

        // A file changed behind the index's back (same size): a new listing keeps the indexed
        // subject, Refresh rebuilds the index and shows the file's own.
        const std::string first = Cell(Col::Path, 1);
        Write(inbox, NameOf(first), MessageText("a@x.test", "Up", "Thu, 03 Jan 2009 10:00:00 +0000"));
        FillMailboxGrid(*shown);
        EXPECT_EQ(Cell(Col::Subject, 1), "In");
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(Id::Refresh, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, Id::Refresh)));
        EXPECT_EQ(Cell(Col::Subject, 1), "Up");
        EXPECT_EQ(Cell(Col::Path, 1), first);

        // The tree reports every change of folder, and the list follows.
        struct Move {
            std::string to;
            const char* label;
            std::vector<int> shown;
            int rows;
        } moves[] = {
            {sent, "\\sent", {Id::Rules, Id::Forward, Id::Refresh}, 1},
            {outbox, "\\outbox", {Id::Edit, Id::Send}, 1},
            {inbox, "\\inbox", {Id::Reply, Id::Rules, Id::Forward, Id::Refresh, Id::Extract}, 3},
        };
        for (const Move& m : moves) {
            SetFolderBrowserPath(GetDlgItem(w, Id::FolderTree), m.to.substr(0, m.to.size() - 1));
            EXPECT_EQ(Label(w), m.label);
            EXPECT_TRUE(ansi::EqualsNoCase(AppPaths.CurrentMailboxFolder, m.to)) << AppPaths.CurrentMailboxFolder;
            EXPECT_EQ(ShownButtons(w), m.shown) << m.label;
            EXPECT_EQ(Rows(), m.rows) << m.label;
        }

        // Two rows to copy: leaving the folder asks, and No keeps the window on it.
        GridSetText(shown->MailboxGrid, Col::Copy, 1, "Copy");
        GridSetText(shown->MailboxGrid, Col::Move, 3, "Move");
        {
            BoxAnswers answers({"No", "No"});
            SetFolderBrowserPath(GetDlgItem(w, Id::FolderTree), sent.substr(0, sent.size() - 1));
            EXPECT_EQ(Label(w), "\\inbox");
            EXPECT_TRUE(ansi::EqualsNoCase(TreePath(w), inboxFolder)) << TreePath(w);
            EXPECT_EQ(Cell(Col::Copy, 1), "Copy");
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(Id::Done, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, Id::Done)));
            EXPECT_TRUE(IsWindow(w));
            EXPECT_EQ(answers.Texts(), std::vector<std::string>(2, QuitAnywayQuestion(2)));
        }
        // Only "Del" marks: closing runs Delete's question, and No still closes without deleting.
        GridSetText(shown->MailboxGrid, Col::Copy, 1, "");
        GridSetText(shown->MailboxGrid, Col::Move, 3, "");
        GridSetText(shown->MailboxGrid, Col::Del, 2, "Del");
        deleteQuestion = std::make_unique<BoxAnswers>(std::vector<std::string>{"No"});
        PostMessageA(w, WM_COMMAND, CmdClose, 0);
    });
    OpenMailboxWindow(owner);
    ASSERT_TRUE(ran);
    EXPECT_EQ(OpenMailbox.MailboxWindowOpen, 0);
    EXPECT_EQ(OpenMailbox.window, nullptr);
    shown = &list;
    ASSERT_TRUE(deleteQuestion);
    EXPECT_EQ(deleteQuestion->Texts(), std::vector<std::string>{DeleteQuestion(1)});
    for (int day = 1; day <= 3; ++day) EXPECT_TRUE(Exists(inbox + StoredName("--", day, 10, '3', "In" + std::to_string(day))));
    MainWindow = nullptr;
    DestroyWindow(owner);
}

TEST_F(MailboxWindowTest, CtrlLListsTheFolderKindsCommandsAndRunsTheChosenOne) {
    ASSERT_NE(ctlpack, nullptr);
    const std::string name = StoredName("__", 1, 10, ' ', "Out");
    Write(sent, name, MessageText("me@here.test", "Out", "01 Jan 2009 10:00:00 +0000"));
    AppPaths.CurrentMailboxFolder = sent;
    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    bool ran = false, searched = false;
    std::vector<std::string> listed;
    WindowWatch::When(Id::Done, [&](HWND w) {
        ran = true;
        shown = MailboxListOf(w);
        ASSERT_NE(shown, nullptr);
        // Changed behind the index's back (same size): only Refresh shows the file's own subject.
        Write(sent, name, MessageText("me@here.test", "New", "01 Jan 2009 10:00:00 +0000"));
        {
            ModalDriver driver(CommandSearchId::Grid, [&](HWND popup) {
                HWND grid = GetDlgItem(popup, CommandSearchId::Grid);
                for (int row = 1; row <= GridRowCount(grid); ++row) listed.push_back(GridGetText(grid, 1, row));
                HWND filter = GetDlgItem(popup, CommandSearchId::Filter);
                for (char c : std::string("Ref")) PostMessageA(filter, WM_CHAR, static_cast<WPARAM>(c), 1);
                testing_support::WaitUntil([&] { return testing_support::TextOf(filter) == "Ref"; }, 10000);
                ModalDriver::Click(popup, CommandSearchId::Ok);
            });
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(Id::CommandList, 1), 0);  // as Ctrl+L sends it
            searched = driver.Seen();
        }
        EXPECT_EQ(Cell(Col::Subject, 1), "New");
        PostMessageA(w, WM_COMMAND, CmdClose, 0);
    });
    OpenMailboxWindow(owner);
    shown = &list;
    ASSERT_TRUE(ran);
    EXPECT_TRUE(searched);
    EXPECT_EQ(listed, (std::vector<std::string>{"01 - Copy", "02 - Delete", "03 - Done", "04 - Explore",
                                                "05 - Jump to folder", "06 - Move", "07 - Notes", "09 - Rules",
                                                "08 - Refresh", "10 - Screen shot", "11 - View"}));
    MainWindow = nullptr;
    DestroyWindow(owner);
}

namespace {
class MailboxWindowTooltip : public MailboxFixture {};
}  // namespace

// The longest tooltip of the window, shown as a user sees it with the pointer on Extract: its
// bubble holds the whole text, measured in the tooltip's own font, and stays on the screen.
TEST_F(MailboxWindowTooltip, TheExtractTipShowsItsWholeText) {
    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    const std::string tipText = "Extract Pictures, Music etc. from marked message(s) and store in a folder";
    bool ran = false;
    WindowWatch::When(Id::Done, [&](HWND w) {
        ran = true;
        ShowToolTips = 1;
        RECT button;
        GetWindowRect(GetDlgItem(w, Id::Extract), &button);
        SetForegroundWindow(w);
        SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        HWND tip = DialogTooltipWindow(w);
        ASSERT_NE(tip, nullptr);
        SendMessageA(tip, TTM_POPUP, 0, 0);
        for (int i = 0; i < 20 && !IsWindowVisible(tip); ++i) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(50);
        }
        ASSERT_TRUE(IsWindowVisible(tip));
        char shown[128] = {};
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = w;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(w, Id::Extract));
        tool.lpszText = shown;
        SendMessageA(tip, TTM_GETTEXTA, sizeof shown, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(std::string(tool.lpszText ? tool.lpszText : ""), tipText);

        HDC dc = GetDC(tip);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32A(dc, tipText.c_str(), static_cast<int>(tipText.size()), &text);
        SelectObject(dc, old);
        ReleaseDC(tip, dc);
        RECT bubble;
        GetWindowRect(tip, &bubble);
        EXPECT_GE(bubble.right - bubble.left, text.cx);
        EXPECT_GE(bubble.left, 0);
        EXPECT_LE(bubble.right, GetSystemMetrics(SM_CXSCREEN));
        SendMessageA(tip, TTM_POP, 0, 0);
        WindowWatch::Press(w, Id::Done);
    });
    OpenMailboxWindow(owner);
    EXPECT_TRUE(ran);
}
