// Account records by number, the stored passwords, the accounts window's fields and the
// tidying of old titles.
#include <gtest/gtest.h>
#include <windows.h>
#include <wincred.h>
#include <cstring>
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/accounts_window.h"
#include "support/program_folder.h"
#include "toolkit/scramble.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// The SMTP server is derived from the POP3 one, so "pop.test" gives "smtp.pop.test". The password
// handed in here does not end up in the record: AccountRecordFromFields leaves that field blank,
// and a test that needs a password has to store it itself.
AccountRecord MakeRecord(const std::string& title, const std::string& login, const std::string& pop3) {
    AccountFields f;
    f.title = title;
    f.pop3Server = pop3;
    f.smtpServer = "smtp." + pop3;
    f.logInName = login;
    f.password = "secret";
    f.pop3Port = "110";
    f.smtpPort = "25";
    f.active = true;
    return AccountRecordFromFields(f);
}

class AccountFileTest : public testing::Test {
protected:
    // Points the global file path at a fresh folder, so a test starts with no account file. The
    // file name is appended directly, so the folder path has to end in a separator for the file to
    // lie inside it and be deleted with it.
    void SetUp() override {
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        AccountFilePath = folder + "om-srv50.dat";
        // No file can hold -1 records, so a later value of 0 or more must have been set by the
        // code under test.
        AccountCount = -1;
    }
    void TearDown() override {
        // Credentials belong to the Windows user and outlive both the process and the folder, so
        // they are deleted by target name. The result is ignored because a test may have ended
        // before storing one.
        for (const std::string& target : credentials) CredDeleteA(target.c_str(), CRED_TYPE_GENERIC, 0);
        testing_support::DeleteTree(folder);
    }
    // A log-in name of this test's own, so that parallel tests never share a credential.
    std::string UniqueLogIn(const std::string& name) {
        // The process id separates tests running at the same time, the tick count separates runs.
        // Two calls with the same name within one clock tick would give the same log-in name.
        std::string login = name + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(GetTickCount());
        return login;
    }
    std::string folder;
    std::vector<std::string> credentials;
};

}  // namespace

TEST_F(AccountFileTest, RecordsAreReadAndWrittenByNumberAndAppendedAtTheEnd) {
    EXPECT_EQ(CountAccountRecords(), 0);  // a missing file is created empty
    EXPECT_TRUE(testing_support::PathExists(AccountFilePath));
    EXPECT_FALSE(ReadAccountRecord(1));

    const char* titles[] = {"Home", "Work", "Club"};
    // With n - 1 records in the file, number n is one past the end, which appends. The record to
    // write is taken from CurrentAccountRecord, so that has to be filled before each call.
    for (int n = 1; n <= 3; ++n) {
        CurrentAccountRecord = MakeRecord(titles[n - 1], "user", "pop.test");
        ASSERT_TRUE(WriteAccountRecord(n));
        EXPECT_EQ(AccountCount, n);
    }
    // Past the end plus one is refused and changes nothing.
    EXPECT_FALSE(WriteAccountRecord(5));
    // Record numbers start at 1, so 0 is refused like a number beyond the append position.
    EXPECT_FALSE(WriteAccountRecord(0));
    EXPECT_EQ(CountAccountRecords(), 3);

    // Writing to an existing number replaces that record in place. Record 2 starts at byte (2 - 1)
    // * 266 = 266, and the file stays at 3 * 266 = 798 bytes.
    CurrentAccountRecord = MakeRecord("Office", "user", "pop.test");
    ASSERT_TRUE(WriteAccountRecord(2));
    std::string bytes;
    ASSERT_TRUE(ReadBytes(AccountFilePath, bytes));
    ASSERT_EQ(bytes.size(), 3u * 266u);
    EXPECT_EQ(bytes.substr(266, 30), "Office" + std::string(24, ' '));

    // Reading out of order shows that the position comes from the number and not from where the
    // last read stopped.
    for (int n : {3, 1, 2}) {
        ASSERT_TRUE(ReadAccountRecord(n));
        EXPECT_EQ(AccountFieldText(CurrentAccountRecord.Title), n == 2 ? "Office" : titles[n - 1]);
    }
    EXPECT_FALSE(ReadAccountRecord(4));
    EXPECT_FALSE(ReadAccountRecord(-1));
}

// Values wider than their field are cut without an error, and shorter ones are filled up with
// blanks.
TEST_F(AccountFileTest, FieldsAreCutToTheirWidthsAndTheRecordKeepsNoPassword) {
    AccountFields f;
    f.title = std::string(40, 'T');
    f.pop3Server = "pop.example.test";
    f.smtpServer = "smtp.example.test";
    f.logInName = "me";
    f.password = "hunter2";
    f.pop3Port = "99501";
    f.smtpPort = "25";
    f.authentication = true;
    f.ssl = true;
    AccountRecord r = AccountRecordFromFields(f);
    EXPECT_EQ(std::string(r.Title, 30), std::string(30, 'T'));
    // The cut port is still a valid number, though a different one, so a port that is too long has
    // to be refused before the record is built, as the accounts window does.
    EXPECT_EQ(std::string(r.Pop3Port, 4), "9950");
    EXPECT_EQ(std::string(r.SmtpPort, 4), "25  ");
    EXPECT_EQ(std::string(r.Password, 32), std::string(32, ' '));
    // Authentication and SSL were switched on above, while active and hidden were left alone,
    // which gives 1, 0, 0, 1 in the order joined here.
    EXPECT_EQ(std::string(r.Authentication, 1) + r.Active[0] + r.Hidden[0] + r.Ssl[0], "1001");
    EXPECT_EQ(AccountFieldText(r.SmtpServer), "smtp.example.test");
}

// Starts from a complete set of fields and blanks one at a time, so a message can come from that
// one field alone.
TEST(AccountFields, TheFirstBlankFieldIsNamed) {
    AccountFields full;
    full.title = "Home";
    full.pop3Server = "pop";
    full.smtpServer = "smtp";
    full.logInName = "me";
    full.password = "pw";
    full.pop3Port = "110";
    full.smtpPort = "25";
    EXPECT_EQ(AccountFieldsMessage(full), "");

    struct Case {
        // A pointer to member lets the table pick the field to blank, and one loop serves the
        // seven cases.
        std::string AccountFields::*field;
        const char* message;
    } cases[] = {
        {&AccountFields::title, "Enter Title, please."}, {&AccountFields::pop3Server, "POP Server Name?"},
        {&AccountFields::smtpServer, "SMTP Server Name?"}, {&AccountFields::logInName, "Inlog Name?"},
        {&AccountFields::password, "Pass Word?"},         {&AccountFields::pop3Port, "POP3 Port?"},
        {&AccountFields::smtpPort, "SMTP Port?"},
    };
    for (const Case& c : cases) {
        AccountFields f = full;
        f.*c.field = "   ";  // blanks only count as empty
        EXPECT_EQ(AccountFieldsMessage(f), c.message);
    }
    // With several fields empty the title is reported, since it is checked ahead of the others.
    EXPECT_EQ(AccountFieldsMessage(AccountFields{}), "Enter Title, please.");
}

TEST_F(AccountFileTest, PasswordsGoToTheCredentialStoreAndOldScrambledOnesStillRead) {
    const std::string login = UniqueLogIn("pw");
    AccountRecord record = MakeRecord("Home", login, "pop.home.test");
    // Noted before anything is stored, so TearDown removes the credential even when a failed
    // ASSERT ends the test early.
    credentials.push_back(AccountCredentialTarget(login, "pop.home.test"));
    EXPECT_EQ(GetAccountPassword(record), "");

    // Puts old bytes into the field to show that storing a password blanks it, besides writing the
    // credential.
    std::memcpy(record.Password, "leftover", 8);
    ASSERT_TRUE(StoreAccountPassword(record, "s3cret pass"));
    EXPECT_EQ(std::string(record.Password, 32), std::string(32, ' '));
    EXPECT_EQ(GetAccountPassword(record), "s3cret pass");
    ASSERT_TRUE(StoreAccountPassword(record, "changed"));
    EXPECT_EQ(GetAccountPassword(record), "changed");

    // Another POP3 server with the same log-in name has a password of its own.
    AccountRecord other = MakeRecord("Work", login, "pop.work.test");
    // The credential target is made from the log-in name and the POP3 server, so the same name on
    // another server finds nothing.
    EXPECT_EQ(GetAccountPassword(other), "");

    // A record of an earlier version carries the password scrambled in its own field.
    std::string scrambled = "oldpass";
    ScrambleText(scrambled);
    // This record has no credential, so the password can come from the field alone. The bytes are
    // copied without a terminator and the rest of the field stays blank, as in a file record.
    std::memcpy(other.Password, scrambled.data(), scrambled.size());
    EXPECT_EQ(GetAccountPassword(other), "oldpass");
}

// A mark is either the word "nocheck" in any case or a prefix ending in a dash that holds the
// account's own number. "Work-12" as account 1 contains a "1" and a dash, so the text up to the
// dash goes and "12" is left.
TEST(AccountsGrid, OldTitlesLoseTheirMarks) {
    struct Case {
        const char* title;
        int number;
        bool changed;
        const char* tidied;
    } cases[] = {
        {"2 - Home", 2, true, "Home"},
        {"2 - Home", 3, false, "2 - Home"},      // another record number: kept
        {"Work nocheck", 1, true, "Work"},
        {"NoCheck Club", 4, true, "Club"},
        {"1-Mail nOcHeCk", 1, true, "Mail"},
        {"Home", 1, false, "Home"},
        {"Home-Office", 1, false, "Home-Office"},  // no record number in it
        {"Work-12", 1, true, "12"},                 // any "1" with a "-" counts
    };
    for (const Case& c : cases) {
        std::string title = c.title;
        // Titles arrive padded to the 30 bytes of the record field, so the blanks must not hide a
        // mark at the end.
        title.resize(30, ' ');
        EXPECT_EQ(TidyAccountTitle(title, c.number), c.changed) << c.title;
        // A tidied title comes back without its padding. An unchanged one is still 30 bytes long
        // and would not equal the short text in the table.
        if (c.changed) EXPECT_EQ(title, c.tidied) << c.title;
    }
}

// The expected results fit rows of 25 pixels with the title row counted: at height 100, three
// accounts need 4 * 25 = 100 and fit, four need 125 and do not. At 334, twelve need 325 and fit,
// thirteen need 350. The title column is 246 - 60 = 186 wide, or 169 once the 17 for the scroll
// bar is taken off.
TEST(AccountsGrid, TheTitleColumnMakesRoomForTheScrollBarWhenTheAccountsDoNotFit) {
    struct Case {
        int third, accounts;
        bool scroll;
        int width;
    } cases[] = {
        {100, 5, true, 246 - 60 - 17}, {100, 3, false, 186}, {100, 4, true, 169}, {334, 12, false, 186},
        {334, 13, true, 169},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountsGridNeedsScrollBar(c.third, c.accounts), c.scroll) << c.accounts;
        EXPECT_EQ(AccountsTitleColumnWidth(246, c.third, c.accounts, 17), c.width) << c.accounts;
    }
}

