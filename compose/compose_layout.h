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
// The server list from the account file's bytes: the trimmed title of every whole 266-byte record
// whose hidden flag (offset 32) is not "1", in file order.
std::vector<std::string> AccountTitleList(const std::string& accountFileBytes);
