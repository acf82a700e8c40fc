/*
 * Runs the browser view in its real modal loop and checks what it shows, what it calls on the
 * hosted control and what it leaves behind. A view test sets the shared state and the owner, then
 * hands View a list of steps that act on the live window and copy what they see into locals. A
 * step that returns false is asked again on the next tick, which is how the tests wait for posted
 * input. Where the view opens, some step has to close it, because View returns only then and the
 * assertions follow. Command lists, read-aloud text and colour codes are checked by plain tests
 * that open no window.
 */
#include "viewing/browser_view.h"

#include <algorithm>
#include <set>

#include "accessories/notepad.h"
#include "base/paths.h"
#include "support/box_answers.h"
#include "support/window_picture.h"
#include "toolkit/command_search.h"
#include "toolkit/xpbutton.h"
#include "browser_view_fixture.h"

namespace {

using namespace browserviewtest;
using testing_support::ClassOf;
using testing_support::TextOf;

// Counts the recorded calls that match both the method and the exact address. Compared with the
// size of Calls, it also shows whether anything else was called on the control.
int NavigationsTo(const std::string& address) {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const BrowserCall& c) {
        return c.method == "NAVIGATE" && c.argument == address;
    }));
}

// ---- The pane, the control and what it is told ---------------------------------------------------

TEST_F(BrowserViewTest, ThePaneHostsTheControlWhichGoesToThePageAndReceivedMailRunsNothing) {
    struct Case {
        OwnerKind owner;
        int navigations;       // NAVIGATE with the page, once or twice
        bool receivedMail;     // the program's own site answers the download control
    };
    // The owner decides both results: Preview and Other navigate twice and the rest once, while
    // Preview and Attached are the two treated as received mail.
    const Case cases[] = {
        {OwnerKind::Preview, 2, true},      {OwnerKind::Attached, 1, true},  {OwnerKind::Compose, 1, false},
        {OwnerKind::ThemeEditor, 1, false}, {OwnerKind::FilePicker, 1, false}, {OwnerKind::Other, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OwnerName(c.owner));
        // SetUp runs once per test, not once per case, and the same owner window serves all
        // rounds. Without this reset the second round would find it registered as Preview and as
        // Attached at once.
        Viewing = ViewingState{};
        ComposeShown.window = ThemeEditor.ThemeEditorWindow = FilePicker.FilePickerWindow = nullptr;
        BecomeOwner(c.owner);
        Calls.clear();
        std::string paneClass, paneText, urlText;
        long flags = 0;
        // Starts as a failure, so a received-mail case cannot pass unless the control's site
        // really answered.
        HRESULT asked = E_FAIL;
        // The pane and its text are read inside the step because these windows are gone once View
        // returns.
        View({[&](HWND view) {
            HWND pane = GetDlgItem(view, Pane);
            paneClass = ClassOf(pane);
            paneText = TextOf(pane);
            urlText = TextOf(GetDlgItem(view, UrlBox));
            asked = testing_support::AskAmbientDownloadControl(pane, flags);
            SavePicture(view, std::string("browser_view_") + OwnerName(c.owner) + ".bmp");
            Click(view, Done);
            return true;
        }});
        EXPECT_EQ(paneClass, "AtlAxWin");
        EXPECT_EQ(paneText, "Shell.Explorer");
        EXPECT_EQ(urlText, CurrentFilePath);
        EXPECT_EQ(NavigationsTo(CurrentFilePath), c.navigations);
        // Together with the count above, this proves that the control was told nothing besides
        // going to the page.
        EXPECT_EQ(static_cast<int>(Calls.size()), c.navigations);
        if (c.receivedMail) {
            EXPECT_EQ(asked, S_OK);
            EXPECT_EQ(flags, ReceivedMailDownloadControl);
        } else {
            // Either result will do for the other owners: the site does not answer at all, or it
            // answers with flags other than those for received mail.
            EXPECT_TRUE(FAILED(asked) || flags != ReceivedMailDownloadControl);
        }
        EXPECT_EQ(HostedBrowserActive, 0);
        EXPECT_EQ(OpenBrowserView(), nullptr);
    }
}

TEST_F(BrowserViewTest, TheUrlBoxGoesWhereItsTextSaysAndBackAndForwardAreCalledByName) {
    Viewing.PreviewWindow = owner;
    View({[](HWND view) {
              // Drops the navigation to the page made on opening, so that index 0 below is the
              // address typed here.
              Calls.clear();
              SetWindowTextA(GetDlgItem(view, UrlBox), "about:blank");
              testing_support::PressKey(GetDlgItem(view, UrlBox), VK_RETURN);
              return true;
          },
          [](HWND view) {
              // Waits until Enter in the box has led to a call. Clicking earlier could put Go
              // ahead of it and spoil the order checked below.
              if (Calls.empty()) return false;
              SetWindowTextA(GetDlgItem(view, UrlBox), "");
              Click(view, Go);
              Click(view, Back);
              Click(view, Forward);
              Click(view, Done);
              return true;
          }});
    // Four calls: Enter in the box, Go with the box empty, Back and Forward. It is an ASSERT
    // because the lines below index into Calls.
    ASSERT_EQ(Calls.size(), 4u);
    EXPECT_EQ(Calls[0].method, "NAVIGATE");
    EXPECT_EQ(Calls[0].argument, "about:blank");
    // An empty box navigates too.
    EXPECT_EQ(Calls[1].method, "NAVIGATE");
    EXPECT_EQ(Calls[1].argument, "");
    EXPECT_EQ(Calls[2].method, "GOBACK");
    EXPECT_EQ(Calls[3].method, "GOFORWARD");
}

TEST_F(BrowserViewTest, AControlThatCannotBeMadeIsToldWithThePageAndTheViewReturns) {
    Viewing.PreviewWindow = owner;
    BrowserProgId = "No.Such.Control";
    // Has to exist before View, since the message box comes up while the view is being opened.
    BoxAnswers boxes;
    // With no steps there is nothing to press Done, so the view has to return by itself. View's
    // own check fails if it had to be forced shut.
    View({});
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find(CurrentFilePath), std::string::npos) << boxes.Texts()[0];
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(HostedBrowserActive, 0);
    EXPECT_EQ(outcome.Delete + outcome.Reply + outcome.BrowserUp + outcome.BrowserDown, 0);
}

// ---- Buttons by owner ------------------------------------------------------------------------------

TEST_F(BrowserViewTest, EachOwnerGetsItsButtons) {
    // The nine controls expected under any owner; a case adds its own in `extra`. The list after
    // it names the 19 ids that are looked up, so a new button has to be added there or its
    // presence goes unnoticed.
    const std::set<int> common = {Notes, Back, Forward, UrlBox, Go, FullNormal, Source, Done, Pane};
    const std::set<int> all = {Notes, Back,   Forward, UrlBox,  Go,       FullNormal, Size1024, YourSetting, Save, Source,
                               Reply, Up,     Down,    SendNow, DeleteUp, Delete,     DeleteDown, Done,     Pane};
    struct Case {
        OwnerKind owner;
        int mailboxOpen;
        int screenWidth;
        int buttonSet;
        std::set<int> extra;
    };
    // The 1024x768 and Your Setting pair needs a screen wider than 1024: the compose rows at 1024
    // and 1025 sit on either side of the limit. An open mailbox window takes Save away and
    // switches the button set. Other shares its button sets with Preview yet lacks Reply, Up and
    // Down, so the set alone does not tell which buttons exist.
    const Case cases[] = {
        {OwnerKind::Preview, 0, 1280, MessageButtons, {Save, Reply, Up, Down, DeleteUp, Delete, DeleteDown}},
        {OwnerKind::Preview, 1, 1280, MessageButtonsNoSave, {Reply, Up, Down, DeleteUp, Delete, DeleteDown}},
        {OwnerKind::Compose, 0, 1280, ComposeButtons, {SendNow, Size1024, YourSetting}},
        {OwnerKind::Compose, 0, 1024, ComposeButtons, {SendNow}},
        {OwnerKind::Compose, 0, 1025, ComposeButtons, {SendNow, Size1024, YourSetting}},
        {OwnerKind::ThemeEditor, 0, 1280, PageButtons, {Size1024, YourSetting}},
        {OwnerKind::ThemeEditor, 1, 1024, PageButtons, {}},
        {OwnerKind::FilePicker, 0, 1280, PageButtons, {}},
        {OwnerKind::Attached, 0, 1280, PageButtons, {}},
        {OwnerKind::Other, 0, 1280, MessageButtons, {Save, DeleteUp, Delete, DeleteDown}},
        {OwnerKind::Other, 1, 1280, MessageButtonsNoSave, {DeleteUp, Delete, DeleteDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OwnerName(c.owner)) + " mailbox " + std::to_string(c.mailboxOpen) + " screen " +
                     std::to_string(c.screenWidth));
        Viewing = ViewingState{};
        ComposeShown.window = ThemeEditor.ThemeEditorWindow = FilePicker.FilePickerWindow = nullptr;
        BecomeOwner(c.owner);
        // `viewing` and the screen width outlive a round, so both are set for each case, zero
        // included.
        viewing.MailboxWindowOpen = c.mailboxOpen;
        ScreenMetrics.ScreenWidth = c.screenWidth;
        std::set<int> present;
        bool pairShownRight = true;
        std::vector<std::string> problems;
        // No button set is expected to be -1, so a step that never ran shows up as a mismatch.
        int buttonSet = -1;
        View({[&](HWND view) {
            buttonSet = WindowState<BrowserViewState>(view)->BrowserButtonSet;
            for (int id : all)
                if (GetDlgItem(view, id)) present.insert(id);
            // The two buttons take turns: the view starts with 1024x768 shown and Your Setting
            // present but hidden. Where the pair is missing, the flag keeps its initial true.
            if (GetDlgItem(view, Size1024))
                pairShownRight = IsWindowVisible(GetDlgItem(view, Size1024)) && !IsWindowVisible(GetDlgItem(view, YourSetting));
            // These buttons carry a picture in place of a caption, so their text has to be empty.
            // Ones the owner does not get are skipped here, as their absence is judged by the
            // comparison of sets below.
            for (int id : {Back, Forward, Up, Down, DeleteUp, Delete, DeleteDown})
                if (HWND b = GetDlgItem(view, id)) {
                    if (GetXPButtonImagePlacement(b) != 12) problems.push_back("placement of " + std::to_string(id));
                    if (!TextOf(b).empty()) problems.push_back("text on icon button " + std::to_string(id));
                }
            for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
                     {Notes, "Notes"}, {Go, "GO!"}, {FullNormal, "Full / Normal"}, {Size1024, "1024x768"},
                     {YourSetting, "Your Setting"}, {Save, "Save"}, {Source, "Source"}, {Reply, "Reply"},
                     {SendNow, "Send Now"}, {Done, "Done"}})
                if (HWND b = GetDlgItem(view, id); b && TextOf(b) != text) problems.push_back("text of " + std::string(text));
            Click(view, Done);
            return true;
        }});
        std::set<int> expected = common;
        expected.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(present, expected);
        EXPECT_EQ(buttonSet, c.buttonSet);
        EXPECT_TRUE(pairShownRight);
        // The message after << is evaluated only when the check fails, that is when there is a
        // first problem. On an empty vector front() would be undefined.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST_F(BrowserViewTest, TheTitleNamesTheMessageAListLastSelected) {
    struct Case {
        std::string correspondent, subject, priority;
        int sent;
        std::string title;
    };
    // Sent mail turns "From" into "To" and drops the priority even when one is set. An empty
    // subject leaves out its whole part, and an empty correspondent leaves the bare program title
    // although a subject and a priority are there.
    const Case cases[] = {
        {"Ann", "Lunch", "", 0, ProgramTitle + " - From: Ann.  Subject: Lunch"},
        {"Ann", "Lunch", "PRIORITY:HIGH - ", 0, ProgramTitle + " - PRIORITY:HIGH - From: Ann.  Subject: Lunch"},
        {"Bob", "Plans", "PRIORITY:LOW - ", 1, ProgramTitle + " - To: Bob.  Subject: Plans"},
        {"Ann", "", "", 0, ProgramTitle + " - From: Ann."},
        {"", "Lunch", "PRIORITY:HIGH - ", 0, ProgramTitle},
    };
    // No owner handle is set in this test, so the titles are checked for an owner the view does
    // not recognise.
    for (const Case& c : cases) {
        CurrentMessage.Correspondent = c.correspondent;
        CurrentMessage.Subject = c.subject;
        viewing.ViewedPriorityText = c.priority;
        viewing.ViewingSentMail = c.sent;
        std::string title;
        View({[&](HWND view) {
            title = TextOf(view);
            Click(view, Done);
            return true;
        }});
        EXPECT_EQ(title, c.title);
    }
}

// ---- Layout and sizes ------------------------------------------------------------------------------

TEST_F(BrowserViewTest, EverySizeChangeLaysTheControlsOutFromTheRightEdge) {
    Viewing.PreviewWindow = owner;
    struct Place {
        int id, fromRight, width;
    };
    // fromRight is the distance from the client's right edge to the control's left edge. In a
    // client 1200 wide, Go starts at 1200 - 645 = 555 and, being 60 wide, ends at 615, just where
    // Full / Normal starts (1200 - 585).
    const Place rightHand[] = {{Go, 645, 60},      {FullNormal, 585, 100}, {Save, 430, 60},  {Source, 370, 60},
                               {Reply, 310, 60},   {Up, 250, 30},          {Down, 220, 30},  {DeleteUp, 170, 30},
                               {Delete, 140, 30},  {DeleteDown, 110, 30},  {Done, 80, 60}};
    std::vector<std::string> problems;
    std::vector<int> widths;
    // Run by every step before it resizes or closes, so it judges the layout the previous size
    // change produced. Problems are collected and reported after the view has closed.
    auto check = [&](HWND view) {
        const RECT client = ClientRect(view);
        const int w = client.right, h = client.bottom;
        widths.push_back(w);
        if (BrowserView.LastViewWidth != w) problems.push_back("LastViewWidth " + std::to_string(BrowserView.LastViewWidth));
        for (const Place& p : rightHand) {
            const RECT r = ChildRect(view, p.id);
            if (r.left != w - p.fromRight || r.top != 7 || r.right - r.left != p.width || r.bottom - r.top != 24)
                problems.push_back("control " + std::to_string(p.id) + " at width " + std::to_string(w));
        }
        // The box takes up the spare width: it runs from 134 to 134 + w - 780 = w - 646, one pixel
        // short of Go at w - 645. Widening Go or moving it needs this width changed as well.
        const RECT url = ChildRect(view, UrlBox);
        if (url.left != 134 || url.right - url.left != w - 780) problems.push_back("url box at " + std::to_string(w));
        // The pane leaves 20 pixels free at the right (10 + w - 30) and 50 at the bottom (40 + h -
        // 90).
        const RECT pane = ChildRect(view, Pane);
        if (pane.left != 10 || pane.top != 40 || pane.right - pane.left != w - 30 || pane.bottom - pane.top != h - 90)
            problems.push_back("pane at " + std::to_string(w));
        const RECT notes = ChildRect(view, Notes);
        if (notes.left != 10 || notes.right - notes.left != 60) problems.push_back("notes");
    };
    View({[&](HWND view) {
              check(view);
              // The sizes are those of the whole window, frame included, so the client width
              // measured next is below 1200. Growing first and shrinking afterwards tries both
              // directions.
              SetWindowPos(view, nullptr, 0, 0, 1200, 800, SWP_NOMOVE | SWP_NOZORDER);
              return true;
          },
          [&](HWND view) {
              check(view);
              SetWindowPos(view, nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
              return true;
          },
          [&](HWND view) {
              check(view);
              SavePicture(view, "browser_view_1000.bmp");
              Click(view, Done);
              return true;
          }});
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_LT(widths[2], widths[1]);
    // The last width stays in the shared state after the window is gone.
    EXPECT_EQ(BrowserView.LastViewWidth, widths[2]);
}

TEST_F(BrowserViewTest, TheViewOpensAtTheMainWindowsPlaceAndItsSizesFollowTheMainWindow) {
    // A real window, because the view takes its place and size from the main window; the fixture
    // otherwise leaves that handle null.
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 980, 720, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    MainWindow = main;
    // A compose owner, since the preview gets no 1024x768 and Your Setting buttons.
    ComposeShown.window = owner;
    // Measured before the view opens, so the expected values do not depend on anything the view
    // does to the main window.
    const RECT mainRect = WindowRect(main), mainClient = ClientRect(main);
    RECT opened{}, openedClient{}, small{}, back{}, full{}, normal{};
    bool pairAfter1024 = false, pairAfterSetting = false, pairAfterFull = false;
    int flagsAfter1024 = -1, flagsAfterFull = -1, flagsAfterNormal = -1;
    View({[&](HWND view) {
              opened = WindowRect(view);
              openedClient = ClientRect(view);
              Click(view, Size1024);
              return true;
          },
          [&](HWND view) {
              small = WindowRect(view);
              pairAfter1024 = !IsWindowVisible(GetDlgItem(view, Size1024)) && IsWindowVisible(GetDlgItem(view, YourSetting));
              // The sum is 0 only if neither the window's own flag nor the shared one is set.
              flagsAfter1024 = WindowState<BrowserViewState>(view)->ViewMaximized + BrowserView.OpenViewMaximized;
              SavePicture(view, "browser_view_1024x768.bmp");
              Click(view, YourSetting);
              return true;
          },
          [&](HWND view) {
              back = WindowRect(view);
              pairAfterSetting = IsWindowVisible(GetDlgItem(view, Size1024)) && !IsWindowVisible(GetDlgItem(view, YourSetting));
              // Pressed again so that Your Setting is the visible one when F2 arrives. Otherwise
              // the pair would already stand as expected and the check after maximizing would
              // prove nothing.
              Click(view, Size1024);
              Key(view, VK_F2);
              return true;
          },
          [&](HWND view) {
              // The key may be handled after the step that sent it, so the step is repeated until
              // the window is maximized.
              if (!IsZoomed(view)) return false;
              full = WindowRect(view);
              pairAfterFull = IsWindowVisible(GetDlgItem(view, Size1024)) && !IsWindowVisible(GetDlgItem(view, YourSetting));
              // The window's flag counts ten and the shared one counts one: 11 means both are set,
              // while 10 or 1 would show which of them is missing.
              flagsAfterFull = WindowState<BrowserViewState>(view)->ViewMaximized * 10 + BrowserView.OpenViewMaximized;
              Click(view, FullNormal);
              return true;
          },
          [&](HWND view) {
              if (IsZoomed(view)) return false;
              normal = WindowRect(view);
              flagsAfterNormal = WindowState<BrowserViewState>(view)->ViewMaximized + BrowserView.OpenViewMaximized;
              Click(view, Done);
              return true;
          }});
    // The fixture destroys its owner window and nothing else, so this test removes its own and
    // clears the handle that pointed to it.
    DestroyWindow(main);
    MainWindow = nullptr;
    // Opened at the main window's place with its client size less the frames and the menu bar.
    EXPECT_EQ(opened.left, mainRect.left);
    EXPECT_EQ(opened.top, mainRect.top);
    // With a frame 4 wide, a main client width of 964 would give the view a client width of 956.
    EXPECT_EQ(openedClient.right, mainClient.right - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(openedClient.bottom,
              mainClient.bottom - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME));
    // 1024x768 is the outer size at the main window's place.
    EXPECT_EQ(small.left, mainRect.left);
    EXPECT_EQ(small.top, mainRect.top);
    EXPECT_EQ(small.right - small.left, 1024);
    EXPECT_EQ(small.bottom - small.top, 768);
    EXPECT_TRUE(pairAfter1024);
    EXPECT_EQ(flagsAfter1024, 0);
    // Your Setting: the main window's client size as outer size.
    EXPECT_EQ(back.left, mainRect.left);
    EXPECT_EQ(back.right - back.left, mainClient.right);
    EXPECT_EQ(back.bottom - back.top, mainClient.bottom);
    EXPECT_TRUE(pairAfterSetting);
    // Full / Normal maximizes and shows "1024x768" again; the second press restores.
    EXPECT_EQ(flagsAfterFull, 11);
    EXPECT_TRUE(pairAfterFull);
    EXPECT_GT(full.right - full.left, back.right - back.left);
    // Restoring goes back to the main window's client size, not to the 1024x768 chosen just before
    // F2.
    EXPECT_EQ(normal.left, mainRect.left);
    EXPECT_EQ(normal.right - normal.left, mainClient.right);
    EXPECT_EQ(normal.bottom - normal.top, mainClient.bottom);
    EXPECT_EQ(flagsAfterNormal, 0);
}

// ---- Closing commands and the requests they leave -------------------------------------------------

TEST_F(BrowserViewTest, EveryClosingCommandLeavesItsRequests) {
    // What a command does to the remembered cursor position: None forgets it, Now stores where the
    // cursor is at that moment, Kept leaves the earlier value alone.
    enum Cursor { None, Now, Kept };
    struct Case {
        const char* what;
        OwnerKind owner;
        int composePreview;
        std::function<void(HWND)> act;
        int del, reply, up, down, forward;
        int openMaximized;
        Cursor cursor;
    };
    // Both helpers capture by value, because the function they return is stored in the case table
    // and called long after the helper has returned.
    auto click = [](int id) { return [id](HWND v) { Click(v, id); }; };
    auto key = [](WPARAM k) { return [k](HWND v) { Key(v, k); }; };
    // The numbers are delete, reply, up, down, forward and the maximized flag: "Delete and Up"
    // leaves 1, 0, 1, 0, 0, 0. Send Now, and F4 in a compose preview, come back as a delete
    // request. F3 asks for a reply even over the file picker, which has no Reply button. The close
    // box keeps the cursor position, whereas Done and Esc forget it.
    const Case cases[] = {
        {"Done", OwnerKind::Preview, 0, click(Done), 0, 0, 0, 0, 0, 0, None},
        {"Esc", OwnerKind::Preview, 0, key(VK_ESCAPE), 0, 0, 0, 0, 0, 0, None},
        {"close box", OwnerKind::Preview, 0, [](HWND v) { PostMessageA(v, WM_CLOSE, 0, 0); }, 0, 0, 0, 0, 0, 0, Kept},
        {"Reply", OwnerKind::Preview, 0, click(Reply), 0, 1, 0, 0, 0, 0, Kept},
        {"F3", OwnerKind::Preview, 0, key(VK_F3), 0, 1, 0, 0, 0, 0, Kept},
        {"F3 over a page", OwnerKind::FilePicker, 0, key(VK_F3), 0, 1, 0, 0, 0, 0, Kept},
        {"Send Now", OwnerKind::Compose, 1, click(SendNow), 1, 0, 0, 0, 0, 0, Kept},
        {"F4 in a compose preview", OwnerKind::Compose, 1, key(VK_F4), 1, 0, 0, 0, 0, 0, Kept},
        {"F4 forwards", OwnerKind::Preview, 0, key(VK_F4), 0, 0, 0, 0, 1, 0, Kept},
        // Only the preview acts on a forward request: for the others it is gone when the view returns.
        {"F4 over an attached message", OwnerKind::Attached, 0, key(VK_F4), 0, 0, 0, 0, 0, 0, Kept},
        {"Delete", OwnerKind::Preview, 0, click(Delete), 1, 0, 0, 0, 0, 0, Now},
        {"Delete and Up", OwnerKind::Preview, 0, click(DeleteUp), 1, 0, 1, 0, 0, 0, Now},
        {"Delete and Down", OwnerKind::Other, 0, click(DeleteDown), 1, 0, 0, 1, 0, 0, Now},
        {"Up", OwnerKind::Preview, 0, click(Up), 0, 0, 1, 0, 0, 0, Now},
        {"Down", OwnerKind::Preview, 0, click(Down), 0, 0, 0, 1, 0, 0, Now},
    };
    // A recognisable position, set anew before each case, so that kept, forgotten and replaced can
    // be told apart.
    const POINT kept{5, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewing = ViewingState{};
        ComposeShown.window = ThemeEditor.ThemeEditorWindow = FilePicker.FilePickerWindow = nullptr;
        BecomeOwner(c.owner);
        ComposeShown.ComposePreviewMode = c.composePreview;
        BrowserView.RememberedCursorPos = kept;
        BrowserView.OpenViewMaximized = 0;
        POINT cursor{};
        View({[&](HWND view) {
            // Read just before the command, because the view stores the position while it handles
            // it. Moving the mouse in between would upset the cases marked Now.
            GetCursorPos(&cursor);
            c.act(view);
            return true;
        }});
        EXPECT_EQ(outcome.Delete, c.del);
        EXPECT_EQ(outcome.Reply, c.reply);
        EXPECT_EQ(outcome.BrowserUp, c.up);
        EXPECT_EQ(outcome.BrowserDown, c.down);
        EXPECT_EQ(outcome.ForwardRequest, c.forward);
        EXPECT_EQ(BrowserView.OpenViewMaximized, c.openMaximized);
        const POINT p = BrowserView.RememberedCursorPos;
        // A forgotten position is recognised by x being 0; y is not looked at.
        if (c.cursor == None) EXPECT_EQ(p.x, 0);
        if (c.cursor == Kept) EXPECT_TRUE(p.x == kept.x && p.y == kept.y);
        if (c.cursor == Now) EXPECT_TRUE(p.x == cursor.x && p.y == cursor.y);
        EXPECT_EQ(HostedBrowserActive, 0);
        EXPECT_EQ(outcome.AnsweredFlag, 0);
    }
}

TEST_F(BrowserViewTest, KeysThatDoNotCloseLeaveTheViewOpen) {
    // F3 in a compose preview only beeps; Esc while speech runs only asks the speech to stop.
    ComposeShown.window = owner;
    ComposeShown.ComposePreviewMode = 1;
    bool openAfterF3 = false, openAfterEsc = false;
    int stop = 0;
    View({[](HWND view) {
              Key(view, VK_F3);
              return true;
          },
          [&](HWND view) {
              openAfterF3 = IsWindowVisible(view);
              // Set from inside the step, so speech counts as running when Esc is handled. The
              // view then has to stay open and raise the stop request.
              Speech.SpeechBusy = 1;
              Key(view, VK_ESCAPE);
              return true;
          },
          [&](HWND view) {
              openAfterEsc = IsWindowVisible(view);
              stop = Speech.SpeechStopRequest;
              // Ends the pretended speech and takes back the request Esc made. The request found
              // after the view has returned can then only come from closing it.
              Speech.SpeechBusy = 0;
              Speech.SpeechStopRequest = 0;
              Click(view, Done);
              return true;
          }});
    EXPECT_TRUE(openAfterF3);
    EXPECT_EQ(outcome.Reply, 0);  // the F3 asked for no reply
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(stop, 1);
    // Closing asks a reading to stop.
    EXPECT_EQ(Speech.SpeechStopRequest, 1);
}

TEST_F(BrowserViewTest, ClosingDeletesTheWebArchiveAndClearsTheMaximizedState) {
    Viewing.PreviewWindow = owner;
    // Both files lie in the program folder, but only the archive may disappear: the page has to
    // survive the closing.
    const std::string archive = program.Write("om.mht", "MIME-Version: 1.0\r\n\r\n");
    const std::string page = program.Write("om.htm", "<html></html>");
    View({[](HWND view) {
              Key(view, VK_F2);
              return true;
          },
          [](HWND view) {
              // Done is pressed once the window is really maximized; otherwise there would be no
              // maximized state to clear.
              if (!IsZoomed(view)) return false;
              Click(view, Done);
              return true;
          }});
    // No attributes to be had means that the file no longer exists.
    EXPECT_EQ(GetFileAttributesA(archive.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(page.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(OpenBrowserView(), nullptr);  // the maximized state went with the window
    EXPECT_EQ(BrowserView.OpenViewMaximized, 0);
}

// ---- Commands of their own -------------------------------------------------------------------------

TEST(BrowserCommandLists, EachButtonSetHasItsList) {
    struct Case {
        int set;
        std::vector<std::string> names, keys;
    };
    // Names and keys are parallel lists, matched by index: "06 - Forward" and "F4" are both at
    // index 4, and a command without a key has an empty string. The number is part of the name and
    // need not run on, as both message sets go from 04 to 06. Adding a command means inserting
    // into both lists.
    const Case cases[] = {
        {MessageButtons,
         {"01 - Delete", "02 - Delete / Down 1 row", "03 - Delete / Up 1 row", "04 - Done", "06 - Forward",
          "07 - Go Down 1 row", "08 - Go Up 1 row", "09 - Go!", "10 - Next WEB Page", "11 - Notes",
          "12 - Previous WEB Page", "13 - Reply", "14 - Save", "15 - Screen shot", "16 - Source", "17 - URL text box"},
         {"", "Alt + Down", "Alt + Up", "", "F4", "Ctrl + Down", "Ctrl + Up", "", "", "", "", "F3", "", "F10", "", ""}},
        {ComposeButtons,
         {"01 - Done", "02 - Go!", "03 - Next WEB Page", "04 - Notes", "05 - Previous WEB Page", "06 - Send Now",
          "07 - Screen shot", "08 - Source", "09 - URL text box"},
         {"", "", "", "", "", "", "F10", "", ""}},
        {MessageButtonsNoSave,
         {"01 - Delete", "02 - Delete / Down 1 row", "03 - Delete / Up 1 row", "04 - Done", "06 - Go Down 1 row",
          "07 - Go Up 1 row", "08 - Go!", "09 - Next WEB Page", "10 - Notes", "11 - Previous WEB Page", "12 - Reply",
          "13 - Screen shot", "14 - Source", "15 - URL text box"},
         {"", "Alt + Down", "Alt + Up", "", "Ctrl + Down", "Ctrl + Up", "", "", "", "", "", "F10", "", ""}},
        {PageButtons,
         {"01 - Done", "02 - Go!", "03 - Next WEB Page", "04 - Notes", "05 - Previous WEB Page", "06 - Screen shot",
          "07 - Source", "08 - URL text box"},
         {"", "", "", "", "", "F10", "", ""}},
    };
    for (const Case& c : cases) {
        const CommandSearchRequest list = BrowserCommandSearchList(c.set);
        EXPECT_EQ(list.CommandNames, c.names) << c.set;
        EXPECT_EQ(list.CommandKeys, c.keys) << c.set;
    }
}

TEST(BrowserReadAloud, AComposePreviewLosesItsLineBreaksAndOnlyItsFirstQuotation) {
    // A line break in either case becomes one space. The first quotation goes with its marks and
    // its text, but the spaces around it stay, hence the two between a and b. Marks in the wrong
    // order, or an opening mark without a closing one, leave the text as it is.
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"Hello<br>Ann<BR>!", "Hello Ann !"},
        {"a [quote]one[unquote] b [quote]two[unquote] c", "a  b [quote]two[unquote] c"},
        {"a [unquote] b [quote] c", "a [unquote] b [quote] c"},
        {"[quote]open only", "[quote]open only"},
        {"<br><br>", "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(ComposeReadAloudText(c.text), c.read) << c.text;
}

TEST(BrowserColour, APixelsCodeIsRedGreenBlueInUpperCaseHex) {
    // A COLORREF keeps red in its lowest byte, so printing it as one hex number would give 0000FF
    // for pure red. The parts have to be taken out one by one.
    EXPECT_EQ(ColorCode(RGB(255, 0, 0)), "FF0000");
    EXPECT_EQ(ColorCode(RGB(0, 0, 0)), "000000");
    // Shows the order and the padding together: 1 becomes 01 and 0x0C becomes 0C, so the code is
    // six digits long.
    EXPECT_EQ(ColorCode(RGB(1, 0xAB, 0x0C)), "01AB0C");
}

// The text last handed to the read-aloud handler. Empty means that nothing has been read yet,
// which is what the waiting step relies on.
std::string g_read;
void RecordReading(std::string& text) { g_read = text; }

TEST_F(BrowserViewTest, F12ReadsTheComposeEditorOfAComposePreview) {
    // A child of the owner window, so it is destroyed along with it in TearDown.
    HWND editor = CreateWindowExA(0, "EDIT", "Dear Ann,<br>see you [quote]old words[unquote] soon.",
                                  WS_CHILD | ES_MULTILINE, 0, 0, 100, 50, owner, reinterpret_cast<HMENU>(4900), nullptr,
                                  nullptr);
    ASSERT_NE(editor, nullptr);
    ComposeShown.window = owner;
    ComposeShown.ComposePreviewMode = 1;
    // The variable outlives a test, and a leftover text would end the waiting below too early.
    g_read.clear();
    SetReadAloudHandler(RecordReading);
    View({[](HWND view) {
              Key(view, VK_F12);
              return true;
          },
          [](HWND view) {
              if (g_read.empty()) return false;
              Click(view, Done);
              return true;
          }});
    // The line break became a space. The quotation was cut out between its two surrounding spaces,
    // which leaves both of them before "soon".
    EXPECT_EQ(g_read, "Dear Ann, see you  soon.");
}

TEST_F(BrowserViewTest, SourceShowsThePageTheMessageUnpacksToInTheNotePad) {
    Viewing.PreviewWindow = owner;
    program.Folder("om_data\\om_system\\om_temp");
    // Left from an earlier unpacking and read-only, which Windows refuses to delete until the
    // attribute is cleared. The view has to get rid of it all the same.
    const std::string leftOver = program.Write("om_data\\om_system\\om_temp\\old.txt", "from before", FILE_ATTRIBUTE_READONLY);
    // Two versions of one message. The words "of the day" appear in the HTML part alone, so
    // finding them in the pad rules out that the plain text part was shown.
    CurrentFilePath = program.Write(
        "message.eml",
        "From: Ann <ann@example.com>\r\nSubject: Menu\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nSoup.\r\n"
        "--b\r\nContent-Type: text/html\r\n\r\n<html><body><p>Soup of the day</p></body></html>\r\n--b--\r\n");
    std::string shown;
    {
        // Set up before the view and destroyed with the inner block. The pad opens while the
        // view's loop is running, when the test itself is blocked and cannot answer it.
        ModalDriver pad(NotePadId::Text, [&](HWND d) {
            Sleep(200);
            shown = TextOf(GetDlgItem(d, NotePadId::Text));
            ModalDriver::Click(d, NotePadId::Done);
        });
        View({[](HWND view) {
                  Click(view, Source);
                  return true;
              },
              [&](HWND view) {
                  // Keeps the view open until the pad's text has been taken; pressing Done at once
                  // could close the view before the pad was seen.
                  if (shown.empty()) return false;
                  Click(view, Done);
                  return true;
              }});
    }
    EXPECT_NE(shown.find("Soup of the day"), std::string::npos) << shown;
    EXPECT_EQ(GetFileAttributesA(leftOver.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(BrowserViewTest, SourceOfAPageThatUnpacksToNoPageShowsNothing) {
    Viewing.PreviewWindow = owner;
    // An empty file has nothing to unpack, so there is no page whose source could be shown.
    CurrentFilePath = program.Write("empty.htm", "");
    bool padSeen = false;
    View({[](HWND view) {
              Click(view, Source);
              return true;
          },
          [&](HWND view) {
              // That a window does not appear gives no signal to wait for, so the step pauses
              // before it looks.
              Sleep(300);
              padSeen = ModalDriver::Find(NotePadId::Text) != nullptr;
              Click(view, Done);
              return true;
          }});
    EXPECT_FALSE(padSeen);
}

// Ctrl+L as its accelerator delivers it (the real Ctrl and Alt keys are tried alone).
TEST_F(BrowserViewTest, TheCommandSearchRunsTheChosenCommandAndACancelledSearchNothing) {
    Viewing.PreviewWindow = owner;
    // Any value with x other than 0 will do: the check at the end tells by x whether Done has
    // forgotten the position.
    BrowserView.RememberedCursorPos = {7, 8};
    // Posted, not sent: the search runs a modal loop, and a sent message would hold this step
    // until the search closed, so the next step could not answer it. The 1 in the high word marks
    // the command as coming from an accelerator.
    auto openSearch = [](HWND view) {
        PostMessageA(view, WM_COMMAND, MAKEWPARAM(KeySearch, 1), 0);
        return true;
    };
    // Makes a step that looks for the search window itself and ignores the view passed in. It is
    // asked again until the search is open; a null filter leaves the filter box untouched.
    auto answer = [](const char* filter, int button) {
        return [filter, button](HWND) {
            HWND search = testing_support::ThreadWindowWith(CommandSearchId::Grid);
            if (!search) return false;
            if (filter) SetDlgItemTextA(search, CommandSearchId::Filter, filter);
            ModalDriver::Click(search, button);
            return true;
        };
    };
    bool openAfterCancel = false;
    View({openSearch, answer(nullptr, CommandSearchId::Cancel),
          [&](HWND view) {
              // Waits for the cancelled search to be gone. The next answer could otherwise find
              // the old window in place of the newly opened one.
              if (testing_support::ThreadWindowWith(CommandSearchId::Grid)) return false;
              openAfterCancel = IsWindowVisible(view) && HostedBrowserActive;
              return true;
          },
          openSearch, answer("Done", CommandSearchId::Ok)});
    EXPECT_TRUE(openAfterCancel);
    // "04 - Done": closed with the cursor forgotten.
    EXPECT_EQ(BrowserView.RememberedCursorPos.x, 0);
    EXPECT_EQ(HostedBrowserActive, 0);
}

TEST_F(BrowserViewTest, TooltipsAnswerWhileTooltipsAreOn) {
    Viewing.PreviewWindow = owner;
    // The captions expected for the buttons of a preview without an open mailbox, the owner that
    // gets all of these.
    const std::pair<int, const char*> tips[] = {
        {Notes, "Ostra Mail Note Pad"},      {Back, "Previous WEB Page. (Right-click for Menu)"},
        {Forward, "Next WEB Page. (Right-click for Menu)"}, {Go, "Surf!"},
        {FullNormal, "F2 Full / Normal Screen"}, {Source, "View the Source."},
        {Save, "Save this message to disk"},     {Up, "Go one row UP"},
        {Down, "Go one row DOWN"},               {Reply, "Reply to this Message"},
        {DeleteUp, "Delete and go one row UP"},  {Delete, "Delete Message"},
        {DeleteDown, "Delete and go one row DOWN"}, {Done, "Done."},
    };
    std::vector<std::string> on, off;
    View({[&](HWND view) {
        // The same open view is asked twice with the switch changed in between, so the setting has
        // to be looked up when a tip is requested and not once on opening.
        for (const auto& t : tips) on.push_back(testdlg::AskTooltip(view, t.first));
        ShowToolTips = 0;
        for (const auto& t : tips) off.push_back(testdlg::AskTooltip(view, t.first));
        ShowToolTips = 1;
        Click(view, Done);
        return true;
    }});
    // An ASSERT, because the loop below uses one index for the answers and the expected texts.
    ASSERT_EQ(on.size(), std::size(tips));
    for (size_t i = 0; i < on.size(); ++i) {
        EXPECT_EQ(on[i], tips[i].second);
        EXPECT_EQ(off[i], "") << tips[i].second;
    }
}

TEST_F(BrowserViewTest, NotesOpensTheNotesFileInTheNotePadAndTheViewStays) {
    Viewing.PreviewWindow = owner;
    AppPaths.NotesFilePath = program.Write("om-notes.txt", "Buy bread.");
    std::string shown;
    bool stayed = false;
    {
        ModalDriver pad(NotePadId::Text, [&](HWND d) {
            Sleep(200);
            shown = TextOf(GetDlgItem(d, NotePadId::Text));
            ModalDriver::Click(d, NotePadId::Done);
        });
        View({[](HWND view) {
                  Click(view, Notes);
                  return true;
              },
              [&](HWND view) {
                  // Two conditions: the text has been taken and the pad has closed. Checking after
                  // the first alone would look at the view while the pad is still up, and say
                  // nothing about whether it outlasts the pad.
                  if (shown.empty() || ModalDriver::Find(NotePadId::Text)) return false;
                  stayed = IsWindowVisible(view) && HostedBrowserActive;
                  Click(view, Done);
                  return true;
              }});
    }
    // SetUp does not reset this path, so the test clears it before the folder it points into goes
    // away.
    AppPaths.NotesFilePath.clear();
    EXPECT_NE(shown.find("Buy bread."), std::string::npos) << shown;
    EXPECT_TRUE(stayed);
}

}  // namespace
