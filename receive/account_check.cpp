#include "receive/account_check.h"

std::vector<std::string> ServerHeaderRows(1);
int ServerHeaderCount = 0;
std::vector<ServerMessageEntry> ServerMessageEntries(1);
std::vector<int> WaitingCounts(1);
int HeadersFetched = 0;
int LastCheckWasAll = 0;
SelectedServerMessageInfo SelectedServerMessage;

std::string HeaderRowField(const std::string& row, int k) {
    size_t start = 0;
    for (int i = 1; i < k; ++i) {
        size_t sep = row.find(HeaderFieldSeparator, start);
        if (sep == std::string::npos) return "";
        start = sep + 1;
    }
    size_t end = row.find(HeaderFieldSeparator, start);
    return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The check is being built: nothing is fetched yet.
void RunCheckCommand() {}
void CheckAllAccounts() {}
bool CheckAccount(int) { return false; }
bool Pop3FetchHeaders(int, int&) { return false; }
int TestPendingMarks(int) { return 1; }
