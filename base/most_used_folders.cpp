/*
 * Shows a modal list of folders and hands the clicked one back through the request. FillFolders
 * loads the list file into the grid, a click copies the row's folder into ChosenFolder, and
 * CancelClicked then decides: an existing folder closes the window, a vanished one is taken out of
 * the file and the grid is filled again. ChosenFolder is the state all of them share, and it must
 * be empty whenever the window closes without a choice.
 */
#include "base/most_used_folders.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/most_used_list.h"
#include "toolkit/palette.h"

namespace {

using namespace MostUsedFolderId;

// Lives on the stack of ChooseMostUsedFolder for as long as the modal window runs. The request
// belongs to the caller, and grid stays null until WM_INITDIALOG.
struct FolderChooserState {
    MostUsedFolderRequest* request = nullptr;
    HWND grid = nullptr;
};

FolderChooserState& StateOf(HWND dlg) { return *WindowState<FolderChooserState>(dlg); }

COLORREF MainBkgColor() { return Settings.Colors.MainBkgColor; }

void FillFolders(const FolderChooserState& chooser) {
    HWND grid = chooser.grid;
    const std::string& list = chooser.request->ListPath;
    // One blank row comes first, so a missing, unreadable or empty file still leaves a valid grid.
    GridResetRows(grid, 1);
    GridSetRowText(grid, 1, "");
    std::string bytes;
    if (FileExists(list) && ReadWholeFile(list, bytes)) {
        const std::vector<FolderUse> records = ParseFolderUses(bytes);
        if (!records.empty()) GridResetRows(grid, static_cast<int>(records.size()));
        // Grid rows count from 1, so record 0 goes to row 1. The byte 0xFF parts the folder from
        // its count.
        for (size_t i = 0; i < records.size(); ++i)
            GridSetRowText(grid, static_cast<int>(i) + 1, records[i].Folder + '\xFF' + records[i].Count);
    }
    GridStripeRows(grid, 2, MainBkgColor(), StripeColor);
    SendMessageA(grid, GM_SORT, 1, GRID_SORT_TEXT_ASCENDING);
    SendMessageA(grid, GM_SET_FOCUS_CELL, 0, 0);
    SendMessageA(grid, GM_REDRAW, 0, 0);
}

void SetUpGrid(HWND grid) {
    GridSetColumns(grid, {{20, ""}, {395, "10 Most Used Folders"}, {0, ""}});
    SendMessageA(grid, GM_SET_COLUMN_ALIGN, 2, 2);
    GridSetColumnFont(grid, 0, 2, "Arial", 8);
    SendMessageA(grid, GM_SET_BACK_COLOR, MainBkgColor(), 0);
    // A zoom below 100 is raised to 100. The horizontal scroll bar is asked for only above that,
    // for example at 150.
    const int zoom = Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom;
    SendMessageA(grid, GM_SET_ZOOM, static_cast<WPARAM>(zoom), 0);
    SendMessageA(grid, GM_SHOW_HSCROLL, zoom > 100 ? 1 : 0, 0);
    SendMessageA(grid, GM_SHOW_VSCROLL, 1, 0);
}

// The Cancel button both cancels (nothing chosen) and confirms a clicked folder.
void CancelClicked(HWND dlg) {
    FolderChooserState& chooser = StateOf(dlg);
    std::string& chosen = chooser.request->ChosenFolder;
    if (chosen.empty()) {
        CloseWindowFromTable(dlg, 0);
        return;
    }
    chosen = WithDriveBackslash(chosen);
    if (FolderExists(chosen)) {
        CloseWindowFromTable(dlg, 1);
        return;
    }
    ShowMessage("Folder does not exist...", MB_ICONEXCLAMATION, ProgramTitle, dlg);
    const std::string& list = chooser.request->ListPath;
    std::string bytes;
    // The file is read afresh and rewritten only when that worked, so a failed read cannot replace
    // the list with an empty one.
    if (ReadWholeFile(list, bytes)) WriteFileReplacing(list, FolderUsesWithout(ParseFolderUses(bytes), chosen));
    chosen.clear();  // reported once: the list now goes on without it
    FillFolders(chooser);
}

// Closing the window drops the choice first, because the caller looks at ChosenFolder and not at
// the window's result.
void LeaveWithoutChoice(HWND dlg) {
    StateOf(dlg).request->ChosenFolder.clear();
    CloseWindowFromTable(dlg, 0);
}

constexpr CommandRow kCommands[] = {
    {.id = FoldersCancel, .run = CancelClicked},
    {.id = CmdClose, .run = LeaveWithoutChoice},
};

// The window is 440 wide: the grid leaves 10 on both sides, and Cancel, 62 wide at 189, has its
// middle at 220.
constexpr ControlRow kControls[] = {
    {FoldersLabel, ControlKind::Label, "Click on a Folder name.", 10, 6, 420, 16},
    {FoldersGrid, ControlKind::Grid, "2, 1", 10, 26, 420, 240},
    {FoldersCancel, ControlKind::Button, "Cancel", 189, 276, 62, 26},
};

void FolderClicked(HWND dlg, const GridNotifyRecord& record) {
    FolderChooserState& chooser = StateOf(dlg);
    SendMessageA(chooser.grid, GM_SET_FOCUS_CELL, static_cast<WPARAM>(record.column), record.row);
    // Read from the grid and not from the parsed records, since sorting has changed the row order.
    // The blank row gives an empty text, which CancelClicked treats as a cancel.
    chooser.request->ChosenFolder = GridGetText(chooser.grid, 1, record.row);
    SetFocus(GetDlgItem(dlg, FoldersCancel));
    // Comes last because it may close the window.
    CancelClicked(dlg);
}

INT_PTR CALLBACK FoldersProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{FoldersLabel, FoldersLabel, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG: {
        // The state comes with the message itself here; later handlers fetch it through StateOf.
        FolderChooserState& chooser = *reinterpret_cast<FolderChooserState*>(lParam);
        CenterWindow(dlg, 0);
        AddControls(dlg, kControls);
        chooser.grid = GetDlgItem(dlg, FoldersGrid);
        SetUpGrid(chooser.grid);
        FillFolders(chooser);
        SetFocus(GetDlgItem(dlg, FoldersCancel));
        // FALSE tells the dialog manager to leave the focus on Cancel, where it was just set.
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        if (static_cast<int>(wParam) != FoldersGrid || !record || record->code != GN_CLICK) return FALSE;
        // Clicks on the heading row or on column 0 choose nothing.
        if ((record->column != 1 && record->column != 2) || record->row < 1) return FALSE;
        FolderClicked(dlg, *record);
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

std::string ChooseMostUsedFolder(HWND owner, MostUsedFolderRequest& request) {
    // A request used before may still hold its old choice, which would otherwise be taken for a
    // clicked folder.
    request.ChosenFolder.clear();
    const WindowShape shape{{"", 0, 0, 440, 310, WS_POPUP | DS_MODALFRAME | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE},
                          FoldersProc, kCommands};
    FolderChooserState state{&request};
    RunModalWindow(owner, shape, state);
    return request.ChosenFolder;
}
