// The most-used folders chooser. It sits above the toolkit, where its declaration is, because it
// reads the list file's path, tests folders and rewrites the file.
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/most_used_list.h"
#include "toolkit/palette.h"

namespace {

using namespace ChooserId;

struct FolderChooserState {
    std::string ChosenFolder;
    HWND grid = nullptr;
};
FolderChooserState* g_chooser = nullptr;  // the open chooser's

COLORREF MainBkgColor() { return Settings.Colors.MainBkgColor; }

void FillFolders() {
    HWND grid = g_chooser->grid;
    GridResetRows(grid, 1);
    GridSetRowText(grid, 1, "");
    std::string bytes;
    if (FileExists(AppPaths.MostUsedFoldersPath) && ReadWholeFile(AppPaths.MostUsedFoldersPath, bytes)) {
        const std::vector<FolderUse> records = ParseFolderUses(bytes);
        if (!records.empty()) GridResetRows(grid, static_cast<int>(records.size()));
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
    const int zoom = Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom;
    SendMessageA(grid, GM_SET_ZOOM, static_cast<WPARAM>(zoom), 0);
    SendMessageA(grid, GM_SHOW_HSCROLL, zoom > 100 ? 1 : 0, 0);
    SendMessageA(grid, GM_SHOW_VSCROLL, 1, 0);
}

// The Cancel button both cancels (nothing chosen) and confirms a clicked folder.
void CancelClicked(HWND dlg) {
    std::string& chosen = g_chooser->ChosenFolder;
    if (chosen.empty()) {
        EndDialog(dlg, 0);
        return;
    }
    chosen = WithDriveBackslash(chosen);
    if (FolderExists(chosen)) {
        EndDialog(dlg, 1);
        return;
    }
    ShowMessage("Folder does not exist...", MB_ICONEXCLAMATION, ProgramTitle, dlg);
    std::string bytes;
    if (ReadWholeFile(AppPaths.MostUsedFoldersPath, bytes))
        WriteFileReplacing(AppPaths.MostUsedFoldersPath, FolderUsesWithout(ParseFolderUses(bytes), chosen));
    chosen.clear();  // reported once: the list now goes on without it
    FillFolders();
}

INT_PTR CALLBACK FoldersProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{FoldersLabel, FoldersLabel, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG:
        CenterWindow(dlg, 0);
        AddLabel(dlg, FoldersLabel, "Click on a Folder name.", 10, 6, 420, 16);
        g_chooser->grid = AddGrid(dlg, FoldersGrid, "2, 1", 0, 10, 26, 420, 240);
        AddButton(dlg, FoldersCancel, "Cancel", 189, 276, 62, 26);
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
        SetUpGrid(g_chooser->grid);
        FillFolders();
        SetFocus(GetDlgItem(dlg, FoldersCancel));
        return FALSE;
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        if (static_cast<int>(wParam) != FoldersGrid || !record || record->code != GN_CLICK) return FALSE;
        if ((record->column != 1 && record->column != 2) || record->row < 1) return FALSE;
        SendMessageA(g_chooser->grid, GM_SET_FOCUS_CELL, static_cast<WPARAM>(record->column), record->row);
        g_chooser->ChosenFolder = GridGetText(g_chooser->grid, 1, record->row);
        SetFocus(GetDlgItem(dlg, FoldersCancel));
        CancelClicked(dlg);
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case FoldersCancel:
            if (HIWORD(wParam) == BN_CLICKED) CancelClicked(dlg);
            return TRUE;
        case CmdClose:
        case IDCANCEL:
            g_chooser->ChosenFolder.clear();
            EndDialog(dlg, 0);
            return TRUE;
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

std::string ChooseMostUsedFolder(HWND owner) {
    FolderChooserState state;
    FolderChooserState* outer = g_chooser;
    g_chooser = &state;
    DialogFrame frame{"", 0, 0, 440, 310, WS_POPUP | DS_MODALFRAME | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE};
    RunModalDialog(owner, frame, FoldersProc, 0);
    g_chooser = outer;
    return state.ChosenFolder;
}
