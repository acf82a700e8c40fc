// Downloading marked messages: the pure steps (which rows, the stored bytes, file names, folders,
// the report) and the whole command against POP3 servers.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <set>
#include "receive/download.h"
#include "receive/progress_windows.h"
#include "mailbox/index_file.h"
#include "base/files.h"
#include "support/full_disk.h"
#include "support/program_folder.h"
#include "toolkit/choosers.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Builds a row with just the fields the list step is checked on. The default picture "Z" stands
// for a row without a flag: the list test expects a blank priority for it.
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

// The two grids are merged and sorted by account, then by number, whatever order the rows stand
// in. Message 7 of account 1 is marked in both grids but may come out once, or it would be fetched
// and stored twice. The row with account 0 and number 0 carries the mark too, yet is dropped
// because it names no message.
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
    // This must be an ASSERT: the loop below indexes want with the list's length, so a longer list
    // would read past the end of the array.
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Account, want[i].account) << i;
        EXPECT_EQ(list[i].Number, want[i].number) << i;
        EXPECT_EQ(list[i].Octets, want[i].octets) << i;
        EXPECT_EQ(list[i].Priority, want[i].flag) << i;
    }
    // "OK" marks a row whose message is already stored, so it does not count as a request to fetch
    // it again.
    EXPECT_TRUE(DownloadList({Row(1, 1, "OK")}, {}).empty());
}

TEST(DownloadList, RowMarksAreReadFromTheRowText) {
    std::string text;
    // The position of each cell is what is checked here. Counted from 0, the delete mark is cell 3
    // and the download mark cell 9; the grid checks further down count from 1 and use columns 4
    // and 10 for the same two.
    const char* cells[] = {"3", "12", "BL", "Del", " ", " ", "2", " ", "Ann", "D/L", "Hi", "2 K", "05 Mar 2007 09:14",
                           "20070305", "ann@x.test", "ann@x.test", "        1234", " ", "#"};
    // Every cell is followed by the 0xFF separator, the last one included.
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
    // The size cell is padded with blanks on the left, and the padding must not spoil the number.
    EXPECT_EQ(m.Octets, 1234);
    EXPECT_EQ(m.SenderMark, "#");
    // The literal is split on purpose: written in one piece, the digit 2 would be read as part of
    // the hex escape before it. An account cell that is no number and an empty row text both give
    // marks that are not a message.
    EXPECT_FALSE(HeaderRowMarksFromText(1, "x\xFF" "2\xFF").IsMessage());
    EXPECT_FALSE(HeaderRowMarksFromText(1, "").IsMessage());
}

// A stored message loses the status line, the closing dot line and one leading dot of each line
// that starts with two. For example "...\r\n" is stored as "..\r\n", while "a..b" keeps both dots.
// A refusal hands back the server's line without its line break, and an incomplete reply hands
// back nothing, so half a message cannot be taken for a whole one.
TEST(StoredMessage, ReplyBecomesTheStoredBytes) {
    struct Case {
        const char* name;
        std::string reply;
        RetrResult result;
        std::string stored;
    } cases[] = {
        {"plain", "+OK 30 octets\r\nSubject: a\r\n\r\nbody\r\n.\r\n", RetrResult::Stored,
         "Subject: a\r\n\r\nbody\r\n"},
        {"stuffed lines", "+OK\r\n..first\r\nx\r\n...\r\n..\r\nend\r\n.\r\n", RetrResult::Stored,
         ".first\r\nx\r\n..\r\n.\r\nend\r\n"},
        {"stuffed lines one after another", "+OK x\r\n..\r\n..\r\n...a\r\n.\r\n", RetrResult::Stored,
         ".\r\n.\r\n..a\r\n"},
        {"a dot inside a line stays", "+OK\r\na..b\r\n.\r\n", RetrResult::Stored, "a..b\r\n"},
        {"empty lines stay", "+OK\r\n\r\n\r\nx\r\n\r\n.\r\n", RetrResult::Stored, "\r\n\r\nx\r\n\r\n"},
        {"empty message", "+OK\r\n.\r\n", RetrResult::Stored, ""},
        {"refused", "-ERR no such message\r\n", RetrResult::Refused, "-ERR no such message"},
        {"refused lower case ok", "+ok\r\nx\r\n.\r\n", RetrResult::Refused, "+ok"},
        {"cut off", "+OK\r\nSubject: a\r\n\r\nbo", RetrResult::Incomplete, ""},
        {"cut off before the last line break", "+OK\r\nx\r\n.", RetrResult::Incomplete, ""},
        {"nothing", "", RetrResult::Refused, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that the output is replaced in every case, also where the result
        // is an empty string.
        std::string stored = "old";
        EXPECT_EQ(StoredMessageFromRetr(c.reply, stored), c.result) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
    }
}

// A refusal is complete after one line, but a positive reply needs the dot line as its very last
// bytes. In "+OK\r\n.\r\n" the status line's own break serves as the one before the dot. A dot
// line with more text after it does not count, so the test looks at the end of what was received
// and not for the first match.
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

// Both the number and the size must agree with the row, since a number alone may mean another
// message in a new session. A row size of -1 matches no reply, and "+ok" in lower case is no
// positive answer, just as for RETR.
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

// The first bracket pair that is closed gives the name, and the brackets stay part of it.
// Characters Windows forbids in file names and control characters are taken out and not replaced.
// Because the brackets stay, "[..]" is an ordinary folder name and not the parent folder.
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

// The outbox folder itself counts as well as everything below it. The path must also lie under the
// given program folder: the same tail on another drive is not the outbox.
TEST(DownloadFolders, OutboxTreeIsRecognisedInAnyCase) {
    const std::string program = "C:\\Mail\\";
    EXPECT_TRUE(IsInsideOutbox("c:\\mail\\OM_Data\\mailbox\\OUTBOX\\sub", program));
    EXPECT_TRUE(IsInsideOutbox("C:\\Mail\\om_data\\mailbox\\outbox", program));
    EXPECT_FALSE(IsInsideOutbox("C:\\Mail\\OM_Data\\mailbox\\INBOX", program));
    EXPECT_FALSE(IsInsideOutbox("D:\\other\\om_data\\mailbox\\outbox", program));
}

// A name is the mark twice, the date as yy-mm-dd, the time as hhmmss with the flag right behind
// it, then the title. A blank flag therefore shows as two spaces before "Hello".
TEST(DownloadFileNames, TakenNamesMoveToTheNextFreeSecond) {
    SYSTEMTIME t{};
    t.wYear = 2009;
    t.wMonth = 12;
    t.wDay = 31;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 58;
    std::set<std::string> taken;
    // The set is captured by reference, so each name added at the end of a loop pass is taken in
    // the next. The first three steps move from 23:59:58 to 23:59:59 and then to 00:00:00 of 1
    // January; the fourth has another mark, so its name is free without moving.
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

// Folders are compared and kept in lower case, so three spellings of the inbox share one line with
// the count 3. In the text a mailbox folder is cut down to the part from "\inbox" on, and a folder
// elsewhere keeps its full path.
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
    // Counts are padded to three places; a longer one takes the room it needs and is not cut.
    EXPECT_EQ(DownloadReportText({{"x", 1234}}), "DONE!     1234 new messages are stored in:\r\n\r\n1234 - x");
}

// The write must create the file or fail. A name found free may be taken by the time it is
// written, and the message already there must survive that.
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

TEST(DownloadFiles, AFullDiskIsTheReasonAndLeavesNoFile) {
    const std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // Both passes must report ERROR_DISK_FULL, whichever later error the simulated disk is given,
    // 0 included. The reason has to be kept from the write that failed and not asked for after the
    // cleanup.
    for (DWORD laterError : {static_cast<DWORD>(ERROR_DISK_FULL), 0ul}) {
        testing_support::FullDisk disk(100, laterError);
        DWORD error = 0;
        // 5000 bytes do not fit in the 100 the disk has, while the 4 bytes of the small file do.
        // The second write shows that the failed one gave its room back.
        EXPECT_FALSE(WriteNewMessageFile(folder + "big.eml", std::string(5000, 'x'), error));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
        EXPECT_FALSE(testing_support::PathExists(folder + "big.eml"));
        EXPECT_TRUE(WriteNewMessageFile(folder + "small.eml", "fits", error));
        // The next pass writes the same name, and an existing file would make that fail.
        DeleteFileA((folder + "small.eml").c_str());
    }
    testing_support::DeleteTree(folder);
}

// The numbers are joined with commas and a final "and". The account is named only when the stored
// messages belong to more than one, because the same number can then occur twice.
TEST(DownloadReport, NotStoredNamesTheFileTheReasonAndWhatWasStored) {
    auto item = [](int account, int number) {
        MarkedMessage m;
        m.Account = account;
        m.Number = number;
        return m;
    };
    // The system's wording comes from the same function the message uses, so the expected text
    // does not depend on it.
    const std::string head = "Message #4 could not be stored in:\r\nC:\\in\\x.eml\r\n" + SystemErrorText(ERROR_DISK_FULL) +
                             "\r\n\r\nThe download stopped. ";
    struct Case {
        std::vector<MarkedMessage> stored;
        std::string tail;
    } cases[] = {
        {{}, "No message was stored; the messages stay on the server."},
        {{item(1, 2)}, "Stored before the stop: #2; the other messages stay on the server."},
        {{item(1, 2), item(1, 3), item(1, 5)}, "Stored before the stop: #2, #3 and #5; the other messages stay on the server."},
        {{item(1, 2), item(2, 1)},
         "Stored before the stop: account 1 #2 and account 2 #1; the other messages stay on the server."},
    };
    for (const Case& c : cases) EXPECT_EQ(NotStoredText(4, "C:\\in\\x.eml", ERROR_DISK_FULL, c.stored), head + c.tail);
}

// ---- The command against a POP3 server ------------------------------------------------------------

#include "support/pop3_peers.h"
#include "support/server_marks_fixture.h"

namespace {

using pop3peers::MaildropPop3Server;
using server_marks::HeaderRow;

// The headers are the same for every mail apart from the subject. The rule test relies on the
// sender's domain in them.
std::string Mail(const std::string& subject, const std::string& body) {
    return "From: Ann <ann@example.test>\r\nTo: me@example.test\r\nSubject: " + subject +
           "\r\nDate: Tue, 6 Mar 2007 09:14:37 +0000\r\n\r\n" + body;
}

// Adds to the fixture what the command tests share: rows that agree with the server, the stored
// bytes of a file, and the commands the server saw. A test that wants the size check to fail has
// to change the row itself.
class DownloadCommand : public server_marks::Fixture {
protected:
    // A row for message n of the server, with the size the server lists.
    HeaderRow RowFor(MaildropPop3Server& server, int number, const std::string& download = "D/L") {
        HeaderRow r;
        r.number = number;
        r.download = download;
        // POP3 numbers start at 1 and the vector at 0, so the number must lie between 1 and the
        // count of messages.
        r.octets = static_cast<long long>(server.Messages()[number - 1].size());
        return r;
    }
    std::string Stored(const std::string& name) {
        std::string bytes;
        ReadBytes(inbox + name, bytes);
        return bytes;
    }
    // Returns whole command lines in the order they were sent, picked by how they begin. "RETR"
    // finds every fetch; "RETR 2" finds those of message 2 but would also find "RETR 20" on a
    // larger server.
    static std::vector<std::string> Verbs(MaildropPop3Server& server, const std::string& verb) {
        std::vector<std::string> found;
        for (const std::string& c : server.Commands())
            if (c.compare(0, verb.size(), verb) == 0) found.push_back(c);
        return found;
    }
};

}  // namespace

TEST_F(DownloadCommand, MarkedMessagesAreStoredByteForByteInNumberOrder) {
    MaildropPop3Server server({Mail("First", "one\r\n"), Mail("Second", "two\r\n"),
                           Mail("Dots", ".starts with a dot\r\n..two dots\r\n.\r\nend\r\n"), Mail("Fourth", "four\r\n")});
    AddAccount(server.Port());
    WaitingCounts[1] = 4;
    // The rows stand out of order, with an unmarked one between them and the last message in the
    // other grid. The fetches must still come as 1, 3, 4.
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 3), RowFor(server, 2, ""), RowFor(server, 1)});
    SetRows(HeaderLists.KnownHeaderGrid, {RowFor(server, 4)});

    EXPECT_EQ(DownloadMarkedMessages(), 1);

    EXPECT_EQ(Verbs(server, "RETR"), (std::vector<std::string>{"RETR 1", "RETR 3", "RETR 4"}));
    // Downloading only marks the rows for deletion; the server is not told to delete anything.
    EXPECT_TRUE(Verbs(server, "DELE").empty());
    const auto names = FilesIn(inbox);
    ASSERT_EQ(names.size(), 3u);
    const auto messages = server.Messages();
    EXPECT_EQ(messages.size(), 4u);
    // File names do not say which message they hold, so the contents are compared as sets. The
    // count of names checked above makes sure that no message was stored twice.
    std::set<std::string> expected;
    for (int n : {1, 3, 4})
        expected.insert(messages[n - 1]);
    std::set<std::string> stored;
    for (const std::string& name : names) {
        stored.insert(Stored(name));
        MessageFileName parsed;
        EXPECT_TRUE(ParseMessageFileName(name, parsed)) << name;
        EXPECT_EQ(parsed.ReadMark, '-');
        EXPECT_EQ(parsed.FlagLetter, ' ');
    }
    EXPECT_EQ(stored, expected);

    // Stored rows are marked, the unmarked one is left alone.
    for (int row : {1, 3}) {
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, row), "Del") << row;
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, row), "OK") << row;
    }
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, 2), "");
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 2), "");
    // This row is the first in its own grid though it holds message 4: marks are set by row
    // position in the grid the message came from.
    EXPECT_EQ(Cell(HeaderLists.KnownHeaderGrid, 10, 1), "OK");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "DONE!     3 new messages are stored in:\r\n\r\n  3 - \\inbox");
}

TEST_F(DownloadCommand, BracketWordFolderIsCreatedWhenTheUserSaysYes) {
    MaildropPop3Server server({Mail("[News] today", "x\r\n"), Mail("[News] more", "y\r\n")});
    AddAccount(server.Port());
    WaitingCounts[1] = 2;
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), RowFor(server, 2)});
    EXPECT_EQ(DownloadMarkedMessages(), 1);
    EXPECT_EQ(FilesIn(inbox + "[News]\\").size(), 2u);
    EXPECT_TRUE(FilesIn(inbox).empty());
    ASSERT_EQ(boxes.size(), 2u);  // asked once: the second message finds the folder
    EXPECT_NE(boxes[0].find("does not exist."), std::string::npos);
    EXPECT_EQ(boxes[1], "DONE!     2 new messages are stored in:\r\n\r\n  2 - \\inbox\\[news]");
}

// The result is 0 although one message was stored: it tells that the download stopped, not that
// nothing came.
TEST_F(DownloadCommand, DroppedConnectionInRetrStoresAndMarksNothingOfThatMessage) {
    MaildropPop3Server server({Mail("Kept", "fine\r\n"), Mail("Broken", std::string(5000, 'b') + "\r\n")});
    server.DropInRetr = 2;
    AddAccount(server.Port());
    WaitingCounts[1] = 2;
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), RowFor(server, 2)});
    EXPECT_EQ(DownloadMarkedMessages(), 0);
    const auto names = FilesIn(inbox);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(Stored(names[0]).find("Subject: Kept"), std::string::npos);
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 1), "OK");
    // The delete mark may not appear without a stored file behind it. The download mark stays, so
    // the message can be fetched again later.
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, 2), "");
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 2), "D/L");
    EXPECT_EQ(Verbs(server, "RETR 2").size(), 3u);  // tried again, but not for ever
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("could not be received"), std::string::npos);
    EXPECT_EQ(server.Messages().size(), 2u);
}

// With the row's size one byte off, the check before fetching fails and no RETR is sent. When the
// RETR itself is refused, exactly one is sent: a refusal is an answer and is not tried again,
// unlike a dropped connection.
TEST_F(DownloadCommand, RefusalsStopWithoutStoringAnything) {
    struct Case {
        const char* name;
        long long octetsDelta;  // added to the listed size in the row
        int refuseRetr;
        std::string body;
        const char* told;
        size_t retrs;
    } cases[] = {
        {"size differs from the check", 1, 0, "body\r\n", "is not the message that was listed", 0},
        {"RETR refused", 0, 1, "body\r\n", "Error: -ERR no such message", 1},
    };
    for (const Case& c : cases) {
        boxes.clear();
        MaildropPop3Server server({Mail("One", c.body)});
        server.RefuseRetr = c.refuseRetr;
        // Each pass starts a new server on its own port. Without the old account file, the account
        // added next is number 1 again, which the rows and counts refer to.
        DeleteFileA(AccountFilePath.c_str());
        AddAccount(server.Port());
        WaitingCounts[1] = 1;
        HeaderRow row = RowFor(server, 1);
        row.octets += c.octetsDelta;
        SetRows(HeaderLists.MainHeaderGrid, {row});
        EXPECT_EQ(DownloadMarkedMessages(), 0) << c.name;
        EXPECT_TRUE(FilesIn(inbox).empty()) << c.name;
        EXPECT_EQ(Verbs(server, "RETR").size(), c.retrs) << c.name;
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 1), "D/L") << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_NE(boxes[0].find(c.told), std::string::npos) << c.name << ": " << boxes[0];
        // The session must end while this pass's server still exists. The next pass uses the same
        // account number with another server, so the remembered session account is cleared too.
        Pop3Quit();
        Pop3.SessionAccount = -1;
    }
}

TEST_F(DownloadCommand, ShortMessageIsToldNotDropped) {
    MaildropPop3Server server({"Hi\r\n"});
    AddAccount(server.Port());
    WaitingCounts[1] = 1;
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1)});
    EXPECT_EQ(DownloadMarkedMessages(), 0);
    EXPECT_TRUE(FilesIn(inbox).empty());
    ASSERT_EQ(boxes.size(), 1u);
    // The message is only 4 bytes long, so the 18 in the text is not its own size.
    EXPECT_NE(boxes[0].find("only 18 bytes"), std::string::npos) << boxes[0];
}

TEST_F(DownloadCommand, NothingMarkedIsToldAndNothingIsSent) {
    MaildropPop3Server server({Mail("One", "x\r\n")});
    AddAccount(server.Port());
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1, "")});
    EXPECT_EQ(DownloadMarkedMessages(), 0);
    // The marks are looked at before connecting, so not even a logon reaches the server.
    EXPECT_TRUE(server.Commands().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], NothingMarkedText());
}

TEST_F(DownloadCommand, RuleFolderWinsAndAnOutboxRuleStoresInTheCurrentMailbox) {
    MaildropPop3Server server({Mail("Lists", "x\r\n"), Mail("Anything [News]", "y\r\n")});
    AddAccount(server.Port());
    WaitingCounts[1] = 2;
    const std::string rules = folder + "Rules\\Ann";
    const std::string outboxRule = folder + "OM_Data\\mailbox\\OUTBOX\\Sub";
    // A rule line holds a sender part, a subject part and a folder. The first message fits both
    // rules, by subject and by sender, and goes to the folder of the first; the second fits only
    // the sender rule.
    ASSERT_TRUE(WriteBytes(AppPaths.RulesPath, "\"\",\"lists\",\"" + rules + "\"\r\n\"@example.test\",\"\",\"" +
                                                   outboxRule + "\"\r\n"));
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), RowFor(server, 2)});
    EXPECT_EQ(DownloadMarkedMessages(), 1);
    EXPECT_EQ(FilesIn(rules + "\\").size(), 1u);
    // A rule comes before the bracket word: the second subject contains "[News]", yet no such
    // folder is asked about. One box in all proves it.
    EXPECT_EQ(FilesIn(inbox).size(), 1u);  // the current mailbox folder
    EXPECT_TRUE(FilesIn(outboxRule + "\\").empty());
    ASSERT_EQ(boxes.size(), 1u);
    std::string lower = rules;
    // The report shows folders in lower case, so the expected paths are lowered in place before
    // they are compared.
    CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    std::string outboxLower = outboxRule;
    CharLowerBuffA(outboxLower.data(), static_cast<DWORD>(outboxLower.size()));
    EXPECT_EQ(boxes[0], "DONE!     2 new messages are stored in:\r\n\r\n  1 - " + lower + "\r\n  1 - " + outboxLower);
}

// A message left without a folder is skipped and does not stop the others, so the result is 1. Its
// row keeps the download mark.
TEST_F(DownloadCommand, DecliningTheBracketFolderAndPickingNoneSkipsTheMessage) {
    MaildropPop3Server server({Mail("[Club] news", "x\r\n"), Mail("Plain", "y\r\n")});
    AddAccount(server.Port());
    WaitingCounts[1] = 2;
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), RowFor(server, 2)});
    // An empty path from the chooser means that no folder was picked.
    SetFolderChooser([](HWND, const std::string&, const std::string&) { return std::string(); });
    answer = [](const std::string&) { return IDNO; };
    EXPECT_EQ(DownloadMarkedMessages(), 1);
    // The chooser outlives this test, so it is put back before anything else can use it.
    SetFolderChooser(nullptr);
    EXPECT_FALSE(testing_support::PathExists(inbox + "[Club]"));
    EXPECT_EQ(FilesIn(inbox).size(), 1u);
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 1), "D/L");
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 2), "OK");
    EXPECT_EQ(boxes.back(), "DONE!     1 new message is stored in:\r\n\r\n  1 - \\inbox");
}

TEST_F(DownloadCommand, AFullDiskStopsTheDownloadAndTellsWhatWasStoredAndWhy) {
    const std::vector<std::string> mails = {Mail("Small one", "one\r\n"), Mail("Big", std::string(20000, 'b') + "\r\n"),
                                            Mail("Small three", "three\r\n")};
    MaildropPop3Server server(mails);
    AddAccount(server.Port());
    WaitingCounts[1] = 3;
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), RowFor(server, 2), RowFor(server, 3)});
    // Declared outside the block because the simulated disk must be gone before the files are read
    // back.
    int result;
    {
        // Room for the small ones, whatever order the writers take them in, but not for the big one.
        testing_support::FullDisk disk(mails[0].size() + mails[2].size() + 1000);
        result = DownloadMarkedMessages();
    }
    EXPECT_EQ(result, 0);
    // Message 1 is stored; message 3 is when it was already on its way to the disk.
    std::vector<MarkedMessage> stored;
    std::set<std::string> contents;
    for (const std::string& name : FilesIn(inbox)) contents.insert(Stored(name));
    ASSERT_TRUE(contents.count(mails[0]));
    EXPECT_FALSE(contents.count(mails[1])) << "no part of the big message is left";
    // Writing runs beside receiving, so message 3 may or may not have been stored when the big one
    // fails. The files found decide what is expected, and the grid must agree with them either
    // way.
    for (int n : {1, 3}) {
        const bool kept = contents.count(mails[n - 1]) != 0;
        if (kept) {
            MarkedMessage m;
            m.Account = 1;
            m.Number = n;
            stored.push_back(m);
        }
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, n), kept ? "OK" : "D/L") << n;
        EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, n), kept ? "Del" : "") << n;
    }
    // Nothing else may lie in the folder, such as part of a message under another name.
    EXPECT_EQ(contents.size(), stored.size());
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 2), "D/L");
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 4, 2), "");
    // One box: the big message's file, the disk being full, and what was stored before the stop.
    ASSERT_EQ(boxes.size(), 1u);
    const std::string lead = "Message #2 could not be stored in:\r\n";
    ASSERT_EQ(boxes[0].compare(0, lead.size(), lead), 0) << boxes[0];
    // The file name holds a time that cannot be known beforehand, so the path is taken from the
    // box, between the first line and the next line break. The whole text is then built again from
    // it and compared.
    const std::string path = boxes[0].substr(lead.size(), boxes[0].find("\r\n", lead.size()) - lead.size());
    EXPECT_EQ(path.compare(0, inbox.size(), inbox), 0) << path;
    EXPECT_EQ(boxes[0], NotStoredText(2, path, ERROR_DISK_FULL, stored));
    EXPECT_EQ(server.Messages().size(), 3u);
}

namespace {

// Ticks of a thread timer while a command runs: they come only when the command lets window
// messages through. After `stopAfterMs` with the message window up, its Stop is clicked.
struct TickWatch {
    // Left at 0, Stop would be clicked on the first tick that finds the window.
    DWORD stopAfterMs = 0;
    DWORD windowSince = 0, lastTick = 0, longestGap = 0, stoppedAt = 0;
    int ticks = 0;
    // A timer callback gets no pointer of the caller's, so the watch is reached through this. It
    // must be set before the timer starts, because Tick uses it unchecked.
    static inline TickWatch* current = nullptr;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TickWatch& w = *current;
        const DWORD now = GetTickCount();
        HWND window = ProgressWindows.MessageProgressWindow;
        // Ticks before the window is up or after the click do not count, so connecting and closing
        // do not distort the gaps.
        if (!window || w.stoppedAt) return;
        // The first counted tick starts both times, which makes its own gap 0.
        if (!w.windowSince) w.windowSince = w.lastTick = now;
        ++w.ticks;
        w.longestGap = std::max(w.longestGap, now - w.lastTick);
        w.lastTick = now;
        if (now - w.windowSince >= w.stopAfterMs) {
            // Set before the click is sent: handling it may let more ticks through, and those must
            // not click again.
            w.stoppedAt = now;
            HWND stop = GetDlgItem(window, 3907);
            // SendMessage returns only after the window has handled the click, so the stop is
            // requested while the command is still running further up the stack.
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(3907, BN_CLICKED), reinterpret_cast<LPARAM>(stop));
        }
    }
};

}  // namespace

TEST_F(DownloadCommand, WindowsAnswerWhileAReplyTricklesAndStopEndsItAtOnce) {
    // 64 bytes every 10 ms: some 10 s for the message, and never a pause of 50 ms.
    MaildropPop3Server server({Mail("Long", std::string(60000, 'l') + "\r\n")});
    server.TrickleMs = 10;
    AddAccount(server.Port());
    WaitingCounts[1] = 1;
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1)});
    TickWatch watch;
    watch.stopAfterMs = 600;
    TickWatch::current = &watch;
    // A timer without a window posts to this thread's queue, and its callback runs only when
    // messages are dispatched. The test has no message loop, so every tick comes from inside the
    // command. The returned id is needed to stop the timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &TickWatch::Tick);
    const int result = DownloadMarkedMessages();
    const DWORD ended = GetTickCount();
    // The timer is stopped before the pointer is cleared, since a tick in between would go through
    // a null pointer.
    KillTimer(nullptr, timer);
    TickWatch::current = nullptr;
    EXPECT_EQ(result, 0);
    ASSERT_NE(watch.stoppedAt, 0u) << "the windows never answered while the message came";
    // 600 ms at one tick per 10 ms would give up to 60. Six is enough to show that messages kept
    // flowing and leaves room for coarse timers.
    EXPECT_GE(watch.ticks, 6);
    // Bounds with room for a loaded machine; the message alone takes some 10 s.
    EXPECT_LE(watch.longestGap, 500u);
    // The connection is dropped at once; the stop line stays up 100 ms before the window goes.
    EXPECT_LE(ended - watch.stoppedAt, 1000u);
    EXPECT_TRUE(FilesIn(inbox).empty());
    EXPECT_EQ(Cell(HeaderLists.MainHeaderGrid, 10, 1), "D/L");
    // A stop the user asked for is not an error, so no box follows.
    EXPECT_TRUE(boxes.empty());
}

// ---- Against Dovecot ----------------------------------------------------------------------------


TEST_F(DownloadCommand, DovecotMessagesAreStoredAsTheMaildirHoldsThem) {
    ASSERT_TRUE(pop3peers::DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    pop3peers::DovecotPeer dovecot;
    // Message 2 has lines that begin with dots and one of 70000 characters, so both dot handling
    // and a reply that arrives in many pieces are checked against a real server.
    std::vector<std::string> files = {Mail("One", "first\r\n"),
                                      Mail("Two", ".dot line\r\n..\r\n.\r\n" + std::string(70000, 'z') + "\r\nend\r\n"),
                                      Mail("Three", "third\r\n"), Mail("Four", "x\r\n")};
    for (const std::string& f : files) dovecot.AddMessage(f);
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    AddAccount(dovecot.Port(), dovecot.User(), dovecot.Password());
    WaitingCounts[1] = 4;
    // The sizes come from the files, so they match only if the server lists each message with the
    // same count of bytes.
    auto row = [&](int n, const std::string& download) {
        HeaderRow r;
        r.number = n;
        r.download = download;
        r.octets = static_cast<long long>(files[n - 1].size());
        return r;
    };
    SetRows(HeaderLists.MainHeaderGrid, {row(3, "D/L"), row(1, ""), row(2, "D/L")});
    SetRows(HeaderLists.KnownHeaderGrid, {row(4, "D/L")});
    EXPECT_EQ(DownloadMarkedMessages(), 1);
    std::set<std::string> stored;
    for (const std::string& name : FilesIn(inbox)) stored.insert(Stored(name));
    EXPECT_EQ(stored, (std::set<std::string>{files[1], files[2], files[3]}));
    // All four are still there, the three stored ones included, after the session has been used by
    // a real server's rules.
    EXPECT_EQ(dovecot.RemainingMessages(), (std::vector<int>{1, 2, 3, 4}));
}
