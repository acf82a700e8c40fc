#pragma once
// An account of the account file that sends through a local test SMTP server on `port`, with
// the log-in of the test servers, appended to AccountFilePath.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "receive/accounts.h"

namespace testing_support {

inline bool WriteSendingAccount(const std::string& title, int port, const std::string& password = "s3cret pass") {
    std::memset(&CurrentAccountRecord, ' ', sizeof CurrentAccountRecord);
    SetAccountField(CurrentAccountRecord.Title, title);
    SetAccountField(CurrentAccountRecord.Authentication, "1");
    SetAccountField(CurrentAccountRecord.Active, "1");
    SetAccountField(CurrentAccountRecord.Ssl, "0");
    SetAccountField(CurrentAccountRecord.Pop3Server, "pop." + std::to_string(GetCurrentProcessId()) + ".test");
    SetAccountField(CurrentAccountRecord.SmtpServer, "127.0.0.1");
    SetAccountField(CurrentAccountRecord.LogInName, "tester");
    SetAccountField(CurrentAccountRecord.SmtpPort, std::to_string(port));
    SetAccountField(CurrentAccountRecord.Pop3Port, "110");
    return StoreAccountPassword(CurrentAccountRecord, password) && WriteAccountRecord(CountAccountRecords() + 1);
}
inline void AddSendingAccount(const std::string& title, int port, const std::string& password = "s3cret pass") {
    ASSERT_TRUE(WriteSendingAccount(title, port, password));
}

}  // namespace testing_support
