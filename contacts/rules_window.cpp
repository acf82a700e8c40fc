#include "contacts/rules_window.h"

#include "base/paths.h"
#include "base/settings.h"
#include "contacts/rules.h"
#include "base/main_window_state.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"

int OpenRulesAfterSettings = 0;

namespace {

enum : int {
    IdFromLabel = 7701, IdWordsLabel = 7702, IdFolderLabel = 7703, IdHint = 7704,
    IdFrom = 7711, IdWords = 7712, IdFolder = 7713, IdGrid = 7714,
    IdNew = 7721, IdClear = 7722, IdFolderButton = 7723, IdDone = 7724, IdDelete = 7725, IdAdd = 7726,
    IdSave = 7727,
};

struct RulesWindowState {
    HWND window = nullptr;
    HWND grid = nullptr;
    int ruleEditMode = 0;
    int selectedRow = 0;
    std::vector<MessageRule> shown;  // the grid's rows, in their order
};
RulesWindowState rw;
std::string LastRuleFolder;

int WindowWidth() { return MainGeometry.Size.cx > 600 ? MainGeometry.Size.cx : 1000; }
int WindowHeight() { return MainGeometry.Size.cy > 400 ? MainGeometry.Size.cy : 700; }

void Show(int id, bool visible) { ShowWindow(GetDlgItem(rw.window, id), visible ? SW_SHOW : SW_HIDE); }

void ClearFields() {
    for (int id : {IdFrom, IdWords, IdFolder}) SetDlgItemTextA(rw.window, id, "");
}

// Empties the grid and shows the rules of the file in their order; when that order is not the
// file's, the file is rewritten so that the first rule shown is the first one applied.
void FillRulesGrid() {
    BackUpRulesOnce(AppPaths.RulesPath);
    const std::vector<MessageRule> inFile = LoadRules(AppPaths.RulesPath);
    rw.shown = OrderRules(inFile);
    if (FormatRules(rw.shown) != FormatRules(inFile)) SaveRules(AppPaths.RulesPath, rw.shown);
    GridResetRows(rw.grid, static_cast<int>(rw.shown.size()));
    for (size_t i = 0; i < rw.shown.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        GridSetText(rw.grid, 1, row, rw.shown[i].From);
        GridSetText(rw.grid, 2, row, rw.shown[i].Words);
        GridSetText(rw.grid, 3, row, rw.shown[i].Folder);
    }
    GridStripeRows(rw.grid, 3, Settings.Colors.MainBkgColor, StripeColor);
    SendMessageA(rw.grid, GM_REDRAW, 0, 0);
}

void ChooseRuleFolder() {
    const std::string start = LastRuleFolder.empty() ? AppPaths.CurrentMailboxFolder : LastRuleFolder;
    const std::string folder = ChooseFolder(rw.window, "Select folder to store the message.", start);
    if (folder.empty()) return;
    LastRuleFolder = folder;
    SetDlgItemTextA(rw.window, IdFolder, folder.c_str());
}

void StoreRule() {
    const std::string from = ControlText(rw.window, IdFrom), words = ControlText(rw.window, IdWords),
                      folder = ControlText(rw.window, IdFolder);
    auto blank = [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; };
    if (blank(from) && blank(words)) {
        ShowMessage("Click the NEW button or type the E-mail address...", MB_ICONINFORMATION, ProgramTitle, rw.window);
        SetFocus(GetDlgItem(rw.window, IdFrom));
        return;
    }
    if (blank(folder)) {
        ShowMessage("Select a folder where to store the message...", MB_ICONINFORMATION, ProgramTitle, rw.window);
        SetFocus(GetDlgItem(rw.window, IdFolderButton));
        ChooseRuleFolder();
        return;
    }
    const MessageRule rule = CleanRule(from, words, folder);
    std::vector<MessageRule> rules = rw.shown;
    if (rw.ruleEditMode == 0) {
        if (RuleIsDuplicate(rules, rule)) {
            ShowMessage("This address is already in the Rules List...", MB_ICONINFORMATION, ProgramTitle, rw.window);
            return;
        }
        rules.push_back(rule);
    } else if (rw.selectedRow >= 1 && rw.selectedRow <= static_cast<int>(rules.size())) {
        rules[static_cast<size_t>(rw.selectedRow) - 1] = rule;
    }
    if (!SaveRules(AppPaths.RulesPath, rules)) {
        ShowMessage("The rules could not be written to " + AppPaths.RulesPath + ".", MB_ICONEXCLAMATION, ProgramTitle,
                    rw.window);
        return;
    }
    rw.ruleEditMode = 0;
    Show(IdSave, false);
    Show(IdAdd, true);
    FillRulesGrid();
    ClearFields();
}

void DeleteRule() {
    if (rw.selectedRow < 1 || rw.selectedRow > static_cast<int>(rw.shown.size())) return;
    std::vector<MessageRule> rules = rw.shown;
    rules.erase(rules.begin() + (rw.selectedRow - 1));
    if (!SaveRules(AppPaths.RulesPath, rules)) {
        ShowMessage("The rules could not be written to " + AppPaths.RulesPath + ".", MB_ICONEXCLAMATION, ProgramTitle,
                    rw.window);
        return;
    }
    Show(IdDelete, false);
    rw.selectedRow = 0;
    FillRulesGrid();
}

// No address book window to pick from yet: New starts an empty rule.
void NewRule() {
    rw.ruleEditMode = 0;
    ClearFields();
    Show(IdSave, false);
    Show(IdDelete, false);
    Show(IdAdd, true);
    SetFocus(GetDlgItem(rw.window, IdFrom));
}

void RowClicked(int row, bool edit) {
    if (row < 1 || row > static_cast<int>(rw.shown.size())) return;
    rw.selectedRow = row;
    if (!edit) {
        Show(IdHint, false);
        Show(IdDelete, true);
        Show(IdAdd, true);
        Show(IdSave, false);
        ClearFields();
        rw.ruleEditMode = 0;
        return;
    }
    const MessageRule& rule = rw.shown[static_cast<size_t>(row) - 1];
    SetDlgItemTextA(rw.window, IdFrom, rule.From.c_str());
    SetDlgItemTextA(rw.window, IdWords, rule.Words.c_str());
    SetDlgItemTextA(rw.window, IdFolder, rule.Folder.c_str());
    rw.ruleEditMode = 1;
    Show(IdAdd, false);
    Show(IdDelete, false);
    Show(IdSave, true);
    SetDlgItemTextA(rw.window, IdHint, "Edit this record and click SAVE..");
    Show(IdHint, true);
}

void BuildGrid(int width, int height) {
    rw.grid = AddGrid(rw.window, IdGrid, "3, 1", WS_BORDER | WS_VSCROLL, 15, 212, width - 30, height - 260);
    const COLORREF back = Settings.Colors.MainBkgColor;
    SendMessageA(rw.grid, GM_SET_BACK_COLOR, back, 0);
    const int quarter = (width - 70) / 4;
    GridSetColumns(rw.grid, {{35, ""},
                             {quarter, "E-Mail address"},
                             {quarter, "Subject search word(s)"},
                             {(width - 70) / 2 - 10, "Download to folder"}});
    GridSetColumnFont(rw.grid, 1, 3, "Arial", 8);
}

void BuildRulesWindow(HWND dlg) {
    rw = RulesWindowState{};
    rw.window = dlg;
    SetWindowIcon(dlg, 1024);
    const int width = WindowWidth(), height = WindowHeight() - GetSystemMetrics(SM_CYCAPTION);
    const int x0 = width / 2 - 250;
    AddLabel(dlg, IdFromLabel, "From: contains this e-mail address:", x0, 20, 500, 24);
    AddEdit(dlg, IdFrom, "", ES_AUTOHSCROLL | WS_TABSTOP, x0, 44, 500, 24);
    AddButton(dlg, IdNew, "New", x0 + 501, 44, 62, 24);
    AddLabel(dlg, IdWordsLabel, "Subject contains word(s) ", x0, 74, 500, 24);
    AddEdit(dlg, IdWords, "", ES_AUTOHSCROLL | WS_TABSTOP, x0, 98, 500, 24);
    AddButton(dlg, IdClear, "Clear", x0 + 501, 98, 62, 24);
    AddLabel(dlg, IdFolderLabel, "Download to folder:", x0, 128, 500, 24);
    AddEdit(dlg, IdFolder, "", ES_AUTOHSCROLL | ES_READONLY, x0, 152, 500, 24);
    AddButton(dlg, IdFolderButton, "Folder", x0 + 501, 152, 62, 24);
    AddButton(dlg, IdDone, "Done", x0, 182, 62, 24);
    ShowWindow(AddButton(dlg, IdDelete, "Delete", width / 2 - 31, 182, 62, 24), SW_HIDE);
    AddLabel(dlg, IdHint, "Double-click to edit a record...", x0 + 62, 182, 400, 24, SS_CENTER);
    AddButton(dlg, IdAdd, "Add", x0 + 501, 182, 62, 24);
    ShowWindow(AddButton(dlg, IdSave, "Save", x0 + 501, 182, 62, 24), SW_HIDE);
    BuildGrid(width, height);
    FillRulesGrid();
    CenterWindow(dlg, 0);
    SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
    SetFocus(GetDlgItem(dlg, IdFrom));
}

INT_PTR CALLBACK RulesWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildRulesWindow(dlg);
        return FALSE;
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    case WM_NOTIFY: {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        if (record->controlId != IdGrid) return FALSE;
        if (record->code == GN_CLICK) RowClicked(record->row, false);
        else if (record->code == GN_DOUBLE_CLICK) RowClicked(record->row, true);
        else if (record->code == GN_PAINT_DONE) return FALSE;
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case CmdScreenCapture: CaptureDialog(dlg); return TRUE;
        case CmdClose:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (id) {
        case IdNew: NewRule(); return TRUE;
        case IdClear: SetDlgItemTextA(dlg, IdWords, ""); return TRUE;
        case IdFolderButton: ChooseRuleFolder(); return TRUE;
        case IdDone:
            OpenRulesAfterSettings = 0;
            EndDialog(dlg, 0);
            return TRUE;
        case IdDelete: DeleteRule(); return TRUE;
        case IdAdd:
        case IdSave: StoreRule(); return TRUE;
        }
        return FALSE;
    }
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{IdFromLabel, IdHint, LabelText, LabelBack}, {IdFrom, IdGrid, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

void ShowMessageRules(HWND owner) {
    const int width = WindowWidth() - 5, height = WindowHeight() - GetSystemMetrics(SM_CYCAPTION);
    DialogFrame frame{"Rules", 0, 0, width, height,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 0};
    RunModalDialog(owner, frame, RulesWindowProc, 0);
    rw = RulesWindowState{};
}
