/*
 * Runs the window in which the accounts of the account file are edited, and checks what is typed
 * there. OpenAccountsDialog owns the window's state and hands it over with the button table;
 * StateOf gives it back to the handlers. A choice in the list loads a record into the fields, and
 * Save turns the fields into a record again through AccountFields. The chosen record number
 * decides between overwriting and appending, and refilling the list sets it to 0. The handlers
 * share CurrentAccountRecord, which reading a record overwrites, so names needed later are copied
 * out first.
 */
#include "receive/accounts_window.h"
#include "base/tip_window.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

namespace {

// The labels and check boxes run from 2601 to 2612, the edit fields and the list from 2615 to
// 2622. AccountsWindowProc names just the first and last number of each run for its colours, so a
// new label or field belongs inside its run.
enum : int {
    IdTitleLabel = 2601, IdPop3Label = 2602, IdSmtpLabel = 2603, IdLogInLabel = 2604, IdPasswordLabel = 2605,
    IdPortLabel = 2606, IdActiveLabel = 2607, IdActive = 2608, IdAuthenticationLabel = 2609, IdAuthentication = 2610,
    IdSslLabel = 2611, IdSsl = 2612, IdTitle = 2615, IdPop3 = 2616, IdSmtp = 2617, IdLogIn = 2618, IdPassword = 2619,
    IdPop3Port = 2620, IdSmtpPort = 2621, IdList = 2622, IdHelp = 2624, IdSave = 2625, IdRemove = 2626, IdDone = 2627,
    IdUp = 2628, IdDown = 2629, IdNew = 2630,
};

// Kept apart from the list's own selection, because Save asks only this number: 0 appends a
// record, n overwrites record n.
struct AccountsWindowState {
    int chosen = 0;  // the account chosen in the list: its record number, 0 for none
};

AccountsWindowState& StateOf(HWND dlg) { return *WindowState<AccountsWindowState>(dlg); }

void Forget(std::string& secret) { SecureZeroMemory(secret.data(), secret.size()); }

// A port the record's four places hold whole: one to four digits, not zero.
bool PortFits(const std::string& text) {
    // " 995 " passes as 995 and "0110" passes too; "99501" fails on its five characters, "-25" on
    // the sign and "0000" on the last test, which wants one digit other than zero.
    const std::string port = ansi::Trim(text);
    if (port.empty() || port.size() > 4 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    return port.find_first_not_of('0') != std::string::npos;
}

void Warn(HWND dlg, const std::string& text) { ShowMessage(text, MB_OK | MB_ICONEXCLAMATION, ProgramTitle, dlg); }

// Empties the list and lists every record's title in order; afterwards nothing is chosen.
void FillAccountsList(HWND dlg) {
    HWND list = GetDlgItem(dlg, IdList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The record numbers may have shifted, so an old choice must not survive a refill; MoveAccount
    // sets its own again afterwards.
    StateOf(dlg).chosen = 0;
    // Stops at the first record that cannot be read instead of skipping it: list index n - 1 must
    // stay record n, as SelectAccount counts on it. The loop leaves the last record read in
    // CurrentAccountRecord.
    for (int n = 1; n <= CountAccountRecords() && ReadAccountRecord(n); ++n) {
        const std::string title = AccountFieldText(CurrentAccountRecord.Title);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    }
}

// Gives the fields the standard POP3 and SMTP ports and no ticked box, so a new account is
// inactive until the user says otherwise. The chosen number is left alone; the callers run
// FillAccountsList first, which sets it to 0.
void ClearAccountFields(HWND dlg) {
    for (int id : {IdTitle, IdPop3, IdSmtp, IdLogIn, IdPassword}) SetDlgItemTextA(dlg, id, "");
    SetDlgItemTextA(dlg, IdPop3Port, "110");
    SetDlgItemTextA(dlg, IdSmtpPort, "25");
    for (int id : {IdActive, IdAuthentication, IdSsl}) CheckDlgButton(dlg, id, BST_UNCHECKED);
}

// The fields as typed; the message of the first one that is missing or wrong, else "".
std::string ReadAccountFields(HWND dlg, AccountFields& f) {
    // Every field is read before any is judged, so f holds the typed password even when a message
    // comes back, and the caller has to wipe it either way.
    f.title = ControlText(dlg, IdTitle);
    f.pop3Server = ControlText(dlg, IdPop3);
    f.smtpServer = ControlText(dlg, IdSmtp);
    f.logInName = ControlText(dlg, IdLogIn);
    f.password = ControlText(dlg, IdPassword);
    f.pop3Port = ControlText(dlg, IdPop3Port);
    f.smtpPort = ControlText(dlg, IdSmtpPort);
    f.active = IsDlgButtonChecked(dlg, IdActive) == BST_CHECKED;
    f.authentication = IsDlgButtonChecked(dlg, IdAuthentication) == BST_CHECKED;
    f.ssl = IsDlgButtonChecked(dlg, IdSsl) == BST_CHECKED;
    return AccountFieldsMessage(f);
}

// The list's selection changed: the chosen account's record fills the fields. An old title's
// "nocheck" mark is dropped and makes the account inactive; the file changes only on Save.
void SelectAccount(HWND dlg) {
    const LRESULT index = SendDlgItemMessageA(dlg, IdList, LB_GETCURSEL, 0, 0);
    // List positions count from 0 and records from 1: index 2 is record 3. If nothing is selected
    // or the record cannot be read, the earlier choice and the fields stay as they are.
    if (index == LB_ERR || !ReadAccountRecord(static_cast<int>(index) + 1)) return;
    StateOf(dlg).chosen = static_cast<int>(index) + 1;
    AccountRecord& r = CurrentAccountRecord;
    std::string password = ansi::Trim(GetAccountPassword(r));
    std::string title(r.Title, sizeof r.Title);
    const std::string lower = ansi::Lower(title);
    const size_t mark = lower.find("nocheck");
    if (mark != std::string::npos) {
        // Seven blanks take the place of the seven letters, so the title keeps its full width and
        // the text around the mark keeps its place.
        title.replace(mark, 7, 7, ' ');
        SetAccountField(r.Title, title);
        r.Active[0] = '0';
    }
    CheckDlgButton(dlg, IdActive, r.Active[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IdAuthentication, r.Authentication[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IdSsl, r.Ssl[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dlg, IdTitle, AccountFieldText(r.Title).c_str());
    SetDlgItemTextA(dlg, IdPop3, AccountFieldText(r.Pop3Server).c_str());
    SetDlgItemTextA(dlg, IdSmtp, AccountFieldText(r.SmtpServer).c_str());
    SetDlgItemTextA(dlg, IdLogIn, AccountFieldText(r.LogInName).c_str());
    SetDlgItemTextA(dlg, IdPassword, password.c_str());
    SetDlgItemTextA(dlg, IdPop3Port, AccountFieldText(r.Pop3Port).c_str());
    SetDlgItemTextA(dlg, IdSmtpPort, AccountFieldText(r.SmtpPort).c_str());
    Forget(password);
}

// Gives up the choice so that the next Save appends. With none chosen it does nothing, which keeps
// a new account that is half typed from being wiped.
void NewAccount(HWND dlg) {
    if (StateOf(dlg).chosen == 0) return;
    FillAccountsList(dlg);
    ClearAccountFields(dlg);
}

// Save: over the chosen account, or appended when none is chosen. The password goes to the
// credential store first; the old log-in's stored password goes once no record uses it.
void SaveAccount(HWND dlg) {
    AccountFields fields;
    const std::string problem = ReadAccountFields(dlg, fields);
    if (!problem.empty()) {
        Forget(fields.password);
        Warn(dlg, problem);
        return;
    }
    const int chosen = StateOf(dlg).chosen;
    std::string oldLogIn, oldPop3;
    const bool replacing = chosen > 0 && ReadAccountRecord(chosen);
    if (replacing) {
        oldLogIn = AccountFieldText(CurrentAccountRecord.LogInName);
        oldPop3 = AccountFieldText(CurrentAccountRecord.Pop3Server);
    }
    // Replaces the shared record whole, which is why the old names were copied before this.
    CurrentAccountRecord = AccountRecordFromFields(fields);
    const bool stored = StoreAccountPassword(CurrentAccountRecord, fields.password);
    Forget(fields.password);
    if (!stored) {
        Warn(dlg, "The password could not be stored. The account was not saved.");
        return;
    }
    const int number = chosen > 0 ? chosen : CountAccountRecords() + 1;
    if (!WriteAccountRecord(number)) {
        Warn(dlg, "The account file could not be written. The account was not saved.");
        return;
    }
    // The new names are read back from the record, not from the fields, because the old ones were
    // also read after any cutting to width; a long name saved unchanged therefore compares equal.
    const std::string newLogIn = AccountFieldText(CurrentAccountRecord.LogInName);
    const std::string newPop3 = AccountFieldText(CurrentAccountRecord.Pop3Server);
    if (replacing && (oldLogIn != newLogIn || oldPop3 != newPop3)) ForgetAccountPassword(oldLogIn, oldPop3);
    FillAccountsList(dlg);
    ClearAccountFields(dlg);
}

void RemoveAccount(HWND dlg) {
    const int chosen = StateOf(dlg).chosen;
    if (chosen == 0 || !ReadAccountRecord(chosen)) return;
    const std::string title = AccountFieldText(CurrentAccountRecord.Title);
    const std::string logIn = AccountFieldText(CurrentAccountRecord.LogInName);
    const std::string pop3 = AccountFieldText(CurrentAccountRecord.Pop3Server);
    if (ShowMessage("Remove Server : " + title + " ?", MB_YESNO | MB_DEFBUTTON2, ProgramTitle, dlg) != IDYES) return;
    if (!RemoveAccountRecord(chosen)) {
        Warn(dlg, "The account file could not be changed. The account was not removed.");
        return;
    }
    ForgetAccountPassword(logIn, pop3);
    FillAccountsList(dlg);
    ClearAccountFields(dlg);
}

// Moves the chosen account one place; it stays chosen at its new place, and the fields keep what
// they show, so that a later Save writes to the new record number.
void MoveAccount(HWND dlg, int step) {
    // A reference into the window's state, which FillAccountsList sets to 0; from and to are
    // therefore worked out as copies beforehand.
    int& chosen = StateOf(dlg).chosen;
    if (chosen == 0) return;
    const int from = chosen, to = chosen + step;
    if (to < 1 || to > CountAccountRecords()) return;
    // The swap takes the upper of the two neighbours: record 3 moving up gives 2, for 2 and 3;
    // moving down gives 3, for 3 and 4.
    if (!SwapAccountRecords(step < 0 ? to : from)) {
        Warn(dlg, "The account file could not be changed. The account was not moved.");
        return;
    }
    FillAccountsList(dlg);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so SelectAccount does not run and edits not yet saved
    // stay in the fields.
    SendDlgItemMessageA(dlg, IdList, LB_SETCURSEL, static_cast<WPARAM>(to - 1), 0);
    chosen = to;
}

// Every way of closing reloads the accounts.
void CloseAccountsDialog(HWND dlg) {
    LoadAccounts();
    EndDialog(dlg, 0);
}

void ShowAccountsHelp(HWND dlg) { ShowTipWindow(dlg, "ACCOUNTS", AccountsHelpText()); }

// The buttons are tied to their handlers here and not in AccountsWindowProc. Up and Down share
// MoveAccount, with -1 toward the top of the list; Done and the close command share one handler,
// so neither skips the reload.
constexpr CommandRow kCommands[] = {
    {.id = IdHelp, .tooltip = "CLICK HERE FOR MORE INFORMATION...", .run = ShowAccountsHelp},
    {.id = IdNew, .run = NewAccount},
    {.id = IdSave, .run = SaveAccount},
    {.id = IdRemove, .run = RemoveAccount},
    {.id = IdUp, .run = [](HWND dlg) { MoveAccount(dlg, -1); }},
    {.id = IdDown, .run = [](HWND dlg) { MoveAccount(dlg, +1); }},
    {.id = IdDone, .run = CloseAccountsDialog},
    {.id = CmdClose, .run = CloseAccountsDialog},
};

void BuildAccountsWindow(HWND dlg) {
    SetWindowIcon(dlg, 1024);
    constexpr DWORD kLabel = SS_LEFTNOWORDWRAP, kField = ES_AUTOHSCROLL | WS_TABSTOP;
    using K = ControlKind;
    // Wide enough for four digits; a fifth is kept (no text limit) so that Save names the port.
    const ControlRow controls[] = {
        {IdHelp, K::Button, "", 4, 4, 12, 12, 0, 122},
        {IdTitleLabel, K::Label, "E-MAIL account. Title", 6, 31, 70, 12, kLabel},
        {IdTitle, K::Edit, "", 78, 29, 81, 12, kField},
        {IdPop3Label, K::Label, "Incoming mail (POP3)", 6, 45, 70, 12, kLabel},
        {IdPop3, K::Edit, "", 78, 43, 81, 12, kField},
        {IdSmtpLabel, K::Label, "Outgoing mail (SMTP)", 6, 59, 70, 12, kLabel},
        {IdSmtp, K::Edit, "", 78, 57, 81, 12, kField},
        {IdLogInLabel, K::Label, "Your Log-In name", 6, 73, 70, 12, kLabel},
        {IdLogIn, K::Edit, "", 78, 71, 81, 12, kField},
        {IdPasswordLabel, K::Label, "Password", 6, 87, 70, 12, kLabel},
        {IdPassword, K::Edit, "", 78, 85, 81, 12, kField | ES_PASSWORD},
        {IdPortLabel, K::Label, "Port", 170, 31, 26, 12, SS_CENTER},
        {IdPop3Port, K::Edit, "110", 170, 43, 26, 12, kField | ES_RIGHT},
        {IdSmtpPort, K::Edit, "25", 170, 57, 26, 12, kField | ES_RIGHT},
        {IdActiveLabel, K::Label, "Active", 6, 102, 24, 10},
        {IdActive, K::CheckBox, "", 31, 101, 10, 10},
        {IdAuthenticationLabel, K::Label, "Authentication", 52, 102, 54, 10},
        {IdAuthentication, K::CheckBox, "", 107, 101, 10, 10},
        {IdSslLabel, K::Label, "SSL", 158, 102, 18, 10},
        {IdSsl, K::CheckBox, "", 178, 101, 10, 10},
        {IdNew, K::Button, "New", 78, 115, 31, 13},
        {IdSave, K::Button, "Save", 128, 115, 31, 13},
        {IdRemove, K::Button, "Remove", 218, 115, 31, 13},
        {IdDone, K::Button, "Done", 299, 115, 31, 13},
        {IdList, K::Other, "", 218, 19, 112, 96, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 0, false, "ListBox",
         WS_EX_CLIENTEDGE},
        {IdUp, K::Button, "", 332, 19, 15, 12, 0, 129},
        {IdDown, K::Button, "", 332, 99, 15, 12, 0, 130},
    };
    AddControls(dlg, controls, XPPlaceHCenter | XPPlaceVCenter);
    FillAccountsList(dlg);
    CenterWindow(dlg, 1);
    SetFocus(GetDlgItem(dlg, IdTitle));
}

INT_PTR CALLBACK AccountsWindowProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam,
                                  {{IdTitleLabel, IdSsl, LabelText, LabelBack}, {IdTitle, IdList, FieldText, FieldBack}});
    switch (message) {
    case WM_INITDIALOG:
        BuildAccountsWindow(dlg);
        // FALSE tells Windows to leave the focus where BuildAccountsWindow put it, on the title
        // field.
        return FALSE;
    case WM_COMMAND:
        // The list's selection is a notification, not a command.
        if (LOWORD(wParam) == IdList && HIWORD(wParam) == LBN_SELCHANGE) {
            SelectAccount(dlg);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

// Judges in a fixed order and stops at the first fault: six fields for being blank, then the form
// of the POP3 port, then the SMTP port. With a POP3 port of "abc" and no SMTP port, the POP3
// message comes first. A field of blanks counts as empty.
std::string AccountFieldsMessage(const AccountFields& f) {
    const struct {
        const std::string& text;
        const char* message;
    } required[] = {
        {f.title, "Enter Title, please."}, {f.pop3Server, "POP Server Name?"}, {f.smtpServer, "SMTP Server Name?"},
        {f.logInName, "Inlog Name?"},      {f.password, "Pass Word?"},         {f.pop3Port, "POP3 Port?"},
    };
    for (const auto& r : required)
        if (ansi::Trim(r.text).empty()) return r.message;
    // A port is never cut to fit: "99501" must not become port 9950.
    if (!PortFits(f.pop3Port)) return "The POP3 port must be a number from 1 to 9999, please.";
    if (ansi::Trim(f.smtpPort).empty()) return "SMTP Port?";
    if (!PortFits(f.smtpPort)) return "The SMTP port must be a number from 1 to 9999, please.";
    return std::string();
}

// Trimming comes before the fitting to width, so leading blanks do not use up places of the text.
// SaveAccount puts the result over the whole old record, so whatever is not carried in
// AccountFields is reset rather than kept.
AccountRecord AccountRecordFromFields(const AccountFields& f) {
    AccountRecord record;
    SetAccountField(record.Title, ansi::Trim(f.title));
    SetAccountField(record.Pop3Server, ansi::Trim(f.pop3Server));
    SetAccountField(record.SmtpServer, ansi::Trim(f.smtpServer));
    SetAccountField(record.LogInName, ansi::Trim(f.logInName));
    SetAccountField(record.Password, "");
    SetAccountField(record.Pop3Port, ansi::Trim(f.pop3Port));
    SetAccountField(record.SmtpPort, ansi::Trim(f.smtpPort));
    record.Authentication[0] = f.authentication ? '1' : '0';
    record.Active[0] = f.active ? '1' : '0';
    // Saving over a hidden account therefore clears its Hidden flag.
    record.Hidden[0] = '0';
    record.Ssl[0] = f.ssl ? '1' : '0';
    return record;
}

std::string AccountsHelpText() {
    static const char* const lines[] = {
        "|    If you have multiple E-Mail accounts defined here, all accounts can be checked in one go by ",
        "clicking on the CHECK button in the main window, when accounts have been set to 'Active'. ",
        "You can also have OM check all accounts at start-up by setting this feature in the PREFERENCES menu. ",
        "||",
        "     Alternatively, you can check any account seperately by selecting an account from the ",
        "Servers menu in the main window whether it is Active or Not.",
        "||",
        "     An Active server has a check-mark sign in front of the name. You can have OM ",
        "skip checking one or more accounts by UN-checking the Active box.",
        "||",
        "     This can be handy when you have many accounts and some do not need checked as often. ",
        "Also when you have more than one account and your mail server on one of them is down, ",
        "temporarily un-checking the Active option keeps OM from trying to connect to a down server.",
        "||",
        "     One last *NOTE*.... IF you have more than one account listed be sure the Incoming Mail ",
        "(pop3) and the Outgoing Mail (smtp) are compatible for 'that' server, account name and ",
        "password. You can not use an Incoming from one and an Outgoing from another.",
    };
    std::string text;
    // "||" becomes two line breaks, which leaves one empty line between paragraphs.
    for (const char* line : lines)
        for (const char* c = line; *c; ++c) text += *c == '|' ? std::string("\r\n") : std::string(1, *c);
    return text;
}

// The state outlives the window because RunModalWindow returns after it has closed. Save, Remove
// and New end with a refilled list, so closing right after one of them returns 0.
int OpenAccountsDialog(HWND owner) {
    const WindowShape shape{{"Accounts", 0, 0, 350, 135, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                           WS_EX_CLIENTEDGE, true},
                          AccountsWindowProc, kCommands};
    AccountsWindowState state;
    RunModalWindow(owner, shape, state);
    return state.chosen;
}
