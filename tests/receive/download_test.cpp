// Downloading marked messages: the pure steps (which rows, the stored bytes, file names, folders,
// the report) and the whole command against POP3 servers.
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include "receive/download.h"
#include "mailbox/index_file.h"
#include "support/program_folder.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

HeaderRowMarks Row(int account, int number, const std::string& download, long long octets = 100,
                   const std::string& picture = "Z") {
    HeaderRowMarks r;
    r.Account = account;
    r.Number = number;
    r.Download = download;
    r.Octets = octets;
    r.Picture = picture;
    return r;
}

}  // namespace

TEST(DownloadList, MarkedRowsOfBothGridsInFetchingOrder) {
    const std::vector<HeaderRowMarks> mainRows = {Row(1, 7, "D/L", 700, "1"), Row(2, 1, "D/L", 21, "A"),
                                                  Row(1, 3, ""), Row(1, 4, "OK"), Row(0, 0, "D/L")};
    const std::vector<HeaderRowMarks> knownRows = {Row(1, 5, "D/L", 500, "3"), Row(1, 2, "D/L", 200, "Z"),
                                                   Row(1, 7, "D/L", 700, "1")};
    const auto list = DownloadList(mainRows, knownRows);
    struct Want {
        int account, number;
        long long octets;
        char flag;
    } want[] = {{1, 2, 200, ' '}, {1, 5, 500, '3'}, {1, 7, 700, '1'}, {2, 1, 21, 'A'}};
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Account, want[i].account) << i;
        EXPECT_EQ(list[i].Number, want[i].number) << i;
        EXPECT_EQ(list[i].Octets, want[i].octets) << i;
        EXPECT_EQ(list[i].Priority, want[i].flag) << i;
    }
    EXPECT_TRUE(DownloadList({Row(1, 1, "OK")}, {}).empty());
}

TEST(DownloadList, RowMarksAreReadFromTheRowText) {
    std::string text;
    const char* cells[] = {"3", "12", "BL", "Del", " ", " ", "2", " ", "Ann", "D/L", "Hi", "2 K", "05 Mar 2007 09:14",
                           "20070305", "ann@x.test", "ann@x.test", "        1234", " ", "#"};
    for (const char* c : cells) text += std::string(c) + '\xFF';
    const HeaderRowMarks m = HeaderRowMarksFromText(4, text);
    EXPECT_EQ(m.Row, 4);
    EXPECT_EQ(m.Account, 3);
    EXPECT_EQ(m.Number, 12);
    EXPECT_EQ(m.ListMark, "BL");
    EXPECT_EQ(m.DeleteMark, "Del");
    EXPECT_EQ(m.Picture, "2");
    EXPECT_EQ(m.Download, "D/L");
    EXPECT_EQ(m.Address, "ann@x.test");
    EXPECT_EQ(m.Octets, 1234);
    EXPECT_EQ(m.SenderMark, "#");
    EXPECT_FALSE(HeaderRowMarksFromText(1, "x\xFF" "2\xFF").IsMessage());
    EXPECT_FALSE(HeaderRowMarksFromText(1, "").IsMessage());
}

TEST(StoredMessage, ReplyBecomesTheStoredBytes) {
    struct Case {
        const char* name;
        std::string reply;
        RetrResult result;
        std::string stored;
    } cases[] = {
        {"plain", "+OK 30 octets\r\nSubject: a\r\n\r\nbody\r\n.\r\n", RetrResult::Stored,
         "+OK 30 octets\r\nSubject: a\r\n\r\nbody\r\n"},
        {"stuffed lines", "+OK\r\n..first\r\nx\r\n...\r\n..\r\nend\r\n.\r\n", RetrResult::Stored,
         "+OK\r\n.first\r\nx\r\n..\r\n.\r\nend\r\n"},
        {"a dot inside a line stays", "+OK\r\na..b\r\n.\r\n", RetrResult::Stored, "+OK\r\na..b\r\n"},
        {"empty message", "+OK\r\n.\r\n", RetrResult::Stored, "+OK\r\n"},
        {"refused", "-ERR no such message\r\n", RetrResult::Refused, "-ERR no such message"},
        {"refused lower case ok", "+ok\r\nx\r\n.\r\n", RetrResult::Refused, "+ok"},
        {"cut off", "+OK\r\nSubject: a\r\n\r\nbo", RetrResult::Incomplete, ""},
        {"cut off before the last line break", "+OK\r\nx\r\n.", RetrResult::Incomplete, ""},
        {"nothing", "", RetrResult::Refused, ""},
    };
    for (const Case& c : cases) {
        std::string stored = "old";
        EXPECT_EQ(StoredMessageFromRetr(c.reply, stored), c.result) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
    }
}

TEST(StoredMessage, ReplyIsCompleteOnlyAtItsEnd) {
    struct Case {
        std::string received;
        bool complete;
    } cases[] = {
        {"", false},          {"+O", false},           {"-ERR gone", false},
        {"-ERR gone\r\n", true}, {"+OK\r\nx\r\n", false}, {"+OK\r\nx\r\n.\r", false},
        {"+OK\r\nx\r\n.\r\n", true}, {"+OK\r\n.\r\n", true}, {"+OK\r\nx\r\n.\r\ny\r\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RetrReplyComplete(c.received), c.complete) << c.received;
}

TEST(StoredMessage, ListReplyMustNameTheSameMessage) {
    struct Case {
        std::string reply;
        int number;
        long long octets;
        bool same;
    } cases[] = {
        {"+OK 3 1234", 3, 1234, true},  {"+OK 3 1234\r\n", 3, 1234, true}, {"+OK 3 1235", 3, 1234, false},
        {"+OK 4 1234", 3, 1234, false}, {"-ERR no such message", 3, 1234, false}, {"+OK", 3, 1234, false},
        {"+OK 3 1234", 3, -1, false},  {"+ok 3 1234", 3, 1234, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ListReplyMatches(c.reply, c.number, c.octets), c.same) << c.reply;
}

TEST(DownloadFolders, BracketWordNamesOneInboxSubfolder) {
    struct Case {
        std::string subject, folder;
    } cases[] = {
        {"[News] today", "[News]"},
        {"Re [club] meeting [x]", "[club]"},
        {"no brackets", ""},
        {"open [only", ""},
        {"closed] only", ""},
        {"[a\\b/c:d*e?f\"g<h>i|j] x", "[abcdefghij]"},
        {std::string("[a\x01\x1f") + "b]", "[ab]"},
        {"[..]", "[..]"},
    };
    for (const Case& c : cases) EXPECT_EQ(BracketFolderName(c.subject), c.folder) << c.subject;
}

TEST(DownloadFolders, OutboxTreeIsRecognisedInAnyCase) {
    const std::string program = "C:\\Mail\\";
    EXPECT_TRUE(IsInsideOutbox("c:\\mail\\OM_Data\\mailbox\\OUTBOX\\sub", program));
    EXPECT_TRUE(IsInsideOutbox("C:\\Mail\\om_data\\mailbox\\outbox", program));
    EXPECT_FALSE(IsInsideOutbox("C:\\Mail\\OM_Data\\mailbox\\INBOX", program));
    EXPECT_FALSE(IsInsideOutbox("D:\\other\\om_data\\mailbox\\outbox", program));
}

TEST(DownloadFileNames, TakenNamesMoveToTheNextFreeSecond) {
    SYSTEMTIME t{};
    t.wYear = 2009;
    t.wMonth = 12;
    t.wDay = 31;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 58;
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& n) { return taken.count(n) != 0; };
    struct Step {
        char mark, flag;
        std::string expected;
    } steps[] = {
        {'-', '3', "--09-12-31 2359583 Hello.eml"},
        {'-', '3', "--09-12-31 2359593 Hello.eml"},
        {'-', '3', "--10-01-01 0000003 Hello.eml"},  // past midnight and the year's end
        {'_', ' ', "__09-12-31 235958  Hello.eml"},
    };
    for (const Step& s : steps) {
        const std::string name = ChooseMessageFileName(s.mark, s.flag, "Hello", t, isTaken);
        EXPECT_EQ(name, s.expected);
        taken.insert(name);
    }
    // A whole day of taken names gives none.
    EXPECT_EQ(ChooseMessageFileName('-', ' ', "x", t, [](const std::string&) { return true; }), "");
}

TEST(DownloadReport, CountsPerFolderInOrderOfFirstUse) {
    std::vector<FolderCount> report;
    for (const char* f : {"C:\\M\\OM_Data\\mailbox\\INBOX", "c:\\m\\om_data\\mailbox\\inbox", "D:\\Rules\\Lists",
                          "C:\\M\\OM_Data\\mailbox\\INBOX"})
        CountForFolder(report, f);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].Folder, "c:\\m\\om_data\\mailbox\\inbox");
    EXPECT_EQ(report[0].Count, 3);
    EXPECT_EQ(report[1].Count, 1);
    EXPECT_EQ(DownloadReportText(report),
              "DONE!     4 new messages are stored in:\r\n\r\n  3 - \\inbox\r\n  1 - d:\\rules\\lists");
    EXPECT_EQ(DownloadReportText({{"c:\\m\\om_data\\mailbox\\inbox\\[news]", 1}}),
              "DONE!     1 new message is stored in:\r\n\r\n  1 - \\inbox\\[news]");
    EXPECT_EQ(DownloadReportText({{"x", 1234}}), "DONE!     1234 new messages are stored in:\r\n\r\n1234 - x");
}

TEST(DownloadFiles, NewFileNeverReplacesAnExistingOne) {
    const std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "--09-01-05 142233  a.eml";
    DWORD error = 0;
    EXPECT_TRUE(WriteNewMessageFile(path, "first", error));
    EXPECT_FALSE(WriteNewMessageFile(path, "second", error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    std::string bytes;
    ASSERT_TRUE(ReadBytes(path, bytes));
    EXPECT_EQ(bytes, "first");
    // A folder that is not there: reported, nothing left behind.
    EXPECT_FALSE(WriteNewMessageFile(folder + "missing\\x.eml", "x", error));
    EXPECT_NE(error, 0u);
    testing_support::DeleteTree(folder);
}
