#include "receive/accounts.h"
#include <windows.h>
#include <cstring>

std::string AccountFilePath;
AccountRecord CurrentAccountRecord;
AccountTableColumns AccountTable;
int AccountCount = 0;
bool AnySslAccount = false;

namespace {

std::string TrimmedField(const char* field, size_t width) {
    std::string text(field, width);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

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
