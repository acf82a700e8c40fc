/*
 * Runs a modal window that edits the rules file through a grid and three entry fields. The file is
 * the master: adding, saving or deleting changes a copy of the rows, writes the whole list, and
 * then FillRulesGrid loads it back in the order the rules are applied. The state lives in
 * ShowMessageRules while the window runs, and the handlers reach it through the window handle. Two
 * of its values steer them: the selected row, counted from 1, and the mode telling whether the
 * fields hold a new rule or an edited one.
 */
#include "contacts/rules_window.h"

#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book_window.h"
#include "contacts/rules.h"
#include "text/text_util.h"
#include "base/main_window_state.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/dialog.h"

namespace {

// RulesWindowProc colours labels and fields by the first and last id of each group, so a new label
// or field needs an id inside its group's run.
enum : int {
    IdFromLabel = 7701, IdWordsLabel = 7702, IdFolderLabel = 7703, IdHint = 7704,
    IdFrom = 7711, IdWords = 7712, IdFolder = 7713, IdGrid = 7714,
    IdNew = 7721, IdClear = 7722, IdFolderButton = 7723, IdDone = 7724, IdDelete = 7725, IdAdd = 7726,
    IdSave = 7727,
};

// The request pointer stays first because ShowMessageRules fills it by position. ruleEditMode is 0
// while the fields describe a new rule and 1 while they hold the selected one; selectedRow is 0
// when no row is chosen.
struct RulesWindowState {
    RulesWindowRequest* request = nullptr;
    HWND window = nullptr;
    HWND grid = nullptr;
    int ruleEditMode = 0;
    int selectedRow = 0;
    std::vector<MessageRule> shown;  // the grid's rows, in their order
};
// The folder last picked for a rule, offered again the next time.
std::string LastRuleFolder;

RulesWindowState& StateOf(HWND w) { return *WindowState<RulesWindowState>(w); }
// The main window's size is used only above a minimum: a width of 601 is taken as it is, 600
// becomes 1000.
int WindowWidth() { return MainGeometry.Size.cx > 600 ? MainGeometry.Size.cx : 1000; }
int WindowHeight() { return MainGeometry.Size.cy > 400 ? MainGeometry.Size.cy : 700; }

void Show(const RulesWindowState& rw, int id, bool visible) {
    ShowWindow(GetDlgItem(rw.window, id), visible ? SW_SHOW : SW_HIDE);
}

// Leaves ruleEditMode and selectedRow alone; callers that end an edit reset the mode themselves.
void ClearFields(const RulesWindowState& rw) {
    for (int id : {IdFrom, IdWords, IdFolder}) SetDlgItemTextA(rw.window, id, "");
}

// Empties the grid and shows the rules of the file in their order; when that order is not the
// file's, the file is rewritten so that the first rule shown is the first one applied.
void FillRulesGrid(RulesWindowState& rw) {
    // The backup has to come before the reordering below, which may overwrite the file.
    BackUpRulesOnce(AppPaths.RulesPath);
    const std::vector<MessageRule> inFile = LoadRules(AppPaths.RulesPath);
    rw.shown = OrderRules(inFile);
    // Both sides are formatted from parsed rules, so a difference in quoting alone causes no
    // rewrite here.
    if (FormatRules(rw.shown) != FormatRules(inFile)) SaveRules(AppPaths.RulesPath, rw.shown);
    GridResetRows(rw.grid, static_cast<int>(rw.shown.size()));
    for (size_t i = 0; i < rw.shown.size(); ++i) {
        // Grid rows count from 1 and the vector from 0, so shown[0] is row 1. RowClicked,
        // StoreRule and DeleteRule take the 1 off again.
        const int row = static_cast<int>(i) + 1;
        GridSetText(rw.grid, 1, row, rw.shown[i].From);
        GridSetText(rw.grid, 2, row, rw.shown[i].Words);
        GridSetText(rw.grid, 3, row, rw.shown[i].Folder);
    }
    GridStripeRows(rw.grid, 3, Settings.Colors.MainBkgColor, StripeColor);
    SendMessageA(rw.grid, GM_REDRAW, 0, 0);
}

// An empty result leaves the folder field and the remembered folder as they were. LastRuleFolder
// is outside the window state, so it survives closing the window.
void ChooseRuleFolder(HWND w) {
    RulesWindowState& rw = StateOf(w);
    const std::string start = LastRuleFolder.empty() ? AppPaths.CurrentMailboxFolder : LastRuleFolder;
    const std::string folder = ChooseFolder(rw.window, "Select folder to store the message.", start);
    if (folder.empty()) return;
    LastRuleFolder = folder;
    SetDlgItemTextA(rw.window, IdFolder, folder.c_str());
}

// Serves both Add and Save; ruleEditMode decides whether the fields become a new rule or replace
// the selected one. The rule's final row is settled by the sorting in FillRulesGrid.
void StoreRule(HWND w) {
    RulesWindowState& rw = StateOf(w);
    const std::string from = ControlText(rw.window, IdFrom), words = ControlText(rw.window, IdWords),
                      folder = ControlText(rw.window, IdFolder);
    // Only spaces count as blank, and an empty text is blank too, since nothing is found in it.
    auto blank = [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; };
    // Either field is enough: words alone make a subject rule, an address alone matches any
    // subject.
    if (blank(from) && blank(words)) {
        ShowMessage("Click the NEW button or type the E-mail address...", MB_ICONINFORMATION, ProgramTitle, rw.window);
        SetFocus(GetDlgItem(rw.window, IdFrom));
        return;
    }
    // The folder field is read-only, so the picker is opened for the user. The rule is not stored
    // in this pass; Add or Save has to be pressed again.
    if (blank(folder)) {
        ShowMessage("Select a folder where to store the message...", MB_ICONINFORMATION, ProgramTitle, rw.window);
        SetFocus(GetDlgItem(rw.window, IdFolderButton));
        ChooseRuleFolder(rw.window);
        return;
    }
    // Cleaning comes before the duplicate check, so that the rule is compared in the form in which
    // it is stored.
    const MessageRule rule = CleanRule(from, words, folder);
    // A copy is changed, so that after a failed save rw.shown still agrees with the grid.
    std::vector<MessageRule> rules = rw.shown;
    if (rw.ruleEditMode == 0) {
        // The check is for new rules only. An edit that changes just the folder keeps its From and
        // Words and would be refused as a duplicate of its own row.
        if (RuleIsDuplicate(rules, rule)) {
            ShowMessage("This address is already in the Rules List...", MB_ICONINFORMATION, ProgramTitle, rw.window);
            return;
        }
        rules.push_back(rule);
    } else if (rw.selectedRow >= 1 && rw.selectedRow <= static_cast<int>(rules.size())) {
        rules[static_cast<size_t>(rw.selectedRow) - 1] = rule;
    }
    // On failure the fields and the mode stay, so the user can try again without retyping.
    if (!SaveRules(AppPaths.RulesPath, rules)) {
        ShowMessage("The rules could not be written to " + AppPaths.RulesPath + ".", MB_ICONEXCLAMATION, ProgramTitle,
                    rw.window);
        return;
    }
    rw.ruleEditMode = 0;
    Show(rw, IdSave, false);
    Show(rw, IdAdd, true);
    FillRulesGrid(rw);
    ClearFields(rw);
}

// The range check also covers selectedRow 0, when no row is chosen. As in StoreRule, a copy is
// changed and rw.shown is renewed only after the save worked.
void DeleteRule(HWND w) {
    RulesWindowState& rw = StateOf(w);
    if (rw.selectedRow < 1 || rw.selectedRow > static_cast<int>(rw.shown.size())) return;
    std::vector<MessageRule> rules = rw.shown;
    rules.erase(rules.begin() + (rw.selectedRow - 1));
    if (!SaveRules(AppPaths.RulesPath, rules)) {
        ShowMessage("The rules could not be written to " + AppPaths.RulesPath + ".", MB_ICONEXCLAMATION, ProgramTitle,
                    rw.window);
        return;
    }
    Show(rw, IdDelete, false);
    // The rows move up after a delete, so the old number would now mean another rule.
    rw.selectedRow = 0;
    FillRulesGrid(rw);
}

// New: the rule's address is picked in the address book.
void NewRule(HWND w) {
    RulesWindowState& rw = StateOf(w);
    rw.ruleEditMode = 0;
    const AddressBookOutcome picked = ShowAddressBook(rw.window, {.Mode = AddressBookMode::Select});
    // Cleared once the address book has closed, whether or not an address was picked, so leftovers
    // of an earlier edit cannot slip into the new rule.
    ClearFields(rw);
    if (picked.AddressSelected)
        SetDlgItemTextA(rw.window, IdFrom, ansi::Lower(AddressFieldText(picked.Record.ToAddress)).c_str());
    Show(rw, IdSave, false);
    if (picked.AddressSelected) Show(rw, IdDelete, false);
    Show(rw, IdAdd, true);
    SetFocus(GetDlgItem(rw.window, IdFrom));
}

// A single click selects the row for Delete and drops any edit in progress; a double click loads
// the rule into the fields and swaps Add for Save. Rows outside the list are ignored and keep the
// previous selection.
void RowClicked(RulesWindowState& rw, int row, bool edit) {
    if (row < 1 || row > static_cast<int>(rw.shown.size())) return;
    rw.selectedRow = row;
    if (!edit) {
        // Delete lies within the hint's rectangle, so the hint has to go before the button is
        // shown.
        Show(rw, IdHint, false);
        Show(rw, IdDelete, true);
        Show(rw, IdAdd, true);
        Show(rw, IdSave, false);
        ClearFields(rw);
        rw.ruleEditMode = 0;
        return;
    }
    const MessageRule& rule = rw.shown[static_cast<size_t>(row) - 1];
    SetDlgItemTextA(rw.window, IdFrom, rule.From.c_str());
    SetDlgItemTextA(rw.window, IdWords, rule.Words.c_str());
    SetDlgItemTextA(rw.window, IdFolder, rule.Folder.c_str());
    rw.ruleEditMode = 1;
    Show(rw, IdAdd, false);
    Show(rw, IdDelete, false);
    Show(rw, IdSave, true);
    SetDlgItemTextA(rw.window, IdHint, "Edit this record and click SAVE..");
    Show(rw, IdHint, true);
}

void BuildGrid(RulesWindowState& rw, int width, int height) {
    rw.grid = AddGrid(rw.window, IdGrid, "3, 1", WS_BORDER | WS_VSCROLL, 15, 212, width - 30, height - 260);
    const COLORREF back = Settings.Colors.MainBkgColor;
    SendMessageA(rw.grid, GM_SET_BACK_COLOR, back, 0);
    // At a width of 1000 a quarter is 232 and the columns are 35, 232, 232 and 455. Their sum of
    // 954 leaves 16 of the grid's 970 pixels for the vertical scroll bar.
    const int quarter = (width - 70) / 4;
    GridSetColumns(rw.grid, {{35, ""},
                             {quarter, "E-Mail address"},
                             {quarter, "Subject search word(s)"},
                             {(width - 70) / 2 - 10, "Download to folder"}});
    GridSetColumnFont(rw.grid, 1, 3, "Arial", 8);
}

void ClearWords(HWND w) { SetDlgItemTextA(w, IdWords, ""); }

// The flag belongs to the caller's request, so the caller can still read it after the window has
// gone.
void Done(HWND w) {
    StateOf(w).request->OpenRulesAfterSettings = 0;
    CloseWindowFromTable(w);
}

constexpr CommandRow kCommands[] = {
    {.id = IdNew, .run = NewRule},
    {.id = IdClear, .run = ClearWords},
    {.id = IdFolderButton, .run = ChooseRuleFolder},
    {.id = IdDone, .run = Done},
    {.id = IdDelete, .run = DeleteRule},
    {.id = IdAdd, .run = StoreRule},
    {.id = IdSave, .run = StoreRule},
};

// The order matters: the handle is stored first because the helpers use it, and the grid must
// exist before the rules are filled in.
void BuildRulesWindow(HWND dlg, RulesWindowState& rw) {
    rw.window = dlg;
    SetWindowIcon(dlg, 1024);
    const int width = WindowWidth(), height = WindowHeight() - GetSystemMetrics(SM_CYCAPTION);
    // Centres the 500 pixel fields: a width of 1000 puts them at 250 to 750, with their buttons
    // from 751.
    const int x0 = width / 2 - 250;
    // Add and Save share one rectangle, and Delete lies inside the hint's. The handlers therefore
    // switch them in pairs through Show.
    const ControlRow controls[] = {
        {IdFromLabel, ControlKind::Label, "From: contains this e-mail address:", x0, 20, 500, 24},
        {IdFrom, ControlKind::Edit, "", x0, 44, 500, 24, ES_AUTOHSCROLL | WS_TABSTOP},
        {IdNew, ControlKind::Button, "New", x0 + 501, 44, 62, 24},
        {IdWordsLabel, ControlKind::Label, "Subject contains word(s) ", x0, 74, 500, 24},
        {IdWords, ControlKind::Edit, "", x0, 98, 500, 24, ES_AUTOHSCROLL | WS_TABSTOP},
        {IdClear, ControlKind::Button, "Clear", x0 + 501, 98, 62, 24},
        {IdFolderLabel, ControlKind::Label, "Download to folder:", x0, 128, 500, 24},
        {IdFolder, ControlKind::Edit, "", x0, 152, 500, 24, ES_AUTOHSCROLL | ES_READONLY},
        {IdFolderButton, ControlKind::Button, "Folder", x0 + 501, 152, 62, 24},
        {IdDone, ControlKind::Button, "Done", x0, 182, 62, 24},
        {IdDelete, ControlKind::Button, "Delete", width / 2 - 31, 182, 62, 24, 0, 0, true},
        {IdHint, ControlKind::Label, "Double-click to edit a record...", x0 + 62, 182, 400, 24, SS_CENTER},
        {IdAdd, ControlKind::Button, "Add", x0 + 501, 182, 62, 24},
        {IdSave, ControlKind::Button, "Save", x0 + 501, 182, 62, 24, 0, 0, true},
    };
    AddControls(dlg, controls);
    BuildGrid(rw, width, height);
    FillRulesGrid(rw);
    CenterWindow(dlg, 0);
    SetFocus(GetDlgItem(dlg, IdFrom));
}

INT_PTR CALLBACK RulesWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildRulesWindow(dlg, *reinterpret_cast<RulesWindowState*>(lParam));
        // FALSE tells the dialog manager to keep the focus that BuildRulesWindow has set.
        return FALSE;
    case WM_NOTIFY: {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        if (record->controlId != IdGrid) return FALSE;
        if (record->code == GN_CLICK) RowClicked(StateOf(dlg), record->row, false);
        else if (record->code == GN_DOUBLE_CLICK) RowClicked(StateOf(dlg), record->row, true);
        else if (record->code == GN_PAINT_DONE) return FALSE;
        return TRUE;
    }
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{IdFromLabel, IdHint, LabelText, LabelBack}, {IdFrom, IdGrid, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

void ShowMessageRules(HWND owner, RulesWindowRequest& request) {
    const int width = WindowWidth() - 5, height = WindowHeight() - GetSystemMetrics(SM_CYCAPTION);
    const WindowShape shape{{"Rules", 0, 0, width, height, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 0},
                          RulesWindowProc, kCommands};
    // A local is enough, because the window is modal and ends before this function returns.
    RulesWindowState state{&request};
    RunModalWindow(owner, shape, state);
}
