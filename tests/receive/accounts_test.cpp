/*
 * Checks how LoadAccounts turns the account file into the columns of AccountTable. Each test
 * writes raw 266-byte records, loads them and looks at the globals AccountCount, AccountTable and
 * AnySslAccount. Accounts are numbered from 1 in the table. Those globals outlive a test, so SetUp
 * resets them before each one.
 */
#include <gtest/gtest.h>
#include "receive/accounts.h"
#include "support/account_bytes.h"
#include "support/program_folder.h"

using testing_support::WriteBytes;

namespace {

std::string Record(const std::string& title, char active, char ssl, const std::string& pop3) {
    return testing_support::AccountRecordBytes({.title = title, .active = active, .ssl = ssl, .pop3 = pop3});
}

class LoadAccountsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        AccountFilePath = folder + "om-srv50.dat";
        AccountCount = -1;
        AnySslAccount = false;
        // Loading a file without records leaves the table as it was, so rows of an earlier test
        // would otherwise still be there.
        AccountTable = AccountTableColumns{};
    }
    void TearDown() override { testing_support::DeleteTree(folder); }
    std::string folder;
};

}  // namespace

TEST_F(LoadAccountsTest, ReadsWholeRecordsIntoTheTableAndIgnoresAPartialOne) {
    std::string bytes = Record("  Home  ", '1', '0', "pop.home.test") + Record("Work", 'Y', '0', "  pop.work.test");
    // The file is 2 * 266 + 200 = 732 bytes long, which makes two whole records and a rest that is
    // not counted.
    ASSERT_TRUE(WriteBytes(AccountFilePath, bytes + std::string(200, 'x')));
    LoadAccounts();
    ASSERT_EQ(AccountCount, 2);
    EXPECT_EQ(AccountTable.Title[1], "Home");
    EXPECT_EQ(AccountTable.Title[2], "Work");
    EXPECT_EQ(AccountTable.Pop3Server[1], "pop.home.test");
    EXPECT_EQ(AccountTable.Pop3Server[2], "pop.work.test");
    EXPECT_EQ(AccountTable.Active[1], '1');
    // The flag is taken over as it stands in the file, not turned into '0' or '1'.
    EXPECT_EQ(AccountTable.Active[2], 'Y');
    EXPECT_EQ(AccountTable.WatchCount[2], 0);
    EXPECT_FALSE(AnySslAccount);
}

TEST_F(LoadAccountsTest, AnySslRecordSetsTheSslFlag) {
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Plain", '1', '0', "a") + Record("Secure", '1', '1', "b")));
    LoadAccounts();
    EXPECT_TRUE(AnySslAccount);
}

TEST_F(LoadAccountsTest, AnEmptyOrMissingFileGivesNoAccountsAndKeepsTheTable) {
    // Row 1 outlives both loads while the count becomes 0, so code reading the table has to go by
    // AccountCount and not by the size of a column.
    AccountTable.Title = {"", "Earlier"};
    LoadAccounts();  // missing: created empty
    EXPECT_EQ(AccountCount, 0);
    EXPECT_TRUE(testing_support::PathExists(AccountFilePath));
    ASSERT_TRUE(WriteBytes(AccountFilePath, std::string(100, ' ')));  // less than one record
    LoadAccounts();
    EXPECT_EQ(AccountCount, 0);
    EXPECT_EQ(AccountTable.Title.at(1), "Earlier");
}
