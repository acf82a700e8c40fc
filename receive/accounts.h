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

// The titles of the accounts not hidden from sender lists (Hidden is not "1"), in file order,
// read from the account file in one go; none when it cannot be read.
std::vector<std::string> SenderAccountTitles();

// A record's text field with blanks removed at both ends.
std::string AccountFieldText(const char* field, size_t width);
template <size_t N>
std::string AccountFieldText(const char (&field)[N]) { return AccountFieldText(field, N); }
// Stores a text in a field: cut to the field's width, padded with blanks.
void SetAccountField(char* field, size_t width, const std::string& text);
template <size_t N>
void SetAccountField(char (&field)[N], const std::string& text) { SetAccountField(field, N, text); }

// Record access. Each call opens the file (created empty when missing), sets AccountCount to its
// record count and closes it again. Records are numbered from 1; writing record AccountCount + 1
// appends one. False when the number is out of range or the file could not be used.
int CountAccountRecords();
bool ReadAccountRecord(int number);   // into CurrentAccountRecord
bool WriteAccountRecord(int number);  // from CurrentAccountRecord
// Removes record k: the records after it move down one place. Removing the only record deletes
// the file. The file is rewritten whole through a temporary, so a failure leaves it as it was.
bool RemoveAccountRecord(int number);
// Swaps records k and k + 1 (both must exist).
bool SwapAccountRecords(int number);

// Passwords live in the user's credential store as generic credentials, one per log-in name and
// POP3 server; the account file's password field is written blank.
std::string AccountCredentialTarget(const std::string& logInName, const std::string& pop3Server);
// The clear password of the account in the record: the old scrambled field when a record of an
// earlier version still holds one, else the stored credential, else "".
std::string GetAccountPassword(const AccountRecord& record);
// Stores the password for the record's log-in name and POP3 server, replacing an earlier one, and
// blanks the record's password field; the caller writes the record. False when the store refused.
bool StoreAccountPassword(AccountRecord& record, const std::string& password);
// Deletes the stored password of that log-in name and POP3 server unless a record of the file
// still has the same pair. True when a stored password was deleted.
bool ForgetAccountPassword(const std::string& logInName, const std::string& pop3Server);
// Moves passwords that earlier versions left scrambled in the file into the credential store and
// blanks their fields; a record whose password the store refuses keeps its field. LoadAccounts
// calls it. Returns the number of records moved.
int MoveScrambledPasswords();
