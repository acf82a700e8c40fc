#pragma once
// The "Accounts" window, where the user enters mail accounts into the account file.
#include <windows.h>
#include <string>
#include "receive/accounts.h"

// What the window's fields hold, as typed.
struct AccountFields {
    std::string title, pop3Server, smtpServer, logInName, password, pop3Port, smtpPort;
    bool active = false, authentication = false, ssl = false;
};

// The message for the first required field that is blank ("Enter Title, please.", ...), or ""
// when every field is filled in.
std::string AccountFieldsMessage(const AccountFields& fields);
// The record the fields make: texts cut or padded to their widths, flags "1" or "0", Hidden "0"
// and the password field blank (the password goes to the credential store).
AccountRecord AccountRecordFromFields(const AccountFields& fields);

// Builds and runs the window modally. Every way of closing it reloads AccountTable.
void OpenAccountsDialog(HWND owner);
