/*
 * Runs three modal windows: the black list's settings with access to its files, the check of the
 * address book against both lists, and the move of chosen domains to the blocked domains. For
 * each, an entry function at the end puts a state struct on its stack, passes it to RunModalWindow
 * with a window procedure and a command table, and returns what the handlers left in it. The
 * windows do not open one another: the options window hands back a request for the check, and the
 * check hands back a list of domains that the move window can take. Comparing and rewriting the
 * texts is left to the functions of black_list_check; the code here reads and writes the files and
 * tells the user about failures.
 */
#include "contacts/black_list_tools.h"

#include <algorithm>
#include "accessories/notepad.h"
#include "base/done_box.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "contacts/sender_lists.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"

using namespace BlackListToolsId;

namespace {

constexpr DWORD kFrameStyle = WS_POPUP | WS_BORDER | DS_MODALFRAME;

void ShowControl(HWND dlg, int id, bool visible) { ShowWindow(GetDlgItem(dlg, id), visible ? SW_SHOW : SW_HIDE); }

// A list file's text; a missing file is an empty list. False when it is there and cannot be read.
bool ReadList(const std::string& path, std::string& text, bool* missing = nullptr) {
    // Cleared first, so a missing file gives an empty text and not what the caller's string held
    // before.
    text.clear();
    if (missing) *missing = false;
    if (ReadWholeFile(path, text)) return true;
    // Read at once, before another call can replace it. Just the two "not found" codes count as a
    // missing file; a locked file, for example, gives false, so it is not taken for an empty list
    // and written over.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
    if (missing) *missing = true;
    return true;
}

// Told right after the read or write that failed, while GetLastError still holds its reason.
void TellFileError(HWND owner, const std::string& path) {
    const DWORD error = GetLastError();
    ShowMessage(ListFileErrorText(path, error), MB_ICONEXCLAMATION, ProgramTitle, owner);
}

// ---- Options ----------------------------------------------------------------------------------

struct OptionsState {
    // Both pointers are borrowed from ShowBlackListOptions, whose frame stays alive until the
    // window has closed.
    const BlackListOptionsRequest* request = nullptr;
    BlackListOptionsOutcome* outcome = nullptr;
};

OptionsState& OptionsOf(HWND dlg) { return *WindowState<OptionsState>(dlg); }

// 166 units, less 14 for each empty line among report lines 2 to 4.
int OptionsHeight(const BlackListOptionsRequest& request) {
    const auto empty = std::count_if(request.BlackListReport.begin() + 1, request.BlackListReport.end(),
                                     [](const std::string& line) { return line.empty(); });
    return 166 - 14 * static_cast<int>(empty);
}

// Called on both ways out that keep the choices, Done and the request for a check; until then a
// changed box affects nothing.
void StoreBoxes(HWND dlg) {
    SetBlackListChoices(IsDlgButtonChecked(dlg, AskBox) == BST_CHECKED,
                        IsDlgButtonChecked(dlg, DisableBox) == BST_CHECKED);
}

// The note pad opens with the caret at the end, on the newest lines.
void OpenBlackList(HWND dlg) { OpenInNotePad(dlg, AppPaths.BlackListPath, "", 1); }
void OpenDomains(HWND dlg) { OpenInNotePad(dlg, AppPaths.BlockedDomainsPath, "", 1); }

// The check does not start here: the flag goes into the outcome and the window closes, so the
// caller learns of the request after RunModalWindow returns.
void AskForCheck(HWND dlg) {
    StoreBoxes(dlg);
    OptionsOf(dlg).outcome->BlackListCheckRequest = 1;
    CloseWindowFromTable(dlg);
}

void OptionsDone(HWND dlg) {
    StoreBoxes(dlg);
    CloseWindowFromTable(dlg);
}

// Esc leaves the settings as they were.
void OptionsEscape(HWND dlg) { CloseWindowFromTable(dlg); }

// The labels share the handlers of the buttons beside them, so a click on the text works too. That
// needs SS_NOTIFY on those labels, since a static control reports no clicks without it.
constexpr CommandRow kOptionsCommands[] = {
    {.id = ViewBlackList, .run = OpenBlackList},
    {.id = ViewBlackListLabel, .run = OpenBlackList},
    {.id = ViewDomains, .run = OpenDomains},
    {.id = ViewDomainsLabel, .run = OpenDomains},
    {.id = Report, .run = AskForCheck},
    {.id = ReportLabel, .run = AskForCheck},
    {.id = Done, .run = OptionsDone},
    {.id = CmdClose, .run = OptionsEscape},
};

void BuildOptions(HWND dlg, OptionsState& st) {
    const std::array<std::string, 4>& report = st.request->BlackListReport;
    const int h = OptionsHeight(*st.request);
    // Everything below the report is placed from the bottom edge, so it moves up as the window
    // shrinks: the first button is at 166 - 98 = 68 with four lines filled and at 124 - 98 = 26
    // with just the first. This must be the same height ShowBlackListOptions gives the window.
    const ControlRow rows[] = {
        {ReportLine, ControlKind::Label, report[0].c_str(), 0, 6, 180, 10, SS_CENTER},
        {ReportLine + 1, ControlKind::Label, report[1].c_str(), 0, 20, 180, 10, SS_CENTER, 0, report[1].empty()},
        {ReportLine + 2, ControlKind::Label, report[2].c_str(), 0, 34, 180, 10, SS_CENTER, 0, report[2].empty()},
        {ReportLine + 3, ControlKind::Label, report[3].c_str(), 0, 48, 180, 10, SS_CENTER, 0, report[3].empty()},
        {ViewBlackList, ControlKind::Button, "..", 10, h - 98, 10, 10},
        {ViewBlackListLabel, ControlKind::Label, "View Blacklisted E-mail Addresses file", 25, h - 98, 150, 10, SS_NOTIFY},
        {ViewDomains, ControlKind::Button, "..", 10, h - 84, 10, 10},
        {ViewDomainsLabel, ControlKind::Label, "View Blacklisted Domains file", 25, h - 84, 150, 10, SS_NOTIFY},
        {Report, ControlKind::Button, "..", 10, h - 70, 10, 10},
        {ReportLabel, ControlKind::Label, "Check Black List files and create a report", 25, h - 70, 150, 10, SS_NOTIFY},
        {AskBox, ControlKind::CheckBox, "  Ask before blacklisting E-mail address(es)", 10, h - 56, 165, 10},
        {DisableBox, ControlKind::CheckBox, "  Disable the Black List feature ", 10, h - 42, 165, 10},
        {Done, ControlKind::DefaultButton, "Done", 65, h - 21, 31, 13},
    };
    AddControls(dlg, rows);
    CheckDlgButton(dlg, AskBox, Settings.Save.AskBlackList ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, DisableBox, Settings.Save.DisableBlackList ? BST_CHECKED : BST_UNCHECKED);
    CenterWindow(dlg, 1);
    // The point is the middle of Done: 65 + 31 / 2 = 80 across and h - 21 + 13 / 2 = h - 15 down,
    // in whole units. It has to follow the button if that is moved or resized.
    MoveCursorToButton(dlg, 80, h - 15, 1);
    SetFocus(GetDlgItem(dlg, Done));
}

INT_PTR CALLBACK OptionsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        BuildOptions(dlg, *reinterpret_cast<OptionsState*>(lParam));
        // FALSE tells the dialog manager to leave the focus where BuildOptions set it; TRUE would
        // let it choose the control itself.
        return FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{ReportLine, DisableBox, LabelText, LabelBack}});
    return FALSE;
}

// ---- The address book check -------------------------------------------------------------------

struct CheckState {
    BlackListCheckOutcome* outcome = nullptr;
};

void SetLines(HWND dlg, const std::array<std::string, 4>& lines) {
    // Needs four consecutive control ids from CheckLine on.
    for (int i = 0; i < 4; ++i) SetDlgItemTextA(dlg, CheckLine + i, lines[static_cast<size_t>(i)].c_str());
}

// The check ends without a result: the user reads why and closes with Cancel.
void EndWithoutResult(HWND dlg) {
    // StartCheck has hidden Cancel, and Start stays hidden, so without this no button would be
    // left to close the window.
    ShowControl(dlg, Cancel, true);
    SetFocus(GetDlgItem(dlg, Cancel));
}

// A list for the check: a missing one is made empty.
bool ReadListForCheck(HWND dlg, const std::string& path, std::string& text) {
    bool missing = false;
    // Two failures share this branch: the file exists but cannot be read, or it is missing and
    // cannot be created. In both TellFileError runs next, before anything else can change the
    // error code.
    if (!ReadList(path, text, &missing) || (missing && !WriteFileReplacing(path, ""))) {
        TellFileError(dlg, path);
        return false;
    }
    return true;
}

void StartCheck(HWND dlg) {
    // Start is not shown again, so one window runs the check once. Cancel comes back through
    // EndWithoutResult, while a check that reaches its end shows OK instead.
    ShowControl(dlg, Start, false);
    ShowControl(dlg, Cancel, false);
    SetDlgItemTextA(dlg, Status, "Checking Address Book vs Black List...");
    SetLines(dlg, {});
    // Gives the window a turn at its messages, so that the new status can appear before the
    // reading and comparing hold the thread.
    PumpMessages(5);

    std::string black, domains, book;
    if (!ReadListForCheck(dlg, AppPaths.BlackListPath, black)) return EndWithoutResult(dlg);
    // A missing address book is not created as the lists are: it counts as a book without records,
    // and the check goes on.
    if (!ReadList(AppPaths.AddressBookPath, book)) {
        TellFileError(dlg, AppPaths.AddressBookPath);
        return EndWithoutResult(dlg);
    }
    if (!ReadListForCheck(dlg, AppPaths.BlockedDomainsPath, domains)) return EndWithoutResult(dlg);

    const BlackListCheckResult result = CheckBlackListTexts(CheckedBookEntries(book), black, domains);
    // Shown before the switch because each result has its own lines: the counts and "Done!" at the
    // end, or the message of a stop.
    SetLines(dlg, result.Lines);
    switch (result.Stop) {
    case BlackListCheckStop::BlackListed:
        return EndWithoutResult(dlg);
    case BlackListCheckStop::BlockedDomain:
        // The status still names the black list from the start; here the blocked domains were the
        // comparison that stopped. The case above needs no new text for the same reason.
        SetDlgItemTextA(dlg, Status, "Checking Address Book vs Blocked Domains.. ");
        return EndWithoutResult(dlg);
    case BlackListCheckStop::None:
        break;
    }
    // The outcome is written here and nowhere earlier, so a check that was cancelled, failed on a
    // file or stopped at an entry returns it with its initial values.
    BlackListCheckOutcome& outcome = *WindowState<CheckState>(dlg)->outcome;
    outcome.SpammerDomainList = result.Offer;
    outcome.DomainMoveOffer = result.Offer.empty() ? 0 : 1;
    SetDlgItemTextA(dlg, Status, "Done!");
    ShowControl(dlg, Ok, true);
    SetFocus(GetDlgItem(dlg, Ok));
    // The middle of OK: 80 + 15 = 95 and 101 + 6 = 107.
    MoveCursorToButton(dlg, 95, 107, 1);
}

void CloseCheck(HWND dlg) { CloseWindowFromTable(dlg); }
// The button's visibility serves as the "not yet started" state, so StartCheck needs no flag of
// its own to disable the command.
bool StartShown(HWND dlg) { return IsWindowVisible(GetDlgItem(dlg, Start)) != FALSE; }

constexpr CommandRow kCheckCommands[] = {
    {.id = Start, .run = StartCheck, .enabled = StartShown},
    {.id = Ok, .run = CloseCheck},
    {.id = Cancel, .run = CloseCheck},
    {.id = CmdClose, .run = CloseCheck},
};

// The introduction stands in the same four labels that SetLines later fills with the result. OK is
// created hidden and appears when the check reaches its end.
constexpr ControlRow kCheckControls[] = {
    {Status, ControlKind::Label, "Click Start to continue...", 0, 8, 190, 10, SS_CENTER},
    {Frame, ControlKind::Other, "", 5, 20, 180, 70, BS_GROUPBOX, 0, false, "Button"},
    {CheckLine, ControlKind::Label, "OM will check your Address Book, the Blacklisted", 5, 34, 180, 10, SS_CENTER},
    {CheckLine + 1, ControlKind::Label, "E-Mail Addresses file and the Blocked Domains file.", 5, 48, 180, 10, SS_CENTER},
    {CheckLine + 2, ControlKind::Label, "Entries in your Address Book should not be in the", 5, 62, 180, 10, SS_CENTER},
    {CheckLine + 3, ControlKind::Label, "Blacklisted Addresses or Blocked Domains file.", 5, 76, 180, 10, SS_CENTER},
    {Start, ControlKind::DefaultButton, "Start", 5, 101, 31, 13},
    {Ok, ControlKind::Button, "OK", 80, 101, 31, 13, 0, 0, true},
    {Cancel, ControlKind::Button, "Cancel", 155, 101, 31, 13},
};

INT_PTR CALLBACK CheckProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        AddControls(dlg, kCheckControls);
        CenterWindow(dlg, 1);
        MoveCursorToButton(dlg, 20, 107, 1);
        SetFocus(GetDlgItem(dlg, Start));
        return FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{Status, CheckLine + 3, LabelText, LabelBack}});
    return FALSE;
}

// ---- The move to the blocked domains ----------------------------------------------------------

struct MoveState {
    // Borrowed from the caller of ShowBlockedDomainMove; the list must stay unchanged while the
    // window is open, since row numbers are turned into indexes of it.
    const std::vector<SpammerDomain>* list = nullptr;
    HWND grid = nullptr;
    // The cell where the mouse button went down. The initial zeros are no mark cell, so a release
    // without an earlier press changes nothing.
    int dragColumn = 0, dragRow = 0;
    // Set after all the writes have succeeded; Cancel or a failed write leaves it false.
    bool moved = false;
};

MoveState& MoveOf(HWND dlg) { return *WindowState<MoveState>(dlg); }

constexpr const char* kMoveNote =
    "NOTE:\r\n"
    "This list is generated from the black listed E-mail addresses file. "
    "You may want to move the Domain Names to the BLOCKED DOMAINS file and to remove the "
    "records from the blacklisted e-mail addresses list. The domain names are not in your "
    "Address Book. Select any or all lines to move them to the Domain blacklist.";

int DomainRows(const MoveState& st) { return static_cast<int>(st.list->size()); }

void BuildDomainGrid(HWND dlg, MoveState& st) {
    // An empty list still gets one blank row. The loops and IsMarkCell use the real count, so that
    // row cannot be marked.
    const int rows = std::max(1, DomainRows(st));
    st.grid = AddGrid(dlg, Grid, "3, " + std::to_string(rows), WS_VSCROLL, 5, 105, 480, 350);
    SendMessageA(st.grid, GM_SET_BACK_COLOR, Settings.Colors.MainBkgColor, 0);
    GridSetColumns(st.grid, {{0, ""}, {60, "Move"}, {60, "Number"}, {285, "Domain Name"}});
    GridSetColumnFont(st.grid, 1, 3, "Arial", 8);
    SendMessageA(st.grid, GM_SET_COLUMN_ALIGN, 1, 6);
    SendMessageA(st.grid, GM_SET_COLUMN_ALIGN, 2, 2);
    // GM_SET_CELL_ALIGN carries no position, so each heading cell, in row 0, is selected before
    // its alignment is set.
    for (int column = 1; column <= 3; ++column) {
        SendMessageA(st.grid, GM_SELECT_CELL, column, 0);
        SendMessageA(st.grid, GM_SET_CELL_ALIGN, 6, 0);
    }
    // Row 0 holds the headings, so grid row 1 shows list entry 0.
    for (int row = 1; row <= DomainRows(st); ++row) {
        const SpammerDomain& entry = (*st.list)[static_cast<size_t>(row - 1)];
        // A row counts as marked when this cell reads exactly "Move"; a blank and an empty text
        // both mean unmarked.
        GridSetText(st.grid, 1, row, " ");
        GridSetText(st.grid, 2, row, ansi::Trim(entry.CountText));
        // Trimming removes the blank SpammerOffer left in front. MoveToBlockedDomains takes the
        // domain from this cell, not from the list.
        GridSetText(st.grid, 3, row, ansi::Trim(entry.DomainText));
    }
    GridStripeRows(st.grid, 3, Settings.Colors.MainBkgColor, StripeColor);
    SendMessageA(st.grid, GM_REDRAW, 0, 0);
}

// Refuses the heading row, the other columns and rows beyond the list, so GridNotify can test raw
// positions from the grid, the remembered press included.
bool IsMarkCell(const MoveState& st, int column, int row) {
    return column == 1 && row >= 1 && row <= DomainRows(st);
}

void GridNotify(HWND dlg, const GridNotifyRecord& record) {
    MoveState& st = MoveOf(dlg);
    switch (record.code) {
    case GN_CLICK:
        if (!IsMarkCell(st, record.column, record.row)) return;
        GridSetText(st.grid, 1, record.row, GridGetText(st.grid, 1, record.row) == "Move" ? "" : "Move");
        break;
    case GN_BUTTON_DOWN:
        // Remembered for whichever cell was pressed; whether it is a mark is tested at the
        // release. Nothing visible changes, so it returns past the redraw.
        st.dragColumn = record.column;
        st.dragRow = record.row;
        return;
    // A drag copies the first row's state, set or cleared: from a marked row 3 to row 6 it marks 3
    // to 6, and from an unmarked row 6 up to 3 it clears them. A release on the same row is left
    // to GN_CLICK; otherwise one click would be handled twice.
    case GN_BUTTON_UP: {
        // Pressed on one mark and released on another row's: the first one's text all the way.
        if (!IsMarkCell(st, st.dragColumn, st.dragRow) || !IsMarkCell(st, record.column, record.row) ||
            record.row == st.dragRow)
            return;
        const std::string text = GridGetText(st.grid, 1, st.dragRow);
        for (int row = std::min(st.dragRow, record.row); row <= std::max(st.dragRow, record.row); ++row)
            GridSetText(st.grid, 1, row, text);
        break;
    }
    default:
        return;
    }
    SendMessageA(st.grid, GM_REDRAW, 0, 0);
}

// Appends the marked domains to the blocked domains, copies the black list to its backup and
// writes it again without the moved domains' addresses. Each file is replaced in one step, so a
// failed write leaves that file as it was; the user is told which one.
bool MoveMarkedDomains(HWND dlg, const std::vector<std::string>& domains) {
    // Both lists are read before either is written, so an unreadable file ends the move with
    // nothing changed.
    const std::string& blackPath = AppPaths.BlackListPath;
    const std::string& domainPath = AppPaths.BlockedDomainsPath;
    std::string black, blocked;
    if (!ReadList(blackPath, black)) {
        TellFileError(dlg, blackPath);
        return false;
    }
    // A missing domain file reads as empty, and the write below then creates it.
    if (!ReadList(domainPath, blocked)) {
        TellFileError(dlg, domainPath);
        return false;
    }
    const BlockedDomainMove move = MoveDomainsInTexts(black, blocked, domains);
    // The domain list is written first, so addresses never leave the black list before their
    // domain is blocked. If a later step fails, trying again adds no second line, because
    // MoveDomainsInTexts finds the domain already there and this write is skipped.
    if (move.DomainText != blocked && !WriteFileReplacing(domainPath, move.DomainText)) {
        TellFileError(dlg, domainPath);
        return false;
    }
    Sleep(10);
    const std::string backup = BackupPathOf(blackPath);
    // The backup gets the text as it was read, with the moved domains' addresses still in it, and
    // takes the place of an earlier backup. If it cannot be written, the black list is not
    // touched.
    if (!WriteFileReplacing(backup, black)) {
        TellFileError(dlg, backup);
        return false;
    }
    Sleep(10);
    if (!WriteFileReplacing(blackPath, move.BlackText)) {
        TellFileError(dlg, blackPath);
        return false;
    }
    Sleep(10);
    return true;
}

void MoveToBlockedDomains(HWND dlg) {
    MoveState& st = MoveOf(dlg);
    std::vector<std::string> domains;
    // The marks are kept in the grid alone, so the choice is collected from its cells, in row
    // order.
    for (int row = 1; row <= DomainRows(st); ++row)
        if (GridGetText(st.grid, 1, row) == "Move") domains.push_back(ansi::Trim(GridGetText(st.grid, 3, row)));
    // After a failure the window stays open with its marks, so the user can try again or cancel.
    if (!MoveMarkedDomains(dlg, domains)) return;
    st.moved = true;
    ShowDoneBox(dlg);
    CloseWindowFromTable(dlg);
}

void CloseMove(HWND dlg) { CloseWindowFromTable(dlg); }

constexpr CommandRow kMoveCommands[] = {
    {.id = Move, .run = MoveToBlockedDomains},
    {.id = MoveCancel, .run = CloseMove},
    {.id = CmdClose, .run = CloseMove},
};

// Kept apart from the buttons because the grid is created between the two tables. Creation order
// is also the Tab order, which therefore runs from the grid to the buttons.
constexpr ControlRow kMoveNoteRow[] = {
    {Note, ControlKind::Label, kMoveNote, 5, 5, 480, 100},
};
constexpr ControlRow kMoveButtons[] = {
    {Move, ControlKind::DefaultButton, "Move to Blocked Domains", 5, 460, 180, 24},
    {MoveCancel, ControlKind::Button, "Cancel", 423, 460, 60, 24},
};

INT_PTR CALLBACK MoveProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        AddControls(dlg, kMoveNoteRow);
        BuildDomainGrid(dlg, *reinterpret_cast<MoveState*>(lParam));
        AddControls(dlg, kMoveButtons);
        CenterWindow(dlg, 0);
        // The middle of the Move button: 5 + 180 / 2 = 95 and 460 + 24 / 2 = 472.
        MoveCursorToButton(dlg, 95, 472, 0);
        SetFocus(GetDlgItem(dlg, Move));
        return FALSE;
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        // Notifications from other controls are left unhandled; their row and column would mean
        // nothing to GridNotify.
        if (record->controlId != Grid) return FALSE;
        GridNotify(dlg, *record);
        return TRUE;
    }
    }
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{Note, Note, LabelText, LabelBack}});
    return FALSE;
}

}  // namespace

std::vector<CheckedBookEntry> CheckedBookEntries(const std::string& bytes) {
    std::vector<CheckedBookEntry> entries;
    // The number of records follows from the file's size, and record i starts at i *
    // AddressRecordSize. No record is skipped, so an index returned by the check's searches is
    // also the record's position in the file.
    const size_t count = AddressRecordCount(bytes.size());
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const AddressRecord record = AddressRecordFromBytes(bytes.data() + i * AddressRecordSize);
        entries.push_back({AddressFieldText(record.ToAddress), AddressFieldText(record.ToName)});
    }
    return entries;
}

BlackListOptionsOutcome ShowBlackListOptions(HWND owner, const BlackListOptionsRequest& request) {
    BlackListOptionsOutcome outcome;
    // The state and the outcome live in this frame, which works because RunModalWindow returns
    // after the window has closed. The box settings do not travel this way: StoreBoxes saves them
    // directly.
    OptionsState state{&request, &outcome};
    const WindowShape shape{{"", 0, 0, 180, OptionsHeight(request), kFrameStyle, WS_EX_TOOLWINDOW, true},
                            OptionsProc, kOptionsCommands};
    RunModalWindow(owner, shape, state);
    return outcome;
}

BlackListCheckOutcome CheckBlackListAgainstAddressBook(HWND owner) {
    BlackListCheckOutcome outcome;
    CheckState state{&outcome};
    const WindowShape shape{{"", 0, 0, 190, 118, kFrameStyle, WS_EX_TOOLWINDOW, true}, CheckProc, kCheckCommands};
    RunModalWindow(owner, shape, state);
    return outcome;
}

bool ShowBlockedDomainMove(HWND owner, const std::vector<SpammerDomain>& list) {
    MoveState state;
    // Points at the caller's list without copying it; the result then tells whether the files were
    // rewritten, not which domains were moved.
    state.list = &list;
    const WindowShape shape{{"", 0, 0, 490, 490, kFrameStyle, WS_EX_TOOLWINDOW, false}, MoveProc, kMoveCommands};
    RunModalWindow(owner, shape, state);
    return state.moved;
}
