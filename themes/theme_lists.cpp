/*
 * Fills the theme editor's two grids from the theme file and runs the dialog that asks for a name
 * and category to save under. The dialog reports through globals: SaveThemeAs holds the name and
 * the answer, CurrentTheme the category. Its own category grid is a copy of the editor's grid, not
 * a second reading of the file, so a rename has to refill the editor first. Both grids and the
 * rename depend on ThemeEditor.SelectedThemeCategory, which says which themes are listed.
 */
#include "themes/theme_lists.h"

#include <vector>

#include "base/done_box.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/record_line.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_list_text.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

SaveThemeAsState SaveThemeAs;

namespace {

namespace Id = SaveThemeAsId;

std::vector<ThemeRecord> ThemeFileRecords() {
    std::string bytes;
    // A file that cannot be read counts as one without records, and the lists then show a single
    // empty row.
    if (!ReadWholeFile(AppPaths.ThemeFilePath, bytes)) return {};
    return ReadThemeFileText(bytes);
}

// Empties the grid to as many rows as entries (at least one), writes them and colours the rows.
void FillGrid(HWND grid, const std::vector<std::string>& entries) {
    if (!grid) return;
    // Drawing is switched off while the rows change, to avoid a repaint for every cell. It must be
    // switched on again before the redraw at the end.
    SendMessageA(grid, WM_SETREDRAW, FALSE, 0);
    GridResetRows(grid, entries.empty() ? 1 : static_cast<int>(entries.size()));
    // Grid rows count from 1, so entry 0 goes to row 1.
    for (size_t i = 0; i < entries.size(); ++i) GridSetText(grid, 1, static_cast<int>(i) + 1, entries[i]);
    const COLORREF back = Settings.Colors.MainBkgColor;
    // A lone row, which may be the empty placeholder, gets the plain background instead of a
    // stripe.
    GridStripeRows(grid, 1, back, entries.size() > 1 ? StripeColor : back);
    SendMessageA(grid, WM_SETREDRAW, TRUE, 0);
    SendMessageA(grid, GM_REDRAW, 0, 0);
}

HWND EditorGrid(HWND editor, int id) { return editor ? GetDlgItem(editor, id) : nullptr; }

// The data behind the Save dialog, reached through WindowState. It only borrows the editor's
// window handle, which may be null.
struct SaveDialogState {
    HWND editor = nullptr;
};

// Needs the dialog's state attached and its grid created. Without an editor grid there are no rows
// to copy, and the dialog shows one empty row.
void CopyEditorCategories(HWND dlg) {
    HWND from = EditorGrid(WindowState<SaveDialogState>(dlg)->editor, ThemeEditorId::CategoryGrid);
    std::vector<std::string> entries;
    const int rows = from ? GridRowCount(from) : 0;
    for (int row = 1; row <= rows; ++row) entries.push_back(GridGetText(from, 1, row));
    FillGrid(GetDlgItem(dlg, Id::CategoryGrid), entries);
}

void SaveOk(HWND dlg) {
    const std::string category = ControlText(dlg, Id::CategoryField);
    // This text stands for the whole list in ThemeListEntries, so a category of that name could
    // not be chosen by itself.
    if (ansi::Lower(category) == "show all") return;
    CurrentTheme.Category = category;
    SaveThemeAs.SaveThemeAsName = ansi::RemoveChars(ControlText(dlg, Id::ThemeField), "\"");
    if (ansi::Trim(SaveThemeAs.SaveThemeAsName).empty()) return;
    // Set only after both tests, as this flag tells the caller that name and category are to be
    // used.
    SaveThemeAs.SaveThemeAsConfirmed = 1;
    CloseWindowFromTable(dlg, 1);
}

// Takes back only the confirmation; a name or category stored by a refused OK stays.
void SaveClose(HWND dlg) {
    SaveThemeAs.SaveThemeAsConfirmed = 0;
    CloseWindowFromTable(dlg, 0);
}

void RenameOk(HWND dlg) { RenameThemeCategory(dlg); }

constexpr CommandRow kSaveCommands[] = {
    {.id = Id::Ok, .run = SaveOk},
    {.id = Id::RenameOk, .run = RenameOk},
    {.id = Id::Close, .run = SaveClose},
    {.id = CmdClose, .run = SaveClose},
    {.id = CmdScreenCapture, .key = VK_F10, .run = CaptureDialog},
};

// The two upper fields start with the values SaveThemeAs and CurrentTheme hold at this moment, so
// the caller must set them before opening the dialog. The controls come first, since the grid
// setup and the copying look them up by id.
void BuildSaveDialog(HWND dlg) {
    constexpr DWORD field = ES_AUTOHSCROLL | WS_TABSTOP;
    const ControlRow controls[] = {
        {Id::SaveFrame, ControlKind::Other, "Save as...", 5, 5, 165, 80, BS_GROUPBOX, 0, false, "BUTTON"},
        {Id::ThemeLabel, ControlKind::Label, "Theme", 10, 20, 40, 10},
        {Id::ThemeField, ControlKind::Edit, SaveThemeAs.SaveThemeAsName.c_str(), 56, 20, 106, 10, field},
        {Id::CategoryLabel, ControlKind::Label, "Category", 10, 40, 40, 10},
        {Id::CategoryField, ControlKind::Edit, CurrentTheme.Category.c_str(), 56, 40, 106, 10, field},
        {Id::Ok, ControlKind::DefaultButton, "OK", 131, 60, 31, 13},
        {Id::MaintenanceFrame, ControlKind::Other, "Maintenance.", 5, 100, 165, 100, BS_GROUPBOX, 0, false, "BUTTON"},
        {Id::RenameLabel, ControlKind::Label, "Rename Theme's Category field...", 10, 120, 150, 10},
        {Id::CurrentNameLabel, ControlKind::Label, "Current name", 10, 140, 100, 10},
        {Id::CurrentNameField, ControlKind::Edit, "", 56, 140, 106, 10, field},
        {Id::NewNameLabel, ControlKind::Label, "New name", 10, 160, 100, 10},
        {Id::NewNameField, ControlKind::Edit, "", 56, 160, 106, 10, field},
        {Id::RenameOk, ControlKind::Button, "OK", 131, 180, 31, 13},
        {Id::Close, ControlKind::Button, "Close", 131, 242, 31, 13},
        {Id::CategoryGrid, ControlKind::Grid, "1, 1", 176, 5, 83, 249},
    };
    AddControls(dlg, controls);
    HWND grid = GetDlgItem(dlg, Id::CategoryGrid);
    SendMessageA(grid, GM_SET_BACK_COLOR, Settings.Colors.MainBkgColor, 0);
    GridSetColumns(grid, {{20, ""}, {119, "Category"}});
    GridSetColumnFont(grid, 1, 1, "Arial", 8);
    CopyEditorCategories(dlg);
    CenterWindow(dlg, 1);
    // The focus stays here because the dialog procedure answers WM_INITDIALOG with FALSE; TRUE
    // would let Windows choose the control.
    SetFocus(GetDlgItem(dlg, Id::ThemeField));
}

INT_PTR CALLBACK SaveDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildSaveDialog(dlg);
        return FALSE;
    case WM_NOTIFY: {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        // Notifications of other controls arrive here as well, so the sender is checked before the
        // rest of the record is used.
        if (record->controlId != static_cast<UINT_PTR>(Id::CategoryGrid)) return FALSE;
        if (record->code == GN_CLICK) {
            const std::string text = ansi::Trim(GridGetText(record->grid, record->column, record->row));
            // A click on a category copies it into the field for saving. "Show all" is passed
            // over, since SaveOk would refuse it.
            if (ansi::Lower(text) != "show all") SetDlgItemTextA(dlg, Id::CategoryField, text.c_str());
        } else if (record->code == GN_PAINT_DONE) {
            GridFillAroundCells(record, Settings.Colors.MainBkgColor);
        }
        return FALSE;
    }
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{Id::SaveFrame, Id::NewNameLabel, LabelText, LabelBack},
                                   {Id::CategoryField, Id::CategoryGrid, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

// May change ThemeEditor.SelectedThemeCategory: when no theme has the chosen category,
// ThemeListEntries sets it to "Show all". With no theme file the choice is left alone.
void FillThemeList(HWND editor) {
    HWND grid = EditorGrid(editor, ThemeEditorId::ThemeGrid);
    if (!FileExists(AppPaths.ThemeFilePath)) return FillGrid(grid, {});
    FillGrid(grid, ThemeListEntries(ThemeFileRecords(), ThemeEditor.SelectedThemeCategory));
}

void FillThemeCategoryList(HWND editor) {
    HWND grid = EditorGrid(editor, ThemeEditorId::CategoryGrid);
    if (!FileExists(AppPaths.ThemeFilePath)) return FillGrid(grid, {});
    FillGrid(grid, ThemeCategoryEntries(ThemeFileRecords()));
}

void ShowSaveThemeAs(HWND owner) {
    // Cleared before the window opens, so that any end other than an accepted OK reads as a
    // refusal.
    SaveThemeAs.SaveThemeAsConfirmed = 0;
    // The state may live on the stack because the modal call does not return until the dialog is
    // done.
    SaveDialogState state{owner};
    const WindowShape shape{{"Save Theme as...", 0, 0, 265, 260, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CLIENTEDGE, true},
                            SaveDialogProc, kSaveCommands};
    RunModalWindow(owner, shape, state);
}

// Rewrites the theme file first and touches the lists only once that has succeeded. Blank fields,
// a missing or unreadable file, no matching record and a failed write each end it early, without
// the done box and with the selection unchanged.
void RenameThemeCategory(HWND dialog) {
    const std::string current = ControlText(dialog, Id::CurrentNameField);
    const std::string next = ControlText(dialog, Id::NewNameField);
    if (ansi::Trim(current).empty() || ansi::Trim(next).empty() || !FileExists(AppPaths.ThemeFilePath)) return;
    std::string bytes;
    if (!ReadWholeFile(AppPaths.ThemeFilePath, bytes)) return;
    std::vector<std::string> lines = RecordLines(bytes);
    // Nothing matched, so the file is not written again.
    if (RenameCategoryInLines(lines, current, next) == 0) return;
    std::string text;
    // Every line is written with CR LF, whatever ending it had before.
    for (const std::string& line : lines) text += line + "\r\n";
    if (!WriteFileReplacing(AppPaths.ThemeFilePath, text)) return;
    // Cleaned in the same way as in RenameCategoryInLines, so the selection equals the name now in
    // the file. It must be set before the theme list is refilled, or the old name would find
    // nothing and the list would fall back to "Show all".
    ThemeEditor.SelectedThemeCategory = ansi::Trim(ansi::RemoveChars(next, "\""));
    SaveDialogState* state = WindowState<SaveDialogState>(dialog);
    HWND editor = state ? state->editor : nullptr;
    if (editor) {
        FillThemeCategoryList(editor);
        FillThemeList(editor);
    }
    // Comes after the editor's refill, because it copies the rows of the editor's category grid.
    if (state) CopyEditorCategories(dialog);
    ShowDoneBox(dialog);
}
