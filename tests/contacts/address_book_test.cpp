#include <gtest/gtest.h>
#include "app/paths.h"
#include "contacts/address_book.h"
#include "support/program_folder.h"

namespace {

// A record whose address field starts with `address`; `tag` marks it in the signature field.
std::string Record(const std::string& address, const std::string& tag) {
    std::string record(AddressRecordSize, ' ');
    record.replace(0, address.size(), address);
    record.replace(256, tag.size(), tag);
    record.replace(765, 3, "|\r\n");
    return record;
}

std::string Tags(const std::string& bytes) {
    std::string tags;
    for (size_t at = 0; at + AddressRecordSize <= bytes.size(); at += AddressRecordSize) tags += bytes[at + 256];
    return tags;
}

}  // namespace

TEST(SortAddressRecords, OrdersWholeRecordsByTheirKeyKeepingEqualKeysInOrder) {
    std::string bytes = Record("zed@test", "1") + Record("amy@test", "2") + Record("bob@test", "3") +
                        Record("amy@test", "4");
    std::string sorted = SortAddressRecords(bytes);
    ASSERT_EQ(sorted.size(), bytes.size());
    EXPECT_EQ(Tags(sorted), "2431");
    EXPECT_EQ(sorted.substr(0, 8), "amy@test");
}

TEST(SortAddressRecords, KeysBelowExclamationMarkGetOneAndComeFirst) {
    // A blank record, one starting with a control character, and a record with CR LF inside a
    // field: whole records are sorted, never lines.
    std::string blank = Record("", "1");
    std::string control = Record("\x01x@test", "2");
    std::string lineBreak = Record("b@test", "3");
    lineBreak.replace(100, 2, "\r\n");
    std::string sorted = SortAddressRecords(Record("c@test", "4") + lineBreak + blank + control);
    EXPECT_EQ(Tags(sorted), "1234");
    EXPECT_EQ(sorted[0], '!');
    EXPECT_EQ(sorted.substr(AddressRecordSize, 7), "!x@test");
    EXPECT_EQ(sorted.substr(2 * AddressRecordSize + 100, 2), "\r\n");
}

TEST(SortAddressRecords, APartialRecordAtTheEndStaysThere) {
    std::string tail = "partial";
    std::string sorted = SortAddressRecords(Record("b@test", "1") + Record("a@test", "2") + tail);
    EXPECT_EQ(Tags(sorted), "21");
    EXPECT_EQ(sorted.substr(sorted.size() - tail.size()), tail);
}

TEST(SortAddressBook, ReplacesTheFileWithTheSortedRecords) {
    std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    AppPaths.AddressBookPath = folder + "om-abook.dat";
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.AddressBookPath, Record("b@test", "1") + Record("a@test", "2")));
    SortAddressBook();
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadBytes(AppPaths.AddressBookPath, bytes));
    EXPECT_EQ(Tags(bytes), "21");
    auto files = testing_support::Snapshot(folder);
    EXPECT_EQ(files.size(), 1u);  // no temporary file left behind
    testing_support::DeleteTree(folder);
}
