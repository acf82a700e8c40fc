/*
 * Shows a modal grid of stored command lines and hands back the one the user accepts; nothing is
 * started here. The grid is filled from the list file, and running or removing writes that file
 * anew from the grid's cells, so the cells are the working copy between clicks. Check marks live
 * in a cell of their row too, not in a separate array. The result travels in a RunDialogState that
 * ShowRunDialog keeps on its stack, and the handlers that close the window set or clear it first.
 */
#include "accessories/run_dialog.h"

#include "accessories/run_list.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"

namespace {

using namespace RunDialogId;

// Column numbers as the grid messages take them; column 0 comes before these. The marked column is
// 0 wide, so its "1" or "" is never seen; the user sees the tick bitmap in the mark column.
constexpr int kMarkColumn = 1, kCommandColumn = 2, kMarkedColumn = 3;

struct RunDialogState {
    RunDialogOutcome outcome;
    HWND grid = nullptr;
    HBITMAP tick = nullptr;  // the check mark, freed once the window has gone
};

RunDialogState& StateOf(HWND dlg) { return *WindowState<RunDialogState>(dlg); }

// The list's lines; a missing list, or one without a line, gets the default entries first.
std::vector<std::string> LoadRunList() {
    const std::string& path = AppPaths.RunListPath;
    std::string text;
    // A missing file leaves the text empty, which gives no entries and so leads to the defaults
    // below.
    if (FileExists(path)) ReadWholeFile(path, text);
    std::vector<std::string> entries = ReadRunListText(text);
    if (entries.empty()) {
        entries = DefaultRunEntries();
        WriteFileReplacing(path, RunListText(entries));
    }
    return entries;
}

// Grid rows with entries run from 1 to this count, both included.
int RowCount(const RunDialogState& s) { return GridRowCount(s.grid); }
bool IsMarked(const RunDialogState& s, int row) { return GridGetText(s.grid, kMarkedColumn, row) == "1"; }

// Row n becomes element n - 1. Marks keeps the same order and length, which is what lets
// WithoutMarked pair the two by index.
std::vector<std::string> ShownEntries(const RunDialogState& s) {
    std::vector<std::string> entries;
    for (int row = 1; row <= RowCount(s); ++row) entries.push_back(GridGetText(s.grid, kCommandColumn, row));
    return entries;
}

std::vector<bool> Marks(const RunDialogState& s) {
    std::vector<bool> marks;
    for (int row = 1; row <= RowCount(s); ++row) marks.push_back(IsMarked(s, row));
    return marks;
}

int MarkedCount(const RunDialogState& s) {
    int count = 0;
    for (bool marked : Marks(s)) count += marked;
    return count;
}

// The hidden cell is the mark that counts; the bitmap only shows it. Without a loaded tick the row
// is still marked, with no picture.
void SetMark(RunDialogState& s, int row, bool marked) {
    GridSetText(s.grid, kMarkedColumn, row, marked ? "1" : "");
    // The message that sets a bitmap names no cell, so the cell must be selected first; the one
    // that clears it carries its own column and row.
    SendMessageA(s.grid, GM_SELECT_CELL, kMarkColumn, row);
    if (marked && s.tick) SendMessageA(s.grid, GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(s.tick), 0);
    else SendMessageA(s.grid, GM_CLEAR_CELL_BITMAP, kMarkColumn, row);
}

void FillRunList(RunDialogState& s) {
    const std::vector<std::string> entries = LoadRunList();
    // Ticks are cleared before the rows are reset, while RowCount still gives the old rows.
    for (int row = 1; row <= RowCount(s); ++row) SendMessageA(s.grid, GM_CLEAR_CELL_BITMAP, kMarkColumn, row);
    GridResetRows(s.grid, static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        GridSetText(s.grid, kMarkColumn, row, " ");
        GridSetText(s.grid, kCommandColumn, row, entries[i]);
    }
    GridStripeRows(s.grid, kMarkedColumn, Settings.Colors.MainBkgColor, StripeColor);
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
}

void GridClicked(HWND dlg, int column, int row) {
    RunDialogState& s = StateOf(dlg);
    // A click outside rows 1 to RowCount has no entry behind it.
    if (row < 1 || row > RowCount(s)) return;
    if (column == kMarkColumn) {
        SetMark(s, row, !IsMarked(s, row));
        // Marking is for removal, so it empties the command box; a command chosen earlier has to
        // be picked again.
        SetDlgItemTextA(dlg, Command, "");
        SendMessageA(s.grid, GM_REDRAW, 0, 0);
    } else if (column == kCommandColumn) {
        SetDlgItemTextA(dlg, Command, GridGetText(s.grid, kCommandColumn, row).c_str());
    }
}

void RunSelectedCommand(HWND dlg) {
    RunDialogState& s = StateOf(dlg);
    const std::string command = ControlText(dlg, Command);
    // Trim serves only this test for blanks. The command is stored and returned with its spaces as
    // typed.
    if (ansi::Trim(command).empty()) {
        ShowMessage("First select a command from the list, please.", MB_OK, "Oops...", dlg);
        return;
    }
    // A refused command leaves the window open, so the user can choose another.
    if (IsOwnProgram(command)) {
        ShowMessage("Sorry...\r\n\r\nYou are advised not to run Ostra Mail and Ostra Mail Vovu at the same time, "
                    "because both programs use the same database files...",
                    MB_OK, "Sorry...", dlg);
        s.outcome.RunCommand.clear();
        return;
    }
    std::vector<std::string> updated;
    // For a command already listed in any letter case AddRunCommand returns false, and the file is
    // not written.
    if (AddRunCommand(ShownEntries(s), command, updated)) WriteFileReplacing(AppPaths.RunListPath, RunListText(updated));
    s.outcome.RunCommand = command;
    CloseWindowFromTable(dlg, 1);
}

// The grid is refilled from the file in both cases. When every row was marked the file is written
// empty, and LoadRunList then puts the default entries back.
void RemoveMarkedRunEntries(HWND dlg) {
    RunDialogState& s = StateOf(dlg);
    if (MarkedCount(s) == 0)
        ShowMessage("First checkmark the records you want to remove, please.", MB_OK, "Oops !", dlg);
    else
        WriteFileReplacing(AppPaths.RunListPath, RunListText(WithoutMarked(ShownEntries(s), Marks(s))));
    FillRunList(s);
}

void CancelRun(HWND dlg) {
    RunDialogState& s = StateOf(dlg);
    // Pending marks keep the window open until they are removed or cleared; CloseAtOnce closes
    // without asking.
    if (const int marked = MarkedCount(s)) {
        ShowMessage(MarkedForRemovalText(marked), MB_OK, "Oops !", dlg);
        return;
    }
    s.outcome.RunCommand.clear();
    CloseWindowFromTable(dlg, 0);
}

void CloseAtOnce(HWND dlg) {
    StateOf(dlg).outcome.RunCommand.clear();
    CloseWindowFromTable(dlg, 0);
}

// A browsed file goes into the command box, the caret at its end; it runs only on RUN!.
void BrowseForCommand(HWND dlg) {
    const FilePicked picked = PickFile(dlg, {Settings.Save.LastRun, ".***"});
    if (!picked.selected) return;
    SetLastRun(picked.path);
    HWND box = GetDlgItem(dlg, Command);
    SetWindowTextA(box, picked.path.c_str());
    SetFocus(box);
    // Equal start and end place the caret without selecting: a path of 12 characters gives 12, 12.
    const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthA(box));
    SendMessageA(box, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
    Sleep(100);
}

constexpr CommandRow kCommands[] = {
    {.id = Run, .run = RunSelectedCommand},
    {.id = Remove, .run = RemoveMarkedRunEntries},
    {.id = Cancel, .run = CancelRun},
    {.id = Browse, .run = BrowseForCommand},
    {.id = CmdClose, .run = CloseAtOnce},
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

constexpr ControlRow kControls[] = {
    {Heading, ControlKind::Label, "RUN...", 10, 10, 420, 20, SS_CENTER},
    {Command, ControlKind::Edit, "", 10, 40, 395, 24, ES_AUTOHSCROLL | WS_TABSTOP},
    {Browse, ControlKind::Button, "..", 405, 40, 20, 24},
    {Grid, ControlKind::Grid, "3, 1", 10, 75, 420, 200, WS_VSCROLL},
    {Remove, ControlKind::Button, "Remove", 10, 280, 60, 24},
    {Cancel, ControlKind::Button, "Cancel", 190, 280, 60, 24},
    {Run, ControlKind::DefaultButton, "RUN!", 365, 280, 60, 24},
};

void BuildRunDialog(HWND dlg, RunDialogState& s) {
    AddControls(dlg, kControls);
    s.grid = GetDlgItem(dlg, Grid);
    // Loaded without LR_SHARED, so this dialog owns the bitmap and must delete it.
    s.tick = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "TICK_BMP", IMAGE_BITMAP, 0, 0, 0));
    SendMessageA(s.grid, GM_SET_BACK_COLOR, Settings.Colors.MainBkgColor, 0);
    // Widths for columns 0 to 3, in order. FillRunList writes into these columns, so they are set
    // up before it is called.
    GridSetColumns(s.grid, {{20, ""}, {20, "V"}, {355, "Program, Filename or URL"}, {0, ""}});
    GridSetColumnFont(s.grid, 1, 3, "Arial", 8);
    FillRunList(s);
    CenterWindow(dlg, 0);
    SetFocus(GetDlgItem(dlg, Command));
}

INT_PTR CALLBACK RunDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildRunDialog(dlg, *reinterpret_cast<RunDialogState*>(lParam));
        // FALSE tells Windows to keep the focus just set on the command box instead of choosing a
        // control itself.
        return FALSE;
    case WM_NOTIFY: {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        if (record->controlId != Grid) return FALSE;
        if (record->code == GN_CLICK) GridClicked(dlg, record->column, record->row);
        return record->code == GN_CLICK;
    }
    }
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{3300, 3302, LabelText, LabelBack}});
    return FALSE;
}

}  // namespace

RunDialogOutcome ShowRunDialog(HWND owner) {
    const WindowShape shape{{"RUN...", 0, 0, 440, 310, WS_POPUP | WS_BORDER | DS_MODALFRAME, 0}, RunDialogProc, kCommands};
    RunDialogState state;
    RunModalWindow(owner, shape, state);
    // Deleted only after the modal loop has ended, since the grid shows the tick until then; it is
    // null when loading failed.
    if (state.tick) DeleteObject(state.tick);
    return state.outcome;
}
