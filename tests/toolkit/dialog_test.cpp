/*
 * Exercises the dialog helpers against real windows: building dialogs and controls, centring,
 * cursor placement, colours, tooltips, keys and screen capture. Most tests open a dialog through
 * the shared fixture, add controls, send or post the messages Windows would, and compare the
 * resulting window state or the commands the fixture recorded. Several helpers depend on global
 * state, such as the main window, the scheme tables, the auto cursor, the tooltip switch and the
 * capture handler, so a test must set that state before the call that depends on it.
 */
#include <string>
#include "support/dialog_fixture.h"
#include "support/window_steps.h"
#include "egrid32pro.h"

using namespace testdlg;

namespace {
// A plain top-level window standing in for the main window.
HWND MakeMainWindow(int x, int y, int w, int h) {
    HWND main = CreateWindowExA(0, "Static", "main", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    // CenterWindow is handed just the dialog, so this global is how the test tells it which window
    // to centre over.
    MainWindow = main;
    return main;
}

RECT WindowRect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

RECT ClientRectOnDialog(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // The count of 2 treats the RECT as two points, so both corners move from screen to the
    // parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
}  // namespace

class DialogBuilderTest : public DialogTest {};

TEST_F(DialogBuilderTest, PixelFrameGivesClientSizeAndPosition) {
    // The frame's 333 x 222 is the client area, so caption and edges are added around it, while
    // 120, 80 is the corner of the whole window.
    DialogFrame f{"Frame title", 120, 80, 333, 222, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_CLIENTEDGE};
    dlg = CreateModelessDialog(nullptr, f, RecordingProc, 0);
    ASSERT_TRUE(dlg);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(333, client.right);
    EXPECT_EQ(222, client.bottom);
    EXPECT_EQ(120, WindowRect(dlg).left);
    EXPECT_EQ(80, WindowRect(dlg).top);
    EXPECT_EQ("Frame title", TextOf(dlg));
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    HWND label = AddLabel(dlg, 101, "Label", 10, 20, 30, 40);
    RECT r = ClientRectOnDialog(label);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    // Right and bottom are position plus size: 10 + 30 and 20 + 40.
    EXPECT_EQ(40, r.right);
    EXPECT_EQ(60, r.bottom);
}

TEST_F(DialogBuilderTest, UnitFrameLaysOutControlsInDialogUnits) {
    Open(200, 100, RecordingProc, true);
    // The pixel size of a dialog unit depends on the dialog's font, so the expected size is
    // converted by the dialog itself instead of being written as a number.
    RECT expected{0, 0, 200, 100};
    MapDialogRect(dlg, &expected);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(expected.right, client.right);
    EXPECT_EQ(expected.bottom, client.bottom);

    HWND b = AddButton(dlg, 8313, "OK", 69, 85, 30, 12, true);
    // Left, top, right and bottom, not a size: 69 + 30 = 99 and 85 + 12 = 97.
    RECT want{69, 85, 99, 97};
    MapDialogRect(dlg, &want);
    RECT got = ClientRectOnDialog(b);
    EXPECT_EQ(want.left, got.left);
    EXPECT_EQ(want.top, got.top);
    EXPECT_EQ(want.right, got.right);
    EXPECT_EQ(want.bottom, got.bottom);
}

TEST_F(DialogBuilderTest, ControlsCarryTheirClassStyleAndFont) {
    Open();
    // The grid's window class has to exist before AddGrid below can create a window of it.
    ATOM gridClass = REGISTEREGPCLASS("EGRID32");
    (void)gridClass;
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    struct Row {
        const char* name;
        HWND control;
        const char* className;
        std::string text;
        // Bits that have to be present; the checks mask with them, so further style bits on a
        // control don't fail the test.
        DWORD mustHave;
        DWORD exMustHave;
    } rows[] = {
        {"default button", AddButton(dlg, 1, "OK", 0, 0, 50, 20, true), "XPBUTTON", "OK",
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"button", AddButton(dlg, 2, "Cancel", 0, 30, 50, 20), "XPBUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        {"label", AddLabel(dlg, 3, "Name:", 0, 60, 50, 20), "Static", "Name:", WS_CHILD | WS_VISIBLE, 0},
        {"edit", AddEdit(dlg, 4, "abc", ES_AUTOHSCROLL | WS_TABSTOP, 0, 90, 50, 20), "Edit", "abc",
         WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
        {"check box", AddCheckBox(dlg, 5, "Keep", 0, 120, 50, 20, true), "Button", "Keep",
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"grid", AddGrid(dlg, 6, "3, 12", WS_VSCROLL, 60, 0, 200, 150), "EGRID32", "3, 12",
         WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, WS_EX_CLIENTEDGE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.control);
        EXPECT_EQ(r.className, ClassOf(r.control));
        EXPECT_EQ(r.text, TextOf(r.control));
        EXPECT_EQ(r.mustHave, static_cast<DWORD>(GetWindowLongA(r.control, GWL_STYLE)) & r.mustHave);
        EXPECT_EQ(r.exMustHave, static_cast<DWORD>(GetWindowLongA(r.control, GWL_EXSTYLE)) & r.exMustHave);
        EXPECT_EQ(r.control, GetDlgItem(dlg, GetDlgCtrlID(r.control)));
    }
    EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dlg, 3), WM_GETFONT, 0, 0)));
    EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dlg, 4), WM_GETFONT, 0, 0)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, 5));
    EXPECT_EQ("abc", ControlText(dlg, 4));
    // An id without a control reads as empty text.
    EXPECT_EQ("", ControlText(dlg, 999));
    // Creation order is the tab order.
    EXPECT_EQ(GetDlgItem(dlg, 2), GetNextDlgTabItem(dlg, GetDlgItem(dlg, 1), FALSE));
    // The label with id 3 was created between these two but is no tab stop, so Tab goes from 2
    // straight to 4.
    EXPECT_EQ(GetDlgItem(dlg, 4), GetNextDlgTabItem(dlg, GetDlgItem(dlg, 2), FALSE));
}

namespace {
// Lives on the test's stack and is reached through the dialog's init parameter, which is good for
// as long as the modal call runs.
struct ModalRun {
    LPARAM seenParam = 0;
    std::string title;
};

INT_PTR CALLBACK EndOnCommand(HWND d, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* run = reinterpret_cast<ModalRun*>(lParam);
        run->seenParam = lParam;
        run->title = TextOf(d);
        // Posted, not sent, so the dialog finishes its initialisation and is then ended from its
        // own message loop.
        PostMessageA(d, WM_COMMAND, 4242, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == 4242) {
        // 77 is what the modal call has to hand back to the test.
        EndDialog(d, 77);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

TEST_F(DialogBuilderTest, ModalDialogGetsItsParamAndReturnsTheEndValue) {
    InitToolkit();
    ModalRun run;
    DialogFrame f{"Modal", 10, 10, 100, 60, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW};
    EXPECT_EQ(77, RunModalDialog(nullptr, f, EndOnCommand, reinterpret_cast<LPARAM>(&run)));
    EXPECT_EQ(reinterpret_cast<LPARAM>(&run), run.seenParam);
    EXPECT_EQ("Modal", run.title);
}

class CenterWindowTest : public DialogTest {};

TEST_F(CenterWindowTest, CentresOverTheMainWindowAndClampsAtZero) {
    // The expected corner is the main window's corner plus half its size less half the dialog's.
    // For "inside" that is 100 + 400 - 100 = 400 and 100 + 300 - 50 = 350. For the window off the
    // left edge x would be -200 + 150 - 50 = -100, which is raised to 0, while y stays 50 + 200 -
    // 50 = 200.
    struct Case {
        const char* name;
        RECT main;  // left, top, width, height
        int width, height;
        POINT expected;
    } cases[] = {
        {"inside", {100, 100, 800, 600}, 200, 100, {400, 350}},
        {"odd sizes truncate", {10, 20, 301, 201}, 101, 51, {10 + 150 - 50, 20 + 100 - 25}},
        {"larger than the main window", {0, 0, 100, 100}, 300, 240, {0, 0}},
        {"main window off the left edge", {-200, 50, 300, 400}, 100, 100, {0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two fields of this RECT hold a width and a height, so they are passed on as
        // sizes.
        HWND main = MakeMainWindow(c.main.left, c.main.top, c.main.right, c.main.bottom);
        Open(c.width, c.height);
        EXPECT_EQ(0, CenterWindow(dlg, 0));
        RECT r = WindowRect(dlg);
        EXPECT_EQ(c.expected.x, r.left);
        EXPECT_EQ(c.expected.y, r.top);
        EXPECT_EQ(c.width, r.right - r.left) << "the size is kept";
        DestroyWindow(dlg);
        DestroyWindow(main);
    }
}

TEST_F(CenterWindowTest, CursorGoesToTheClientPointOfTheUnclampedPosition) {
    // The cursor is moved only while this switch is on, as the last part of this test shows.
    SetAutoCursorEnabled(true);
    // Unclamped: the dialog (300 x 240) would start at (-100, -70) over a 100 x 100 main window.
    HWND main = MakeMainWindow(0, 0, 100, 100);
    Open(300, 240);
    // Has to come before the cursor call, which works from the position computed here.
    CenterWindow(dlg, 0);
    EXPECT_EQ(0, MoveCursorToButton(dlg, 150, 120, 0));
    POINT p;
    GetCursorPos(&p);
    // The point counts from the unclamped corner: -100 + 150 = 50 and -70 + 120 = 50. Counted from
    // the visible corner at 0, 0 it would be 150, 120.
    EXPECT_EQ(50, p.x);
    EXPECT_EQ(50, p.y);
    DestroyWindow(dlg);
    DestroyWindow(main);

    // A framed dialog laid out in units: the point is converted and the frame is added.
    main = MakeMainWindow(100, 100, 800, 600);
    // The closing true makes 200 x 100 dialog units. The modal frame and the client edge put the
    // client area inside the window's corner, which the cursor position has to allow for.
    DialogFrame f{"", 0, 0, 200, 100, WS_POPUP | WS_VISIBLE | DS_MODALFRAME, WS_EX_CLIENTEDGE, true};
    dlg = CreateModelessDialog(nullptr, f, RecordingProc, 0);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 84, 91, 1);
    // Just the first two fields matter: they carry the point through the unit conversion.
    RECT unit{84, 91, 0, 0};
    MapDialogRect(dlg, &unit);
    POINT client{0, 0};
    // The client origin on the screen already includes the frame, so adding the converted point
    // gives the expected cursor position.
    ClientToScreen(dlg, &client);
    GetCursorPos(&p);
    EXPECT_EQ(client.x + unit.left, p.x);
    EXPECT_EQ(client.y + unit.top, p.y);

    // With the auto cursor off nothing moves.
    SetAutoCursorEnabled(false);
    // A known place away from the button, so that any movement shows.
    SetCursorPos(5, 7);
    MoveCursorToButton(dlg, 84, 91, 1);
    GetCursorPos(&p);
    EXPECT_EQ(5, p.x);
    EXPECT_EQ(7, p.y);
    DestroyWindow(main);
}

namespace {
// The first id falls in the range 8300 to 8309, the second in 8310 to 8312 and the third in
// neither.
constexpr int kLabel = 8301, kField = 8311, kOutside = 9000;

INT_PTR CALLBACK ColourProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) return TRUE;
    // For the control colour messages Windows takes the dialog procedure's return value itself as
    // the brush, so the answer is returned directly and not as TRUE.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{8300, 8309, LabelText, LabelBack}, {8310, 8312, FieldText, FieldBack}});
    return FALSE;
}
}  // namespace

TEST_F(DialogBuilderTest, ControlColoursComeFromTheTablesByIdRange) {
    Open(300, 200, ColourProc);
    // Four different colours, so a mixed-up slot can't go unnoticed. The label range answers with
    // 28 for text and 29 for background, the field range with 23 and 24.
    ReplaceSchemeSlot(23, RGB(1, 2, 3));
    ReplaceSchemeSlot(24, RGB(4, 5, 6));
    ReplaceSchemeSlot(28, RGB(7, 8, 9));
    ReplaceSchemeSlot(29, RGB(10, 11, 12));
    HWND label = AddLabel(dlg, kLabel, "label", 0, 0, 50, 20);
    HWND field = AddEdit(dlg, kField, "field", 0, 0, 30, 50, 20);
    HWND outside = AddLabel(dlg, kOutside, "other", 0, 60, 50, 20);
    HDC dc = GetDC(dlg);
    // The rows copy brushes and colours out of the tables as they are built, so the slots must be
    // replaced before this point. The dialog's own message expects the same pair as the labels.
    struct Row {
        const char* name;
        UINT msg;
        HWND control;
        HBRUSH brush;
        COLORREF text, back;
    } rows[] = {
        {"dialog", WM_CTLCOLORDLG, dlg, BrushTable[29], ColorTable[28], ColorTable[29]},
        {"label", WM_CTLCOLORSTATIC, label, BrushTable[29], ColorTable[28], ColorTable[29]},
        {"field", WM_CTLCOLOREDIT, field, BrushTable[24], ColorTable[23], ColorTable[24]},
        {"list message for a field", WM_CTLCOLORLISTBOX, field, BrushTable[24], ColorTable[23], ColorTable[24]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Colours that are in no slot used here, set anew for each row, so the values read back
        // must come from this message.
        SetTextColor(dc, RGB(99, 99, 99));
        SetBkColor(dc, RGB(98, 98, 98));
        EXPECT_EQ(reinterpret_cast<LRESULT>(r.brush),
                  SendMessageA(dlg, r.msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(r.control)));
        EXPECT_EQ(r.text, GetTextColor(dc));
        EXPECT_EQ(r.back, GetBkColor(dc));
    }
    // A control in no range is left to the system: no table brush, the DC untouched.
    SetTextColor(dc, RGB(99, 99, 99));
    SetBkColor(dc, RGB(98, 98, 98));
    // Called directly, because a 0 returned through the dialog procedure would make Windows supply
    // its default brush and hide the result.
    EXPECT_EQ(0, AnswerControlColor(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(outside),
                                    {{8300, 8309, LabelText, LabelBack}}));
    EXPECT_EQ(RGB(99, 99, 99), GetTextColor(dc));
    EXPECT_EQ(RGB(98, 98, 98), GetBkColor(dc));
    // A message that is no colour request gets 0 too, even for a control whose id is in a range.
    EXPECT_EQ(0, AnswerControlColor(WM_PAINT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label),
                                    {{8300, 8309, LabelText, LabelBack}}));
    ReleaseDC(dlg, dc);
    // A replaced slot is answered with its new brush at once.
    ReplaceSchemeSlot(29, RGB(200, 0, 0));
    HDC dc2 = GetDC(dlg);
    // The table is read again here, since the rows above still hold the brush from before the
    // replacement.
    EXPECT_EQ(reinterpret_cast<LRESULT>(BrushTable[29]),
              SendMessageA(dlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc2), reinterpret_cast<LPARAM>(label)));
    ReleaseDC(dlg, dc2);
}

namespace {
constexpr int kTipped = 301, kBlank = 302, kPlain = 303;
// 88 characters: the record's text buffer has room for 79 and the closing zero, so the cut has to
// fall exactly after the last 'a'.
const std::string kLongTip = std::string(79, 'a') + "bcdefghij";

INT_PTR CALLBACK TooltipProc(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_NOTIFY) {
        // The callback maps a control id to its text; the result goes into the notification record
        // that lParam points to, so the procedure needs no special return value.
        AnswerTooltip(lParam, [](int id) -> std::string {
            if (id == kTipped) return kLongTip;
            if (id == kBlank) return "    ";
            return "";
        });
    }
    return FALSE;
}

// What the dialog puts in the record of a text request for the control.
std::string AskTip(HWND dlg, HWND control, const char* before = "untouched") {
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = DialogTooltipWindow(dlg);
    // With TTF_IDISHWND the record carries the control's window handle in place of its id, so the
    // id has to be found from the handle before the text can be looked up.
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(control);
    info.hdr.code = TTN_NEEDTEXTA;
    info.uFlags = TTF_IDISHWND;
    // A marker text: if it comes back, nothing was written to the record.
    strcpy(info.szText, before);
    SendMessageA(dlg, WM_NOTIFY, GetDlgCtrlID(control), reinterpret_cast<LPARAM>(&info));
    return info.szText;
}
}  // namespace

TEST_F(DialogBuilderTest, OneBalloonTooltipWindowAsksForTextsOnDemand) {
    Open(300, 200, TooltipProc);
    HWND tipped = AddButton(dlg, kTipped, "Tipped", 0, 0, 60, 20);
    HWND blank = AddButton(dlg, kBlank, "Blank", 0, 30, 60, 20);
    AddButton(dlg, kPlain, "Plain", 0, 60, 60, 20);
    AddTooltip(dlg, kTipped);
    AddTooltip(dlg, kBlank);
    AddTooltip(dlg, 12345);  // no such control: nothing registered

    HWND tip = DialogTooltipWindow(dlg);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip, DialogTooltipWindow(dlg)) << "one tooltip window per dialog";
    EXPECT_EQ("tooltips_class32", ClassOf(tip));
    EXPECT_EQ(dlg, GetWindow(tip, GW_OWNER));
    EXPECT_TRUE(GetWindowLongA(tip, GWL_STYLE) & TTS_BALLOON);
    // The tipped and the blank button count; the plain one was never added and 12345 names no
    // control.
    EXPECT_EQ(2, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));

    // A global switch, read at the time of each request: the same request gives text now and
    // leaves the record untouched once it is 0.
    ShowToolTips = 1;
    EXPECT_EQ(std::string(79, 'a'), AskTip(dlg, tipped)) << "cut to 79 characters";
    EXPECT_EQ("untouched", AskTip(dlg, blank)) << "a blank text leaves the tip alone";

    // The tooltip window itself gets its text from the dialog.
    char text[100] = {};
    TTTOOLINFOA ti{};
    // The size without the structure's last member, which tooltip windows of the older common
    // controls library accept too.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = dlg;
    ti.uId = reinterpret_cast<UINT_PTR>(tipped);
    ti.lpszText = text;
    // The window and the id together name the tool. Its text isn't stored in the tooltip window,
    // which has to ask the dialog for it, so this covers the whole path from request to answer.
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(std::string(79, 'a'), std::string(ti.lpszText ? ti.lpszText : ""));

    ShowToolTips = 0;
    EXPECT_EQ("untouched", AskTip(dlg, tipped)) << "no tips while they are switched off";
    // Put back on, since the switch outlives this test.
    ShowToolTips = 1;
}

TEST(TooltipRecord, TextsAndIdsOfTheNotificationRecord) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    } rows[] = {
        {"short", "Save", "Save"},
        {"exactly 79", std::string(79, 'x'), std::string(79, 'x')},
        {"80 and more", std::string(79, 'y') + "ZZZ", std::string(79, 'y')},
        {"leading blanks kept", "  Save  ", "  Save  "},
        {"spaces only", "     ", "old"},
        {"empty", "", "old"},
    };
    for (const Row& r : rows) {
        NMTTDISPINFOA info{};
        info.hdr.code = TTN_NEEDTEXTA;
        // The old text shows whether the call wrote anything: empty and all-blank texts leave it,
        // while blanks around a word are copied as they are.
        strcpy(info.szText, "old");
        SetTooltipText(&info.hdr, r.text);
        EXPECT_EQ(r.expected, std::string(info.szText)) << r.name;
    }
    // Another code is no tooltip request: nothing written, no ids.
    NMTTDISPINFOA other{};
    other.hdr.code = static_cast<UINT>(NM_CLICK);
    // A nonzero id, so that the 0 expected below comes from the code check and not from an empty
    // record.
    other.hdr.idFrom = 77;
    strcpy(other.szText, "old");
    SetTooltipText(&other.hdr, "new");
    EXPECT_EQ("old", std::string(other.szText));
    EXPECT_EQ(0, IsTooltipTextRequest(&other.hdr));
    EXPECT_EQ(0, TooltipControlId(&other.hdr));
    EXPECT_EQ(0, IsTabSelectionChange(&other.hdr));
    EXPECT_EQ(0, TabSelectionControlId(&other.hdr));

    NMTTDISPINFOA byId{};
    byId.hdr.code = TTN_NEEDTEXTA;
    // Without TTF_IDISHWND the field is the control's id itself and is returned as it stands.
    byId.hdr.idFrom = 4711;
    EXPECT_EQ(1, IsTooltipTextRequest(&byId.hdr));
    EXPECT_EQ(4711, TooltipControlId(&byId.hdr));

    // The fields are the sender's window, its id and the notification code.
    NMHDR tab{nullptr, 55, static_cast<UINT>(TCN_SELCHANGE)};
    EXPECT_EQ(1, IsTabSelectionChange(&tab));
    EXPECT_EQ(55, TabSelectionControlId(&tab));
}

TEST_F(DialogBuilderTest, DialogKeysBecomeCommands) {
    Open();
    HWND edit = AddEdit(dlg, 100, "", WS_TABSTOP, 0, 0, 100, 20);
    // Each entry pairs a key with the command it sends, and the last one also asks for Ctrl.
    SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}, {'D', 1020, FCONTROL}});
    SetFocus(edit);
    PostMessageA(edit, WM_KEYDOWN, VK_F10, 1);
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(edit, WM_KEYDOWN, 'D', 1);  // without Ctrl: typed into the field
    // The keys were only posted; they become commands when the messages are pumped.
    Pump(dlg);
    std::vector<WORD> commands;
    // The field's own notifications arrive as WM_COMMAND too, with their code in the high word, so
    // without this filter they would mix with the commands from keys.
    for (WPARAM w : Commands)
        if (HIWORD(w) == 1) commands.push_back(LOWORD(w));  // what keys send
    EXPECT_EQ((std::vector<WORD>{CmdScreenCapture, CmdClose}), commands);
    // Windows' dialog handling would turn Esc into IDCANCEL, so the key table has to be asked
    // before it.
    EXPECT_EQ(0u, std::count(commands.begin(), commands.end(), IDCANCEL)) << "Esc is the dialog's own key";

    // A loop of its own translates the same keys.
    Commands.clear();
    MSG m{edit, WM_KEYDOWN, VK_F10, 1};
    // The command is recorded without any pumping, so it has been delivered by the time the call
    // returns.
    EXPECT_TRUE(TranslateDialogKeys(&m));
    MSG plain{edit, WM_KEYDOWN, 'Q', 1};
    // A key that isn't in the table gives false, which tells the loop to go on handling the
    // message.
    EXPECT_FALSE(TranslateDialogKeys(&plain));
    ASSERT_EQ(1u, Commands.size());
    EXPECT_EQ(MAKEWPARAM(CmdScreenCapture, 1), Commands[0]);
}

namespace {
using testing_support::g_captured;
using testing_support::RecordCapture;
}  // namespace

TEST_F(DialogBuilderTest, CaptureGoesToTheInstalledHandler) {
    Open();
    CaptureDialog(dlg);  // no handler yet: nothing happens
    SetScreenCaptureHandler(RecordCapture);
    CaptureDialog(dlg);
    EXPECT_EQ(dlg, g_captured);
    // The handler is global, so it is removed again to keep later tests from calling it.
    SetScreenCaptureHandler(nullptr);
}
