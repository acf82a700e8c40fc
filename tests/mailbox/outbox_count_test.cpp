/*
 * Follows the outbox count as files are added to the folder one by one, and makes sure that the
 * first count, taken while there is no outbox yet, gives 0 and creates it.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "base/paths.h"
#include "mailbox/outbox_count.h"
#include "support/program_folder.h"

TEST(OutboxCount, CountsTheHtmFilesAndCreatesAMissingOutbox) {
    const std::string root = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
    ProgramFolder = root;
    const std::string outbox = root + "OM_Data\\MAILBOX\\Outbox\\";

    EXPECT_EQ(CountOutboxMessages(), 0);
    EXPECT_TRUE(testing_support::PathExists(outbox));

    // The counts are running totals, as the files stay: d.HTM, matched despite its capitals, makes
    // 3 with a.htm and b.htm.
    struct Step {
        const char* file;
        int count;
    } steps[] = {
        {"a.htm", 1}, {"b.htm", 2}, {"notes.txt", 2}, {"c.eml", 2}, {"d.HTM", 3},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(testing_support::WriteBytes(outbox + s.file, "<html></html>"));
        EXPECT_EQ(CountOutboxMessages(), s.count) << s.file;
    }
    CreateDirectoryA((outbox + "folder.htm").c_str(), nullptr);  // a folder is no message
    EXPECT_EQ(CountOutboxMessages(), 3);
    testing_support::DeleteTree(root);
}
