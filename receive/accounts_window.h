#pragma once
// The "Accounts" window, where the user enters, changes, removes and reorders the mail accounts
// of the account file. Every button acts on the file at once.
#include <windows.h>
#include <string>
#include "receive/accounts.h"

// What the window's fields hold, as typed.
struct AccountFields {
    std::string title, pop3Server, smtpServer, logInName, password, pop3Port, smtpPort;
    bool active = false, authentication = false, ssl = false;
};

// The message for the first required field that is blank ("Enter Title, please.", ...), or for
// a port that is not a number the record's four places can hold; "" when every field is right.
std::string AccountFieldsMessage(const AccountFields& fields);
// The record the fields make: texts without outer blanks, cut or padded to their widths, flags
// "1" or "0", Hidden "0" and the password field blank (the password goes to the credential store).
AccountRecord AccountRecordFromFields(const AccountFields& fields);

// The help text of the window's help button: its lines joined, every "|" a line break.
std::string AccountsHelpText();

// Builds and runs the window modally; returns when it has closed, with the record number of the
// account chosen in the list then (0 for none). Every way of closing it reloads AccountTable.
int OpenAccountsDialog(HWND owner);
