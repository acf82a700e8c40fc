// Puts one example account into a program folder's account file, so a demonstration run opens
// straight into the main window instead of the first-run question.
#include "receive/accounts.h"
#include "receive/accounts_window.h"
#include "base/files.h"
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: oml_demo_account <program folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    AccountFilePath = folder + "om-srv50.dat";
    if (FileExists(AccountFilePath) && CountAccountRecords() > 0) return 0;
    AccountFields fields;
    fields.title = "Example";
    fields.pop3Server = "pop.example.com";
    fields.smtpServer = "smtp.example.com";
    fields.logInName = "user";
    fields.pop3Port = "110";
    fields.smtpPort = "25";
    CurrentAccountRecord = AccountRecordFromFields(fields);
    return WriteAccountRecord(1) ? 0 : 1;
}
