#pragma once
// One shape for every window: its state in one struct that the dialog host carries, a table of
// its controls and a table of its commands. Buttons come from the control table; keys, tooltips,
// the Ctrl+L search list and the dispatch of WM_COMMAND come from the command table. The host
// answers Esc, Cancel, the close box and F10 alike for every window unless a row says otherwise.
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include <span>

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
struct WindowSpec {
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
INT_PTR RunModal(HWND owner, const WindowSpec& spec, void* state, const void* tag);
HWND CreateModeless(HWND owner, const WindowSpec& spec, void* state, const void* tag);
void* StateOf(HWND window, const void* tag);
}  // namespace window_detail

// Runs the window modally over owner with its state; the value given to EndDialog (0 when the
// host closed it), -1 when it could not be made.
template <class State>
INT_PTR RunModalWindow(HWND owner, const WindowSpec& spec, State& state) {
    return window_detail::RunModal(owner, spec, &state, window_detail::TagOf<State>());
}
// Makes the window modeless; the state must outlive it. Null on failure.
template <class State>
HWND CreateModelessWindow(HWND owner, const WindowSpec& spec, State& state) {
    return window_detail::CreateModeless(owner, spec, &state, window_detail::TagOf<State>());
}
// The state the window (or the window a control belongs to) was made with; null for another
// window or another type of state.
template <class State>
State* WindowState(HWND window) {
    return static_cast<State*>(window_detail::StateOf(window, window_detail::TagOf<State>()));
}

// Ends the window as the host would: EndDialog(window, result) when modal, DestroyWindow when
// modeless.
void CloseWindowFromTable(HWND window, INT_PTR result = 0);
// Runs the row of this id as a click would (nothing when there is none or it is disabled);
// true when a row ran.
bool RunCommand(HWND window, int id);
// The Ctrl+L search over the rows (the window's own table) that have a caption: the chosen one
// runs as RunCommand would.
void RunCommandSearch(HWND window, std::span<const CommandRow> rows);
// The Ctrl+L entries and their keys, in table order.
CommandSearchRequest CommandSearchListOf(std::span<const CommandRow> rows);
