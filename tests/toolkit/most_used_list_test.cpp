/*
 * Checks a list of folders with use counts, kept as lines of quoted, comma-separated fields:
 * parsing it into records, writing it back without one folder, and completing bare drive names.
 */
#include "toolkit/most_used_list.h"
#include <gtest/gtest.h>

TEST(MostUsedList, ReadsTheQuotedRecordsAndGivesBareDrivesTheirBackslash) {
    const auto records = ParseFolderUses("\"C:\\docs\",\"12\"\r\n\"D:\",\"3\"\r\n\r\n\"E:\\a, b\",\"1\"\r\nF:\\plain,4");
    // Five lines go in but the empty one yields no record. Quotes are optional, and a comma inside
    // them belongs to the folder.
    ASSERT_EQ(records.size(), 4u);
    const struct {
        const char* folder;
        const char* count;
    } expected[] = {{"C:\\docs", "12"}, {"D:\\", "3"}, {"E:\\a, b", "1"}, {"F:\\plain", "4"}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Folder, expected[i].folder);
        EXPECT_EQ(records[i].Count, expected[i].count);
    }
    EXPECT_TRUE(ParseFolderUses("").empty());
}

TEST(MostUsedList, OnlyTheFirstRecordOfTheMissingFolderAndZeroCountsLeave) {
    const auto records = ParseFolderUses("\"C:\\gone\",\"5\"\r\n\"C:\\keep\",\"2\"\r\n\"C:\\gone\",\"7\"\r\n"
                                         "\"C:\\old\",\"0\"\r\n\"G:\",\"1\"\r\n");
    // The second record of the folder survives, the zero count is dropped, and G: is written with
    // its backslash.
    EXPECT_EQ(FolderUsesWithout(records, "C:\\gone"),
              "\"C:\\keep\",\"2\"\r\n\"C:\\gone\",\"7\"\r\n\"G:\\\",\"1\"\r\n");
    EXPECT_EQ(FolderUsesWithout(records, "G:\\"), "\"C:\\gone\",\"5\"\r\n\"C:\\keep\",\"2\"\r\n\"C:\\gone\",\"7\"\r\n");
    EXPECT_EQ(WithDriveBackslash("X:"), "X:\\");
    EXPECT_EQ(WithDriveBackslash("X:\\a"), "X:\\a");
    EXPECT_EQ(WithDriveBackslash("XY"), "XY");
}
