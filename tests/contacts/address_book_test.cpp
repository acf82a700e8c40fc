/*
 * Checks the address book from single record bytes up to whole files in a temporary folder.
 * Records are 768 bytes with fixed offsets, and most tests build them by hand and compare complete
 * contents, so a shifted field or a lost tail shows up. The fixture points ProgramFolder and
 * AppPaths.AddressBookPath at its own folder; lookup also reports through globals, leaving the
 * file in that path and the record in CurrentAddressRecord. A one-letter tag in the signature
 * field tells which record was found or where it went after a sort.
 */
#include <gtest/gtest.h>
#include "base/paths.h"
#include "contacts/address_book.h"
#include "support/program_folder.h"
#include "support/record_fields.h"

namespace {

using testing_support::Pad;

// A record built byte by byte: address, name, and `tag` in the signature field to follow it.
std::string BookRecord(const std::string& address, const std::string& name, const std::string& tag,
                       const std::string& photo = "No Photo") {
    // Offsets that the tests use: address 0, name 64, nick name 128, tag 256, sender address 320,
    // photo 576, subject tag 640 and account 704. The account is 60 bytes wide, so the end marks
    // start at 764 and the record is 768 bytes.
    std::string record = Pad(address, 64) + Pad(name, 64) + Pad("", 64) + Pad("", 64) + Pad(tag, 64) +
                         Pad("", 64 * 4) + Pad(photo, 64) + Pad("", 64) + Pad("", 60);
    record += std::string(1, '\0') + "|\r\n";
    return record;
}

// Collects byte 256 of each whole record, the first of the signature field, so an order of records
// can be compared as a short string. An incomplete record at the end is not read.
std::string Tags(const std::string& bytes) {
    std::string tags;
    for (size_t at = 0; at + AddressRecordSize <= bytes.size(); at += AddressRecordSize) tags += bytes[at + 256];
    return tags;
}

// A fresh program folder for one test; ProgramFolder and AddressBookPath point into it.
class AddressBookFolder : public testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        ProgramFolder = folder_;
        AppPaths.AddressBookPath = folder_ + "om-abook.dat";
        // The check is one global hook; clearing it before and after keeps a test's black list
        // from reaching the next.
        SetStoreBlackListCheck(nullptr);
    }
    void TearDown() override {
        SetStoreBlackListCheck(nullptr);
        testing_support::DeleteTree(folder_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(testing_support::WriteBytes(folder_ + name, bytes));
    }
    std::string Read(const std::string& name) {
        std::string bytes;
        testing_support::ReadBytes(folder_ + name, bytes);
        return bytes;
    }
    std::string folder_;
};

ComposeAddressFields ComposeFields(const std::string& address, const std::string& name) {
    ComposeAddressFields fields;
    fields.ToAddress = address;
    fields.ToName = name;
    // The signature "S" serves as the tag, so a stored record can be compared with
    // BookRecord(address, name, "S").
    fields.SenderSignature = "S";
    return fields;
}

}  // namespace

TEST(AddressRecordLayout, ComposeRecordHasTheExactBytes) {
    ComposeAddressFields fields;
    fields.ToAddress = "Ann@Example.COM";
    fields.ToName = "Ann Smith";
    fields.ToNickName = "Annie";
    fields.SenderName = "Me";
    fields.SenderSignature = "Me;sig.txt";
    fields.SenderAddress = "me@home.test";
    fields.HelloLine = "Hi";
    fields.ReLine = "You wrote";
    fields.ByeLine = "Bye;Cheers";
    fields.SubjectTag = " club ";
    fields.SendServer = std::string(70, 'S');  // cut at 60
    // The current record has the photo "x.jpg", yet the composed record must say "No Photo":
    // nothing may be taken over from the record last looked up.
    CurrentAddressRecord = AddressRecordFromBytes(BookRecord("x@test", "X", "1", "x.jpg").data());
    std::string expected = Pad("ann@example.com", 64) + Pad("Ann Smith", 64) + Pad("Annie", 64) + Pad("Me", 64) +
                           Pad("Me;sig.txt", 64) + Pad("me@home.test", 64) + Pad("Hi", 64) + Pad("You wrote", 64) +
                           Pad("Bye;Cheers", 64) + Pad("No Photo", 64) + Pad("[club]", 64) + std::string(60, 'S') +
                           std::string(1, '\0') + "|\r\n";
    EXPECT_EQ(AddressRecordBytes(ComposeAddressRecord(fields)), expected);

    // Values out of message headers never carry a control character into the file.
    fields.ToName = "Eve\r\nEvil: line\0x";
    // The literal above ends at its \0 when it is assigned, so the x never gets in. The \x01 is
    // therefore added with an explicit length; it is dropped and the z stays.
    fields.ToName += std::string("\x01z", 2);
    AddressRecord record = ComposeAddressRecord(fields);
    EXPECT_EQ(AddressFieldText(record.ToName), "EveEvil: linez");
}

TEST(AddressRecordLayout, SubjectTagsGetTheirBrackets) {
    // A missing bracket is added on its side and one already there is not doubled; blank text
    // stays empty instead of becoming "[]".
    struct Case { const char* typed; const char* stored; } cases[] = {
        {"club", "[club]"}, {"  club  ", "[club]"}, {"[club", "[club]"}, {"club]", "[club]"},
        {" [club] ", "[club]"}, {"", ""}, {"   ", ""},
    };
    for (const auto& c : cases) {
        AddressRecord record = ComposeAddressRecord(ComposeAddressFields{.SubjectTag = c.typed});
        EXPECT_EQ(AddressFieldText(record.SubjectTag), c.stored) << c.typed;
    }
}

TEST(AddressRecordLayout, GroupFilePathsAndTheirAddresses) {
    // Leading blanks are ignored, and a single letter without the rest of a drive path is no group
    // file.
    struct Case { const char* to; bool group; } cases[] = {
        {"c:\\lists\\club.txt", true}, {"  d:\\x.txt", true}, {"a@b.test", false}, {"c", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsGroupFilePath(c.to), c.group) << c.to;

    // The first word of a line is the address. Lines that are blank or start with ";" are skipped,
    // and the last one counts without a line break.
    std::string text = "ann@test\r\n  bob@test   Bob Jones\r\n;carl@test\r\n\r\n   \r\ndee@test";
    EXPECT_EQ(GroupFileAddresses(text), (std::vector<std::string>{"ann@test", "bob@test", "dee@test"}));
}

TEST_F(AddressBookFolder, RecordsAreReadAndWrittenWholeAndAPartialTailIsIgnored) {
    std::string a = BookRecord("a@test", "Ann", "1"), b = BookRecord("b@test", "Bob", "2");
    // The third record is cut to 500 of its 768 bytes. Its address is complete in the file, but
    // the record must count as absent.
    Write("om-abook.dat", a + b + BookRecord("c@test", "Cy", "3").substr(0, 500));
    const std::string path = AppPaths.AddressBookPath;
    // Two records and 767 bytes: one byte short of a third, so the count is rounded down.
    EXPECT_EQ(AddressRecordCount(a.size() * 2 + 767), 2u);

    AddressRecord record;
    // Record numbers start at 1, which leaves 0 free to mean "not found".
    ASSERT_TRUE(ReadAddressRecord(path, 2, record));
    EXPECT_EQ(AddressRecordBytes(record), b);
    EXPECT_FALSE(ReadAddressRecord(path, 3, record));  // only part of it is there
    EXPECT_EQ(FindAddressBookRecord("c@test"), 0);

    // Record 3 is written over the partial one; record 1 in place.
    ASSERT_TRUE(WriteAddressRecord(path, 3, AddressRecordFromBytes(BookRecord("d@test", "Di", "4").data())));
    ASSERT_TRUE(WriteAddressRecord(path, 1, AddressRecordFromBytes(BookRecord("e@test", "Ed", "5").data())));
    EXPECT_EQ(Read("om-abook.dat"), BookRecord("e@test", "Ed", "5") + b + BookRecord("d@test", "Di", "4"));
    // The file now holds three records, so writing number 5 would leave a gap and is refused.
    EXPECT_FALSE(WriteAddressRecord(path, 5, record));
}

TEST_F(AddressBookFolder, LookupSearchesEveryAddressBookFileInOrder) {
    // "both@test" and "base@test" stand in more than one file with different tags, so the tag
    // shows which copy won. The last file ends in ".txt" and must not be searched, although its
    // name begins like an address book.
    Write("om-abook.dat", BookRecord("x@test", "X", "1") + BookRecord("both@test", "B", "2") + BookRecord("base@test", "B", "3"));
    Write("OM-ABOOK2.DAT", BookRecord("both@test", "B", "4"));
    Write("om-abook-old.dat", BookRecord("base@test", "B", "5") + BookRecord("old@test", "O", "6"));
    Write("om-abook.dat.txt", BookRecord("stray@test", "S", "7"));
    EXPECT_EQ(AddressBookFiles(), (std::vector<std::string>{"OM-ABOOK2.DAT", "om-abook.dat", "om-abook-old.dat"}));

    // "both@test" is found in OM-ABOOK2.DAT, which is searched before the main file. An address
    // that is not found gives 0 and names the main file.
    struct Case { const char* address; int number; const char* file; char tag; } cases[] = {
        {"both@test", 1, "OM-ABOOK2.DAT", '4'},
        {"  BASE@Test ", 3, "om-abook.dat", '3'},
        {"old@test", 2, "om-abook-old.dat", '6'},
        {"stray@test", 0, "om-abook.dat", 0},
        {"nobody@test", 0, "om-abook.dat", 0},
    };
    // Loaded once from the same files; it must give the same file and record number as the search
    // through the files.
    AddressBookIndex index;
    ASSERT_TRUE(LoadAddressBookIndex(index));
    for (const auto& c : cases) {
        // Set to a wrong value before each lookup, to prove that the lookup itself sets the path,
        // even when nothing is found.
        AppPaths.AddressBookPath = "elsewhere";
        EXPECT_EQ(FindAddressBookRecord(c.address), c.number) << c.address;
        EXPECT_EQ(AppPaths.AddressBookPath, folder_ + c.file) << c.address;
        const AddressBookHit* hit = index.Find(c.address);
        if (c.number == 0) {
            EXPECT_EQ(hit, nullptr) << c.address;
            continue;
        }
        // A successful lookup also leaves the record it found in CurrentAddressRecord.
        EXPECT_EQ(CurrentAddressRecord.SenderSignature[0], c.tag) << c.address;
        ASSERT_NE(hit, nullptr) << c.address;
        EXPECT_EQ(hit->FileName, c.file);
        EXPECT_EQ(hit->RecordNumber, c.number);
    }
}

TEST_F(AddressBookFolder, LookupWithoutAnyFileNamesTheMainFile) {
    AppPaths.AddressBookPath = "elsewhere";
    EXPECT_EQ(FindAddressBookRecord("a@test"), 0);
    EXPECT_EQ(AppPaths.AddressBookPath, folder_ + "om-abook.dat");
}

TEST_F(AddressBookFolder, StoreComposeAddressCases) {
    // Zed stands before Amy on purpose: an update must leave this order alone, while a new record
    // causes a sort that turns it round.
    const std::string start = BookRecord("zed@test", "Zed", "1", "zed.jpg") + BookRecord("amy@test", "Amy", "2", "amy.jpg");
    // The address finds the record and the fields supply its new contents. A group file path
    // returns 1 without being stored, while a black-listed address returns 0. In the last case the
    // line break is taken out and the rest joined, so "eve@test\r\nX" becomes "eve@testx".
    struct Case {
        const char* name;
        std::string address;
        ComposeAddressFields fields;
        bool blackListed;
        int result;
        std::string after;
    } cases[] = {
        {"group file", "c:\\club.txt", ComposeFields("c:\\club.txt", "Club"), false, 1, start},
        {"black-listed", "bad@test", ComposeFields("bad@test", "Bad"), true, 0, start},
        // In place, photo kept, order left as it is.
        {"update", " ZED@test", ComposeFields("Zed@Test", "Aaron"), false, 1,
         BookRecord("zed@test", "Aaron", "S", "zed.jpg") + BookRecord("amy@test", "Amy", "2", "amy.jpg")},
        // Appended with no photo of its own, then sorted by name.
        {"new", "bo@test", ComposeFields("Bo@test", "Bo"), false, 1,
         BookRecord("amy@test", "Amy", "2", "amy.jpg") + BookRecord("bo@test", "Bo", "S") +
             BookRecord("zed@test", "Zed", "1", "zed.jpg")},
        {"header lines", "eve@test", ComposeFields("eve@test\r\nX", "Eve\r\nBcc: all"), false, 1,
         BookRecord("amy@test", "Amy", "2", "amy.jpg") + BookRecord("eve@testx", "EveBcc: all", "S") +
             BookRecord("zed@test", "Zed", "1", "zed.jpg")},
    };
    for (const auto& c : cases) {
        // Written afresh, since a case that stores something would change the start of the next
        // one.
        Write("om-abook.dat", start);
        // Static, so that the lambda can read it without a capture; it is assigned anew for each
        // case. The hook answers 0 for a black-listed address and 1 for any other.
        static bool blackListed;
        blackListed = c.blackListed;
        SetStoreBlackListCheck([](const std::string&) { return blackListed ? 0 : 1; });
        EXPECT_EQ(StoreComposeAddress(c.address, c.fields), c.result) << c.name;
        EXPECT_EQ(Read("om-abook.dat"), c.after) << c.name;
    }
}

TEST_F(AddressBookFolder, StoreComposeAddressCreatesAMissingFile) {
    EXPECT_EQ(StoreComposeAddress("a@test", ComposeFields("a@test", "Ann")), 1);
    EXPECT_EQ(Read("om-abook.dat"), BookRecord("a@test", "Ann", "S"));
}

TEST(AddressBookAlignment, TheSendingAccountBecomesAnAccountTitle) {
    // The two lists run in parallel: a match in servers at some index gives the title at the same
    // index.
    const std::vector<std::string> titles = {"Home", "Work"};
    const std::vector<std::string> servers = {"smtp.home.test", "smtp.work.test"};
    auto record = [](const std::string& photo, const std::string& account) {
        // Filled by offset. Byte 764 stays a blank here, where BookRecord puts a zero, so the
        // comparison from 764 on shows that aligning leaves it alone.
        std::string r(768, ' ');
        r.replace(0, 16, "friend@else.test");
        r.replace(576, photo.size(), photo);
        r.replace(704, account.size(), account);
        r[765] = '|';
        r[766] = '\r';
        r[767] = '\n';
        return r;
    };
    // An exact title is left alone. A server name matches in any case and gives its title, so
    // "SMTP.Work.Test" becomes "Work"; whatever matches neither becomes the first title. An empty
    // photo turns into "No Photo", and that alone counts as a change.
    struct Case {
        std::string photo, account;
        bool changed;
        std::string photoAfter, accountAfter;
    } cases[] = {
        {"me.jpg", "Work", false, "me.jpg", "Work"},
        {"me.jpg", "SMTP.Work.Test", true, "me.jpg", "Work"},
        {"me.jpg", "somewhere else", true, "me.jpg", "Home"},
        {"me.jpg", "", true, "me.jpg", "Home"},
        {"", "Home", true, "No Photo", "Home"},
        {"No Photo", "home", true, "No Photo", "Home"},  // titles are compared as written
    };
    for (const Case& c : cases) {
        const std::string before = record(c.photo, c.account);
        AddressRecord aligned = AddressRecordFromBytes(before.data());
        EXPECT_EQ(AlignAddressRecord(aligned, titles, servers), c.changed) << c.account;
        const std::string r = AddressRecordBytes(aligned);
        // The new value has to be padded with blanks to the full field width, so no rest of a
        // longer old value remains.
        EXPECT_EQ(r.substr(576, 64), c.photoAfter + std::string(64 - c.photoAfter.size(), ' ')) << c.account;
        EXPECT_EQ(r.substr(704, 60), c.accountAfter + std::string(60 - c.accountAfter.size(), ' ')) << c.account;
        EXPECT_EQ(r.substr(0, 576), before.substr(0, 576));
        EXPECT_EQ(r.substr(764), before.substr(764));
    }
    // With no accounts even the empty photo is not filled in: the record stays as it was.
    AddressRecord untouched = AddressRecordFromBytes(record("", "elsewhere").data());
    EXPECT_FALSE(AlignAddressRecord(untouched, {}, {})) << "no accounts, nothing to follow";
    EXPECT_EQ(AddressRecordBytes(untouched), record("", "elsewhere"));
}

TEST_F(AddressBookFolder, AlignAddressBookRewritesTheChangedRecordsAndKeepsATail) {
    const std::vector<std::string> titles = {"Home", "Work"}, servers = {"smtp.home.test", "smtp.work.test"};
    auto withAccount = [](const std::string& address, const std::string& account) {
        std::string record = BookRecord(address, "", "");
        record.replace(704, account.size(), account);
        return record;
    };
    // Shorter than one record, so it has to be carried over as it is behind the aligned records.
    const std::string tail(100, 'z');
    Write("om-abook.dat", withAccount("a@x.test", "Work") + withAccount("b@x.test", "smtp.work.test") +
                              withAccount("c@x.test", "gone") + tail);
    EXPECT_TRUE(AlignAddressBook(AppPaths.AddressBookPath, titles, servers));
    EXPECT_EQ(Read("om-abook.dat"), withAccount("a@x.test", "Work") + withAccount("b@x.test", "Work") +
                                        withAccount("c@x.test", "Home") + tail);

    // A missing file counts as success, so false is left for a file that could not be processed.
    EXPECT_TRUE(AlignAddressBook(folder_ + "missing.dat", titles, servers));
    EXPECT_EQ(GetFileAttributesA((folder_ + "missing.dat").c_str()), INVALID_FILE_ATTRIBUTES) << "not created";
    // An address book held open without sharing is reported and left as it was.
    Write("om-abook.dat", withAccount("c@x.test", "gone"));
    // Share mode 0 makes every other attempt to open the file fail until the handle is closed,
    // which is why it is closed before Read.
    HANDLE held = CreateFileA(AppPaths.AddressBookPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(AlignAddressBook(AppPaths.AddressBookPath, titles, servers));
    CloseHandle(held);
    EXPECT_EQ(Read("om-abook.dat"), withAccount("c@x.test", "gone"));
}

TEST_F(AddressBookFolder, ReplyToHistoryListsEachSenderAddressOnce) {
    auto withSender = [](const std::string& to, const std::string& sender) {
        std::string record = BookRecord(to, "", "");
        // 320 is the sender address field, after five fields of 64 bytes.
        record.replace(320, sender.size(), sender);
        return record;
    };
    // Two records hold the same address apart from case and blanks, and it is listed once in lower
    // case. The empty one is left out, and alpha comes first although it is last in the file.
    Write("om-abook.dat", withSender("ann@x.org", "Me@Example.COM ") + withSender("bob@x.org", "") +
                              withSender("cy@x.org", "  me@example.com") + withSender("di@x.org", "alpha@x.org") +
                              std::string(100, 'z'));  // a broken tail is no record
    EXPECT_EQ(ReplyToHistory(AppPaths.AddressBookPath, "  John Doe "),
              (std::vector<std::string>{"\"John Doe\" <alpha@x.org>", "\"John Doe\" <me@example.com>"}));
    EXPECT_TRUE(ReplyToHistory(folder_ + "missing.dat", "John").empty());
    EXPECT_TRUE(ReplyToHistory("", "John").empty());
}

TEST(SortAddressRecords, OrdersWholeRecordsByNameKeepingEqualNamesInOrder) {
    // Tags 2 and 4 have names that differ only in case, so they compare equal and must keep their
    // order in the file.
    std::string bytes = BookRecord("a@test", "zed", "1") + BookRecord("b@test", "Amy", "2") + BookRecord("c@test", "bob", "3") +
                        BookRecord("d@test", "AMY", "4") + BookRecord("e@test", "Amy_", "5") + BookRecord("f@test", "AmyZ", "6");
    std::string sorted = SortAddressRecords(bytes);
    ASSERT_EQ(sorted.size(), bytes.size());
    // a-z equal A-Z, other bytes by value: "AMYZ" < "AMY_" as 'Z' < '_'.
    EXPECT_EQ(Tags(sorted), "246531");
}

TEST(SortAddressRecords, NamelessRecordsGetExclamationMarkAndComeFirst) {
    std::string blank = BookRecord("a@test", "", "1");
    // The control character at the start of the name is replaced by "!", giving "!x", which sorts
    // after the plain "!" of the blank name.
    std::string control = BookRecord("b@test", "\x01x", "2");
    std::string lineBreak = BookRecord("c@test", "Cy", "3");
    lineBreak.replace(128, 6, "ab\r\ncd");  // a line break inside the nick name
    // Overwrites the last letter of "c@test" with a zero byte; the next line spoils the "|" end
    // mark.
    lineBreak[5] = '\0';
    lineBreak[765] = 'x';
    std::string sorted = SortAddressRecords(BookRecord("d@test", "Dee", "4") + lineBreak + blank + control);
    EXPECT_EQ(Tags(sorted), "1234");
    EXPECT_EQ(sorted.substr(64, 2), "! ");
    EXPECT_EQ(sorted.substr(AddressRecordSize + 64, 2), "!x");
    // CR, LF and NUL are taken out of the fields, the rest closed up; the end marks are set.
    std::string cleaned = BookRecord("c@tes", "Cy", "3");
    // Closing up happens inside each field: the nick name "ab\r\ncd" becomes "abcd" padded to its
    // width, and the fields after it keep their offsets.
    cleaned.replace(128, 4, "abcd");
    EXPECT_EQ(sorted.substr(2 * AddressRecordSize, AddressRecordSize), cleaned);
}

TEST(SortAddressRecords, APartialRecordAtTheEndStaysThere) {
    std::string tail = "partial";
    std::string sorted = SortAddressRecords(BookRecord("a@test", "B", "1") + BookRecord("b@test", "A", "2") + tail);
    // The two whole records change places, so the tail is shown to stay at the end and not to move
    // with the record before it.
    EXPECT_EQ(Tags(sorted), "21");
    EXPECT_EQ(sorted.substr(sorted.size() - tail.size()), tail);
}

TEST_F(AddressBookFolder, SortReplacesTheFileWithTheSortedRecords) {
    Write("om-abook.dat", BookRecord("a@test", "B", "1") + BookRecord("b@test", "A", "2"));
    // Takes no path; the file sorted is the one the fixture put into AppPaths.
    SortAddressBook();
    EXPECT_EQ(Tags(Read("om-abook.dat")), "21");
    EXPECT_EQ(testing_support::Snapshot(folder_).size(), 1u);  // no temporary file left behind
}
