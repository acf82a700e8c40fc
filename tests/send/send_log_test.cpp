/*
 * Checks the log of a send session and the files that keep a message's lines, by writing into a
 * fresh folder and comparing the bytes read back. The log has no object: one open session is
 * shared by the free functions, so opening, writing and closing must come in that order. A sent
 * copy is an object of its own that collects lines and gets its final name only on commit. Names
 * and heading lines are checked with fixed times, so their results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "send/send_log.h"
#include "tests/support/program_folder.h"

using testing_support::DeleteTree;
using testing_support::NewTempFolderPath;
using testing_support::PathExists;
using testing_support::ReadBytes;

namespace {

// Gives each test its own folder and removes it afterwards. Names and the "*" pattern are appended
// straight to folder_, so it has to end with a backslash.
class SendLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = NewTempFolderPath("omlog");
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    }
    void TearDown() override {
        // The log session outlives a test that stops at a failed assertion. Closing it here keeps
        // an open file from blocking the deletion and the next test from starting inside an old
        // session.
        CloseSendLogFailed("", "");
        DeleteTree(folder_);
    }
    // Lists plain files only; skipping directories also removes "." and "..". The tests count the
    // result to notice working files that have no final name yet or were left behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder_ + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }
    std::string folder_;
};

// The weekday stays 0, so code given this time must not depend on it.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

}  // namespace

// Follows a session through both endings: a normal close writes a rule of 70 stars, a failed one
// its checkpoint, the error text and a rule of 50.
TEST_F(SendLogTest, EntryLinesAndTheTwoEndings) {
    std::vector<std::string> opening = SendLogOpeningLines(Time(2026, 3, 5, 7, 8, 9, 0), "My account");
    EXPECT_EQ(opening, (std::vector<std::string>{"Date .......... 03-05-2026", "Time .......... 07:08:09",
                                                 "Account ....... My account"}));

    // Content from before the session shows that opening appends; the size returned on closing
    // covers the whole file, this line included.
    std::string path = folder_ + "om-log.txt";
    ASSERT_TRUE(testing_support::WriteBytes(path, "earlier entry\r\n"));
    ASSERT_TRUE(OpenSendLog("My account", path));
    SendLogValue("SMTP Server ... ", "smtp.example.com");
    // CR and LF each become one blank, hence the two blanks expected below. A value can therefore
    // never start a line of its own in the log.
    SendLogLine("a value\r\nwith a line break");
    int64_t size = CloseSendLog();
    EXPECT_FALSE(SendLogOpen());
    std::string text;
    ASSERT_TRUE(ReadBytes(path, text));
    EXPECT_EQ(size, static_cast<int64_t>(text.size()));
    // A search that may only match at position 0 is a test for the start of the text. The date
    // itself is left out because this session uses the real clock.
    EXPECT_EQ(text.rfind("earlier entry\r\nDate .......... ", 0), 0u);
    const std::string tail = "Account ....... My account\r\nSMTP Server ... smtp.example.com\r\na value  with a line break\r\n"
                             "\r\n+" + std::string(70, '*') + "\r\n\r\n";
    // Without this stop a shorter text would make the unsigned subtraction below wrap, and substr
    // would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // A failed session ends with its checkpoint and the short rule; nothing is written once closed.
    ASSERT_TRUE(OpenSendLog("My account", path));
    CloseSendLogFailed("07B", "RCPT TO error: 550 no such user");
    SendLogLine("after closing");
    ASSERT_TRUE(ReadBytes(path, text));
    const std::string failed = "07B RCPT TO error: 550 no such user\r\n\r\n+" + std::string(50, '*') + "\r\n\r\n";
    EXPECT_EQ(text.substr(text.size() - failed.size()), failed);
    EXPECT_EQ(text.find("after closing"), std::string::npos);
    EXPECT_EQ(SendLogSize(path), static_cast<int64_t>(text.size()));
}

// Registered strings are masked wherever they occur: as a whole value, inside a longer one and in
// the closing error text. Seven characters come out as eight stars, so the mask does not follow
// the length. Registration lasts for one session only, as the second one shows by writing the same
// text in full.
TEST_F(SendLogTest, RegisteredSecretsNeverReachTheFile) {
    std::string path = folder_ + "om-log.txt";
    ASSERT_TRUE(OpenSendLog("acct", path));
    AddSendLogSecret("s3cret!");
    AddSendLogSecret("czNjcmV0IQ==");
    SendLogValue("Sending Pwd ... ", "s3cret!");
    SendLogValue("Error: ", "535 bad password czNjcmV0IQ== for user");
    CloseSendLogFailed("03E)", "refused s3cret!");
    // The secrets are forgotten with the session.
    ASSERT_TRUE(OpenSendLog("acct", path));
    SendLogLine("plain s3cret! text");
    CloseSendLog();
    std::string text;
    ASSERT_TRUE(ReadBytes(path, text));
    // Starting at 10 skips the first heading, which stands at offset 0 of the new file, and finds
    // the second session's. The text is split there because the two halves have opposite
    // expectations.
    size_t second = text.find("Date ..........", 10);
    ASSERT_NE(second, std::string::npos);
    std::string first = text.substr(0, second);
    EXPECT_EQ(first.find("s3cret"), std::string::npos) << first;
    EXPECT_EQ(first.find("czNjcmV0IQ"), std::string::npos) << first;
    EXPECT_NE(first.find("Sending Pwd ... ********"), std::string::npos);
    EXPECT_NE(text.find("plain s3cret! text", second), std::string::npos);
}

// The name takes at most ten characters of the subject, with unsuitable ones turned into "_", then
// the date and the tenths of a second since midnight, rounded down. So 00:00:01.250 gives 12, and
// 23:59:59.999 gives 863999. An empty subject leaves just the "--".
TEST(SentCopyName, SubjectStartTheDateAndTenthsOfASecond) {
    struct Case {
        const char* subject;
        SYSTEMTIME time;
        const char* name;
    } cases[] = {
        {"Re: a/b?c:d more text", Time(2026, 1, 2, 0, 0, 1, 250), "--Re_ a_b_c_ 20260102 12.eml"},
        {"<*.\\#\"'|>x", Time(2026, 12, 31, 23, 59, 59, 999), "--_________x 20261231 863999.eml"},
        {"tab\there\r\n", Time(2026, 6, 7, 10, 0, 0, 0), "--tab_here__ 20260607 360000.eml"},
        {"", Time(2026, 6, 7, 10, 0, 0, 0), "-- 20260607 360000.eml"},
    };
    for (const Case& c : cases) EXPECT_EQ(SentCopyName(c.subject, c.time), c.name) << c.subject;
}

TEST_F(SendLogTest, SentCopyAppearsOnlyWhenCommittedAndNeverReplacesAnother) {
    SYSTEMTIME t = Time(2026, 4, 1, 12, 0, 0, 0);
    const std::string name = SentCopyName("Hello", t);
    {
        SentCopyFile copy;
        ASSERT_TRUE(copy.Open("Hello", t, folder_));
        EXPECT_TRUE(copy.Line("Subject: Hello"));
        EXPECT_TRUE(copy.Line(""));
        // Until the server has accepted the message there is no copy under its name.
        EXPECT_FALSE(PathExists(folder_ + name));
        // The lines are already in a file, but under another name, so an unfinished copy cannot be
        // taken for a sent one.
        EXPECT_EQ(Files().size(), 1u);
        EXPECT_EQ(copy.Commit(), folder_ + name);
    }
    std::string bytes;
    ASSERT_TRUE(ReadBytes(folder_ + name, bytes));
    EXPECT_EQ(bytes, "Subject: Hello\r\n\r\n");

    // A second message with the same name start gets a number; the first stays as it was.
    for (const char* expected : {"--Hello 20260401 432000 (2).eml", "--Hello 20260401 432000 (3).eml"}) {
        // A fresh object for each round, as each stands for one message. Numbering begins at (2)
        // because the unnumbered file counts as the first.
        SentCopyFile copy;
        ASSERT_TRUE(copy.Open("Hello", t, folder_));
        copy.Line("second");
        EXPECT_EQ(copy.Commit(), folder_ + expected);
    }
    ASSERT_TRUE(ReadBytes(folder_ + name, bytes));
    EXPECT_EQ(bytes, "Subject: Hello\r\n\r\n");
    EXPECT_EQ(Files().size(), 3u);

    // A failed send leaves nothing behind, whether discarded or just dropped.
    {
        SentCopyFile copy;
        ASSERT_TRUE(copy.Open("Failed", t, folder_));
        copy.Line("partial");
        copy.Discard();
        // Never committed or discarded, so its destructor has to remove the file; the block ends
        // before the count for that reason.
        SentCopyFile dropped;
        ASSERT_TRUE(dropped.Open("Dropped", t, folder_));
        dropped.Line("partial");
    }
    EXPECT_EQ(Files().size(), 3u);
}

// Both sinks get the line after SMTP dot stuffing, so "..dots" is stored as "...dots" and the copy
// equals the wire byte for byte. A sink receives lines without their ending and adds CR LF itself.
// The tee only points to its two sinks, which must outlive its use.
TEST_F(SendLogTest, TeeWritesTheSentCopyBesideTheConnection) {
    struct Connection : SmtpLineSink {
        std::string wire;
        bool Line(const std::string& line) override {
            wire += line + "\r\n";
            return true;
        }
    } connection;
    SentCopyFile copy;
    SYSTEMTIME t = Time(2026, 4, 1, 12, 0, 0, 0);
    ASSERT_TRUE(copy.Open("Tee", t, folder_));
    TeeLineSink tee;
    tee.first = &connection;
    tee.second = &copy;
    for (const char* line : {"From: a", "", "..dots", "text"}) ASSERT_TRUE(SmtpSendLine(tee, line));
    std::string path = copy.Commit();
    std::string bytes;
    ASSERT_TRUE(ReadBytes(path, bytes));
    EXPECT_EQ(bytes, connection.wire);
    EXPECT_EQ(bytes, "From: a\r\n\r\n...dots\r\ntext\r\n");
}

// The old content is longer than the new on purpose: if Create did not empty the file, its tail
// would follow "one". After Close, a further line is refused with false.
TEST_F(SendLogTest, FileForAnotherMailerIsCreatedOrEmptied) {
    std::string path = folder_ + "omtemp~~.eml";
    ASSERT_TRUE(testing_support::WriteBytes(path, "old content that is longer"));
    FileLineSink file;
    ASSERT_TRUE(file.Create(path));
    EXPECT_TRUE(file.Line("one"));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Line("after close"));
    std::string bytes;
    ASSERT_TRUE(ReadBytes(path, bytes));
    EXPECT_EQ(bytes, "one\r\n");
}
