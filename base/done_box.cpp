// The "Done!" notice. It lives above the toolkit because its text takes the editor font size of
// the settings.
#include "base/done_box.h"
#include "base/settings.h"
#include "toolkit/dialog.h"
#include "toolkit/process.h"

namespace {

using namespace DoneBoxId;

// Owns the notice font. A control does not take over a font set with WM_SETFONT, so it has to live
// as long as the text does and be deleted by the box.
struct DoneBoxState {
    HFONT noticeFont = nullptr;
};

HFONT CreateNoticeFont() {
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without the internal leading. Size 10 at 96
    // pixels per inch gives -(960 / 72) = -13.
    const int height = -(Settings.Font.EditorSize * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, 800, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

void CloseBox(HWND dlg) { CloseWindowFromTable(dlg, 0); }

constexpr CommandRow kCommands[] = {
    {.id = Ok, .run = CloseBox},
};

void Build(HWND dlg, DoneBoxState& state) {
    CenterWindow(dlg, 1);
    const ControlRow frameAndText[] = {
        {Frame, ControlKind::Other, "", 3, 0, 74, 57, BS_GROUPBOX, 0, false, "Button"},
        {Text, ControlKind::Other, "Done!", 10, 12, 60, 18, ES_READONLY | ES_CENTER, 0, false, "Edit"},
    };
    AddControls(dlg, frameAndText);
    PumpMessages(5);
    state.noticeFont = CreateNoticeFont();
    // The text control must exist before it can be given the font, so this follows the first
    // AddControls.
    SendMessageA(GetDlgItem(dlg, Text), WM_SETFONT, reinterpret_cast<WPARAM>(state.noticeFont), TRUE);
    const ControlRow button[] = {{Ok, ControlKind::DefaultButton, "OK", 25, 36, 31, 13}};
    AddControls(dlg, button);
    PumpMessages(5);
    SetFocus(GetDlgItem(dlg, Ok));
    MoveCursorToButton(dlg, 40, 42, 1);
}

INT_PTR CALLBACK DoneBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{8000, 8003, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, *reinterpret_cast<DoneBoxState*>(lParam));
        // FALSE keeps the focus that Build has put on OK; TRUE would let the system choose the
        // control.
        return FALSE;
    case WM_DESTROY:
        if (DoneBoxState* state = WindowState<DoneBoxState>(dlg); state && state->noticeFont) {
            DeleteObject(state->noticeFont);
            // Cleared after the deletion so that the handle cannot be deleted a second time.
            state->noticeFont = nullptr;
        }
        return FALSE;
    case WM_COMMAND: {
        const int code = HIWORD(wParam);
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
            // The text repaints in full, background included, whenever it gains or loses the
            // focus; for these codes lParam is the control's window.
            RedrawWindow(reinterpret_cast<HWND>(lParam), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

void ShowDoneBox(HWND owner) {
    const WindowShape shape{{"", 0, 0, 80, 60, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          DoneBoxProc, kCommands};
    // Lives on this stack frame while the window uses it through a pointer, which works because
    // RunModalWindow returns only after the box is closed.
    DoneBoxState state;
    RunModalWindow(owner, shape, state);
    PumpMessages(5);
}
