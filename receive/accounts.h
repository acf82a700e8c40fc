#pragma once
// The account file om-srv50.dat: fixed 266-byte records, numbered from 1, blank-padded text.
#include <string>
#include <vector>

struct AccountRecord {
    char Title[30];
    char Authentication[1];
    char Active[1];
    char Hidden[1];
    char Ssl[1];
    char Pop3Server[64];
    char SmtpServer[64];
    char LogInName[64];
    char Password[32];
    char Pop3Port[4];
    char SmtpPort[4];
};
static_assert(sizeof(AccountRecord) == 266, "account records are 266 bytes");

// The per-account values the windows that list accounts need, by record number (entry 0 unused).
struct AccountTableColumns {
    std::vector<std::string> Title;
    std::vector<std::string> Pop3Server;
    std::vector<char> Active;  // the flag character as stored
    std::vector<int> WatchCount;
};

extern std::string AccountFilePath;  // chosen at start-up by the data file upgrade
extern AccountRecord CurrentAccountRecord;
extern AccountTableColumns AccountTable;
extern int AccountCount;
extern bool AnySslAccount;  // set once some loaded record uses SSL; never cleared during a run

// The number of whole records in a file of the given size; a partial trailing record is not one.
int AccountRecordCount(long long fileSize);

// Opens the account file (created empty when missing), counts its records and, when there are
// any, rebuilds AccountTable from them and notes SSL accounts.
void LoadAccounts();
