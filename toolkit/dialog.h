#pragma once
// The one way every window of the program is built: a dialog from an empty in-memory template,
// its controls added one by one in WM_INITDIALOG, then the shared conventions (centring, cursor
// on the default button, control colours from the palette tables, on-demand tooltips, keys).
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

// The main window, owner of most dialogs and the centre every dialog is placed on; the main
// window sets it when it opens.
extern HWND MainWindow;

// Non-zero while dialogs answer tooltip requests: the NoToolTips setting held inverted (the
// settings code sets it when it loads them), and 0 while a message box is open.
extern int ShowToolTips;

// The NoAutoCursor setting held inverted: with it off nothing moves the mouse cursor.
// The settings reader sets it; on until then.
void SetAutoCursorEnabled(bool on);
bool AutoCursorEnabled();

// Command numbers of the keys that the dialogs share.
constexpr WORD CmdScreenCapture = 1012;  // F10
constexpr WORD CmdClose = 1013;          // Esc
constexpr WORD CmdCloseEnter = 1014;     // Enter, where a window closes on it
constexpr WORD CmdReadAloud = 1016;      // F12

// A dialog's frame. x and y are screen pixels. width and height are the client area: pixels,
// or dialog units of the dialog font when dialogUnits is set; a dialog made in units also takes
// its controls' positions in units. DS_CENTER in the style centres it on the screen.
struct DialogFrame {
    std::string title;
    int x, y, width, height;
    DWORD style;
    DWORD exStyle;
    bool dialogUnits = false;
};

// Runs a modal dialog; proc gets WM_INITDIALOG with param and adds the controls there.
// Returns the value given to EndDialog, -1 when the dialog could not be created.
INT_PTR RunModalDialog(HWND owner, const DialogFrame& frame, DLGPROC proc, LPARAM param);
// Creates a modeless dialog (shown when the style has WS_VISIBLE); null on failure.
HWND CreateModelessDialog(HWND owner, const DialogFrame& frame, DLGPROC proc, LPARAM param);

// Controls. Every control gets WS_CHILD | WS_VISIBLE and the dialog's font; creation order is
// the tab order. Positions are in the dialog's own units (pixels or dialog units, see above).
HWND AddControl(HWND dlg, const char* className, const std::string& text, DWORD style,
                int x, int y, int w, int h, int id, DWORD exStyle = 0);
// An XPBUTTON with a tab stop; the default one also carries BS_DEFPUSHBUTTON.
HWND AddButton(HWND dlg, int id, const std::string& caption, int x, int y, int w, int h, bool isDefault = false);
HWND AddLabel(HWND dlg, int id, const std::string& text, int x, int y, int w, int h, DWORD style = SS_LEFT);
HWND AddEdit(HWND dlg, int id, const std::string& text, DWORD style, int x, int y, int w, int h,
             DWORD exStyle = WS_EX_CLIENTEDGE);
HWND AddCheckBox(HWND dlg, int id, const std::string& text, int x, int y, int w, int h,
                 bool checked = false, DWORD style = WS_TABSTOP);
// An "EGRID32" grid; size is its "columns, rows" text, e.g. "3, 1".
HWND AddGrid(HWND dlg, int id, const std::string& size, DWORD style, int x, int y, int w, int h);
// The text of a dialog's control.
std::string ControlText(HWND dlg, int id);
// The text of an item of a tree view.
std::string TreeItemText(HWND tree, HTREEITEM item);
// The width in pixels of a text drawn in the control's font.
int TextWidthInControl(HWND control, const std::string& text);
// The width a check box needs to show its box and its whole text in its font.
int CheckBoxWidthForText(HWND checkBox);
// Makes the control at least `width` pixels wide. When it then reaches past the dialog's right
// margin (as wide as its own left one), the dialog grows by the difference, and the controls
// that reached that margin grow with it.
void WidenControl(HWND dlg, int id, int width);

// Centres the window over MainWindow (over the screen while there is none); a negative left or
// top edge becomes 0. sizeInUnits is accepted for windows laid out in dialog units: the size is
// read back in pixels either way. Returns 0.
int CenterWindow(HWND window, int sizeInUnits);
// Puts the mouse cursor on the client point (x, y) of the window, the window taken at the
// position CenterWindow computes before clamping; inUnits means x and y are dialog units.
// Does nothing while the auto cursor is off. Returns 0.
int MoveCursorToButton(HWND window, int x, int y, int inUnits);

// Control colours: a range of control ids painted with ColorTable text and background slots
// and the BrushTable brush of the background slot.
struct ColorRange {
    int firstId, lastId;
    int textSlot, backSlot;
};
// Pairs of the ordinary windows: labels, frames and check boxes; entry fields, lists and grids.
constexpr int LabelText = 28, LabelBack = 29, FieldText = 23, FieldBack = 24;
bool IsControlColorMessage(UINT msg);
// Answers WM_CTLCOLORDLG with the dialog pair and the other control-colour messages by the
// control's id range; 0 (system painting) for a control in no range. Return it from the proc.
INT_PTR AnswerControlColor(UINT msg, WPARAM wParam, LPARAM lParam, std::initializer_list<ColorRange> ranges,
                           int dialogText = LabelText, int dialogBack = LabelBack);

// Tooltips: one balloon tooltip window per dialog, made on first use; the text is asked for
// when a tip is about to show.
HWND DialogTooltipWindow(HWND dlg);
void AddTooltip(HWND dlg, int controlId);
// In WM_NOTIFY: answers a tooltip text request with textFor(control id), at most 79 characters,
// while ShowToolTips is non-zero. True when the notification was such a request.
bool AnswerTooltip(LPARAM lParam, const std::function<std::string(int controlId)>& textFor);
// The pieces of the above, on the notification record.
int IsTooltipTextRequest(const NMHDR* record);
int TooltipControlId(const NMHDR* record);
void SetTooltipText(NMHDR* record, const std::string& text);
int IsTabSelectionChange(const NMHDR* record);
int TabSelectionControlId(const NMHDR* record);

// Dialog keys: virtual key -> command sent as WM_COMMAND to the dialog while it or one of its
// controls has the keyboard. modifiers: FSHIFT, FCONTROL, FALT.
struct DialogKey {
    WORD key;
    WORD command;
    BYTE modifiers = 0;
};
void SetDialogKeys(HWND dlg, std::initializer_list<DialogKey> keys);
// For message loops of their own: true when the message was a key of its dialog and was sent.
bool TranslateDialogKeys(MSG* msg);

// F10: the screen capture of a dialog, through the handler app's start-up installs
// (ShowScreenCapture); without one F10 captures nothing. Tests install their own.
void SetScreenCaptureHandler(void (*handler)(HWND window));
void CaptureDialog(HWND window);

// One shape for every window: its state in one struct that the dialog host carries, a table of
// its controls and a table of its commands. Buttons come from the control table; keys, tooltips,
// the Ctrl+L search list and the dispatch of WM_COMMAND come from the command table. The host
// answers Esc, Cancel, the close box and F10 alike for every window unless a row says otherwise.
// The controls a window is made of, built in one call in creation (tab) order.
enum class ControlKind : unsigned char {
    Button,         // an XPBUTTON with a tab stop
    DefaultButton,  // the same with BS_DEFPUSHBUTTON
    Label,          // a Static; style SS_LEFT unless the row gives another
    Edit,           // an Edit with a sunken edge
    CheckBox,       // an auto check box with a tab stop
    Grid,           // an EGRID32 with a sunken edge; caption is its "columns, rows"
    Other,          // className with the row's style only
};

struct ControlRow {
    int id;
    ControlKind kind;
    const char* caption;
    int x, y, w, h;
    DWORD style = 0;   // added to the kind's own styles
    int icon = 0;      // a button's 16 x 16 icon resource, 0 for none
    bool hidden = false;
    const char* className = nullptr;  // for Other
    DWORD exStyle = 0;                // for Other
};

// A drop-down list (a combo box without an edit field) of listHeight units when open.
constexpr ControlRow DropDownListRow(int id, int x, int y, int w, int listHeight = 120) {
    return ControlRow{id, ControlKind::Other, "", x, y, w, listHeight, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                      0, false, "ComboBox"};
}

// Builds the rows' controls on dlg; a button icon is placed left of the caption unless
// iconPlacement says otherwise (XPPlace flags).
void AddControls(HWND dlg, std::span<const ControlRow> rows, UINT iconPlacement = 0);
// Loads a 16 x 16 icon of the program's resources (shared, never freed).
HICON SmallIcon(int iconId);

// A window's commands. The worker runs for a click on the control with this id (BN_CLICKED),
// for the row's key, for a WM_COMMAND of the id sent by others and for the row's Ctrl+L entry;
// while `enabled` says no, it does not run. A row with the id CmdClose answers Esc, Cancel and
// the close box; one with CmdScreenCapture answers F10. Workers find the window's state with
// WindowState<T>(dlg).
using CommandWorker = void (*)(HWND dlg);
using CommandEnabled = bool (*)(HWND dlg);

struct CommandRow {
    int id;
    const char* caption = nullptr;   // its Ctrl+L entry ("05 - Check"); null when not listed
    WORD key = 0;                    // virtual key that runs it, 0 for none
    BYTE modifiers = 0;              // FSHIFT, FCONTROL, FALT
    const char* keyName = nullptr;   // the key shown beside the Ctrl+L entry
    const char* tooltip = nullptr;   // the control's tooltip
    CommandWorker run = nullptr;
    CommandEnabled enabled = nullptr;
};

// What a window is besides its state: its frame, the procedure for the messages the tables do
// not answer (WM_INITDIALOG builds the controls there, with lParam the state) and its commands.
struct WindowShape {
    DialogFrame frame;
    DLGPROC proc = nullptr;
    std::span<const CommandRow> commands{};
};

namespace window_detail {
template <class State>
const void* TagOf() {
    static const char tag = 0;
    return &tag;
}
INT_PTR RunModal(HWND owner, const WindowShape& shape, void* state, const void* tag);
HWND CreateModeless(HWND owner, const WindowShape& shape, void* state, const void* tag);
void* StateOf(HWND window, const void* tag);
}  // namespace window_detail

// Runs the window modally over owner with its state; the value given to EndDialog (0 when the
// host closed it), -1 when it could not be made.
template <class State>
INT_PTR RunModalWindow(HWND owner, const WindowShape& shape, State& state) {
    return window_detail::RunModal(owner, shape, &state, window_detail::TagOf<State>());
}
// Makes the window modeless; the state must outlive it. Null on failure.
template <class State>
HWND CreateModelessWindow(HWND owner, const WindowShape& shape, State& state) {
    return window_detail::CreateModeless(owner, shape, &state, window_detail::TagOf<State>());
}
// The state the window (or the window a control belongs to) was made with; null for another
// window or another type of state.
template <class State>
State* WindowState(HWND window) {
    return static_cast<State*>(window_detail::StateOf(window, window_detail::TagOf<State>()));
}

// A Ctrl+L entry of one variant of a window (a mode, a button set): the row of this id listed
// under this caption and key name.
struct CommandEntry {
    int id;
    const char* caption;
    const char* keyName = nullptr;
};
// The window's table for a variant: the rows of its entries first, in their order and with their
// captions, then the other rows unlisted as they are.
std::vector<CommandRow> CommandTableFor(std::span<const CommandRow> commands, std::span<const CommandEntry> entries);

// Ends the window as the host would: EndDialog(window, result) when modal, DestroyWindow when
// modeless.
void CloseWindowFromTable(HWND window, INT_PTR result = 0);
// Runs the row of this id as a click would (nothing when there is none or it is disabled);
// true when a row ran.
bool RunCommand(HWND window, int id);
