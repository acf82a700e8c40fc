#pragma once
// A 266-byte account record of om-srv50.dat, laid out by bytes as the program and its earlier
// versions write it, for tests that put accounts on disk.
#include <string>

namespace testing_support {

struct AccountBytes {
    std::string title;
    char active = '1';
    char hidden = '0';
    char ssl = '0';
    std::string pop3 = "pop.home.test";
    std::string smtp = "smtp.home.test";
    std::string login = "user";
    std::string password;  // an old scrambled one; today's records keep it blank
    std::string pop3Port = "110";
    std::string smtpPort = "25";
};

inline std::string AccountRecordBytes(const AccountBytes& a) {
    std::string r(266, ' ');
    r.replace(0, a.title.size(), a.title);
    r[30] = '0';
    r[31] = a.active;
    r[32] = a.hidden;
    r[33] = a.ssl;
    r.replace(34, a.pop3.size(), a.pop3);
    r.replace(98, a.smtp.size(), a.smtp);
    r.replace(162, a.login.size(), a.login);
    r.replace(226, a.password.size(), a.password);
    r.replace(258, a.pop3Port.size(), a.pop3Port);
    r.replace(262, a.smtpPort.size(), a.smtpPort);
    return r;
}

}  // namespace testing_support
