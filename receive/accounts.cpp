/*
 * Keeps mail accounts as fixed-size records in one file and their passwords in the Windows
 * credential store. Single-record calls open the file, set AccountCount, go through the shared
 * CurrentAccountRecord and close it, so the next such call overwrites what the last one read.
 * Calls that shift records or scan the file work on a copy of it in memory, and those that change
 * it replace the file in one step. LoadAccounts moves old scrambled passwords out of the file
 * before it fills AccountTable.
 */
#include "receive/accounts.h"
#include <windows.h>
#include <wincred.h>
#include <cstring>
#include "base/safe_write.h"
#include "text/text_util.h"
#include "toolkit/scramble.h"

std::string AccountFilePath;
AccountRecord CurrentAccountRecord;
AccountTableColumns AccountTable;
int AccountCount = 0;
bool AnySslAccount = false;

namespace {

// The width must be passed because fields carry no terminator: a four-digit Pop3Port runs straight
// into SmtpPort.
std::string TrimmedField(const char* field, size_t width) { return AccountFieldText(field, width); }

// OPEN_ALWAYS creates a missing file even for a read, so a first run sees an empty account list
// and not an error. CreateFileA can still fail, so callers test for INVALID_HANDLE_VALUE.
HANDLE OpenAccountFile(DWORD access) {
    return CreateFileA(AccountFilePath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int RecordCountOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return 0;
    return AccountRecordCount(size.QuadPart);
}

// Record 1 starts at byte 0 and record 3 at 2 * 266 = 532. The caller checks the range first,
// since number 0 would give a negative offset.
bool SeekRecord(HANDLE file, int number) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<long long>(number - 1) * static_cast<long long>(sizeof(AccountRecord));
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

constexpr size_t kRecordSize = sizeof(AccountRecord);

// The whole file as records; a partial record at the end is dropped. False when it cannot be read.
bool ReadAllRecords(std::string& bytes) {
    if (!ReadWholeFile(AccountFilePath, bytes)) {
        // A missing file is an empty one.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        bytes.clear();
    }
    // AccountCount is set here, so callers may test a record number against it only after this
    // call. A 600-byte file gives 2 records and is cut to 532 bytes.
    AccountCount = AccountRecordCount(static_cast<long long>(bytes.size()));
    bytes.resize(static_cast<size_t>(AccountCount) * kRecordSize);
    return true;
}

// Copies the bytes out, so the result stays valid when the buffer is changed afterwards. The
// number must already be within 1 to AccountCount.
AccountRecord RecordAt(const std::string& bytes, int number) {
    AccountRecord record;
    std::memcpy(&record, bytes.data() + static_cast<size_t>(number - 1) * kRecordSize, kRecordSize);
    return record;
}

void PutRecordAt(std::string& bytes, int number, const AccountRecord& record) {
    std::memcpy(bytes.data() + static_cast<size_t>(number - 1) * kRecordSize, &record, kRecordSize);
}

// AccountCount follows the new contents only once the file has been replaced; after a failure it
// still describes the old file.
bool ReplaceAllRecords(const std::string& bytes) {
    if (!WriteFileReplacing(AccountFilePath, bytes)) return false;
    AccountCount = AccountRecordCount(static_cast<long long>(bytes.size()));
    return true;
}

}  // namespace

std::string AccountFieldText(const char* field, size_t width) {
    return ansi::Trim(std::string_view(field, width));
}

// Blanks the whole field first so that nothing of a longer old value stays behind: "995" in a
// four-character port field becomes "995 ". No terminator is written.
void SetAccountField(char* field, size_t width, const std::string& text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

int CountAccountRecords() {
    HANDLE file = OpenAccountFile(GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) return AccountCount = 0;
    AccountCount = RecordCountOf(file);
    CloseHandle(file);
    return AccountCount;
}

bool ReadAccountRecord(int number) {
    HANDLE file = OpenAccountFile(GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) return false;
    AccountCount = RecordCountOf(file);
    DWORD got = 0;
    // The range test comes before the seek and the read, so a bad number leaves
    // CurrentAccountRecord as it was. A short read counts as failure.
    bool ok = number >= 1 && number <= AccountCount && SeekRecord(file, number) &&
              ReadFile(file, &CurrentAccountRecord, sizeof CurrentAccountRecord, &got, nullptr) &&
              got == sizeof CurrentAccountRecord;
    CloseHandle(file);
    return ok;
}

bool WriteAccountRecord(int number) {
    HANDLE file = OpenAccountFile(GENERIC_READ | GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) return false;
    AccountCount = RecordCountOf(file);
    DWORD put = 0;
    // AccountCount + 1 is allowed for appending. In a 600-byte file record 3 is written at byte
    // 532, over the partial tail, and the file ends at 798 bytes with 3 whole records.
    bool ok = number >= 1 && number <= AccountCount + 1 && SeekRecord(file, number) &&
              WriteFile(file, &CurrentAccountRecord, sizeof CurrentAccountRecord, &put, nullptr) &&
              put == sizeof CurrentAccountRecord;
    if (ok) FlushFileBuffers(file);
    // Counted again because an append has just added a record.
    AccountCount = RecordCountOf(file);
    CloseHandle(file);
    return ok;
}

bool RemoveAccountRecord(int number) {
    std::string bytes;
    // ReadAllRecords must run first, as it sets the AccountCount that the number is compared with.
    if (!ReadAllRecords(bytes) || number < 1 || number > AccountCount) return false;
    if (AccountCount == 1) {
        if (!DeleteFileA(AccountFilePath.c_str())) return false;
        AccountCount = 0;
        return true;
    }
    // With three records, removing number 2 erases bytes 266 to 531, and the old record 3 becomes
    // number 2. Record numbers held elsewhere are out of date after this.
    bytes.erase(static_cast<size_t>(number - 1) * kRecordSize, kRecordSize);
    return ReplaceAllRecords(bytes);
}

bool SwapAccountRecords(int number) {
    std::string bytes;
    if (!ReadAllRecords(bytes) || number < 1 || number + 1 > AccountCount) return false;
    // Has to be a copy: the next line overwrites this record's place in the buffer.
    const AccountRecord first = RecordAt(bytes, number);
    PutRecordAt(bytes, number, RecordAt(bytes, number + 1));
    PutRecordAt(bytes, number + 1, first);
    return ReplaceAllRecords(bytes);
}

// The name is the key for storing, reading and deleting, so all three must build it here. Changing
// the log-in name or server of a record makes it point to a different credential.
std::string AccountCredentialTarget(const std::string& logInName, const std::string& pop3Server) {
    return "Ostra Mail VOVU/" + logInName + "@" + pop3Server;
}

std::string GetAccountPassword(const AccountRecord& record) {
    // A field that is not blank wins over the store, so a password not yet moved still works.
    std::string old = AccountFieldText(record.Password);
    if (!old.empty()) {
        UnscrambleText(old);
        return old.substr(0, old.find('\0'));
    }
    std::string target = AccountCredentialTarget(AccountFieldText(record.LogInName), AccountFieldText(record.Pop3Server));
    PCREDENTIALA credential = nullptr;
    if (!CredReadA(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) return std::string();
    // The blob is a counted run of bytes without a terminator, so its size sets the length. The
    // buffer belongs to the credential API: it is wiped after copying and then released with
    // CredFree.
    std::string password(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return password;
}

bool StoreAccountPassword(AccountRecord& record, const std::string& password) {
    std::string target = AccountCredentialTarget(AccountFieldText(record.LogInName), AccountFieldText(record.Pop3Server));
    std::string user = AccountFieldText(record.LogInName);
    // CREDENTIALA takes non-const pointers, hence the local copies. They must live until
    // CredWriteA returns, and the one with the clear password is wiped right after.
    std::string blob = password;
    CREDENTIALA credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    bool ok = CredWriteA(&credential, 0) != 0;
    SecureZeroMemory(blob.data(), blob.size());
    // Blanked whether or not the store accepted the password, so the caller must look at the
    // result before writing the record back. MoveScrambledPasswords drops its copy on failure for
    // this reason.
    SetAccountField(record.Password, "");
    return ok;
}

// Call it after the record has been removed or rewritten in the file; while the record still holds
// the pair, the loop finds it and the password stays.
bool ForgetAccountPassword(const std::string& logInName, const std::string& pop3Server) {
    std::string bytes;
    // Without the file it cannot be told whether another account still needs the password.
    if (!ReadAllRecords(bytes)) return false;
    for (int n = 1; n <= AccountCount; ++n) {
        const AccountRecord record = RecordAt(bytes, n);
        // The store compares target names without regard to case, so the records must too.
        if (lstrcmpiA(AccountFieldText(record.LogInName).c_str(), logInName.c_str()) == 0 &&
            lstrcmpiA(AccountFieldText(record.Pop3Server).c_str(), pop3Server.c_str()) == 0)
            return false;
    }
    return CredDeleteA(AccountCredentialTarget(logInName, pop3Server).c_str(), CRED_TYPE_GENERIC, 0) != 0;
}

int MoveScrambledPasswords() {
    std::string bytes;
    if (!ReadAllRecords(bytes)) return 0;
    int moved = 0;
    for (int n = 1; n <= AccountCount; ++n) {
        AccountRecord record = RecordAt(bytes, n);
        if (AccountFieldText(record.Password).empty()) continue;
        // Must come before StoreAccountPassword, which blanks the field this reads from.
        std::string password = GetAccountPassword(record);
        const bool stored = StoreAccountPassword(record, password);
        SecureZeroMemory(password.data(), password.size());
        // The record here is a copy, so skipping PutRecordAt leaves the scrambled field in the
        // buffer, and the next run tries it again.
        if (!stored) continue;
        PutRecordAt(bytes, n, record);
        ++moved;
    }
    // The credentials hold the passwords now; should the file not take the blanks, the old
    // fields still read the same passwords.
    if (moved > 0 && !ReplaceAllRecords(bytes)) return 0;
    SecureZeroMemory(bytes.data(), bytes.size());
    return moved;
}

int AccountRecordCount(long long fileSize) {
    // Whole-number division drops a partial record: 265 bytes give 0, 266 give 1 and 600 give 2.
    return fileSize > 0 ? static_cast<int>(fileSize / static_cast<long long>(sizeof(AccountRecord))) : 0;
}

std::vector<std::string> SenderAccountTitles() {
    std::vector<std::string> titles;
    std::string bytes;
    if (!ReadWholeFile(AccountFilePath, bytes)) return titles;
    // Walks its own copy of the file and leaves AccountCount and CurrentAccountRecord alone, so it
    // can be called while another record is being edited. The bound skips a partial last record.
    for (size_t at = 0; at + sizeof(AccountRecord) <= bytes.size(); at += sizeof(AccountRecord)) {
        AccountRecord record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        if (record.Hidden[0] != '1') titles.push_back(AccountFieldText(record.Title));
    }
    return titles;
}

void LoadAccounts() {
    // Runs before the file is opened here because it may replace the file, and the records read
    // below should be the updated ones.
    MoveScrambledPasswords();
    HANDLE file = CreateFileA(AccountFilePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        AccountCount = 0;
        return;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    AccountCount = AccountRecordCount(size.QuadPart);
    if (AccountCount > 0) {
        // One entry more than there are records, so that the record number is the index. If a read
        // below fails, the remaining entries keep these defaults.
        AccountTable.Title.assign(AccountCount + 1, std::string());
        AccountTable.Pop3Server.assign(AccountCount + 1, std::string());
        AccountTable.Active.assign(AccountCount + 1, ' ');
        AccountTable.WatchCount.assign(AccountCount + 1, 0);
        for (int n = 1; n <= AccountCount; ++n) {
            DWORD got = 0;
            // Reads follow one another from the start of the file, so no seek is needed.
            // CurrentAccountRecord ends up holding the last record read.
            if (!ReadFile(file, &CurrentAccountRecord, sizeof CurrentAccountRecord, &got, nullptr) ||
                got != sizeof CurrentAccountRecord)
                break;
            AccountTable.Title[n] = TrimmedField(CurrentAccountRecord.Title, sizeof CurrentAccountRecord.Title);
            AccountTable.Pop3Server[n] =
                TrimmedField(CurrentAccountRecord.Pop3Server, sizeof CurrentAccountRecord.Pop3Server);
            AccountTable.Active[n] = CurrentAccountRecord.Active[0];
            if (CurrentAccountRecord.Ssl[0] == '1') AnySslAccount = true;
        }
    }
    CloseHandle(file);
}
