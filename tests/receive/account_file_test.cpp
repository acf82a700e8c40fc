// The account file's record operations (count, remove, swap), the stored passwords that
// removing accounts must keep or forget, and the move of old scrambled passwords at load.
#include <gtest/gtest.h>
#include <windows.h>
#include <wincred.h>
#include <cstring>
#include <vector>
#include "receive/accounts.h"
#include "support/program_folder.h"
#include "support/account_bytes.h"
#include "toolkit/scramble.h"

using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// A record as an earlier version or this one writes it, by bytes.
std::string Record(const std::string& title, const std::string& login, const std::string& pop3,
                   const std::string& password = "", char ssl = '0') {
    // Designated initialisers must keep the order in which the helper's struct declares its
    // members. By default the record has a blank password and the SSL flag '0'.
    return testing_support::AccountRecordBytes({.title = title, .ssl = ssl, .pop3 = pop3, .smtp = "smtp.test",
                                                .login = login, .password = password});
}

// Points the global account file path at a temporary folder, so the record operations run on real
// files. Passwords go to the Windows credential store, which is shared with the rest of the user's
// session; hence the login of its own and the separate cleanup.
class AccountFileOps : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        AccountFilePath = folder + "om-srv50.dat";
        // No file can give this count, so a test that finds the right number knows that the
        // operation has set it.
        AccountCount = -1;
        // Loading does not clear this global, as the last test shows, so it has to be reset by
        // hand between tests.
        AnySslAccount = false;
        // Process id and tick count keep the credential entries apart from those of other runs.
        login = "acct." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(GetTickCount());
    }
    void TearDown() override {
        // Deleting the folder does not touch the credential store. Both servers are tried after
        // every test; for an entry that was never stored the call just fails, and its result is
        // ignored.
        for (const char* server : {"pop.a.test", "pop.b.test"})
            CredDeleteA(AccountCredentialTarget(login, server).c_str(), CRED_TYPE_GENERIC, 0);
        testing_support::DeleteTree(folder);
    }
    std::string FileBytes() {
        std::string bytes;
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void.
        EXPECT_TRUE(ReadBytes(AccountFilePath, bytes));
        return bytes;
    }
    bool Stored(const std::string& server, const std::string& password) {
        AccountRecord r;
        std::string bytes = Record("x", login, server);
        // Copies the file image straight over the struct, so the record's layout in memory must be
        // the same as on disk.
        std::memcpy(&r, bytes.data(), sizeof r);
        return StoreAccountPassword(r, password);
    }
    std::string StoredPassword(const std::string& server) {
        AccountRecord r;
        // The record is built without a password, so whatever comes back was found in the store
        // under login and server. An empty result means that there is no entry.
        std::string bytes = Record("x", login, server);
        std::memcpy(&r, bytes.data(), sizeof r);
        return GetAccountPassword(r);
    }
    std::string folder, login;
};

}  // namespace

TEST_F(AccountFileOps, CountsRemovesAndSwapsWholeRecords) {
    const std::string a = Record("A", "u", "pop.a.test"), b = Record("B", "u", "pop.b.test"),
                      c = Record("C", "u", "pop.c.test");
    struct Case {
        const char* what;
        std::string before;
        // Lambdas without captures convert to this plain function pointer. The result 0 stands for
        // failure, which is why the empty-file case adds 1 to its count of 0.
        int (*op)();
        bool ok;
        std::string after;  // "-" for a deleted file
    } cases[] = {
        {"532 bytes are two records", a + b, [] { return CountAccountRecords(); }, true, a + b},
        {"an empty file has none", "", [] { return CountAccountRecords() + 1; }, true, ""},
        {"remove the middle one", a + b + c, [] { return int(RemoveAccountRecord(2)); }, true, a + c},
        {"remove the last one", a + b + c, [] { return int(RemoveAccountRecord(3)); }, true, a + b},
        {"remove the first one", a + b + c, [] { return int(RemoveAccountRecord(1)); }, true, b + c},
        {"remove the only one deletes the file", a, [] { return int(RemoveAccountRecord(1)); }, true, "-"},
        {"remove past the end", a + b, [] { return int(RemoveAccountRecord(3)); }, false, a + b},
        {"remove number 0", a + b, [] { return int(RemoveAccountRecord(0)); }, false, a + b},
        {"a partial record is dropped with a removal", a + b + "xyz", [] { return int(RemoveAccountRecord(1)); },
         true, b},
        {"swap 1 and 2", a + b + c, [] { return int(SwapAccountRecords(1)); }, true, b + a + c},
        {"swap 2 and 3", a + b + c, [] { return int(SwapAccountRecords(2)); }, true, a + c + b},
        {"no swap past the last", a + b + c, [] { return int(SwapAccountRecords(3)); }, false, a + b + c},
    };
    for (const Case& k : cases) {
        // Each case writes its own starting file, so the cases do not depend on each other's
        // order.
        ASSERT_TRUE(WriteBytes(AccountFilePath, k.before)) << k.what;
        EXPECT_EQ(k.op() != 0, k.ok) << k.what;
        if (k.after == "-") {
            EXPECT_FALSE(PathExists(AccountFilePath)) << k.what;
            EXPECT_EQ(AccountCount, 0) << k.what;
            // The next opening creates it again, empty.
            EXPECT_EQ(CountAccountRecords(), 0);
            EXPECT_TRUE(PathExists(AccountFilePath));
        } else {
            EXPECT_EQ(FileBytes(), k.after) << k.what;
            // A record has 266 bytes, so a + c must give 532 / 266 = 2. The count has to be right
            // after refused operations too, where the file stays as it was.
            EXPECT_EQ(AccountCount, int(k.after.size() / 266)) << k.what;
        }
    }
}

TEST_F(AccountFileOps, ARemovedAccountsPasswordStaysWhileAnotherRecordUsesIt) {
    ASSERT_TRUE(Stored("pop.a.test", "shared"));
    ASSERT_TRUE(Stored("pop.b.test", "own"));
    // Records 1 and 2 share login and server except for letter case; record 3 has a server of its
    // own.
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("One", login, "pop.a.test") + Record("Two", login, "POP.A.TEST") +
                                                 Record("Three", login, "pop.b.test")));

    // Record 1 goes: record 2 has the same pair (the store ignores letter case), so it stays.
    ASSERT_TRUE(RemoveAccountRecord(1));
    // Called after the removal, so that the file no longer holds the removed record and only the
    // other users of the pair count. False means that the password was kept.
    EXPECT_FALSE(ForgetAccountPassword(login, "pop.a.test"));
    EXPECT_EQ(StoredPassword("pop.a.test"), "shared");

    // The last user of the pair goes: so does the password; the other pair keeps its own.
    ASSERT_TRUE(RemoveAccountRecord(1));
    EXPECT_TRUE(ForgetAccountPassword(login, "pop.a.test"));
    EXPECT_EQ(StoredPassword("pop.a.test"), "");
    EXPECT_EQ(StoredPassword("pop.b.test"), "own");
}

TEST_F(AccountFileOps, LoadingMovesOldScrambledPasswordsIntoTheStore) {
    std::string scrambled = "old secret";
    // Works in place, so from here on the variable holds the scrambled form and the plain text is
    // repeated in the check below.
    ScrambleText(scrambled);
    const std::string oldRecord = Record("Old", login, "pop.a.test", scrambled);
    const std::string newRecord = Record("New", login, "pop.b.test");
    // The old record goes second, so the move must reach past a record that has nothing to move
    // and write at offset 266, not at the start.
    ASSERT_TRUE(WriteBytes(AccountFilePath, newRecord + oldRecord));

    LoadAccounts();
    ASSERT_EQ(AccountCount, 2);
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 532u);
    EXPECT_EQ(bytes.substr(0, 266), newRecord);
    // Only the password field changed: blank now, the password in the store.
    EXPECT_EQ(bytes.substr(266 + 226, 32), std::string(32, ' '));
    EXPECT_EQ(bytes.substr(266, 226), oldRecord.substr(0, 226));
    // The password takes bytes 226 to 257 of the record; these are the 8 bytes after it, up to the
    // end at 266.
    EXPECT_EQ(bytes.substr(266 + 258), oldRecord.substr(258));
    EXPECT_EQ(StoredPassword("pop.a.test"), "old secret");
    // The table counts from 1, so index 2 is the second record of the file.
    EXPECT_EQ(AccountTable.Title[2], "Old");

    // Nothing more to move the next time.
    EXPECT_EQ(MoveScrambledPasswords(), 0);
}

TEST_F(AccountFileOps, TheSslFlagOutlivesTheRemovedSslAccount) {
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Plain", "u", "pop.a.test") +
                                                 Record("Secure", "u", "pop.b.test", "", '1')));
    LoadAccounts();
    EXPECT_TRUE(AnySslAccount);
    // This takes away the only record with SSL flag '1'; the load that follows sees just the plain
    // account and must still leave the flag set.
    ASSERT_TRUE(RemoveAccountRecord(2));
    LoadAccounts();
    EXPECT_EQ(AccountCount, 1);
    EXPECT_TRUE(AnySslAccount);
}
