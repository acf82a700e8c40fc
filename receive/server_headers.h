#pragma once
// ServerHeaderTable: the headers of the messages waiting on the servers, as the last check
// fetched them with LIST and TOP, one row of 19 fields per message (receive/header_rows.h builds
// the rows and reads their fields), with the message chosen in the header grids and the waiting
// count of each account. State only: the check fills it, the grids, the download and the
// deletion read it.
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

struct ServerMessageEntry {
    int32_t Account;
    int32_t Number;
    int32_t SavedToMailbox;
};

// Rows and entries are indexed from 1 (entry 0 unused).
extern std::vector<std::string> ServerHeaderRows;
extern int ServerHeaderCount;
extern std::vector<ServerMessageEntry> ServerMessageEntries;
// The unique ids from the check's UIDL, by account and message number; emptied with the
// entries. Download and Delete compare them with the server's UIDL before they act.
extern std::map<std::pair<int, int>, std::string> ServerMessageUids;
// The unique id the check saw for a message, "" when none.
std::string ServerMessageUid(int account, int number);
// Per account (index 1 to AccountCount): the STAT count of the last check, -1 after a failed one.
extern std::vector<int> WaitingCounts;
// 0 until the first header fetch of the run; before it no message can carry a mark.
extern int HeadersFetched;
extern int LastCheckWasAll;

// The message last chosen in the header grids (account 0: none).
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
