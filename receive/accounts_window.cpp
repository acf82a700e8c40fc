#include "receive/accounts_window.h"
#include "app/paths.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

namespace {

enum : int {
    IdTitleLabel = 2601, IdPop3Label = 2602, IdSmtpLabel = 2603, IdLogInLabel = 2604, IdPasswordLabel = 2605,
    IdPortLabel = 2606, IdActiveLabel = 2607, IdActive = 2608, IdAuthenticationLabel = 2609, IdAuthentication = 2610,
    IdSslLabel = 2611, IdSsl = 2612, IdTitle = 2615, IdPop3 = 2616, IdSmtp = 2617, IdLogIn = 2618, IdPassword = 2619,
    IdPop3Port = 2620, IdSmtpPort = 2621, IdList = 2622, IdSave = 2625, IdDone = 2627,
};

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void FillAccountsList(HWND dlg) {
    HWND list = GetDlgItem(dlg, IdList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int n = 1; n <= CountAccountRecords() && ReadAccountRecord(n); ++n) {
        const std::string title = AccountFieldText(CurrentAccountRecord.Title);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    }
}

void ClearAccountFields(HWND dlg) {
    for (int id : {IdTitle, IdPop3, IdSmtp, IdLogIn, IdPassword}) SetDlgItemTextA(dlg, id, "");
    SetDlgItemTextA(dlg, IdPop3Port, "110");
    SetDlgItemTextA(dlg, IdSmtpPort, "25");
    for (int id : {IdActive, IdAuthentication, IdSsl}) CheckDlgButton(dlg, id, BST_UNCHECKED);
}

AccountFields ReadFields(HWND dlg) {
    AccountFields f;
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
    return f;
}

// Save: the fields become a new record at the end of the file; the password goes to the
// credential store. A missing field, or a password the store refused, keeps everything typed.
void SaveAccount(HWND dlg) {
    AccountFields fields = ReadFields(dlg);
    std::string problem = AccountFieldsMessage(fields);
    if (problem.empty()) {
        CurrentAccountRecord = AccountRecordFromFields(fields);
        if (!StoreAccountPassword(CurrentAccountRecord, fields.password))
            problem = "The password could not be stored. The account was not saved.";
    }
    SecureZeroMemory(fields.password.data(), fields.password.size());
    if (!problem.empty()) {
        ShowMessage(problem, MB_OK | MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    if (!WriteAccountRecord(CountAccountRecords() + 1)) {
        ShowMessage("The account file could not be written. The account was not saved.", MB_OK | MB_ICONEXCLAMATION,
                    ProgramTitle, dlg);
        return;
    }
    FillAccountsList(dlg);
    ClearAccountFields(dlg);
}

void CloseAccountsDialog(HWND dlg) {
    LoadAccounts();
    EndDialog(dlg, 0);
}

void BuildAccountsWindow(HWND dlg) {
    SetWindowIcon(dlg, 1024);
    const DWORD label = SS_LEFTNOWORDWRAP;
    AddLabel(dlg, IdTitleLabel, "E-MAIL account. Title", 6, 31, 70, 12, label);
    AddLabel(dlg, IdPop3Label, "Incoming mail (POP3)", 6, 45, 70, 12, label);
    AddLabel(dlg, IdSmtpLabel, "Outgoing mail (SMTP)", 6, 59, 70, 12, label);
    AddLabel(dlg, IdLogInLabel, "Your Log-In name", 6, 73, 70, 12, label);
    AddLabel(dlg, IdPasswordLabel, "Password", 6, 87, 70, 12);
    const DWORD field = ES_AUTOHSCROLL | WS_TABSTOP;
    AddEdit(dlg, IdTitle, "", field, 78, 29, 81, 12);
    AddEdit(dlg, IdPop3, "", field, 78, 43, 81, 12);
    AddEdit(dlg, IdSmtp, "", field, 78, 57, 81, 12);
    AddEdit(dlg, IdLogIn, "", field, 78, 71, 81, 12);
    AddEdit(dlg, IdPassword, "", field | ES_PASSWORD, 78, 85, 81, 12);
    AddLabel(dlg, IdPortLabel, "Port", 170, 31, 19, 12, SS_CENTER);
    AddEdit(dlg, IdPop3Port, "110", field | ES_RIGHT, 170, 43, 19, 12);
    AddEdit(dlg, IdSmtpPort, "25", field | ES_RIGHT, 170, 57, 19, 12);
    AddLabel(dlg, IdActiveLabel, "Active", 6, 102, 24, 10);
    AddCheckBox(dlg, IdActive, "", 31, 101, 10, 10);
    AddLabel(dlg, IdAuthenticationLabel, "Authentication", 52, 102, 54, 10);
    AddCheckBox(dlg, IdAuthentication, "", 107, 101, 10, 10);
    AddLabel(dlg, IdSslLabel, "SSL", 158, 102, 18, 10);
    AddCheckBox(dlg, IdSsl, "", 178, 101, 10, 10);
    AddButton(dlg, IdSave, "Save", 128, 115, 31, 13);
    AddButton(dlg, IdDone, "Done", 299, 115, 31, 13);
    AddControl(dlg, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 218, 19, 112, 96, IdList, WS_EX_CLIENTEDGE);
    FillAccountsList(dlg);
    CenterWindow(dlg, 1);
    SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
    SetFocus(GetDlgItem(dlg, IdTitle));
}

INT_PTR CALLBACK AccountsWindowProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam,
                                  {{2601, 2612, LabelText, LabelBack}, {2615, 2622, FieldText, FieldBack}});
    switch (message) {
    case WM_INITDIALOG:
        BuildAccountsWindow(dlg);
        return FALSE;
    case WM_CLOSE:
        CloseAccountsDialog(dlg);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == CmdScreenCapture) CaptureDialog(dlg);
        else if (id == CmdClose || id == IDCANCEL) CloseAccountsDialog(dlg);
        else if (id == IdSave && code == BN_CLICKED) SaveAccount(dlg);
        else if (id == IdDone && code == BN_CLICKED) CloseAccountsDialog(dlg);
        else return FALSE;
        return TRUE;
    }
    }
    return 0;
}

}  // namespace

std::string AccountFieldsMessage(const AccountFields& f) {
    const struct {
        const std::string& text;
        const char* message;
    } required[] = {
        {f.title, "Enter Title, please."}, {f.pop3Server, "POP Server Name?"}, {f.smtpServer, "SMTP Server Name?"},
        {f.logInName, "Inlog Name?"},      {f.password, "Pass Word?"},         {f.pop3Port, "POP3 Port?"},
        {f.smtpPort, "SMTP Port?"},
    };
    for (const auto& r : required)
        if (Trim(r.text).empty()) return r.message;
    return std::string();
}

AccountRecord AccountRecordFromFields(const AccountFields& f) {
    AccountRecord record;
    SetAccountField(record.Title, f.title);
    SetAccountField(record.Pop3Server, f.pop3Server);
    SetAccountField(record.SmtpServer, f.smtpServer);
    SetAccountField(record.LogInName, f.logInName);
    SetAccountField(record.Password, "");
    SetAccountField(record.Pop3Port, f.pop3Port);
    SetAccountField(record.SmtpPort, f.smtpPort);
    record.Authentication[0] = f.authentication ? '1' : '0';
    record.Active[0] = f.active ? '1' : '0';
    record.Hidden[0] = '0';
    record.Ssl[0] = f.ssl ? '1' : '0';
    return record;
}

void OpenAccountsDialog(HWND owner) {
    DialogFrame frame{"Accounts", 0, 0, 350, 135, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                      WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, AccountsWindowProc, 0);
}
