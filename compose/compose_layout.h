#pragma once
// Where the compose window's controls go for a client size, and the fixed texts it shows: the
// command search list and the clock's 24-hour time. Pure functions.
#include <string>
#include <vector>

struct ComposeBox {
    int id;
    int x, y, w, h;
};

struct ComposeLayoutInput {
    int width = 0, height = 0;     // the client area
    bool mailboxWindowOpen = false;  // no Outbox and Inbox buttons
    bool calendarPresent = false;    // the calendar button beside a narrower clock
};

// Every control's place, in creation order; controls the input leaves out are not listed.
std::vector<ComposeBox> ComposeControlBoxes(const ComposeLayoutInput& in);
// The box of `id` in `boxes`; id 0 and all zero when it is not there.
ComposeBox ComposeBoxOf(const std::vector<ComposeBox>& boxes, int id);

// The command search list: "NN - name" and the key column ("" where none, "n/a" for entries
// that run nothing), 68 of each in order. The window's command table takes its entries from it.
struct ComposeSearchEntry {
    const char* name;
    const char* key;
};
const std::vector<ComposeSearchEntry>& ComposeSearchEntries();
// True for an entry number that runs nothing (its key column reads "n/a").
bool IsInactiveSearchEntry(int number);

// The clock in 24-hour form: two-digit hours and minutes with the hours' leading zero dropped.
std::string ClockText24(int hour, int minute);

// The sender list from the address book file's bytes: the "your e-mail" field of every whole
// 768-byte record, trimmed, empty ones skipped, once each (letter case ignored, first spelling
// kept), sorted without regard to case.
std::vector<std::string> SenderAddressList(const std::string& addressBookBytes);
// The accounts that can send, from the account file's bytes: every whole 266-byte record whose
// hidden flag (offset 32) is not "1" and whose SMTP server is not blank, in file order.
struct SendingAccount {
    int number = 0;         // the record number, from 1
    std::string title;      // trimmed
    std::string logInName;  // trimmed
};
std::vector<SendingAccount> SendingAccountList(const std::string& accountFileBytes);
// The server list: the titles of SendingAccountList.
std::vector<std::string> AccountTitleList(const std::string& accountFileBytes);
// The account the Server field starts with: the first of `preferred` (record numbers, 0 for
// none) that can send, else the account titled `lastUsed`, else the first; "" without accounts.
std::string ChosenSendingAccount(const std::vector<SendingAccount>& accounts, const std::vector<int>& preferred,
                                 const std::string& lastUsed);
// The number of the account whose log-in name is one of the addresses (any case) a message was
// delivered to: its To, Cc, Delivered-To and X-Original-To fields; 0 when none is.
int AccountOfRecipients(const std::vector<SendingAccount>& accounts, const std::string& message);
