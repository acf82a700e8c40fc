#pragma once
// Check: the headers of the messages waiting on the servers, fetched with LIST and TOP into
// ServerHeaderTable, one row of 19 fields per message (fields 1-18 each followed by character
// 255). The header grids show the rows; the user's marks in the grids drive reading,
// downloading and deleting.
#include <cstdint>
#include <string>
#include <vector>

constexpr char HeaderFieldSeparator = '\xFF';

struct ServerMessageEntry {
    int32_t Account;
    int32_t Number;
    int32_t SavedToMailbox;
};

// Rows and entries are indexed from 1 (entry 0 unused).
extern std::vector<std::string> ServerHeaderRows;
extern int ServerHeaderCount;
extern std::vector<ServerMessageEntry> ServerMessageEntries;
// Per account (index 1 to AccountCount): the STAT count of the last check, -1 after a failed one.
extern std::vector<int> WaitingCounts;
// 0 until the first header fetch of the run; before it no message can carry a mark.
extern int HeadersFetched;
extern int LastCheckWasAll;

struct SelectedServerMessageInfo {
    int Account = 0;
    int Number = 0;
    std::string Priority = " ";
    std::string PriorityLabel;
    std::string Sender;
    std::string Subject;
    std::string SizeK;
};
extern SelectedServerMessageInfo SelectedServerMessage;

// Field k (1 to 19) of a row, "" when the row has fewer.
std::string HeaderRowField(const std::string& row, int k);

void RunCheckCommand();
// Checks every active account in record order and fills the header grids.
void CheckAllAccounts();
bool CheckAccount(int account);
bool Pop3FetchHeaders(int account, int& count);
// Before a check or before quitting: acts on, or asks about, the marks left in the header grids.
// 1 to go on, 0 to stay.
int TestPendingMarks(int quitting);
