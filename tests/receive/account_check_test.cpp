// The check: the header row built from a TOP reply, its sender mark, its size and sort fields,
// and the questions about marks left in the header lists.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "contacts/address_book.h"
#include "decode/header_fields.h"
#include "egrid32pro.h"
#include "mailbox/index_file.h"
#include "base/paths.h"
#include "receive/account_check.h"
#include "receive/check_commands.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "support/box_answers.h"
#include "support/stand_in_main_window.h"

namespace {

// Starts from NewAddressRecord and sets just four fields, so the rest keep that function's
// defaults. It returns raw record bytes, so several results can be joined with + into the image of
// a whole address book.
std::string BookRecord(const std::string& to, const std::string& senderName, const std::string& senderAddress) {
    AddressRecord record = NewAddressRecord();
    SetAddressField(record.ToAddress, to);
    SetAddressField(record.ToName, "Someone");
    SetAddressField(record.SenderName, senderName);
    SetAddressField(record.SenderAddress, senderAddress);
    return AddressRecordBytes(record);
}

// The lists of a user "Jo Own" <jo@own.org> with one known contact, a white-listed sender, a
// black-listed one that is also in the address book, and a blocked domain.
KnownSenderLists TestLists() {
    // Each call builds a fresh object, so no test sees entries left by another.
    KnownSenderLists lists;
    lists.AddAddressBook("om-abook.dat", BookRecord("Friend@Known.org", "Jo Own", "jo@own.org") +
                                             BookRecord("both@known.org", "", "") +
                                             BookRecord("", "", ""));
    // Three texts go in, in this order: black list, white list, blocked domains. In the first two
    // the address comes first, padded with blanks before the remaining text, so keep the padding
    // when adding a line.
    lists.Lists.LoadText("spammer@junk.com                                  01 Jan 2020 Spam\r\n"
                         "both@known.org                                    01 Jan 2020 x\r\n",
                         "white@listed.net                        White Listed\r\n", "blocked.biz\r\n");
    return lists;
}

// The caller gives fromLine without a line end, since one is added here, but extra must consist of
// complete lines that end in CRLF, or it would run into the To line. The Return-Path address is in
// none of the test lists, so it cannot cause a mark by itself.
std::string Header(const std::string& fromLine, const std::string& extra = "") {
    return "+OK 900 octets\r\n"
           "Return-Path: <bounce@example.com>\r\n" +
           fromLine + "\r\n" + extra +
           "To: jo@own.org\r\n"
           "Subject: Hello there\r\n"
           "Date: Mon, 5 Mar 2007 09:14:37 +0000\r\n";
}

// Both sides of the comparison are char, so '\xFF' matches byte 255 whether char is signed or not.
int SeparatorCount(const std::string& row) { return static_cast<int>(std::count(row.begin(), row.end(), '\xFF')); }

}  // namespace

TEST(HeaderRow, HoldsTheNineteenFieldsOfOneMessage) {
    KnownSenderLists lists = TestLists();
    std::string block = "+OK 1234 octets\r\n"
                        "Received: from a.example by b.example; Mon, 05 Mar 2007 09:14:37 +0000\r\n"
                        "From: \"Ann Smith\" <ann@example.com>\r\n"
                        "To: jo@own.org\r\n"
                        "Subject: Hello there\r\n"
                        "Date: Mon, 5 Mar 2007 09:14:37 +0000\r\n"
                        "X-Priority: 1\r\n";
    // Account 2 and message 17 come back as fields 1 and 2, and the 1234 of the LIST reply gives
    // both the "1 K" of field 12 and the padded count of field 17.
    std::string row = BuildServerHeaderRow(block, 2, 17, "+OK 17 1234\r\n", lists, 0, 0);
    EXPECT_EQ(18, SeparatorCount(row)) << "fields 1 to 18 are each closed by 255, field 19 is not";
    EXPECT_NE('\xFF', row.back());
    // Slot 0 is unused so that the index equals the field number. A blank field holds one space,
    // not an empty string. Fields 13 and 16 are nullptr here because they are compared only in
    // part, below the loop.
    const char* expected[20] = {nullptr, "2", "17", "BL", " ", " ", " ", "1", " ", "Ann Smith", " ", "Hello there",
                                "1 K", nullptr, "2007030509:14:37", "ann@example.com", nullptr,
                                "        1234", " ", " "};
    for (int k = 1; k <= 19; ++k) {
        if (expected[k]) EXPECT_EQ(expected[k], HeaderRowField(row, k)) << "field " << k;
    }
    // A find result of 0 means the field begins with this text; whatever follows it is left open.
    EXPECT_EQ(0u, HeaderRowField(row, 13).find("05 Mar 2007 09:14")) << HeaderRowField(row, 13);
    EXPECT_NE(std::string::npos, HeaderRowField(row, 16).find("ann@example.com"));
}

TEST(HeaderRow, MarksAndValuesForATableOfSenders) {
    KnownSenderLists lists = TestLists();
    struct Case {
        const char* what;
        std::string block;
        int disableBlackList;
        // Expected field 19: '\xAE' for a known or white-listed sender, '#' for a black-listed one
        // or a blocked domain, '!' for a mailing-list service or the user's own mail, and a blank
        // for the others.
        char mark;
        const char* subject;   // field 11, or nullptr
        const char* reply;     // field 9, or nullptr
        const char* listAddr;  // field 15, or nullptr
    } cases[] = {
        {"address book, any case", Header("From: Friend <FRIEND@known.org>"), 0, '\xAE', nullptr, "Friend",
         "FRIEND@known.org"},
        {"white list", Header("From: white@listed.net"), 0, '\xAE', nullptr, nullptr, "white@listed.net"},
        {"black list", Header("From: Spam <spammer@junk.com>"), 0, '#', nullptr, nullptr, nullptr},
        {"black list switched off", Header("From: Spam <spammer@junk.com>"), 1, ' ', nullptr, nullptr, nullptr},
        {"blocked domain", Header("From: x@Blocked.biz"), 0, '#', nullptr, nullptr, nullptr},
        {"known beats black-listed", Header("From: both@known.org"), 0, '\xAE', nullptr, nullptr, nullptr},
        {"mailing-list service", Header("From: a@b.org", "Sender: group@GoogleGroups.com\r\n"), 0, '!', nullptr,
         nullptr, nullptr},
        {"own address under own name", Header("From: \"Jo Own\" <jo@own.org>"), 0, '!', nullptr, "Jo Own", nullptr},
        {"own address under another name", Header("From: \"Impostor\" <jo@own.org>"), 0, ' ', nullptr, nullptr,
         nullptr},
        {"list post address counts", Header("From: z@z.org", "List-Post: <mailto:friend@known.org>\r\n"), 0, '\xAE',
         nullptr, nullptr, "friend@known.org"},
        {"unknown", Header("From: stranger@else.where"), 0, ' ', "Hello there", "stranger@else.where", nullptr},
        {"no sender and no subject is still a row", "+OK\r\nX-Mailer: nothing\r\n", 0, ' ', "No subject...", "",
         nullptr},
        {"8-bit header kept", "+OK\r\nFrom: Jos\xE9 <jose@else.where>\r\nSubject: Caf\xE9 cr\xE8me\r\n", 0, ' ',
         "Caf\xE9 cr\xE8me", "Jos\xE9", nullptr},
        {"tab and 255 become blanks", "+OK\r\nFrom: a@b.org\r\nSubject: one\ttwo\xFFthree\r\n", 0, ' ',
         "one two three", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, as the expectations below are shared by the
        // whole table.
        SCOPED_TRACE(c.what);
        std::string row = BuildServerHeaderRow(c.block, 1, 3, "+OK 3 2048\r\n", lists, c.disableBlackList, 0);
        // This also proves the cleaning of header text: a byte 255 left in the subject
        // "one\ttwo\xFFthree" would make 19 separators and shift the later fields.
        EXPECT_EQ(18, SeparatorCount(row));
        EXPECT_EQ(std::string(1, c.mark), HeaderRowField(row, 19));
        // Column 3 is "BL" whatever the sender's mark is, also for known senders and with the
        // black list switched off.
        EXPECT_EQ("BL", HeaderRowField(row, 3));
        // 2048 octets from the LIST reply make 2 K. The "900 octets" in the first line of the
        // Header blocks plays no part in the size.
        EXPECT_EQ("2 K", HeaderRowField(row, 12));
        if (c.subject) EXPECT_EQ(c.subject, HeaderRowField(row, 11));
        if (c.reply) EXPECT_EQ(c.reply, HeaderRowField(row, 9));
        if (c.listAddr) EXPECT_EQ(c.listAddr, HeaderRowField(row, 15));
    }
}

TEST(HeaderRow, EmptyOwnFieldsMakeNoSenderTheUsersOwn) {
    // The address book's third record has no sender name or address; a message without any
    // sender must not count as the user's own because of it.
    KnownSenderLists lists = TestLists();
    // A blank entry in either set would match the blank name or address of a message without a
    // sender.
    EXPECT_EQ(0u, lists.OwnNames.count(""));
    EXPECT_EQ(0u, lists.OwnAddresses.count(""));
    // With both name and address empty the mark must be a blank, not the '!' of the user's own
    // mail.
    EXPECT_EQ(' ', SenderMarkFor("+OK\r\n", "", "", lists, 0));
}

// The octets are divided by 1024 and an exact half goes to the even neighbour: 1536 is 1.5 and
// gives 2, 2560 is 2.5 and also gives 2, 3584 is 3.5 and gives 4. The result is never below 1, so
// 0 and 512 octets both show "1 K". The last case, 4882812.5 rounded down to the even number, also
// needs more than 32 bits for its octets.
TEST(HeaderRow, SizeInKilobytesRoundsHalvesToEven) {
    struct Case {
        long long octets;
        const char* text;
    } cases[] = {{0, "1 K"},        {511, "1 K"},    {512, "1 K"},   {513, "1 K"},   {1535, "1 K"},
                 {1536, "2 K"},     {2560, "2 K"},   {2561, "3 K"},  {3584, "4 K"},  {1048576, "1,024 K"},
                 {5000000000LL, "4,882,812 K"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, MessageSizeText(static_cast<uint64_t>(c.octets))) << c.octets;
}

// Follows one reply through three functions: the count is cut out as text, padded for field 17,
// and turned into a number for the size. A bare "+OK" passes through as text and still ends in "1
// K", as does an empty reply.
TEST(HeaderRow, OctetCountFromTheListReply) {
    struct Case {
        const char* reply;
        const char* octets;  // ListReplyOctetText
        // Always 12 characters, right-aligned. Of a 13-digit count the last 12 digits are kept, so
        // 1234567890123 loses its leading 1 here, while the size is still worked out from the full
        // text.
        const char* field17;
        const char* size;
    } cases[] = {
        {"+OK 1 1234\r\n", "1234", "        1234", "1 K"},
        {"+OK 7 1536   \r\n", "1536", "        1536", "2 K"},
        {"+OK 2 2560", "2560", "        2560", "2 K"},
        {"+OK\r\n", "+OK", "         +OK", "1 K"},
        {"+OK 1 1234567890123\r\n", "1234567890123", "234567890123", "1,205,632,705 K"},
        {"", "", "            ", "1 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::string octets = ListReplyOctetText(c.reply);
        EXPECT_EQ(c.octets, octets);
        EXPECT_EQ(c.field17, OctetCountField(octets));
        EXPECT_EQ(c.size, MessageSizeText(static_cast<uint64_t>(OctetCountValue(octets))));
    }
}

// The block keeps the line end of its last header line but not the empty line itself. Without an
// empty line it stops before the line with the single dot, and a reply that has neither is
// returned whole.
TEST(HeaderRow, HeaderBlockEndsAtTheFirstEmptyLine) {
    struct Case {
        const char* reply;
        const char* block;
    } cases[] = {
        {"+OK\r\nA: b\r\n\r\nbody\r\n\r\nmore\r\n.\r\n", "+OK\r\nA: b\r\n"},
        {"+OK\r\nA: b\r\nC: d\r\n.\r\n", "+OK\r\nA: b\r\nC: d\r\n"},
        {"+OK\r\nA: b\r\nC: d", "+OK\r\nA: b\r\nC: d"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.block, HeaderBlockOfTopReply(c.reply));
}

// The key runs from year to second with fixed widths, so comparing keys as text orders them by
// time. The offset is in minutes: 23:30:05 on 31 Dec 2007 plus 60 becomes 00:30:05 on 1 Jan 2008,
// carrying over day, month and year. Missing seconds count as 00, and a blank date gives zeros,
// which sort before real dates.
TEST(HeaderRow, SortKeyHasTheTimeWithSecondsInLocalTime) {
    struct Case {
        const char* date;
        int utcOffset;
        const char* key;
    } cases[] = {
        {"05 Mar 2007 09:14:37", 0, "2007030509:14:37"},
        {"05 Mar 2007 09:14", 0, "2007030509:14:00"},
        {"31 Dec 2007 23:30:05", 60, "2008010100:30:05"},
        {"                 ", 0, "0000000000:00:00"},
    };
    for (const Case& c : cases) {
        std::string date = c.date;
        // "+0000": the zone GetMessageDate gives with these dates
        EXPECT_EQ(c.key, HeaderDateSortKey(date, "+0000", c.utcOffset)) << c.date;
    }
}

// The window tests below compare the boxes with the results of these same functions, so the
// wording itself is pinned only here, including the singular and plural forms and the double blank
// before "and".
TEST(PendingMarks, QuestionTexts) {
    EXPECT_EQ("You have marked 1 sender to be blacklisted.\r\n\r\nDo you want to blacklist this sender  and remove "
              "the messages from the server now?",
              BlackListMarksQuestion(1));
    EXPECT_EQ("You have marked 2 senders to be blacklisted.\r\n\r\nDo you want to blacklist these senders  and remove "
              "the messages from the server now?",
              BlackListMarksQuestion(2));
    EXPECT_EQ("You have marked 3 messages to DOWNLOAD from the server.\r\n\r\nQuit anyway?", DownloadMarksQuestion(3));
    EXPECT_EQ("You have marked 1 message to delete from the server.\r\n\r\nDo you want to delete this message now?",
              DeleteMarksQuestion(1));
    EXPECT_EQ("Reminder.\r\nYou have 4 unsent messages in the OutBox.\r\n\r\nQuit anyway?", UnsentMessagesReminder(4));
}

// ---- Marks left in the header lists --------------------------------------------------------

namespace {

// The two header lists in a window of the test's own, and a program folder for the outbox.
class PendingMarksTest : public testing::Test {
protected:
    // The controls must be registered before a dialog with grids is opened. A failed ASSERT leaves
    // SetUp at once, which is why TearDown has to cope with a missing dialog.
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        ProgramFolder = folder;
        stand_in::SetMainMeasures(false);
        dlg = stand_in::OpenDialog("marks");
        ASSERT_NE(dlg, nullptr);
        stand_in::AddHeaderGrids(dlg);
        stand_in::BuildHeaderGrids(dlg);
        // With 0 here TestPendingMarks would return 1 without asking anything, and the question
        // tests would have no boxes to check.
        HeadersFetched = 1;
    }
    void TearDown() override {
        if (dlg) DestroyWindow(dlg);
        // HeaderLists is global and outlives the fixture, so handles of the destroyed window must
        // not stay in it for the next test.
        HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
        testing_support::DeleteTree(folder);
    }
    // Rows of (account, number, column 3, column 4, column 10, column 19).
    struct Marks {
        const char* account;
        const char* number;
        // "BL" counts for the black list question unless the sender column already holds '#'.
        const char* list;
        const char* del;
        const char* download;
        const char* sender;
    };
    static void Fill(HWND grid, std::initializer_list<Marks> rows) {
        GridResetRows(grid, static_cast<int>(rows.size()));
        // Grid rows are numbered from 1 here, matching the GridGetText calls that read row 1.
        int r = 1;
        for (const Marks& m : rows) {
            std::string text;
            for (int k = 1; k <= 19; ++k) {
                // Columns that Marks does not name get a single blank, the same filler that real
                // rows use.
                const char* v = k == 1 ? m.account : k == 2 ? m.number : k == 3 ? m.list : k == 4 ? m.del
                              : k == 10 ? m.download : k == 19 ? m.sender : " ";
                text += v;
                // Here field 19 is closed by 255 too, unlike in the rows from
                // BuildServerHeaderRow.
                text += '\xFF';
            }
            GridSetRowText(grid, r++, text);
        }
    }
    std::string folder;
    HWND dlg = nullptr;
};

}  // namespace

TEST_F(PendingMarksTest, NothingIsAskedBeforeTheFirstFetch) {
    HeadersFetched = 0;
    // The row carries all three kinds of mark, so the result 1, meaning go on, can come only from
    // HeadersFetched being 0.
    Fill(HeaderLists.MainHeaderGrid, {{"1", "1", "BL", "Del", "D/L", " "}});
    EXPECT_EQ(1, TestPendingMarks(0));
}

TEST_F(PendingMarksTest, DownloadMarksAskAndNoKeepsTheMarks) {
    // One counted row in each list gives the 2 in the question, so both grids are added up.
    Fill(HeaderLists.MainHeaderGrid, {{"1", "1", "  ", " ", "D/L", " "}, {"", "", " ", " ", "D/L", " "}});
    Fill(HeaderLists.KnownHeaderGrid, {{"1", "2", " ", " ", "D/L", "\xAE"}});
    // The answers are used up in order, one for each box shown, and Texts gives the boxes' texts
    // in the same order.
    BoxAnswers answers({"No"});
    EXPECT_EQ(0, TestPendingMarks(0));
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_EQ(DownloadMarksQuestion(2), answers.Texts()[0]) << "the row without numbers does not count";
    // Column 10, row 1: answering No must leave the mark in both grids.
    EXPECT_EQ("D/L", GridGetText(HeaderLists.MainHeaderGrid, 10, 1));
    EXPECT_EQ("D/L", GridGetText(HeaderLists.KnownHeaderGrid, 10, 1));
}

// The order is black list, download, delete and, only when quitting, the reminder of unsent mail.
// No at the first question and Yes at the second both lead on to the next one.
TEST_F(PendingMarksTest, QuestionsFollowEachOtherAndCancelStays) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        int quitting;
        int result;
        size_t boxes;
    } cases[] = {
        // black list question (No), download (Yes), delete (Cancel): stay
        {"cancel at the delete question", {"No", "Yes", "Cancel"}, 0, 0, 3},
        // ... delete answered No: go on
        {"no deletion", {"No", "Yes", "No"}, 0, 1, 3},
        // quitting with two unsent messages, reminder answered No: stay
        {"unsent messages", {"No", "Yes", "No", "No"}, 1, 0, 4},
        {"quit anyway", {"No", "Yes", "No", "Yes"}, 1, 1, 4},
    };
    // CreateDirectoryA makes only the last level of a path, so each level needs its own call.
    ASSERT_TRUE(CreateDirectoryA((folder + "OM_Data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "OM_Data\\MAILBOX").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "OM_Data\\MAILBOX\\Outbox").c_str(), nullptr));
    // These two files are the "2 unsent messages" of the reminder; they stay in place for all
    // cases.
    ASSERT_TRUE(testing_support::WriteBytes(folder + "OM_Data\\MAILBOX\\Outbox\\a.htm", "x"));
    ASSERT_TRUE(testing_support::WriteBytes(folder + "OM_Data\\MAILBOX\\Outbox\\b.htm", "x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both grids are refilled for each case, so marks changed by the previous run cannot alter
        // the counts. The delete count of 2 is one row from each grid.
        Fill(HeaderLists.MainHeaderGrid, {{"1", "1", "BL", " ", " ", " "},      // counted for the black list
                              {"1", "2", "BL", "Del", " ", "#"},    // black-listed already: not
                              {"2", "1", " ", " ", "D/L", " "}});
        Fill(HeaderLists.KnownHeaderGrid, {{"1", "3", " ", "Del", " ", "\xAE"}});
        AppPaths.CurrentMailboxFolder = "inbox";
        BoxAnswers answers(c.answers);
        EXPECT_EQ(c.result, TestPendingMarks(c.quitting));
        std::vector<std::string> texts = answers.Texts();
        // Must be an ASSERT, because the lines below index into texts.
        ASSERT_EQ(c.boxes, texts.size());
        EXPECT_EQ(BlackListMarksQuestion(1), texts[0]);
        EXPECT_EQ(DownloadMarksQuestion(1), texts[1]);
        EXPECT_EQ(DeleteMarksQuestion(2), texts[2]);
        if (c.boxes > 3) EXPECT_EQ(UnsentMessagesReminder(2), texts[3]);
        // Applies to the "unsent messages" case only: staying after the reminder switches the
        // current folder from "inbox" to the outbox. The comparison is exact, so the lower-case
        // path matters although Windows ignores case on disk.
        if (c.quitting && !c.result) EXPECT_EQ(folder + "om_data\\mailbox\\outbox\\", AppPaths.CurrentMailboxFolder);
    }
}

// Letter case is ignored, but a host part before "gmail.com" is needed: the bare domain fails, and
// so does "pop.mygmail.com", where the name merely ends in the same letters.
TEST(GoogleMail, HostsAndTipText) {
    struct Case {
        const char* host;
        bool google;
    } cases[] = {{"pop.gmail.com", true}, {"POP.GMail.COM", true}, {"gmail.com", false},
                 {"pop.mygmail.com", false}, {"pop.example.com", false}};
    for (const Case& c : cases) EXPECT_EQ(c.google, IsGoogleMailHost(c.host)) << c.host;
    const std::string text = GoogleMailTipText();
    EXPECT_EQ(0u, text.find("\r\nATTENTION!\r\n\r\nGoogle Mail REMOVES messages immediately"));
    EXPECT_NE(std::string::npos, text.find("on the server...\r\n\r\nThis also applies"));
    EXPECT_NE(std::string::npos, text.find("removed by GMail !!\r\n\r\nYou are best advised"));
    // The phrase is 18 characters long, so this position means that the text ends with it. As find
    // returns the first match, the phrase must not occur earlier either.
    EXPECT_EQ(text.size() - 18, text.find("on the D/L button."));
}
