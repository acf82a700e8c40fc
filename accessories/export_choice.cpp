/*
 * Offers a column of export kinds in a modal window and returns the number of the one picked. One
 * table of rows drives both the layout and the lookup, so a button click and the focus entering a
 * text field end alike in Choose. Choosing or cancelling sets a flag in the window state, after
 * which further picks are ignored.
 */
#include "accessories/export_choice.h"

#include <iterator>

#include "toolkit/dialog.h"

namespace {

using namespace ExportChoiceId;

// Position, value and ids are independent of each other: the second row from the top returns 4 and
// uses 9012 and 9004. A new row also needs its button id in kCommands.
struct ExportRow {
    int value;
    const char* text;
    int buttonId;
    int textId;
};

// Top to bottom.
constexpr ExportRow kRows[] = {
    {6, "Create WEB Page", 9010, 9002},
    {4, "Save .HTM file to disk", 9012, 9004},
    {5, "Save script snippet to disk as .TXT file", 9013, 9005},
    {1, "Create .OMF file for Ostra Mail Users.", 9011, 9003},
    {2, "Create .EML file for OE users", 9014, 9006},
    {3, "Create .MHT attachment file for ZAD Users", 9015, 9007},
    {7, "Create .MHT file for IE users", 9016, 9008},
};

struct ExportChoiceState {
    ExportChoiceOutcome outcome;
    bool closing = false;  // the focus moving while the window ends picks nothing
};

// Matches the button or the text of a row. The pointer leads into the constant table and stays
// valid; an id outside the table gives null.
const ExportRow* RowOfControl(int id) {
    for (const ExportRow& row : kRows)
        if (row.buttonId == id || row.textId == id) return &row;
    return nullptr;
}

void Choose(HWND dlg, int controlId) {
    const ExportRow* row = RowOfControl(controlId);
    if (!row) return;
    ExportChoiceState& s = *WindowState<ExportChoiceState>(dlg);
    if (s.closing) return;
    // Set before the window is closed, because closing can move the focus into a text field, and
    // its EN_SETFOCUS would otherwise overwrite the pick.
    s.closing = true;
    s.outcome = {row->value, true};
    CloseWindowFromTable(dlg, 1);
}

// A command function receives only the window, so the control id is fixed at compile time, one
// instance for each button.
template <int Id>
void ChooseRow(HWND dlg) {
    Choose(dlg, Id);
}

void CancelChoice(HWND dlg) {
    // The outcome is left alone, so the earlier pick and chosen = false go back to the caller.
    WindowState<ExportChoiceState>(dlg)->closing = true;
    CloseWindowFromTable(dlg, 0);
}

constexpr CommandRow kCommands[] = {
    {.id = 9010, .run = ChooseRow<9010>}, {.id = 9011, .run = ChooseRow<9011>}, {.id = 9012, .run = ChooseRow<9012>},
    {.id = 9013, .run = ChooseRow<9013>}, {.id = 9014, .run = ChooseRow<9014>}, {.id = 9015, .run = ChooseRow<9015>},
    {.id = 9016, .run = ChooseRow<9016>}, {.id = Cancel, .run = CancelChoice},
    {.id = CmdClose, .run = CancelChoice}, {.id = CmdScreenCapture, .run = CaptureDialog},
};

void BuildExportChoice(HWND dlg) {
    AddLabel(dlg, Heading, "EXPORT", 0, 6, 180, 12, SS_CENTER);
    int y = 20;
    for (const ExportRow& row : kRows) {
        const ControlRow controls[] = {
            {row.buttonId, ControlKind::Button, "..", 10, y, 10, 10},
            // A read-only field rather than a label: a click into it gives it the focus, which
            // picks the row.
            {row.textId, ControlKind::Other, row.text, 25, y, 145, 12, ES_READONLY | ES_AUTOHSCROLL, 0, false, "Edit"},
        };
        AddControls(dlg, controls);
        // Seven rows from 20 in steps of 14 put the last at 104; its field ends at 116, just above
        // Cancel at 118.
        y += 14;
    }
    const ControlRow cancel[] = {{Cancel, ControlKind::Button, "Cancel", 139, 118, 31, 13}};
    AddControls(dlg, cancel);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 154, 110, 1);
    // The focus must start away from the text fields, since entering one picks its row at once.
    // Returning FALSE from WM_INITDIALOG keeps the dialog manager from moving it.
    SetFocus(GetDlgItem(dlg, Cancel));
}

INT_PTR CALLBACK ExportChoiceProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildExportChoice(dlg);
        return FALSE;
    case WM_COMMAND:
        // Only the text fields are handled here. A button click carries another notification code
        // and is left to the command table.
        if (HIWORD(wParam) == EN_SETFOCUS && RowOfControl(LOWORD(wParam))) {
            Choose(dlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        // No tooltips here.
        if (IsTooltipTextRequest(reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
        return FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{9000, 9009, LabelText, LabelBack}});
    return FALSE;
}

}  // namespace

ExportChoiceOutcome ShowExportChoice(HWND owner, const ExportChoiceRequest& request) {
    const WindowShape shape{{"EXPORT", 0, 0, 180, 142, WS_POPUP | WS_BORDER | DS_MODALFRAME,
                             WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                            ExportChoiceProc, kCommands};
    ExportChoiceState state;
    state.outcome.ExportChoice = request.ExportChoice;
    RunModalWindow(owner, shape, state);
    Sleep(10);
    return state.outcome;
}
