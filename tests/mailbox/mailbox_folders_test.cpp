// Mailbox folders on disk: listing into omail.idx, relisting, sent copies, loading a message.
#include "mailbox/mailbox_folders.h"

#include "base/paths.h"

#include <gtest/gtest.h>
#include "base/files.h"
#include "support/full_disk.h"
#include "support/program_folder.h"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A fresh data tree per test, removed afterwards (read-only and hidden files too).
class MailboxFolderTest : public ::testing::Test {
protected:
    // The process id and the tick count go into the folder name, so trees of runs going on side by
    // side stay apart. The root ends in a backslash, and paths are built by plain joining.
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        root = std::string(temp) + "oml_mailbox_" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(GetTickCount()) + "\\";
        // CreateDirectoryA makes just the last part of a path, so parents stand before their
        // children here; the empty name makes the root itself.
        for (const char* sub : {"", "OM_Data\\", "OM_Data\\MAILBOX\\", "OM_Data\\MAILBOX\\Inbox\\",
                                "OM_Data\\MAILBOX\\Sent\\", "OM_Data\\MAILBOX\\Outbox\\", "Elsewhere\\"})
            CreateDirectoryA((root + sub).c_str(), nullptr);
        inbox = root + "OM_Data\\MAILBOX\\Inbox\\";
        UtcOffsetMinutes = 0;  // the messages below are dated in UTC
    }
    void TearDown() override { testing_support::DeleteTree(root); }

    // The attributes are set last, after the bytes are in. Windows refuses CREATE_ALWAYS with
    // plain attributes on an existing hidden or read-only file, so a file marked here can't be
    // written again this way.
    static void Write(const std::string& path, const std::string& bytes, DWORD attributes = 0) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        if (attributes) SetFileAttributesA(path.c_str(), attributes);
    }

    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    // The file's identity: a rewritten index is a new file.
    static unsigned long long FileId(const std::string& path) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }

    // The weekday is Mon for whatever day is passed, so 6 Jan 2009, a Tuesday, says Mon too; the
    // expected dates come from day, month and year. The day has no leading zero, and the index
    // shows 4 as 04.
    static std::string Message(const std::string& from, const std::string& subject, int day, const std::string& time) {
        return "From: " + from + "\r\nSubject: " + subject + "\r\nDate: Mon, " + std::to_string(day) +
               " Jan 2009 " + time + " +0000\r\n\r\nHello.\r\n";
    }

    // Order holds positions in Records in the order of display, so the names are read through it
    // and not from Records directly.
    static std::vector<std::string> NamesInOrder() {
        std::vector<std::string> out;
        for (size_t i : MailboxIndexTable.Order)
            out.push_back(std::string(FileNameOfPath(MailboxIndexTable.Records[i].Path)));
        return out;
    }

    std::string root, inbox;
};

}  // namespace

// The first listing has to open the four message files; the second must get the same result from
// the index alone, which the counter of opened files and the identity of omail.idx prove together.
TEST_F(MailboxFolderTest, ListsNewestFirstAndRelistingOpensNothing) {
    Write(inbox + "a.eml", Message("\"Ann Lee\" <ann@example.com>", "Older", 4, "10:00:00"));
    // The message is 90 bytes and the 3000 added make 3090, a little over 3 times 1024, shown as 3
    // K; the short ones, well under 1024 bytes, show as 1 K.
    Write(inbox + "b.eml", Message("bob@example.com", "Say \"hi\"", 5, "09:00:00") + std::string(3000, 'x'));
    Write(inbox + "c.nws", Message("<cat@example.com>", "Hidden one", 6, "08:30:00"), FILE_ATTRIBUTE_HIDDEN);
    Write(inbox + "d.mht", Message("dan@example.com", "Read-only", 3, "23:59:00"), FILE_ATTRIBUTE_READONLY);
    Write(inbox + "notes.txt", "not a message");
    CreateDirectoryA((inbox + "folder.eml").c_str(), nullptr);

    unsigned long opened = MailboxIndexFilesOpened();
    // The folder is passed without its closing backslash here and with it in the second call;
    // LastIndexedFolder holds the form with the backslash.
    EXPECT_EQ(4u, RebuildMailboxIndex(inbox.substr(0, inbox.size() - 1)));
    EXPECT_EQ(4u, MailboxIndexFilesOpened() - opened);
    EXPECT_EQ(inbox, LastIndexedFolder);
    EXPECT_EQ((std::vector<std::string>{"c.nws", "b.eml", "a.eml", "d.mht"}), NamesInOrder());
    // Double quotes delimit the fields, so those within a subject become single ones. The sender
    // is the display name if there is one, else the bare address. The last field puts year, month
    // and day before the time, so that comparing it as text compares the dates.
    const std::string expected =
        "\"" + inbox + "c.nws\",\"1 K\",\"cat@example.com\",\"Hidden one\",\"Jan 06, 2009. 08:30\",\"2009010608:30\"\r\n"
        "\"" + inbox + "b.eml\",\"3 K\",\"bob@example.com\",\"Say 'hi'\",\"Jan 05, 2009. 09:00\",\"2009010509:00\"\r\n"
        "\"" + inbox + "a.eml\",\"1 K\",\"Ann Lee\",\"Older\",\"Jan 04, 2009. 10:00\",\"2009010410:00\"\r\n"
        "\"" + inbox + "d.mht\",\"1 K\",\"dan@example.com\",\"Read-only\",\"Jan 03, 2009. 23:59\",\"2009010323:59\"\r\n";
    EXPECT_EQ(expected, testing_support::FileOrMissing(inbox + "omail.idx"));

    unsigned long long id = FileId(inbox + "omail.idx");
    opened = MailboxIndexFilesOpened();
    EXPECT_EQ(4u, RebuildMailboxIndex(inbox));
    EXPECT_EQ(0u, MailboxIndexFilesOpened() - opened);
    EXPECT_EQ(id, FileId(inbox + "omail.idx"));
    EXPECT_EQ(expected, testing_support::FileOrMissing(inbox + "omail.idx"));
    EXPECT_EQ((std::vector<std::string>{"c.nws", "b.eml", "a.eml", "d.mht"}), NamesInOrder());

    // Releasing drops the records but keeps Count, so the number of messages can still be read
    // afterwards.
    ReleaseMailboxIndexTable();
    EXPECT_TRUE(MailboxIndexTable.Records.empty());
    EXPECT_EQ(4u, MailboxIndexTable.Count);
}

// The records from the heads read on disk are those of the whole files cut by MessageHeadOf.
TEST_F(MailboxFolderTest, HeadsReadFromDiskGiveTheRecordsOfTheWholeFiles) {
    const std::string date = "Date: Mon, 5 Jan 2009 10:00:00 +0000";
    const std::string longField = "X-Long: " + std::string(MessageHeadLimit, 'h') + "\r\n";
    // The cases put the end of the head before, at and after the cut, or leave it out. In
    // blank-at-edge.eml the From line takes 21 bytes, "X: " 3 and the filler MessageHeadLimit -
    // 26, together the limit less 2: the line end after the filler just fits, and the blank line
    // falls outside.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"crlf.eml", "From: a@example.com\r\nSubject: One\r\n" + date + "\r\n\r\nSubject: body\r\n" + std::string(20000, 'b')},
        {"bare-lf.eml", "From: b@example.com\nSubject: Two\n" + date + "\n\nFrom: body@example.com\n" + std::string(9000, 'b')},
        {"no-blank.eml", "From: c@example.com\r\n" + date + "\r\nSubject: " + std::string(12000, 's')},
        {"long-head.eml", "From: d@example.com\r\n" + longField + "Subject: Beyond the head\r\n" + date + "\r\n\r\nbody"},
        {"blank-at-edge.eml", "From: e@example.com\r\nX: " + std::string(MessageHeadLimit - 26, 'x') + "\r\n\r\nSubject: Late\r\n"},
        {"short.eml", "Subject: Short"},
        {"big.eml", "From: f@example.com\r\nSubject: Big\r\n" + date + "\r\n\r\n" + std::string(3 << 20, 'b')},
    };
    for (const auto& c : cases) Write(inbox + c.name, c.bytes);
    std::vector<MailboxFolderEntry> listing;
    ASSERT_TRUE(ListMailboxFolder(inbox, listing));
    unsigned long long read = MailboxIndexBytesRead();
    EXPECT_EQ(std::size(cases), RebuildMailboxIndex(inbox));
    // No file is read beyond its head: the first read, and the rest of the limit only when the
    // blank line after the head was not in it.
    size_t heads = 0;
    for (const auto& c : cases) {
        const size_t first = std::min(c.bytes.size(), MessageHeadFirstRead);
        // A blank line counts here in its CR LF form alone, so bare-lf.eml is reckoned up to the
        // limit though its head is short.
        const bool headEnds = c.bytes.substr(0, first).find("\r\n\r\n") != std::string::npos;
        heads += headEnds ? first : std::min(c.bytes.size(), MessageHeadLimit);
    }
    EXPECT_EQ(heads, MailboxIndexBytesRead() - read);

    // A second source of heads, serving the same bytes from memory: it cuts the whole text with
    // MessageHeadOf, whereas the rebuild read from disk. Equal index texts then mean that the
    // partial reads lose nothing. An unknown path gets a result left at its defaults.
    MessageHeadReader whole = [&](const std::string& path) {
        MessageHeadRead r;
        for (const auto& c : cases)
            if (path == inbox + c.name) {
                r.Opened = true;
                r.Size = c.bytes.size();
                r.Head = MessageHeadOf(c.bytes);
            }
        return r;
    };
    MailboxIndexUpdate expected = UpdateMailboxIndex(inbox, nullptr, listing, whole, UtcOffsetMinutes);
    EXPECT_EQ(expected.IndexText, testing_support::FileOrMissing(inbox + "omail.idx"));
    // A field after the first MessageHeadLimit bytes stays unseen, as the head is cut there.
    EXPECT_EQ(expected.IndexText.find("Beyond the head"), std::string::npos);
    EXPECT_NE(expected.IndexText.find("\"Big\""), std::string::npos);
}

TEST_F(MailboxFolderTest, DeletedAddedAndEmptyFiles) {
    Write(inbox + "a.eml", Message("a@example.com", "One", 1, "10:00:00"));
    Write(inbox + "b.eml", Message("b@example.com", "Two", 2, "10:00:00"));
    Write(inbox + "c.eml", Message("c@example.com", "Three", 3, "10:00:00"));
    RebuildMailboxIndex(inbox);
    std::string before = testing_support::FileOrMissing(inbox + "omail.idx");

    // Deleted by hand: its line goes, the others keep their order, nothing is opened.
    DeleteFileA((inbox + "b.eml").c_str());
    unsigned long opened = MailboxIndexFilesOpened();
    EXPECT_EQ(2u, RebuildMailboxIndex(inbox));
    EXPECT_EQ(0u, MailboxIndexFilesOpened() - opened);
    size_t line = before.find("\"" + inbox + "b.eml\"");
    // The expected text is the earlier index less one line, from the quote before the path through
    // its CR LF; the 2 counts those two bytes.
    before.erase(line, before.find("\r\n", line) + 2 - line);
    EXPECT_EQ(before, testing_support::FileOrMissing(inbox + "omail.idx"));

    // A new file is opened once; an empty one is deleted, unless it is hidden or read-only.
    Write(inbox + "d.eml", Message("d@example.com", "Four", 4, "10:00:00"));
    Write(inbox + "empty.eml", "");
    Write(inbox + "hidden.eml", "", FILE_ATTRIBUTE_HIDDEN);
    Write(inbox + "locked.eml", "", FILE_ATTRIBUTE_READONLY);
    // a, c and d make 3. The hidden and the read-only empty file stay on disk but are not counted
    // as messages.
    EXPECT_EQ(3u, RebuildMailboxIndex(inbox));
    EXPECT_EQ((std::vector<std::string>{"d.eml", "c.eml", "a.eml"}), NamesInOrder());
    EXPECT_FALSE(Exists(inbox + "empty.eml"));
    EXPECT_TRUE(Exists(inbox + "hidden.eml"));
    EXPECT_TRUE(Exists(inbox + "locked.eml"));
    std::string index = testing_support::FileOrMissing(inbox + "omail.idx");
    EXPECT_EQ(std::string::npos, index.find("empty.eml"));
    EXPECT_EQ(std::string::npos, index.find("hidden.eml"));

    // No message left: the index goes too, and so does an old-format omail.idb.
    for (const char* name : {"a.eml", "c.eml", "d.eml"}) DeleteFileA((inbox + name).c_str());
    Write(inbox + "omail.idb", "old");
    // hidden.eml and locked.eml still lie in the folder, so the index goes when no message is
    // left, not when the folder is empty.
    EXPECT_EQ(0u, RebuildMailboxIndex(inbox));
    EXPECT_FALSE(Exists(inbox + "omail.idx"));
    EXPECT_FALSE(Exists(inbox + "omail.idb"));
}

TEST_F(MailboxFolderTest, ForeignIndexLinesNeverReachTheTable) {
    Write(root + "Elsewhere\\secret.eml", Message("x@example.com", "Not here", 1, "10:00:00"));
    Write(inbox + "a.eml", Message("a@example.com", "Mine", 2, "10:00:00"));
    // The first line names another folder outright. The second begins with the inbox path but
    // climbs three levels, through MAILBOX and OM_Data to the root, and then into Elsewhere, so
    // comparing the beginning of the path would not be enough. The third has no quoted fields.
    Write(inbox + "omail.idx",
          "\"" + root + "Elsewhere\\secret.eml\",\"1 K\",\"x\",\"Not here\",\"Jan 01, 2009. 10:00\",\"2009010110:00\"\r\n"
          "\"" + inbox + "..\\..\\..\\Elsewhere\\secret.eml\",\"1 K\",\"x\",\"Not here\",\"\",\"\"\r\n"
          "broken line\r\n");
    EXPECT_EQ(1u, RebuildMailboxIndex(inbox));
    EXPECT_EQ(inbox + "a.eml", MailboxIndexTable.Records[0].Path);
    EXPECT_EQ(std::string::npos, testing_support::FileOrMissing(inbox + "omail.idx").find("secret"));
}

TEST_F(MailboxFolderTest, SentCopiesGetAReadMarkAndTheAddressee) {
    const std::string sent = root + "OM_Data\\MAILBOX\\Sent\\";
    // There is no Date field, and Return-Path and To differ, so the test can tell where the record
    // comes from: the date from Received, the name from To.
    Write(sent + "Copy of letter.eml",
          "Return-Path: <me@example.com>\r\nReceived: from a by b; Mon, 5 Jan 2009 09:14:37 +0000"
              "\r\nTo: \"Bob Smith\" <bob@example.com>\r\nSubject: Report\r\n\r\nbody\r\n");
    Write(sent + "-kept.eml", "To: ann@example.com\r\nSubject: Kept\r\n\r\n");
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(2u, RebuildMailboxIndex(sent));
    EXPECT_FALSE(Exists(sent + "Copy of letter.eml"));
    EXPECT_TRUE(Exists(sent + "-kept.eml"));
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    const MailboxIndexRecord& first = MailboxIndexTable.Records[MailboxIndexTable.Order[0]];
    std::string name(FileNameOfPath(first.Path));
    // Just the beginning is compared: the mark --, the old name without its extension, the date in
    // the form 20090105 and a blank. A name that already starts with a dash, as -kept.eml does, is
    // left as it is.
    EXPECT_EQ(0u, name.find(std::string("--Copy of letter ") + date + " ")) << name;
    EXPECT_TRUE(Exists(sent + name));
    EXPECT_EQ("Bob Smith", first.Correspondent);
    EXPECT_EQ("Jan 05, 2009. 09:14:37", first.DateText);
    EXPECT_EQ("2009010509:14:37", first.SortKey);
}

TEST_F(MailboxFolderTest, OutboxPagesAreMessagesOnlyInTheMailboxOutbox) {
    const std::string outbox = root + "OM_Data\\MAILBOX\\Outbox\\";
    Write(outbox + "--09-01-05 142233  Hi.htm", "<! TO-NAME: Bob >\r\n<! SUBJECT: Hi there >\r\n<html></html>");
    EXPECT_EQ(1u, RebuildMailboxIndex(outbox));
    // A page waiting to be sent has no date: the date field reads Unsent. and the sort key is
    // empty. Name and subject come from the envelope lines at the top.
    EXPECT_EQ("\"" + outbox + "--09-01-05 142233  Hi.htm\",\"1 K\",\"Bob\",\"Hi there\",\"Unsent.\",\"\"\r\n",
              testing_support::FileOrMissing(outbox + "omail.idx"));
    CreateDirectoryA((root + "Elsewhere\\Outbox").c_str(), nullptr);
    Write(root + "Elsewhere\\Outbox\\page.htm", "<! TO-NAME: Bob >\r\n<html></html>");
    // This folder is called Outbox too, and the page has an envelope line, yet it lies outside
    // OM_Data\MAILBOX, so its .htm file is no message.
    EXPECT_EQ(0u, RebuildMailboxIndex(root + "Elsewhere\\Outbox\\"));
}

TEST_F(MailboxFolderTest, RenamedFileFollowsInTheIndex) {
    const std::string oldPath = inbox + "--09-01-05 1422333 Hello.eml";
    const std::string newPath = inbox + "_-09-01-05 1422333 Hello.eml";
    Write(oldPath, Message("a@example.com", "Hello", 5, "14:22:00"));
    RebuildMailboxIndex(inbox);
    ASSERT_TRUE(MoveFileA(oldPath.c_str(), newPath.c_str()));
    // The file is moved first, and the index is then told of both names. The next listing finds
    // the new name already in the index and has nothing to open.
    PatchMailboxIndex(oldPath, newPath);
    std::string index = testing_support::FileOrMissing(inbox + "omail.idx");
    EXPECT_NE(std::string::npos, index.find("\"" + newPath + "\""));
    EXPECT_EQ(std::string::npos, index.find("\"" + oldPath + "\""));
    unsigned long opened = MailboxIndexFilesOpened();
    EXPECT_EQ(1u, RebuildMailboxIndex(inbox));
    EXPECT_EQ(0u, MailboxIndexFilesOpened() - opened);
    EXPECT_EQ(index, testing_support::FileOrMissing(inbox + "omail.idx"));
}

TEST_F(MailboxFolderTest, CurrentMessageLoadsByteForByte) {
    // The length is passed because the text contains a zero byte, at which a plain C string would
    // end. The 0x1A would end a file read in text mode on Windows, and the lone LF and CR would
    // show a conversion of line ends.
    std::string bytes = std::string("From: a@example.com\r\nSubject: x\r\n\r\nline\n\0\xff\r\x1a end", 45);
    bytes += std::string(200000, 'z');
    Write(inbox + "m.eml", bytes);
    CurrentMessage.ReceiveBuffer = "left over";
    CurrentMessage.ServerMessageLoaded = 1;
    ASSERT_TRUE(LoadCurrentMessage(inbox + "m.eml"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 200,045 bytes.
    EXPECT_TRUE(CurrentMessage.WorkingCopy == bytes);
    EXPECT_TRUE(CurrentMessage.RawText == bytes);
    EXPECT_TRUE(CurrentMessage.ReceiveBuffer.empty());
    EXPECT_EQ(0, CurrentMessage.ServerMessageLoaded);

    // After a failed load the former message must not remain in memory as if it were the current
    // one.
    EXPECT_FALSE(LoadCurrentMessage(inbox + "missing.eml"));
    EXPECT_TRUE(CurrentMessage.RawText.empty());
    EXPECT_TRUE(CurrentMessage.WorkingCopy.empty());
}

TEST_F(MailboxFolderTest, ReceivedDatesAreShownInLocalTime) {
    // 21:14 at -0500 is 02:14 UTC on the next day, and 60 minutes more give 03:14 on 6 March.
    // SetUp puts the offset back to 0 for the next test.
    UtcOffsetMinutes = 60;
    Write(inbox + "a.eml", "From: a@example.com\r\nSubject: Late\r\nDate: Mon, 5 Mar 2007 21:14:00 -0500\r\n\r\n");
    ASSERT_EQ(1u, RebuildMailboxIndex(inbox));
    EXPECT_EQ("Mar 06, 2007. 03:14", MailboxIndexTable.Records[0].DateText);
    EXPECT_EQ("2007030603:14", MailboxIndexTable.Records[0].SortKey);
}

TEST_F(MailboxFolderTest, AnIndexThatCannotBeWrittenStaysWholeAndTellsWhy) {
    Write(inbox + "a.eml", Message("ann@example.com", "Older", 4, "10:00:00"));
    ASSERT_EQ(1u, RebuildMailboxIndex(inbox));
    EXPECT_EQ(0u, MailboxIndexWriteError());
    const std::string old = testing_support::FileOrMissing(inbox + "omail.idx");
    Write(inbox + "b.eml", Message("bob@example.com", "Newer", 5, "09:00:00"));
    {
        testing_support::FullDisk disk(10);
        EXPECT_EQ(2u, RebuildMailboxIndex(inbox));  // the list shows the new message all the same
        EXPECT_EQ(static_cast<unsigned long>(ERROR_DISK_FULL), MailboxIndexWriteError());
        EXPECT_EQ((std::vector<std::string>{"b.eml", "a.eml"}), NamesInOrder());
    }
    // The old index, without b.eml, must be whole: a failed write may not leave a cut or empty
    // file in its place.
    EXPECT_EQ(old, testing_support::FileOrMissing(inbox + "omail.idx"));
    std::vector<std::string> names;
    for (const auto& entry : testing_support::Snapshot(inbox)) names.push_back(entry.first);
    EXPECT_EQ((std::vector<std::string>{"a.eml", "b.eml", "omail.idx"}), names) << "a temporary file was left behind";
    const std::string text = IndexNotWrittenText(inbox + "omail.idx", ERROR_DISK_FULL);
    EXPECT_NE(text.find(inbox + "omail.idx"), std::string::npos);
    EXPECT_NE(text.find(SystemErrorText(ERROR_DISK_FULL)), std::string::npos) << text;
    // With room again the next listing writes it.
    EXPECT_EQ(2u, RebuildMailboxIndex(inbox));
    EXPECT_EQ(0u, MailboxIndexWriteError());
    EXPECT_NE(testing_support::FileOrMissing(inbox + "omail.idx").find("b.eml"), std::string::npos);
    ReleaseMailboxIndexTable();
}
