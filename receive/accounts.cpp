#include "receive/accounts.h"
#include <windows.h>
#include <wincred.h>
#include <cstring>
#include "toolkit/scramble.h"

std::string AccountFilePath;
AccountRecord CurrentAccountRecord;
AccountTableColumns AccountTable;
int AccountCount = 0;
bool AnySslAccount = false;

namespace {

std::string TrimmedField(const char* field, size_t width) { return AccountFieldText(field, width); }

HANDLE OpenAccountFile(DWORD access) {
    return CreateFileA(AccountFilePath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int RecordCountOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return 0;
    return AccountRecordCount(size.QuadPart);
}

bool SeekRecord(HANDLE file, int number) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<long long>(number - 1) * static_cast<long long>(sizeof(AccountRecord));
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

std::string AccountFieldText(const char* field, size_t width) {
    std::string text(field, width);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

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
    bool ok = number >= 1 && number <= AccountCount + 1 && SeekRecord(file, number) &&
              WriteFile(file, &CurrentAccountRecord, sizeof CurrentAccountRecord, &put, nullptr) &&
              put == sizeof CurrentAccountRecord;
    if (ok) FlushFileBuffers(file);
    AccountCount = RecordCountOf(file);
    CloseHandle(file);
    return ok;
}

std::string AccountCredentialTarget(const std::string& logInName, const std::string& pop3Server) {
    return "Ostra Mail VOVU/" + logInName + "@" + pop3Server;
}

std::string GetAccountPassword(const AccountRecord& record) {
    std::string old = AccountFieldText(record.Password);
    if (!old.empty()) {
        UnscrambleText(old);
        return old.substr(0, old.find('\0'));
    }
    std::string target = AccountCredentialTarget(AccountFieldText(record.LogInName), AccountFieldText(record.Pop3Server));
    PCREDENTIALA credential = nullptr;
    if (!CredReadA(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) return std::string();
    std::string password(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return password;
}

bool StoreAccountPassword(AccountRecord& record, const std::string& password) {
    std::string target = AccountCredentialTarget(AccountFieldText(record.LogInName), AccountFieldText(record.Pop3Server));
    std::string user = AccountFieldText(record.LogInName);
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
    SetAccountField(record.Password, "");
    return ok;
}

int AccountRecordCount(long long fileSize) {
    return fileSize > 0 ? static_cast<int>(fileSize / static_cast<long long>(sizeof(AccountRecord))) : 0;
}

void LoadAccounts() {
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
        AccountTable.Title.assign(AccountCount + 1, std::string());
        AccountTable.Pop3Server.assign(AccountCount + 1, std::string());
        AccountTable.Active.assign(AccountCount + 1, ' ');
        AccountTable.WatchCount.assign(AccountCount + 1, 0);
        for (int n = 1; n <= AccountCount; ++n) {
            DWORD got = 0;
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
