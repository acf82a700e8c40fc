// Windows made with their state and their tables: the host finds the state, runs the command
// rows for clicks, keys and the search, answers tooltips from the rows, and ends the window on
// Esc, Cancel and the close box unless a row takes them.
#include <string>
#include <vector>
#include "support/dialog_fixture.h"
#include "support/window_steps.h"
#include "toolkit/command_search.h"

using namespace testdlg;

namespace {

// CmdFind has no control on the pad; it is reached by its key, by the search or by a sent command.
enum : int { IdSave = 201, IdDelete = 202, IdName = 203, IdNote = 204, IdHidden = 205, CmdFind = 1301 };

struct PadState {
    std::vector<std::string> ran;  // "<worker>:<name field>"
    bool deleteAllowed = false;
    int proseChanges = 0;  // EN_CHANGE of the name field, seen by the procedure
};

// Valid just for windows made with a PadState; for others WindowState gives null, which must not
// be dereferenced.
PadState& Pad(HWND dlg) { return *WindowState<PadState>(dlg); }
void Save(HWND dlg) { Pad(dlg).ran.push_back("save:" + ControlText(dlg, IdName)); }
void Delete(HWND dlg) { Pad(dlg).ran.push_back("delete"); }
void Find(HWND dlg) { Pad(dlg).ran.push_back("find"); }
bool DeleteAllowed(HWND dlg) { return Pad(dlg).deleteAllowed; }

// The search lists the captions, and the key handling matches key and modifiers. Delete has no
// key, and its enabled function decides whether a click runs it.
constexpr CommandRow kCommands[] = {
    {.id = IdSave, .caption = "01 - Save", .key = 'S', .modifiers = FCONTROL, .keyName = "Ctrl+S",
     .tooltip = "Save the note", .run = Save},
    {.id = IdDelete, .caption = "02 - Delete", .tooltip = "Delete the note", .run = Delete, .enabled = DeleteAllowed},
    {.id = CmdFind, .caption = "03 - Find", .key = VK_F3, .keyName = "F3", .run = Find},
};

// Builds the controls and counts edits of the name field; for the rest it returns FALSE, leaving
// clicks, keys and closing to the host and its rows.
INT_PTR CALLBACK PadProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // The order matters: it becomes the order of the sibling windows and so the tab order. The
        // last field hides the check box.
        const ControlRow controls[] = {
            {IdSave, ControlKind::DefaultButton, "Save", 10, 10, 60, 24},
            {IdDelete, ControlKind::Button, "Delete", 80, 10, 60, 24, 0, 130},
            {IdName, ControlKind::Edit, "first", 10, 40, 200, 22, ES_AUTOHSCROLL | WS_TABSTOP},
            {IdNote, ControlKind::Label, "Note:", 10, 70, 100, 20},
            {IdHidden, ControlKind::CheckBox, "Later", 10, 100, 100, 20, 0, 0, true},
        };
        AddControls(dlg, controls);
        reinterpret_cast<PadState*>(lParam)->ran.push_back("built");
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IdName && HIWORD(wParam) == EN_CHANGE) {
        ++Pad(dlg).proseChanges;
        return TRUE;
    }
    return FALSE;
}

using testing_support::g_captured;
using testing_support::RecordCapture;

// What a timer sends the open modal pad: WM_CLOSE or a click of the command.
UINT g_pending = 0;
// Runs from the modal loop while the test itself is blocked. The timer would repeat unless killed,
// and since it has no window, its number is the one passed in here. Posting lets the message go
// through the modal loop like a user's action.
void CALLBACK PostPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND pad = FindWindowA(nullptr, "Modal pad");
    if (g_pending == WM_CLOSE) PostMessageA(pad, WM_CLOSE, 0, 0);
    else PostMessageA(pad, WM_COMMAND, MAKEWPARAM(g_pending, BN_CLICKED), 0);
}

class WindowTablesTest : public DialogTest {
protected:
    // The window keeps the address of the state, not a copy, so the state must live as long as the
    // window; tests can change it meanwhile.
    HWND OpenPad(PadState& state, std::span<const CommandRow> commands = kCommands) {
        const WindowShape shape{{"Pad", 50, 50, 300, 200, WS_POPUP | WS_VISIBLE, 0}, PadProc, commands};
        dlg = CreateModelessWindow(nullptr, shape, state);
        Pump(dlg);
        return dlg;
    }
    // Sends what a button sends its parent: id and notification in wParam, the control's handle in
    // lParam.
    void Click(int id) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    }
    // A key pressed in the name field, as the dialog's loop offers it; true when it was a
    // key of the window.
    bool Key(WORD key, bool ctrl = false) {
        // A key counts as held when the high bit of its entry is set, hence 0x80. The state is
        // cleared afterwards, or the next key would still seem to come with Ctrl.
        BYTE keys[256] = {};
        if (ctrl) keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        MSG m{GetDlgItem(dlg, IdName), WM_KEYDOWN, key, 1};
        const bool taken = TranslateDialogKeys(&m);
        BYTE none[256] = {};
        SetKeyboardState(none);
        return taken;
    }
};

TEST_F(WindowTablesTest, StateIsFoundFromTheWindowAndItsControlsOnly) {
    PadState state;
    OpenPad(state);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(std::vector<std::string>{"built"}, state.ran) << "WM_INITDIALOG carries the state";
    EXPECT_EQ(&state, WindowState<PadState>(dlg));
    EXPECT_EQ(&state, WindowState<PadState>(GetDlgItem(dlg, IdName)));
    EXPECT_EQ(nullptr, WindowState<int>(dlg)) << "another type of state is not handed out";
    // Made by the plain creation call, this dialog has no state attached, so the lookup must give
    // null instead of a wrong pointer.
    HWND plain = CreateModelessDialog(nullptr, {"Plain", 0, 0, 50, 50, WS_POPUP, 0}, RecordingProc, 0);
    EXPECT_EQ(nullptr, WindowState<PadState>(plain));
    DestroyWindow(plain);
}

TEST_F(WindowTablesTest, ControlTableBuildsEveryKindInOrder) {
    PadState state;
    OpenPad(state);
    const struct {
        int id;
        const char* cls;
        const char* text;
        bool visible;
    } expected[] = {
        {IdSave, "XPBUTTON", "Save", true}, {IdDelete, "XPBUTTON", "Delete", true}, {IdName, "Edit", "first", true},
        {IdNote, "Static", "Note:", true},  {IdHidden, "Button", "Later", false},
    };
    HWND previous = nullptr;
    for (const auto& e : expected) {
        HWND control = GetDlgItem(dlg, e.id);
        ASSERT_TRUE(control) << e.id;
        EXPECT_EQ(e.cls, ClassOf(control)) << e.id;
        EXPECT_EQ(e.text, TextOf(control)) << e.id;
        EXPECT_EQ(e.visible, IsWindowVisible(control) != 0) << e.id;
        if (previous) {
            EXPECT_EQ(control, GetWindow(previous, GW_HWNDNEXT)) << "creation order is the table's";
        }
        previous = control;
    }
    // Save and Delete share one window class, so the style is what tells the default button apart.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dlg, IdSave), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

TEST_F(WindowTablesTest, ClicksKeysAndSentCommandsRunTheirRows) {
    PadState state;
    OpenPad(state);
    Click(IdSave);
    Click(IdDelete);  // not enabled yet: nothing runs
    // The flag changes without a call to the window, so the row must ask again on the next click.
    state.deleteAllowed = true;
    Click(IdDelete);
    SetDlgItemTextA(dlg, IdName, "second");  // EN_CHANGE goes to the procedure, not to a row
    EXPECT_TRUE(Key('S', true));
    EXPECT_FALSE(Key('S')) << "without Ctrl it is typing";
    EXPECT_TRUE(Key(VK_F3));
    SendMessageA(dlg, WM_COMMAND, CmdFind, 0);  // another window sending the command
    EXPECT_TRUE(RunCommand(dlg, IdSave));
    EXPECT_FALSE(RunCommand(dlg, 999));
    // After "delete", Ctrl+S gives "save:second", F3 and the sent command give the two "find"
    // entries, and RunCommand gives the last save. The first click on Delete and the S without
    // Ctrl leave no entry.
    EXPECT_EQ((std::vector<std::string>{"built", "save:first", "delete", "save:second", "find", "find", "save:second"}),
              state.ran);
    EXPECT_GE(state.proseChanges, 1);
}

TEST_F(WindowTablesTest, TooltipsComeFromTheRows) {
    PadState state;
    OpenPad(state);
    // The setting reaches beyond this test, so it is put back to 1 at the end.
    ShowToolTips = 1;
    EXPECT_EQ("Save the note", AskTooltip(dlg, IdSave));
    EXPECT_EQ("Delete the note", AskTooltip(dlg, IdDelete));
    EXPECT_EQ("", AskTooltip(dlg, IdName));
    ShowToolTips = 0;
    EXPECT_EQ("", AskTooltip(dlg, IdSave)) << "tooltips switched off";
    ShowToolTips = 1;
}

TEST_F(WindowTablesTest, EscCancelCloseBoxAndF10AreTheHostsUnlessARowTakesThem) {
    SetScreenCaptureHandler(RecordCapture);
    {
        PadState state;
        OpenPad(state);
        // Cleared first, so a value from an earlier capture cannot pass for this one.
        g_captured = nullptr;
        EXPECT_TRUE(Key(VK_F10));
        EXPECT_EQ(dlg, g_captured) << "F10 captures the window";
        EXPECT_TRUE(Key(VK_ESCAPE));
        EXPECT_FALSE(IsWindow(dlg)) << "Esc ends a modeless window";
    }
    // WM_CLOSE is what the close box sends; IDCANCEL is what a Cancel button or the dialog manager
    // sends.
    for (UINT how : {UINT(WM_CLOSE), UINT(IDCANCEL)}) {
        PadState state;
        OpenPad(state);
        if (how == WM_CLOSE) SendMessageA(dlg, WM_CLOSE, 0, 0);
        else SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(IsWindow(dlg)) << how;
    }
    {
        // A CmdClose row answers Esc, Cancel and the close box instead.
        static const CommandRow withClose[] = {
            {.id = CmdClose, .run = [](HWND w) { Pad(w).ran.push_back("close"); }},
        };
        PadState state;
        OpenPad(state, withClose);
        EXPECT_TRUE(Key(VK_ESCAPE));
        SendMessageA(dlg, WM_CLOSE, 0, 0);
        SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        // The row records but closes nothing, so the window must still be there: a row replaces
        // the host's ending and is not run on top of it.
        EXPECT_TRUE(IsWindow(dlg));
        EXPECT_EQ((std::vector<std::string>{"built", "close", "close", "close"}), state.ran);
    }
    SetScreenCaptureHandler(nullptr);
}

TEST_F(WindowTablesTest, ModalWindowEndsWithZeroOnTheCloseBoxAndWithItsOwnResult) {
    static const CommandRow kModal[] = {
        {.id = IdSave, .run = [](HWND w) { CloseWindowFromTable(w, 7); }},
    };
    // PostPending finds the window by this title, so the two must agree.
    const WindowShape shape{{"Modal pad", 50, 50, 300, 200, WS_POPUP | WS_VISIBLE, 0}, PadProc, kModal};
    // The close box gives 0, while Save passes 7 to CloseWindowFromTable and so sets the result.
    for (const auto& [command, expected] : {std::pair{UINT(WM_CLOSE), INT_PTR{0}}, std::pair{UINT(IdSave), INT_PTR{7}}}) {
        PadState state;
        g_pending = command;
        // Set before the window runs, because RunModalWindow does not return until the window has
        // ended; the timer then fires from its message loop.
        SetTimer(nullptr, 0, 50, PostPending);
        EXPECT_EQ(expected, RunModalWindow(nullptr, shape, state)) << command;
        EXPECT_EQ("built", state.ran.front());
    }
}

TEST(CommandSearchTable, EntriesComeFromTheRowsThatHaveACaption) {
    const CommandSearchRequest list = CommandSearchListOf(kCommands);
    EXPECT_EQ((std::vector<std::string>{"01 - Save", "02 - Delete", "03 - Find"}), list.CommandNames);
    // The two lists run in parallel: Delete has no key name and still gets an empty entry, so one
    // index serves both.
    EXPECT_EQ((std::vector<std::string>{"Ctrl+S", "", "F3"}), list.CommandKeys);
    static const CommandRow unlisted[] = {{.id = 5, .run = Find}};
    EXPECT_TRUE(CommandSearchListOf(unlisted).CommandNames.empty());
}

}  // namespace
