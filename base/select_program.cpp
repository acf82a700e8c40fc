/*
 * Runs a modal grid dialog in which a graphics program is picked, added or removed, and writes the
 * list file as it changes. ShowSelectProgram keeps the state and the outcome on its stack, and the
 * window procedure loads the list into the state before Fill draws it. A click on a row sets the
 * viewer at once and leaves the dialog open, while a changed list is written first and then closes
 * it with the outcome set. Rows count from 1, so row 3 is programs[2].
 */
#include "base/select_program.h"
#include <string>
#include <vector>
#include "base/capture_texts.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

using namespace SelectProgramId;

namespace {

struct SelectState {
    HWND owner = nullptr;
    SelectProgramOutcome* outcome = nullptr;
    std::vector<std::string> programs;
    int selectedRow = 0;  // 0 for none
};

SelectState& StateOf(HWND dlg) { return *WindowState<SelectState>(dlg); }

// Replaces the whole file, so programs that ReadList left out because they no longer exist also
// vanish from it at the next Add or Remove.
void WriteList(const std::vector<std::string>& programs) {
    WriteFileReplacing(AppPaths.CaptureProgramsPath, ProgramListText(programs));
}

// The listed programs that exist; without a list, the viewer alone, written as the new list.
std::vector<std::string> ReadList() {
    std::string text;
    std::vector<std::string> lines;
    if (ReadWholeFile(AppPaths.CaptureProgramsPath, text)) lines = ProgramListLines(text);
    // Only an empty or blank text starts a new list. Text that holds something but yields no lines
    // stays on disk and gives an empty list.
    if (lines.empty() && text.find_first_not_of(" \r\n") == std::string::npos) {
        std::vector<std::string> programs;
        if (!Settings.Graphics.ImageViewerPath.empty()) programs.push_back(Settings.Graphics.ImageViewerPath);
        WriteList(programs);
        return programs;
    }
    std::vector<std::string> programs;
    for (const std::string& line : lines)
        if (FileExists(line)) programs.push_back(line);
    return programs;
}

// Does nothing without an owner or when the owner has no viewer box, so other windows can open the
// dialog too.
void ShowViewer(HWND owner, const std::string& path) {
    if (owner && GetDlgItem(owner, ViewerBox)) SetDlgItemTextA(owner, ViewerBox, path.c_str());
}

void Fill(HWND dlg) {
    const SelectState& state = StateOf(dlg);
    HWND grid = GetDlgItem(dlg, Grid);
    // An empty list still gets one blank row; the range check in ProgramClicked ignores a click on
    // it.
    GridResetRows(grid, state.programs.empty() ? 1 : static_cast<int>(state.programs.size()));
    for (size_t i = 0; i < state.programs.size(); ++i) GridSetText(grid, 1, static_cast<int>(i) + 1, state.programs[i]);
    GridStripeRows(grid, 1, Settings.Colors.MainBkgColor, StripeColor);
    SendMessageA(grid, GM_SET_FOCUS_CELL, 0, 0);
    SendMessageA(grid, GM_REDRAW, 0, 0);
}

void Changed(HWND dlg) {
    StateOf(dlg).outcome->SelectProgramChanged = 1;
    CloseWindowFromTable(dlg, 1);
}

// The picked program becomes the viewer even when it is already listed; in that case the list is
// not written, the dialog stays open and the outcome stays 0.
void AddClicked(HWND dlg) {
    SelectState& state = StateOf(dlg);
    const FilePicked picked = PickFile(dlg, {Settings.Graphics.ImageViewerPath, ".exe", 0});
    if (!picked.selected || picked.path.empty()) return;
    SetImageViewerPath(picked.path);
    ShowViewer(state.owner, picked.path);
    if (ProgramListed(state.programs, picked.path)) return;
    state.programs.push_back(picked.path);
    WriteList(state.programs);
    Changed(dlg);
}

// Needs a row clicked before, as selectedRow starts at 0. It is not adjusted after the erase
// because Changed closes the dialog.
void RemoveClicked(HWND dlg) {
    SelectState& state = StateOf(dlg);
    if (state.selectedRow < 1 || state.selectedRow > static_cast<int>(state.programs.size())) return;
    state.programs.erase(state.programs.begin() + (state.selectedRow - 1));
    WriteList(state.programs);
    ShowViewer(state.owner, "");
    Changed(dlg);
}

void Close(HWND dlg) { CloseWindowFromTable(dlg, 0); }

constexpr CommandRow kCommands[] = {
    {.id = Ok, .key = VK_RETURN, .run = Close},
    {.id = Add, .run = AddClicked},
    {.id = Remove, .run = RemoveClicked},
};

constexpr ControlRow kControls[] = {
    {Grid, ControlKind::Grid, "1, 1", 10, 10, 400, 230},
    {Add, ControlKind::Button, "Add", 60, 252, 80, 26},
    {Remove, ControlKind::Button, "Remove", 170, 252, 80, 26},
    {Ok, ControlKind::DefaultButton, "OK", 280, 252, 80, 26},
};

// The choice takes effect with the click itself, before OK, which only closes the dialog.
void ProgramClicked(HWND dlg, int row) {
    SelectState& state = StateOf(dlg);
    if (row < 1 || row > static_cast<int>(state.programs.size())) return;
    state.selectedRow = row;
    SendMessageA(GetDlgItem(dlg, Grid), GM_SET_FOCUS_CELL, 1, row);
    SetImageViewerPath(state.programs[row - 1]);
    ShowViewer(state.owner, state.programs[row - 1]);
}

INT_PTR CALLBACK SelectProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{Grid, Grid, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG: {
        auto& state = *reinterpret_cast<SelectState*>(lParam);
        AddControls(dlg, kControls);
        HWND grid = GetDlgItem(dlg, Grid);
        GridSetColumns(grid, {{20, ""}, {375, "Click to select."}});
        GridSetColumnFont(grid, 0, 1, "Arial", 8);
        SendMessageA(grid, GM_SET_BACK_COLOR, Settings.Colors.MainBkgColor, 0);
        SendMessageA(grid, GM_SHOW_VSCROLL, 1, 0);
        // The list must be in the state before Fill, which takes the number of rows from it.
        state.programs = ReadList();
        Fill(dlg);
        CenterWindow(dlg, 0);
        SetFocus(GetDlgItem(dlg, Ok));
        // FALSE keeps the focus just given to OK; TRUE would let the dialog manager choose the
        // control.
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        if (static_cast<int>(wParam) != Grid || !record || record->code != GN_CLICK) return FALSE;
        ProgramClicked(dlg, record->row);
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

SelectProgramOutcome ShowSelectProgram(HWND owner) {
    SelectProgramOutcome outcome;
    const WindowShape shape{{"Select Program", 0, 0, 420, 290, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0},
                            SelectProc, kCommands};
    SelectState state;
    state.owner = owner;
    state.outcome = &outcome;
    RunModalWindow(owner, shape, state);
    return outcome;
}
