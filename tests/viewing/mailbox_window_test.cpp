// The mailbox window itself, opened as the main window's Inbox opens it and driven by messages:
// the buttons of each folder kind, changing folder in the tree, the quit check that keeps the
// window on a folder with marks, closing, and viewing its messages in the real preview window.
#include "mailbox_fixture.h"

#include <memory>

#include "text/text_util.h"
#include "ctlpack.h"
#include "toolkit/command_search.h"
#include "toolkit/ctlpack_calls.h"
#include "support/window_picture.h"
#include "mailbox/viewer_state.h"
#include "send/send_log.h"
#include "support/window_steps.h"
#include "viewing/browser_view.h"
#include "viewing/forwarding.h"
#include "mailbox/current_message.h"
#include "viewing/preview_state.h"
#include "viewing/preview_text_area.h"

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

// What one viewing from the real mailbox window showed in the real preview window.
struct ShownPreview {
    std::string header, text;
    bool operator==(const ShownPreview&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ShownPreview& s) { return out << "[" << s.header << "] [" << s.text << "]"; }

}  // namespace

TEST_F(MailboxWindowTest, EachPreviewSaysWhatItsOwnMessageIsWhateverFolderWasViewedBefore) {
    ASSERT_NE(ctlpack, nullptr);
    // A sent copy as the sender writes it, in December: its name holds a date digit "1" where a
    // received message's name holds its priority.
    SYSTEMTIME december{2026, 12, 4, 17, 12, 0, 5, 0};
    SentCopyFile copy;
    ASSERT_TRUE(copy.Open("Winter party", december, sent));
    for (const char* line : {"From: \"Ann Lee\" <ann@here.test>", "To: \"Carol Smith\" <carol@x.test>",
                             "Subject: Winter party", "Date: Thu, 17 Dec 2026 12:00:05 +0000", "X-Priority: 3",
                             "MIME-Version: 1.0", "Content-Type: text/plain; charset=us-ascii", "",
                             "See you on the 20th."})
        ASSERT_TRUE(copy.Line(line));
    const std::string sentPath = copy.Commit();
    ASSERT_FALSE(sentPath.empty());
    ASSERT_EQ(NameOf(sentPath)[FlagLetterPosition - 1], '1');
    // Received mail as the download stores it: urgent from Bob, normal from Dora.
    Write(inbox, StoredName("--", 1, 10, '1', "Urgent"),
          "From: Bob Stone <bob@x.test>\r\nTo: ann@here.test\r\nSubject: Urgent\r\n"
          "Date: Thu, 01 Jan 2009 10:00:00 +0000\r\nX-Priority: 1\r\n\r\nCall me.\r\n");
    Write(inbox, StoredName("--", 2, 10, ' ', "Hello"),
          "From: Dora Vale <dora@x.test>\r\nTo: ann@here.test\r\nSubject: Hello\r\n"
          "Date: Fri, 02 Jan 2009 10:00:00 +0000\r\nX-Priority: 3\r\n\r\nHi Ann.\r\n");
    const ShownPreview toCarol{"To: Carol Smith.  Subject: Winter party", "See you on the 20th."};
    const ShownPreview fromDora{"From: Dora Vale.  Subject: Hello", "Hi Ann."};
    const ShownPreview fromBob{"PRIORITY:HIGH - From: Bob Stone.  Subject: Urgent", "Call me."};

    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    SetMailboxViewer(nullptr);
    // A clock that stands still: however slow the machine, no viewing marks its row read, so a
    // step that runs while the list finishes a viewing finds the row as it was.
    SetMailboxViewingClock([] { return 0.0; });
    struct Road {
        const char* what;
        std::string first, then;  // the folder the window opens on, the one the tree moves to
        std::vector<ShownPreview> shown;  // rows 1 and 2 of the first folder, row 1 and 2 of the second
    } roads[] = {
        {"Sent, then Inbox", sent, inbox, {toCarol, fromDora, fromBob}},
        {"Inbox, then Sent", inbox, sent, {fromDora, fromBob, toCarol}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        std::vector<ShownPreview> seen;
        std::vector<std::string> sizes;  // the size column of each folder listed
        auto readSizes = [&](HWND w) {
            const MailboxList* list = MailboxListOf(w);
            for (int row = 1; row <= GridRowCount(list->MailboxGrid); ++row)
                sizes.push_back(GridGetText(list->MailboxGrid, Col::Size, row));
        };
        auto mailbox = [] { return Viewing.PreviewWindow ? Viewing.PreviewWindow : OpenMailbox.window; };
        // Views `row` with the View button, reads the preview and closes it with Done.
        auto view = [&](int row) -> std::vector<testing_support::WindowSteps::Step> {
            return {
                [row](HWND w) {
                    if (w != OpenMailbox.window) return false;
                    MailboxListOf(w)->MailboxGridRow = row;
                    WindowWatch::Press(w, Id::View);
                    return true;
                },
                [&seen](HWND w) {
                    if (w != Viewing.PreviewWindow || !Viewing.PreviewShown) return false;
                    std::string text = PreviewText();
                    text.erase(text.find_last_not_of("\r\n") + 1);
                    seen.push_back({testing_support::TextOf(GetDlgItem(w, PreviewId::Header)), text});
                    PostMessageA(w, WM_COMMAND, MAKEWPARAM(PreviewId::Done, 0), 0);
                    return true;
                },
            };
        };
        std::vector<testing_support::WindowSteps::Step> steps = view(1);
        const size_t firstRows = road.first == sent ? 1 : 2;
        if (firstRows == 2) for (auto& s : view(2)) steps.push_back(s);
        steps.push_back([&](HWND w) {
            if (w != OpenMailbox.window) return false;
            readSizes(w);
            SetFolderBrowserPath(GetDlgItem(w, Id::FolderTree), road.then.substr(0, road.then.size() - 1));
            return true;
        });
        for (auto& s : view(1)) steps.push_back(s);
        if (firstRows == 1) for (auto& s : view(2)) steps.push_back(s);
        steps.push_back([&](HWND w) {
            if (w != OpenMailbox.window) return false;
            readSizes(w);
            PostMessageA(w, WM_COMMAND, CmdClose, 0);
            return true;
        });
        AppPaths.CurrentMailboxFolder = road.first;  // as the main window's Sent or Inbox sets it
        testing_support::WindowSteps run(mailbox, 30000);
        run.Run(std::move(steps), [&] { OpenMailboxWindow(owner); });
        EXPECT_TRUE(run.AllRan());
        EXPECT_FALSE(run.Forced());
        EXPECT_EQ(seen, road.shown);
        // Messages under 1 KB: "1 K", as the main window's header lists show them.
        EXPECT_EQ(sizes, std::vector<std::string>(3, "1 K"));
    }
    SetMailboxViewingClock(nullptr);
    MainWindow = nullptr;
    DestroyWindow(owner);
}

namespace {
int g_browserViews = 0;
}  // namespace

TEST_F(MailboxWindowTest, TheBrowserViewsDownOpensTheNextRowsPreviewStraightIntoIt) {
    ASSERT_NE(ctlpack, nullptr);
    Write(inbox, StoredName("--", 2, 10, ' ', "Hello"),
          MessageText("Dora Vale <dora@x.test>", "Hello", "Fri, 02 Jan 2009 10:00:00 +0000", "Hi Ann.\r\n"));
    Write(inbox, StoredName("--", 1, 10, ' ', "Later"),
          MessageText("Bob Stone <bob@x.test>", "Later", "Thu, 01 Jan 2009 10:00:00 +0000", "Call me.\r\n"));
    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    SetMailboxViewer(nullptr);
    SetMailboxViewingClock([] { return 0.0; });  // no row is marked read behind the steps' back
    // The browser view: Down the first time, back to the preview the second.
    g_browserViews = 0;
    SetBrowserViewStandIn(
        [](HWND) { return ++g_browserViews == 1 ? ViewerOutcome{.BrowserDown = 1} : ViewerOutcome{}; });
    std::vector<std::string> headers;
    int viewsWhenShown = -1;
    std::vector<testing_support::WindowSteps::Step> steps = {
        [](HWND w) {
            if (w != OpenMailbox.window) return false;
            MailboxListOf(w)->MailboxGridRow = 1;
            WindowWatch::Press(w, Id::View);
            return true;
        },
        [&](HWND w) {
            if (w != Viewing.PreviewWindow || !Viewing.PreviewShown) return false;
            headers.push_back(testing_support::TextOf(GetDlgItem(w, PreviewId::Header)));
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(PreviewId::F2, 0), 0);
            return true;
        },
        // Row 2's preview, which went into the browser view by itself and came back.
        [&](HWND w) {
            if (w != Viewing.PreviewWindow || !Viewing.PreviewShown || g_browserViews < 2) return false;
            headers.push_back(testing_support::TextOf(GetDlgItem(w, PreviewId::Header)));
            viewsWhenShown = g_browserViews;
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(PreviewId::Done, 0), 0);
            return true;
        },
        [](HWND w) {
            if (w != OpenMailbox.window) return false;
            PostMessageA(w, WM_COMMAND, CmdClose, 0);
            return true;
        },
    };
    AppPaths.CurrentMailboxFolder = inbox;
    testing_support::WindowSteps run([] { return Viewing.PreviewWindow ? Viewing.PreviewWindow : OpenMailbox.window; },
                                     30000);
    run.Run(std::move(steps), [&] { OpenMailboxWindow(owner); });
    EXPECT_TRUE(run.AllRan());
    EXPECT_FALSE(run.Forced());
    EXPECT_EQ(headers,
              (std::vector<std::string>{"From: Dora Vale.  Subject: Hello", "From: Bob Stone.  Subject: Later"}));
    EXPECT_EQ(viewsWhenShown, 2);
    SetBrowserViewStandIn(nullptr);
    SetMailboxViewingClock(nullptr);
    MainWindow = nullptr;
    DestroyWindow(owner);
}

namespace {
std::vector<std::string> g_forwarded;  // the subject of each message forwarded
}  // namespace

TEST_F(MailboxWindowTest, ForwardForwardsTheRowItOpenedAndNotTheRowsStepsGoOnTo) {
    ASSERT_NE(ctlpack, nullptr);
    Write(inbox, StoredName("--", 3, 10, ' ', "Hello"),
          MessageText("Dora Vale <dora@x.test>", "Hello", "Sat, 03 Jan 2009 10:00:00 +0000", "Hi Ann.\r\n"));
    Write(inbox, StoredName("--", 2, 10, ' ', "Later"),
          MessageText("Bob Stone <bob@x.test>", "Later", "Fri, 02 Jan 2009 10:00:00 +0000", "Call me.\r\n"));
    Write(inbox, StoredName("--", 1, 10, ' ', "Lunch"),
          MessageText("Ann Lee <ann@x.test>", "Lunch", "Thu, 01 Jan 2009 10:00:00 +0000", "At one.\r\n"));
    HWND owner = stand_in::OpenDialog("main");
    MainWindow = owner;
    SetMailboxViewer(nullptr);
    SetMailboxViewingClock([] { return 0.0; });
    SetForwardingStandIn([](HWND) { g_forwarded.push_back(CurrentMessage.Subject); });
    // The browser view goes Down at its first opening and back to its preview after that.
    g_browserViews = 0;
    SetBrowserViewStandIn(
        [](HWND) { return ++g_browserViews == 1 ? ViewerOutcome{.BrowserDown = 1} : ViewerOutcome{}; });
    struct Road {
        const char* what;
        int stepDown;  // the command that leaves row 1 for row 2
    } roads[] = {
        {"Down in the browser view", PreviewId::F2},
        {"Down in the preview", PreviewId::CtrlDown},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        g_forwarded.clear();
        g_browserViews = 0;
        std::vector<std::string> headers;
        std::vector<testing_support::WindowSteps::Step> steps = {
            [](HWND w) {
                if (w != OpenMailbox.window) return false;
                MailboxListOf(w)->MailboxGridRow = 1;
                WindowWatch::Press(w, Id::Forward);
                return true;
            },
            [&](HWND w) {
                if (w != Viewing.PreviewWindow || !Viewing.PreviewShown || g_forwarded.empty()) return false;
                headers.push_back(testing_support::TextOf(GetDlgItem(w, PreviewId::Header)));
                PostMessageA(w, WM_COMMAND, MAKEWPARAM(road.stepDown, 0), 0);
                return true;
            },
            // Row 2's preview, settled: its browser view (if it opened into one) has come back.
            [&](HWND w) {
                if (w != Viewing.PreviewWindow || !Viewing.PreviewShown) return false;
                const std::string header = testing_support::TextOf(GetDlgItem(w, PreviewId::Header));
                if (header == headers[0] || (road.stepDown == PreviewId::F2 && g_browserViews < 2)) return false;
                headers.push_back(header);
                PostMessageA(w, WM_COMMAND, MAKEWPARAM(PreviewId::Done, 0), 0);
                return true;
            },
            [](HWND w) {
                if (w != OpenMailbox.window) return false;
                PostMessageA(w, WM_COMMAND, CmdClose, 0);
                return true;
            },
        };
        AppPaths.CurrentMailboxFolder = inbox;
        testing_support::WindowSteps run(
            [] { return Viewing.PreviewWindow ? Viewing.PreviewWindow : OpenMailbox.window; }, 30000);
        run.Run(std::move(steps), [&] { OpenMailboxWindow(owner); });
        EXPECT_TRUE(run.AllRan());
        EXPECT_FALSE(run.Forced());
        EXPECT_EQ(headers,
                  (std::vector<std::string>{"From: Dora Vale.  Subject: Hello", "From: Bob Stone.  Subject: Later"}));
        EXPECT_EQ(g_forwarded, std::vector<std::string>{"Hello"});
    }
    SetForwardingStandIn(nullptr);
    SetBrowserViewStandIn(nullptr);
    SetMailboxViewingClock(nullptr);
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
