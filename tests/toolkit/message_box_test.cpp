/*
 * Checks a modal message box from inside its own message loop. RunBox starts a timer and opens the
 * box. Tick then fires on the same thread, finds the box by its text control, stores a snapshot in
 * g_view and runs the test's action, which posts the input that closes the box. The timer, the
 * snapshot and the action share the globals g_act, g_view and g_owner, so only one box can be
 * driven this way at a time. Assertions run after the box has returned its answer, on g_view and
 * on locals the action filled.
 */
#include <atomic>
#include <functional>
#include <thread>
#include "support/dialog_fixture.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "toolkit/message_box.h"
#include "support/mouse_click.h"

using namespace testdlg;

namespace {
// kText has a second use: Tick and the outsider thread recognise the box by the presence of this
// control, since its title is empty.
constexpr int kText = MessageBoxId::Text, kFrame = MessageBoxId::Frame, kReplyTo = MessageBoxId::ReplyTo,
              kStoreCopy = MessageBoxId::StoreCopy, kHigh = MessageBoxId::High;

// Mouse and Space go to the button with the given caption; Enter and Esc go to whatever has the
// focus, so the caption is ignored for them.
enum class Press { Mouse, Space, Enter, Esc };

struct Child {
    std::string cls, text;
    int id;
    DWORD style;
    RECT rect;  // in the box's client area
};

// What the box looked like while it was open.
struct BoxView {
    HWND box = nullptr;
    std::vector<Child> children;
    // Stays -1 if no box was ever seen, so a test that expects 0 cannot pass on an untouched view.
    int tipsWhileOpen = -1;
    HWND focus = nullptr;
    bool ownerEnabled = true;
    POINT cursor{};
};

// These are globals because a timer callback receives no user pointer through which RunBox could
// hand over its arguments.
std::function<void(HWND)> g_act;
BoxView g_view;
HWND g_owner = nullptr;

// Must run on the thread that owns the box, because GetFocus reports only the focus of the calling
// thread. Rectangles are converted to client coordinates, so they do not depend on where the box
// was placed.
BoxView Look(HWND box) {
    BoxView v;
    v.box = box;
    // Siblings are visited in Z order, which is also the order in which a dialog tabs through its
    // controls.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        // A null source window means screen coordinates; the rectangle is passed as two points,
        // its top left and bottom right corners.
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        v.children.push_back({ClassOf(c), TextOf(c), GetDlgCtrlID(c), static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE)), r});
    }
    v.tipsWhileOpen = ShowToolTips;
    v.focus = GetFocus();
    // Without an owner there is nothing to disable, so the field reads true.
    v.ownerEnabled = g_owner ? IsWindowEnabled(g_owner) != FALSE : true;
    GetCursorPos(&v.cursor);
    return v;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = testing_support::ThreadWindowWith(kText);
    // The timer may fire before the box exists. It is left running then, and the next tick looks
    // again.
    if (!box) return;
    // Stopped before the action runs, so that a further tick cannot run the action a second time.
    KillTimer(nullptr, id);
    // The snapshot comes before the action, so it shows the box as it opened, and the action
    // itself can already read g_view.
    g_view = Look(box);
    if (g_act) g_act(box);
}

// Shows the box (the send-options box when given options); `act` runs once on the box when it is
// up and closes it by messages.
int RunBox(const std::string& text, UINT flags, HWND owner, std::function<void(HWND)> act,
           SendOptions* options = nullptr, int centerNextMessage = 0) {
    // Clears the previous box's snapshot. If this box never appears, the test then finds an empty
    // view and not stale controls.
    g_view = {};
    g_act = std::move(act);
    g_owner = owner;
    // With no window given, the system picks the timer id and delivers the ticks through the
    // thread's message queue, so the box's own loop dispatches them while this function is blocked
    // below.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    int result = options ? ShowSendOptions(owner, text, flags, *options)
                         : ShowMessage({text, flags, "Ostra Mail VOVU", owner, centerNextMessage});
    // Normally Tick has stopped the timer already and this does nothing. It matters when the box
    // returned without being seen: a timer left running would tick into a later box.
    KillTimer(nullptr, timer);
    // The action usually captures the caller's locals by reference, so it must not outlive this
    // call.
    g_act = nullptr;
    return result;
}

// Compares the class as well as the caption, so the text control or another control with the same
// text is not taken for a button. Gives null if no button matches.
HWND ButtonOf(HWND box, const std::string& caption) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (ClassOf(c) == "XPBUTTON" && TextOf(c) == caption) return c;
    return nullptr;
}

// Posts the input and does not send it, so the calling action finishes first and the box handles
// the press afterwards from its message loop. Anything the action does after this call still
// happens on an open box.
void PressButton(HWND box, const std::string& caption, Press how) {
    HWND b = how == Press::Enter || how == Press::Esc ? GetFocus() : ButtonOf(box, caption);
    // Covers both a caption that matches no button and a box in which nothing has the focus.
    if (!b) b = box;
    switch (how) {
    case Press::Mouse: {
        POINT p = CentreOf(b);
        // The posted mouse messages carry the position 0,0, so the real cursor has to be moved to
        // put the pointer over the button.
        SetCursorPos(p.x, p.y);
        PostMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        PostMessageA(b, WM_LBUTTONUP, 0, 0);
        break;
    }
    case Press::Space:
    case Press::Enter: {
        WPARAM key = how == Press::Space ? VK_SPACE : VK_RETURN;
        PostMessageA(b, WM_KEYDOWN, key, 1);
        // The top two bits mark a key that was down and is now released; the low 1 is the repeat
        // count.
        PostMessageA(b, WM_KEYUP, key, 0xC0000001);
        break;
    }
    case Press::Esc:
        PostMessageA(b, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageA(b, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        break;
    }
}

// The caption is captured by value because the action runs later, from Tick, when the caller's
// string may be gone.
std::function<void(HWND)> Pressing(const std::string& caption, Press how) {
    return [caption, how](HWND box) { PressButton(box, caption, how); };
}

// Converts dialog units to pixels with the box's own font, so expected positions hold for any font
// size. Width and height become edges before the conversion: 5, 0, 190, 80 is mapped as the
// rectangle from 5, 0 to 195, 80.
RECT Units(HWND box, int x, int y, int w, int h) {
    RECT r{x, y, x + w, y + h};
    MapDialogRect(box, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The pointer leads into the view's vector, so a result taken from g_view is valid only until the
// next RunBox replaces the view.
const Child* ChildById(const BoxView& v, int id) {
    for (const Child& c : v.children)
        if (c.id == id) return &c;
    return nullptr;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitToolkit();
        // Keeps the pointer where each test puts it; the test of the cursor on the default button
        // turns this on again for itself.
        SetAutoCursorEnabled(false);
        // Starts at 1 so that a 0 seen while the box is open is a real change.
        ShowToolTips = 1;
    }
    void TearDown() override {
        if (MainWindow) DestroyWindow(MainWindow);
        // Cleared so that the next test does not work with the handle of a destroyed window.
        MainWindow = nullptr;
    }
};
}  // namespace

// The default button is created first but keeps its place: with MB_DEFBUTTON2 the order becomes
// Cancel, OK while Cancel stays at 100 and OK at 69. The rows with three buttons expect no
// default, even when MB_DEFBUTTON2 is set. Each box is measured while open and closed with Esc.
TEST_F(MessageBoxTest, ButtonLayoutsByFlags) {
    struct Spot { std::string caption; int x; };
    struct Case {
        UINT flags;
        std::vector<Spot> buttons;  // in creation (tab) order
        std::string defaultButton;  // empty: none
    } cases[] = {
        {0, {{"OK", 85}}, "OK"},
        {MB_ICONINFORMATION, {{"OK", 85}}, "OK"},
        {MB_OKCANCEL, {{"OK", 69}, {"Cancel", 100}}, "OK"},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{"Cancel", 100}, {"OK", 69}}, "Cancel"},
        {MB_YESNO, {{"Yes", 69}, {"No", 100}}, "Yes"},
        {MB_YESNO | MB_ICONQUESTION, {{"Yes", 69}, {"No", 100}}, "Yes"},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {{"No", 100}, {"Yes", 69}}, "No"},
        {MB_YESNOCANCEL, {{"Yes", 54}, {"No", 85}, {"Cancel", 116}}, ""},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL | MB_DEFBUTTON2, {{"Yes", 54}, {"No", 85}, {"Cancel", 116}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        std::vector<Spot> seen;
        std::vector<bool> sized, defaults;
        // The dash is a text no button has, so it shows that no button held the focus.
        std::string focused = "-";
        RECT client{}, expectedClient{};
        LONG style = 0, exStyle = 0;
        std::string title = "-";
        bool frameOk = false;
        int result = RunBox("Question?", c.flags, nullptr, [&](HWND box) {
            for (HWND b = GetWindow(box, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
                if (ClassOf(b) != "XPBUTTON") continue;
                RECT r;
                GetWindowRect(b, &r);
                MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
                // Stays -1 unless the whole rectangle matches one of the known columns, so a wrong
                // height, width or row fails the x comparison too.
                int x = -1;
                for (int u : {54, 69, 85, 100, 116})
                    if (SameRect(r, Units(box, u, 85, 30, 12))) x = u;
                seen.push_back({TextOf(b), x});
                defaults.push_back((GetWindowLongA(b, GWL_STYLE) & BS_DEFPUSHBUTTON) != 0);
            }
            if (GetFocus() && ClassOf(GetFocus()) == "XPBUTTON") focused = TextOf(GetFocus());
            GetClientRect(box, &client);
            expectedClient = Units(box, 0, 0, 200, 100);
            style = GetWindowLongA(box, GWL_STYLE);
            exStyle = GetWindowLongA(box, GWL_EXSTYLE);
            title = TextOf(box);
            // g_view can be used here because Tick fills it before it calls the action.
            const Child* frame = ChildById(g_view, kFrame);
            frameOk = frame && SameRect(frame->rect, Units(box, 5, 0, 190, 80));
            PressButton(box, "", Press::Esc);
        });
        EXPECT_EQ(IDCANCEL, result) << "Esc answers 2 whatever the buttons";
        ASSERT_EQ(c.buttons.size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(c.buttons[i].caption, seen[i].caption) << i;
            EXPECT_EQ(c.buttons[i].x, seen[i].x) << seen[i].caption;
            EXPECT_EQ(seen[i].caption == c.defaultButton, defaults[i]) << seen[i].caption;
        }
        // The expected focus is compared only where a default button exists; the three-button rows
        // leave it open.
        if (!c.defaultButton.empty()) {
            EXPECT_EQ(c.defaultButton, focused);
        }
        EXPECT_TRUE(SameRect(expectedClient, client));
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_TRUE(style & DS_MODALFRAME);
        // WS_CAPTION consists of two style bits, and one of them alone is only a border. The test
        // therefore asks that they are not both set, where a plain bit test would reject a
        // bordered box.
        EXPECT_NE(static_cast<LONG>(WS_CAPTION), style & WS_CAPTION) << "no caption bar";
        EXPECT_EQ(static_cast<LONG>(WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE), exStyle & (WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE));
        EXPECT_EQ("", title) << "the caption argument is not shown";
        EXPECT_TRUE(frameOk);
    }
}

TEST_F(MessageBoxTest, ReturnCodesOfTheButtonsAndKeys) {
    struct Case {
        const char* name;
        UINT flags;
        // Empty for Enter and Esc, which are posted to the focused control.
        std::string button;
        Press how;
        int expected;
    } cases[] = {
        {"OK by mouse", MB_OK, "OK", Press::Mouse, IDOK},
        {"Enter on OK", MB_OKCANCEL, "", Press::Enter, IDOK},
        {"Cancel by space", MB_OKCANCEL, "Cancel", Press::Space, IDCANCEL},
        {"Enter on the second default", MB_OKCANCEL | MB_DEFBUTTON2, "", Press::Enter, IDCANCEL},
        {"Yes by mouse", MB_YESNO, "Yes", Press::Mouse, IDYES},
        {"No by space", MB_YESNO, "No", Press::Space, IDNO},
        {"Enter on No as default", MB_YESNO | MB_DEFBUTTON2, "", Press::Enter, IDNO},
        {"Esc in Yes/No", MB_YESNO, "", Press::Esc, IDCANCEL},
        {"No of three", MB_YESNOCANCEL, "No", Press::Mouse, IDNO},
        {"Cancel of three", MB_YESNOCANCEL, "Cancel", Press::Space, IDCANCEL},
        {"Yes of three", 8227, "Yes", Press::Mouse, IDYES},
        {"Esc in OK", MB_OK, "", Press::Esc, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RunBox("Sure?", c.flags, nullptr, Pressing(c.button, c.how))) << c.name;
}

// Short text is moved down by leading line breaks: two for one or two lines, one for three lines,
// none from four lines on. A single line of 60 characters is enough to switch to top left without
// padding, wherever it stands. The scroll bar appears at eight line breaks and not yet at seven.
// The headline setting centres even a line of 120 characters.
TEST_F(MessageBoxTest, ShortTextsAreCentredLongOnesStartTopLeft) {
    // The two sides of the limit: 59 characters are still centred, 60 are not.
    const std::string l59(59, 'a'), l60(60, 'b');
    struct Case {
        const char* name;
        std::string text;
        bool headline;  // CenterNextMessage
        std::string shown;
        bool centred, scrolls;
    } cases[] = {
        {"one line of 59", l59, false, "\r\n\r\n" + l59, true, false},
        {"one line of 60", l60, false, l60, false, false},
        {"two short lines", "Line one\r\nLine two", false, "\r\n\r\nLine one\r\nLine two", true, false},
        {"first of two too long", l60 + "\r\nx", false, l60 + "\r\nx", false, false},
        {"second of two too long", "x\r\n" + l60, false, "x\r\n" + l60, false, false},
        {"three short lines", "a\r\nb\r\nc", false, "\r\na\r\nb\r\nc", true, false},
        {"three with a long last", "a\r\nb\r\n" + l60, false, "a\r\nb\r\n" + l60, false, false},
        {"four lines", "a\r\nb\r\nc\r\nd", false, "a\r\nb\r\nc\r\nd", false, false},
        {"eight line breaks", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", false, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", false, true},
        {"seven line breaks", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", false, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", false, false},
        {"headline", l60 + l60, true, "\r\n\r\n" + l60 + l60, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text and styles are read from the snapshot, so the box can be dismissed at once.
        RunBox(c.text, MB_OK, nullptr, Pressing("", Press::Esc), nullptr, c.headline ? 1 : 0);
        const Child* text = ChildById(g_view, kText);
        ASSERT_TRUE(text);
        EXPECT_EQ("Edit", text->cls);
        EXPECT_EQ(c.shown, text->text);
        EXPECT_EQ(c.centred, (text->style & ES_CENTER) != 0);
        EXPECT_EQ(c.scrolls, (text->style & WS_VSCROLL) != 0);
        EXPECT_TRUE(text->style & ES_READONLY);
    }
    // The heading belongs to its one box: the next box of the same text starts top left.
    RunBox(l60 + l60, MB_OK, nullptr, Pressing("", Press::Esc));
    const Child* next = ChildById(g_view, kText);
    ASSERT_TRUE(next);
    EXPECT_EQ(l60 + l60, next->text);
    EXPECT_FALSE(next->style & ES_CENTER);
}

TEST_F(MessageBoxTest, TooltipsAreOffWhileTheBoxIsOpen) {
    // Both starting values are needed: with 1 alone, code that simply switched the tips on
    // afterwards would pass as well.
    for (int before : {1, 0}) {
        ShowToolTips = before;
        RunBox("Tips?", MB_OK, nullptr, Pressing("OK", Press::Space));
        EXPECT_EQ(0, g_view.tipsWhileOpen);
        EXPECT_EQ(before, ShowToolTips) << "restored afterwards";
    }
}

TEST_F(MessageBoxTest, WithAnOwnerItIsCentredOverTheMainWindowWithTheCursorOnTheDefault) {
    // SetUp turned this off, and the cursor check below depends on it.
    SetAutoCursorEnabled(true);
    // At 100, 100 with a size of 800 by 600 the window's centre is 500, 400, which is the point
    // the position checks below are built on.
    MainWindow = CreateWindowExA(0, "Static", "main", WS_POPUP | WS_VISIBLE, 100, 100, 800, 600, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    RECT boxRect{}, noButton{};
    int result = RunBox("Delete?", MB_YESNO | MB_DEFBUTTON2, MainWindow, [&](HWND box) {
        GetWindowRect(box, &boxRect);
        GetWindowRect(ButtonOf(box, "No"), &noButton);
        // Presses Yes although No is the default, so the answer shows that the named button was
        // pressed and not the default one. Space leaves the cursor alone.
        PressButton(box, "Yes", Press::Space);
    });
    EXPECT_EQ(IDYES, result);
    const int w = boxRect.right - boxRect.left, h = boxRect.bottom - boxRect.top;
    // A box 300 pixels wide, for example, has to start at 100 + 400 - 150 = 350.
    EXPECT_EQ(100 + 400 - w / 2, boxRect.left);
    EXPECT_EQ(100 + 300 - h / 2, boxRect.top);
    EXPECT_FALSE(g_view.ownerEnabled) << "the owner is disabled while the box is open";
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    // The snapshot holds the cursor position from before the press, so only the opening of the box
    // can have moved it there.
    EXPECT_TRUE(PtInRect(&noButton, g_view.cursor)) << "cursor on the default button";

    // Without an owner the box is centred on the screen and the cursor stays where it is.
    SetCursorPos(3, 4);
    // MainWindow still exists here; passing no owner is what makes the difference.
    RunBox("Notice", MB_OK, nullptr, [&](HWND box) {
        GetWindowRect(box, &boxRect);
        PressButton(box, "OK", Press::Space);
    });
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // The two centres are halved as integers, so a small rounding difference is allowed.
    EXPECT_NEAR((area.left + area.right) / 2, (boxRect.left + boxRect.right) / 2, 2);
    EXPECT_NEAR((area.top + area.bottom) / 2, (boxRect.top + boxRect.bottom) / 2, 2);
    EXPECT_EQ(3, g_view.cursor.x);
    EXPECT_EQ(4, g_view.cursor.y);
}

// Asks the box directly which brush it would paint with, by sending the colour messages the system
// sends before drawing. Comparing brush handles with the table avoids reading pixels from the
// screen.
TEST_F(MessageBoxTest, ColoursOfTheBoxAndItsControls) {
    HBRUSH answers[3] = {};
    RunBox("Colours", MB_OK, nullptr, [&](HWND box) {
        HDC dc = GetDC(box);
        answers[0] = reinterpret_cast<HBRUSH>(SendMessageA(box, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
        answers[1] = reinterpret_cast<HBRUSH>(SendMessageA(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(GetDlgItem(box, kText))));
        answers[2] = reinterpret_cast<HBRUSH>(SendMessageA(box, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(ButtonOf(box, "OK"))));
        // The device context is borrowed only for the three questions and has to be given back
        // before the box closes.
        ReleaseDC(box, dc);
        PressButton(box, "OK", Press::Space);
    });
    EXPECT_EQ(BrushTable[29], answers[0]);
    EXPECT_EQ(BrushTable[29], answers[1]);
    // The buttons (8313..8316) lie in no range: the system paints them.
    EXPECT_EQ(std::end(BrushTable), std::find(std::begin(BrushTable), std::end(BrushTable), answers[2]));
}

// Here the answer comes from a second thread that knows nothing but the process id and the control
// ids. It looks for a visible top-level window with the text control, reads the captions and posts
// Space to No, while this thread is blocked in ShowMessage.
TEST_F(MessageBoxTest, AnotherThreadFindsAndPressesTheBox) {
    std::atomic<bool> found{false};
    std::string text, yes, no;
    std::thread outsider([&] {
        const DWORD start = GetTickCount();
        // Gives up after 15 seconds. The unsigned subtraction stays right even if the tick counter
        // wraps in between.
        while (!found && GetTickCount() - start < 15000) {
            // A lambda without captures is needed for the system callback, so the place for the
            // result travels through the LPARAM.
            EnumWindows([](HWND w, LPARAM self) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                // Returning TRUE goes on to the next window; FALSE below ends the search at the
                // first match.
                if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || !GetDlgItem(w, kText)) return TRUE;
                *reinterpret_cast<HWND*>(self) = w;
                return FALSE;
            }, reinterpret_cast<LPARAM>(&g_view.box));
            if (!g_view.box) {
                Sleep(20);
                continue;
            }
            HWND box = g_view.box;
            text = TextOf(GetDlgItem(box, kText));
            yes = TextOf(ButtonOf(box, "Yes"));
            no = TextOf(ButtonOf(box, "No"));
            HWND b = ButtonOf(box, "No");
            PostMessageA(b, WM_KEYDOWN, VK_SPACE, 1);
            PostMessageA(b, WM_KEYUP, VK_SPACE, 0xC0000001);
            // Set last, after the texts are read and the keys posted, and it also ends the loop.
            found = true;
        }
    });
    g_view = {};
    // Called directly and not through RunBox, so no timer acts on the box and only the other
    // thread can answer it.
    int result = ShowMessage("Delete the message?", MB_YESNO | MB_ICONQUESTION, "Ostra Mail VOVU", nullptr);
    // The strings written by the other thread may be read only after this join.
    testing_support::JoinAnsweringSent(outsider);
    ASSERT_TRUE(found);
    EXPECT_EQ(IDNO, result);
    EXPECT_EQ("\r\n\r\nDelete the message?", text);
    EXPECT_EQ("Yes", yes);
    EXPECT_EQ("No", no);
}

namespace {
// Returns the entries in list order. A missing combo box or a failed count gives an empty list,
// because the loop then has nothing to run over.
std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT takes no buffer size, so an entry must fit in 300 characters with its
        // terminator.
        char buf[300] = {};
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.push_back(buf);
    }
    return items;
}
}  // namespace

// Two rounds on one options object: the first changes every choice and cancels, the second touches
// nothing and confirms. Together they show that the choices are written back whatever the answer,
// and which incoming values the box starts from.
TEST_F(MessageBoxTest, SendOptionsBoxOffersTheHistoryAndHandsBackTheChoices) {
    SendOptions options;
    options.replyToHistory = {"\"John Doe\" <alpha@x.org>", "\"John Doe\" <me@example.com>"};
    options.saveToSentFolder = 1;
    options.replyTo = "left from before";

    std::vector<std::string> history, tabOrder;
    std::string shown;
    RECT client{}, expectedClient{}, ok{}, expectedOk{};
    int result = RunBox("To: ann@x.org\r\nSize of Message is about 12 KB~", 97, nullptr, [&](HWND box) {
        HWND combo = GetDlgItem(box, kReplyTo);
        history = ComboItems(combo);
        shown = TextOf(GetDlgItem(box, kText));
        GetClientRect(box, &client);
        // This box is 150 units high where the ordinary one is 100, and its buttons move down from
        // 85 to 135.
        expectedClient = Units(box, 0, 0, 200, 150);
        GetWindowRect(ButtonOf(box, "OK"), &ok);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&ok), 2);
        expectedOk = Units(box, 69, 135, 30, 12);
        HWND w = combo;
        // There are five tab stops, so the sixth entry has to be the first control again, which
        // shows that the order wraps.
        for (int i = 0; i < 6; ++i) {
            // Controls without text are recorded by their id, which is why the expected list mixes
            // numbers and captions.
            tabOrder.push_back(TextOf(w).empty() ? std::to_string(GetDlgCtrlID(w)) : TextOf(w));
            w = GetNextDlgTabItem(box, w, FALSE);
        }
        // The user picks High, types a reply-to address, clears the SENT copy and cancels.
        SendMessageA(GetDlgItem(box, kHigh), BM_CLICK, 0, 0);
        // The blanks around the address are there to show that it comes back trimmed.
        SetWindowTextA(combo, "  reply@x.org  ");
        SendMessageA(GetDlgItem(box, kStoreCopy), BM_CLICK, 0, 0);
        // Posted, so the box handles it only after the sent clicks and the new text above have
        // taken effect.
        PressButton(box, "Cancel", Press::Mouse);
    }, &options);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::string>{"\"John Doe\" <alpha@x.org>", "\"John Doe\" <me@example.com>"}), history);
    EXPECT_EQ("\r\n\r\nTo: ann@x.org\r\nSize of Message is about 12 KB", shown) << "the marker is dropped";
    EXPECT_TRUE(SameRect(expectedClient, client));
    EXPECT_TRUE(SameRect(expectedOk, ok)) << "buttons below the options";
    // Tab enters the priority group at its checked button.
    EXPECT_EQ((std::vector<std::string>{"8311", "OK", "Cancel", "8317", "Normal", "8311"}), tabOrder);
    // Cancel still hands the choices back.
    EXPECT_EQ("reply@x.org", options.replyTo);
    EXPECT_EQ(0, options.saveToSentFolder);
    // High comes back as 1; the untouched second round comes back with Normal as 3.
    EXPECT_EQ(1, options.priority);

    // Untouched and confirmed: Normal priority, the reply-to cleared, the SENT copy as it was.
    options.replyTo = "stale";
    options.saveToSentFolder = 1;
    // The 5 goes in and 3 comes out, so the box opens on Normal whatever priority it is given. The
    // incoming reply-to is dropped in the same way, while the SENT setting is taken over.
    options.priority = 5;
    bool checked = false;
    HBRUSH comboBrush = nullptr;
    result = RunBox("Size of Message is about 3 KB~", 97, nullptr, [&](HWND box) {
        checked = IsDlgButtonChecked(box, kStoreCopy) == BST_CHECKED;
        HDC dc = GetDC(box);
        comboBrush = reinterpret_cast<HBRUSH>(SendMessageA(box, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(GetDlgItem(box, kReplyTo))));
        ReleaseDC(box, dc);
        PressButton(box, "", Press::Enter);
    }, &options);
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(checked);
    EXPECT_EQ(BrushTable[24], comboBrush);
    EXPECT_EQ("", options.replyTo);
    EXPECT_EQ(1, options.saveToSentFolder);
    EXPECT_EQ(3, options.priority);
}

TEST_F(MessageBoxTest, OrdinaryBoxLeavesTheSendOptionsAlone) {
    // The options of an earlier send-options box are not the next ordinary box's.
    SendOptions options;
    RunBox("Size is 3 KB~", MB_OKCANCEL, nullptr, Pressing("OK", Press::Space), &options);
    options.replyTo = "kept";
    options.priority = 5;
    // No options are passed this time, so the earlier object must stay as set above even though OK
    // is pressed.
    RunBox("Size is 3 KB~", MB_OKCANCEL, nullptr, [](HWND box) {
        SendMessageA(GetDlgItem(box, kHigh), BM_CLICK, 0, 0);  // no such control: nothing happens
        PressButton(box, "OK", Press::Space);
    });
    EXPECT_EQ(nullptr, ChildById(g_view, kReplyTo));
    ASSERT_NE(nullptr, ChildById(g_view, kText));
    EXPECT_EQ("\r\n\r\nSize is 3 KB~", ChildById(g_view, kText)->text) << "only ShowSendOptions drops the marker";
    EXPECT_EQ("kept", options.replyTo);
    EXPECT_EQ(5, options.priority);
}

// A user's click on No (the real mouse, through the input queue) ends the question at once: the
// box is gone when ShowMessage returns No. How long it took is the window-close benchmark's.
TEST_F(MessageBoxTest, ARealClickOnNoClosesTheQuestion) {
    // No is first the second button, then the default, then the middle one of three, where it sits
    // at 85 and not at 100.
    for (UINT flags : {UINT(MB_YESNO), UINT(MB_YESNO | MB_DEFBUTTON2), UINT(MB_YESNOCANCEL)}) {
        SCOPED_TRACE(flags);
        HWND box = nullptr;
        // Negative until the clicker has stored a time, so the last check also fails if no click
        // was made.
        double ms = -2;
        int result = 0;
        // The display sometimes refuses a box at once under a loaded Wine; that is no click to
        // judge, so such a run is tried again.
        for (int attempt = 0; attempt < 3 && !box; ++attempt) {
            // Declared outside the action because it has to live on after the action returns and
            // be joined once the box is closed.
            std::thread clicker;
            result = RunBox("Remove Server : Home ?", flags, nullptr, [&](HWND shown) {
                box = shown;
                HWND no = ButtonOf(shown, "No");
                // The click needs its own thread: the box's thread must return to its message loop
                // to receive it. The handles are copied since the action's locals end first; ms
                // outlives the join and can be a reference.
                clicker = std::thread([&ms, shown, no] {
                    ms = testing_support::ClickAndTimeUntil(no, [shown] { return testing_support::WindowGone(shown); });
                });
            });
            // Not joinable when the box never appeared, as the thread is started only by the
            // action.
            if (clicker.joinable()) testing_support::JoinAnsweringSent(clicker);
        }
        ASSERT_NE(box, nullptr) << "the question never appeared";
        EXPECT_EQ(result, IDNO);
        EXPECT_FALSE(IsWindow(box));
        EXPECT_GE(ms, 0) << "the box stayed after the click";
    }
}
