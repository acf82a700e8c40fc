/*
 * Checks the lists of known senders from the format of one line up to the windows a hit opens.
 * Tests that need files share a fixture that points the global list paths into a temporary folder,
 * so they write raw bytes, call the list code and compare the bytes or answers that come back. The
 * two address tables put their questions both to the lookups on files and to a SenderLists loaded
 * from the same files, and the answers have to match. A shown hit runs modal windows on the test's
 * own thread; a thread timer closes them while they pump and leaves what it saw in one global
 * record, which the test reads once the lookup has returned.
 */
#include <gtest/gtest.h>
#include "accessories/notepad.h"
#include "base/paths.h"
#include "contacts/sender_lists.h"
#include "base/files.h"
#include "support/full_disk.h"
#include "support/box_answers.h"
#include "support/program_folder.h"
#include "support/dialog_fixture.h"
#include <functional>
#include <set>

using namespace testing_support;

namespace {

// A fresh program folder with the three list paths pointed into it.
class ListFolder : public ::testing::Test {
protected:
    // None of the three list files is created here, so a test that writes none of them starts with
    // missing lists. AppPaths is global and is not put back afterwards; each test of this fixture
    // gets its own values from here.
    void SetUp() override {
        // The list names are joined on directly, so this path has to end with a separator.
        folder_ = NewTempFolderPath("lists");
        // Creation fails if the folder already exists, which keeps leftovers out of a test. A
        // fatal failure in SetUp also stops the test body from running.
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        AppPaths.BlackListPath = folder_ + "om-black.dat";
        AppPaths.WhiteListPath = folder_ + "om-white.dat";
        AppPaths.BlockedDomainsPath = folder_ + "om-dom.dat";
    }
    // Runs after a failed assertion in the test body as well, so the folder goes either way.
    void TearDown() override { DeleteTree(folder_); }
    // Takes no notice of whether the read worked. A test that needs to know whether a file exists
    // asks PathExists.
    static std::string Read(const std::string& path) {
        std::string bytes;
        ReadBytes(path, bytes);
        return bytes;
    }
    std::string folder_;
};

// Counts the thread's non-child windows through the int whose address travels in the LPARAM.
// Hidden windows count too, so a result of 0 also rules out a window that was created but not
// shown.
int TopLevelWindowsOfThread() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND, LPARAM n) {
        ++*reinterpret_cast<int*>(n);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Closes what a shown lookup opens: OK on the message box (its text control is 8302), then the
// note pad. Runs from a thread timer while the modal windows pump.
struct ShownWindows {
    // One text for each box met, in order, so a size other than 1 reveals a missing or a second
    // box.
    std::vector<std::string> boxTexts;
    int notePads = 0;
    std::string padCaption, padSearch;  // the last note pad's
    bool padUp = false;
    // Windows already answered. The closing messages are posted, so a later tick can still find
    // the same window open; without this set it would be counted twice.
    std::set<HWND> handled;
    // Tick count at the start of the lookup, from which the timer measures its time limit.
    DWORD start = 0;
};
// Global because a timer procedure receives no pointer of the caller's through which it could
// reach the record.
ShownWindows g_shown;

// Goes through the thread's visible top-level windows at each tick. One with control 8302 is taken
// for the message box; any other is taken for the note pad, so a test using this must have no
// further visible window of its own on the thread.
void CALLBACK CloseShownWindows(HWND, UINT, UINT_PTR, DWORD) {
    // The unsigned subtraction stays right when the tick count wraps: with a start of 4294967000
    // and a present value of 704 it gives 1000 ms. After 20 seconds windows that were already
    // answered are answered again, so one that missed its first messages does not block the run;
    // the counts then exceed 1 and the test fails.
    bool giveUp = GetTickCount() - g_shown.start > 20000;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM giveUp) {
        // A window still hidden is passed over without being marked, so a later tick can deal with
        // it once it shows.
        if (!IsWindowVisible(w) || (g_shown.handled.count(w) && !giveUp)) return TRUE;
        g_shown.handled.insert(w);
        if (HWND text = GetDlgItem(w, 8302)) {
            g_shown.boxTexts.push_back(testdlg::TextOf(text));
            // The OK button is found by class and caption among the direct children, then pressed
            // with a space key. Posting both key messages lets this callback return before the box
            // begins to close.
            for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (testdlg::ClassOf(c) == "XPBUTTON" && testdlg::TextOf(c) == "OK") {
                    PostMessageA(c, WM_KEYDOWN, VK_SPACE, 1);
                    PostMessageA(c, WM_KEYUP, VK_SPACE, 0xC0000001);
                }
        } else {
            // What the pad shows has to be read before the close message goes out, as the window
            // and its controls are gone afterwards.
            ++g_shown.notePads;
            g_shown.padCaption = testdlg::TextOf(w);
            g_shown.padSearch = testdlg::TextOf(GetDlgItem(w, NotePadId::SearchBox));
            g_shown.padUp = IsDlgButtonChecked(w, NotePadId::Up) == BST_CHECKED;
            PostMessageA(w, WM_CLOSE, 0, 0);
        }
        return TRUE;
    }, giveUp);
}

// Calls the lookup with showing switched on and returns its answer, 0 for a listed address. The
// call comes back after the windows are closed, which relies on their message loops dispatching
// the timer that was set just before.
int CheckShown(int (*check)(const std::string&, int), const std::string& address) {
    // Emptied for each lookup, because Windows may reuse a handle: an old entry in the handled set
    // would make the timer skip a new window.
    g_shown = {};
    g_shown.start = GetTickCount();
    // Without a window the system picks the timer's id, so the returned value is the one to pass
    // to KillTimer.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseShownWindows);
    int result = check(address, 1);
    KillTimer(nullptr, timer);
    return result;
}

const std::string kBlackLines =
    "spam@example.com                                  Mon, 1 Jan 2024 10:00 Reply@Example.com\r\n"
    " lead@example.com                                 the line starts with a blank\r\n"
    "\r\n"
    "nodomain\r\n"
    "Both@Blocked.org x\r\n"
    "bare@lf.net\n"
    "last@nolinebreak.com";
// The last, empty line is there for the address "x@", whose domain is empty and must not match it.
const std::string kDomains =
    "blocked.org\r\n"
    "Caps.Net\r\n"
    "spaced.net  \r\n"
    "\r\n";
const std::string kWhite =
    "friend@example.com                      Friend@example.com\r\n"
    "  indented@example.com                  Indented\r\n";

}  // namespace

// Addresses are trimmed in both list formats, but the black list keeps their case while the white
// list lowers it.
TEST(SenderListLines, AreWrittenByteForByte) {
    // The black list pads the address to 50 characters: 16 characters get 34 blanks and 49 get
    // one. From 50 characters on a single blank follows, so the key still ends at a blank. Date
    // and reply address are also parted by one blank, even when either is empty.
    const std::string a50(46, 'a');  // + "@x.y" = 50 characters
    struct Row {
        std::string written, expected;
    } rows[] = {
        {BlackListLine("  Spam@Example.com ", "Mon, 1 Jan 2024", "  Reply@Example.com  "),
         "Spam@Example.com" + std::string(34, ' ') + "Mon, 1 Jan 2024 Reply@Example.com\r\n"},
        {BlackListLine(a50 + "@x.y", "d", "r"), a50 + "@x.y d r\r\n"},
        {BlackListLine(a50 + "@x.yz", "d", ""), a50 + "@x.yz d \r\n"},
        {BlackListLine(std::string(45, 'b') + "@x.y", "", "r"), std::string(45, 'b') + "@x.y  r\r\n"},
        {WhiteListLine(" Friend@Example.COM ", "  JOHN smith@x.com "),
         "friend@example.com" + std::string(22, ' ') + "John Smith@x.com\r\n"},
        {WhiteListLine(std::string(36, 'w') + "@x.y", "n"), std::string(36, 'w') + "@x.y  N\r\n"},
        {WhiteListLine(std::string(35, 'w') + "@x.y", "n"), std::string(35, 'w') + "@x.y N\r\n"},
        {WhiteListLine(std::string(37, 'w') + "@x.y", ""), std::string(37, 'w') + "@x.y  \r\n"},
        {BlockedDomainLine("  Example.COM "), "example.com\r\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.written, row.expected);
}

TEST(SenderListLines, ReaderRuleAndHeaderValues) {
    // The key is the lower-cased text before the first blank. A line that starts with a blank
    // therefore has an empty key and lists nobody.
    struct Row {
        std::string line, key;
    } keys[] = {
        {"Spam@Example.COM   Mon, 1 Jan", "spam@example.com"},
        {"only@key.com", "only@key.com"},
        {" lead@example.com rest", ""},
        {"", ""},
        {"\xC9T\xC9@x.fr note", "\xE9t\xE9@x.fr"},  // Windows-1252 letters lower-case too
    };
    for (const Row& row : keys) EXPECT_EQ(ListLineKey(row.line), row.key) << row.line;

    // Control characters are dropped, not replaced by a blank, so the two lines close up into one
    // value. Bytes above 127 are letters here and stay, as the next check shows.
    EXPECT_EQ(CleanHeaderValue("evil@x.com\r\nvictim@y.com\tz\x01\x7F"), "evil@x.comvictim@y.comz");
    EXPECT_EQ(CleanHeaderValue("\xC9t\xE9 <a@b.c>"), "\xC9t\xE9 <a@b.c>");
    // A header may name several posting addresses; the text before the first comma or semicolon
    // counts, trimmed.
    EXPECT_EQ(FirstPostingAddress("  list@x.com , other@y.com"), "list@x.com");
    EXPECT_EQ(FirstPostingAddress("a@x.com;b@y.com"), "a@x.com");
    // The domain begins after the first "@", so a second one stays part of it.
    EXPECT_EQ(DomainOfAddress(" A@B@Blocked.ORG "), "b@blocked.org");
    EXPECT_EQ(DomainOfAddress("no-at"), "");
}

// Every case runs through the lookup that reads the files and through the loaded sets, which
// must agree with it.
TEST_F(ListFolder, BlackListAndBlockedDomainsOverATableOfAddresses) {
    WriteBytes(AppPaths.BlackListPath, kBlackLines);
    WriteBytes(AppPaths.BlockedDomainsPath, kDomains);
    struct Row {
        const char* address;
        SenderListHit hit;
    } rows[] = {
        {"spam@example.com", SenderListHit::BlackList},
        {"  SPAM@Example.COM  ", SenderListHit::BlackList},  // case and blanks around
        {"spam@example.co", SenderListHit::None},
        {"nodomain", SenderListHit::None},                     // no "@": never listed
        {"lead@example.com", SenderListHit::None},             // its line starts with a blank
        {"bare@lf.net", SenderListHit::BlackList},             // a hand-edited line ending in LF only
        {"last@nolinebreak.com", SenderListHit::BlackList},
        {"both@blocked.org", SenderListHit::BlackList},        // the black list comes first
        {"anyone@BLOCKED.org", SenderListHit::BlockedDomain},
        {"x@sub.blocked.org", SenderListHit::None},            // a parent domain blocks no sub-domain
        {"a@b@blocked.org", SenderListHit::None},              // everything after the first "@"
        {"x@caps.net", SenderListHit::BlockedDomain},          // domain lines compare without case
        {"x@spaced.net", SenderListHit::BlockedDomain},        // and trimmed
        {"x@", SenderListHit::None},                           // the empty line blocks nothing
        {"", SenderListHit::None},
    };
    SenderLists lists;
    // No white list was written in this test, so loading has to accept a missing file, and the
    // white check in the loop must find nothing for any address.
    lists.LoadFiles(AppPaths.BlackListPath, AppPaths.WhiteListPath, AppPaths.BlockedDomainsPath);
    for (const Row& row : rows) {
        SenderListNotice notice = FindInBlackLists(row.address, AppPaths.BlackListPath, AppPaths.BlockedDomainsPath);
        EXPECT_EQ(notice.Hit, row.hit) << row.address;
        EXPECT_EQ(lists.BlackHit(row.address), row.hit) << row.address;
        // Takes its paths from AppPaths and answers 0 for a hit in either list, 1 for none. The
        // kind of hit can be seen only in the two checks above.
        EXPECT_EQ(CheckBlackList(row.address, 0), row.hit == SenderListHit::None ? 1 : 0) << row.address;
        EXPECT_EQ(lists.WhiteHit(row.address), SenderListHit::None);
    }
    EXPECT_EQ(TopLevelWindowsOfThread(), 0);  // show = 0 shows nothing
}

TEST_F(ListFolder, NoticesNameTheKeyAndOpenTheListAtIt) {
    WriteBytes(AppPaths.BlackListPath, kBlackLines);
    WriteBytes(AppPaths.BlockedDomainsPath, kDomains);
    WriteBytes(AppPaths.WhiteListPath, kWhite);

    // The notice carries the trimmed, lower-cased key and not the address as it was passed in.
    SenderListNotice black = FindInBlackLists(" Spam@Example.com", AppPaths.BlackListPath, AppPaths.BlockedDomainsPath);
    EXPECT_EQ(black.Text, "ATTENTION!\r\n\r\nspam@example.com\r\n\r\nSender is in the OM BLACK LIST.");
    EXPECT_EQ(black.Flags, 64u);
    EXPECT_EQ(black.NotePadFile, AppPaths.BlackListPath);
    EXPECT_EQ(black.SearchText, "spam@example.com");

    // The text names the whole address, while the search text holds just the domain, as that is
    // what stands in the file. The line break in front of it ties the match to the start of a
    // line.
    SenderListNotice domain = FindInBlackLists("Who@Caps.NET", AppPaths.BlackListPath, AppPaths.BlockedDomainsPath);
    EXPECT_EQ(domain.Text, "ATTENTION!\r\n\r\nwho@caps.net\r\n\r\nSender sends from a BLACKLISTED DOMAIN.");
    EXPECT_EQ(domain.Flags, 64u);
    EXPECT_EQ(domain.NotePadFile, AppPaths.BlockedDomainsPath);
    EXPECT_EQ(domain.SearchText, "\r\ncaps.net");

    SenderListNotice white = FindInWhiteList("FRIEND@example.com ", AppPaths.WhiteListPath);
    EXPECT_EQ(white.Hit, SenderListHit::WhiteList);
    EXPECT_EQ(white.Text, "E-mail address:\r\n\r\nfriend@example.com\r\n\r\nis in the OM WHITE LIST.");
    EXPECT_EQ(white.Flags, 48u);
    EXPECT_EQ(white.NotePadFile, AppPaths.WhiteListPath);
    EXPECT_EQ(white.SearchText, "friend@example.com");
}

TEST_F(ListFolder, WhiteListOverATableOfAddresses) {
    WriteBytes(AppPaths.WhiteListPath, kWhite);
    WriteBytes(AppPaths.BlockedDomainsPath, "example.com\r\n");  // the white list has no domain step
    struct Row {
        const char* address;
        int expected;
    } rows[] = {
        {"friend@example.com", 0},
        {" Friend@EXAMPLE.com ", 0},
        {"indented@example.com", 1},
        {"other@example.com", 1},
        {"friend", 1},
    };
    SenderLists lists;
    lists.LoadFiles(AppPaths.BlackListPath, AppPaths.WhiteListPath, AppPaths.BlockedDomainsPath);
    for (const Row& row : rows) {
        EXPECT_EQ(CheckWhiteList(row.address, 0), row.expected) << row.address;
        // Maps the enum to the 0 and 1 that CheckWhiteList returns, so one expected column serves
        // both.
        EXPECT_EQ(lists.WhiteHit(row.address) == SenderListHit::WhiteList ? 0 : 1, row.expected) << row.address;
    }
    EXPECT_EQ(TopLevelWindowsOfThread(), 0);
}

TEST_F(ListFolder, MissingAndEmptyFilesAreEmptyLists) {
    // Showing is switched on in these calls, and no timer is set to answer a box; a false hit
    // would stop the test at a modal window.
    EXPECT_EQ(CheckBlackList("spam@example.com", 1), 1);  // no box: nothing was found
    EXPECT_EQ(CheckWhiteList("friend@example.com", 1), 1);
    WriteBytes(AppPaths.BlackListPath, "");
    WriteBytes(AppPaths.WhiteListPath, "");
    WriteBytes(AppPaths.BlockedDomainsPath, "");
    EXPECT_EQ(CheckBlackList("spam@example.com", 1), 1);
    EXPECT_EQ(CheckWhiteList("friend@example.com", 1), 1);
    SenderLists lists;
    lists.LoadFiles(folder_ + "none1", folder_ + "none2", folder_ + "none3");
    EXPECT_TRUE(lists.BlackKeys.empty() && lists.WhiteKeys.empty() && lists.BlockedDomains.empty());
    // Loading a missing list must not create it.
    EXPECT_FALSE(PathExists(folder_ + "none1"));
}

TEST_F(ListFolder, BlackListingAppendsOnlyNewSendersInTheLineFormat) {
    WriteBytes(AppPaths.BlackListPath, "old@example.com   note");  // hand-edited, no final line break
    WriteBytes(AppPaths.BlockedDomainsPath, "Blocked.org \r\n");
    // Two of the six entries are written. The first shows that only the first posting address is
    // taken and that its case is kept; the fourth is then refused as the same sender in other
    // case, so the batch has to remember what it has just added.
    std::vector<BlackListEntry> entries = {
        {" New@Example.com , second@example.com", "Tue, 2 Jan 2024", " reply@example.com "},
        {"OLD@example.com", "d", "r"},          // already listed
        {"someone@blocked.org", "d", "r"},      // blocked domain
        {"new@example.com", "d", "r"},          // earlier in this batch
        {"no-at-sign", "d", "r"},
        {"Other@x.net;y@z.net", "Wed", "Other@x.net"},
    };
    EXPECT_EQ(AddToBlackList(entries), 2);
    // The old last line gets its missing line break first, otherwise the new address would run on
    // from "note". The padding follows from the lengths: 15 + 35 and 11 + 39 both make 50.
    EXPECT_EQ(Read(AppPaths.BlackListPath),
              "old@example.com   note\r\n"
              "New@Example.com" + std::string(35, ' ') + "Tue, 2 Jan 2024 reply@example.com\r\n"
              "Other@x.net" + std::string(39, ' ') + "Wed Other@x.net\r\n");
    EXPECT_EQ(AddToBlackList(entries), 0);  // all listed now; the file is not touched
    EXPECT_EQ(CheckBlackList("other@x.net", 0), 0);
}

TEST_F(ListFolder, HeaderValuesCannotPlantExtraLines) {
    // Each value carries a CR LF followed by a second address, which would begin a line and become
    // a key of its own if the break reached the file.
    std::vector<BlackListEntry> entries = {
        {"evil@x.com\r\nvictim@y.com", "Mon\r\nfriend@z.com", "r\neve@z.com"},
    };
    ASSERT_EQ(AddToBlackList(entries), 1);
    ASSERT_TRUE(AddToWhiteList("pal@x.com\r\nhostile@y.com", "Pal\r\nattacker@y.com x"));
    ASSERT_TRUE(AddToBlockedDomains({"bad.com\r\ngood.com"}));

    std::string black = Read(AppPaths.BlackListPath);
    // The joined address has 10 + 12 = 22 characters and so gets 28 blanks up to column 50.
    EXPECT_EQ(black, "evil@x.comvictim@y.com" + std::string(28, ' ') + "Monfriend@z.com reve@z.com\r\n");
    std::string white = Read(AppPaths.WhiteListPath);
    EXPECT_EQ(white, "pal@x.comhostile@y.com" + std::string(18, ' ') + "Palattacker@y.com X\r\n");
    EXPECT_EQ(Read(AppPaths.BlockedDomainsPath), "bad.comgood.com\r\n");
    // The second addresses are still in the files, but inside a line, where no lookup takes them
    // for a key.
    for (const char* address : {"victim@y.com", "friend@z.com", "eve@z.com"}) EXPECT_EQ(CheckBlackList(address, 0), 1);
    EXPECT_EQ(CheckBlackList("x@good.com", 0), 1);
    EXPECT_EQ(CheckWhiteList("hostile@y.com", 0), 1);
    EXPECT_EQ(CheckWhiteList("attacker@y.com", 0), 1);
}

TEST_F(ListFolder, WhiteListAndBlockedDomainsAppend) {
    ASSERT_TRUE(AddToWhiteList(" Friend@Example.com", "JOHN SMITH"));
    ASSERT_TRUE(AddToWhiteList("b@x.com", "b"));
    EXPECT_EQ(Read(AppPaths.WhiteListPath), "friend@example.com" + std::string(22, ' ') + "John Smith\r\n" + "b@x.com" +
                                                std::string(33, ' ') + "B\r\n");
    // The existing line ends in LF alone and has trailing blanks. It counts as complete and keeps
    // its bytes, yet "old.ORG" is recognised as listed.
    WriteBytes(AppPaths.BlockedDomainsPath, "Old.org  \n");
    // Two of the five names are added: "old.ORG" is in the file, the second "new.org" repeats the
    // first one of this call, and the empty name is skipped.
    ASSERT_TRUE(AddToBlockedDomains({" NEW.org", "old.ORG", "new.org", "", "last.net"}));
    EXPECT_EQ(Read(AppPaths.BlockedDomainsPath), "Old.org  \nnew.org\r\nlast.net\r\n");
}

TEST_F(ListFolder, RemovalComparesLikeTheLookups) {
    const std::string list =
        "Spam@Example.com     note one\r\n"
        "keep@example.com     note two\r\n"
        " spam@example.com    starts with a blank, matches nothing\r\n"
        "other@blocked.org x\n"
        "SPAM@example.com\r\n";
    // Both spellings of the address go, at the first and the last line. What stays keeps its
    // bytes, including the line that ends in LF alone.
    EXPECT_EQ(RemoveAddressLines(list, {"  spam@EXAMPLE.com "}),
              "keep@example.com     note two\r\n"
              " spam@example.com    starts with a blank, matches nothing\r\n"
              "other@blocked.org x\n");
    // Works on lines that hold addresses: a line goes when the domain of its address is the given
    // one.
    EXPECT_EQ(RemoveDomainLines(list, {" Blocked.ORG"}),
              "Spam@Example.com     note one\r\n"
              "keep@example.com     note two\r\n"
              " spam@example.com    starts with a blank, matches nothing\r\n"
              "SPAM@example.com\r\n");
    // The line with a blank in front has an empty key; an empty address must not match it, or the
    // line would be lost.
    EXPECT_EQ(RemoveAddressLines(list, {""}), list);

    WriteBytes(AppPaths.BlackListPath, list);
    ASSERT_TRUE(RemoveFromBlackList({"SPAM@example.com", "other@blocked.org"}));
    EXPECT_EQ(Read(AppPaths.BlackListPath),
              "keep@example.com     note two\r\n"
              " spam@example.com    starts with a blank, matches nothing\r\n");
    EXPECT_EQ(CheckBlackList("spam@example.com", 0), 1);

    ASSERT_TRUE(RemoveFromWhiteList({"a@b.c"}));  // a missing list stays missing
    EXPECT_FALSE(PathExists(AppPaths.WhiteListPath));
}

TEST_F(ListFolder, AShownHitTellsTheUserAndOpensTheListAtTheEntry) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    WriteBytes(AppPaths.BlackListPath, kBlackLines);
    WriteBytes(AppPaths.BlockedDomainsPath, kDomains);
    WriteBytes(AppPaths.WhiteListPath, kWhite);
    // The rows cover the three kinds of hit. The box text is searched for a part, while the note
    // pad's file and search text are compared whole.
    struct Row {
        int (*check)(const std::string&, int);
        const char* address;
        std::string boxText, file, search;
    } rows[] = {
        {CheckBlackList, "Spam@Example.com", "spam@example.com", AppPaths.BlackListPath, "spam@example.com"},
        {CheckBlackList, "x@Caps.NET", "BLACKLISTED DOMAIN", AppPaths.BlockedDomainsPath, "\r\ncaps.net"},
        {CheckWhiteList, "friend@example.com", "OM WHITE LIST", AppPaths.WhiteListPath, "friend@example.com"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckShown(row.check, row.address), 0) << row.address;
        // Fatal, because the next line reads the first text.
        ASSERT_EQ(g_shown.boxTexts.size(), 1u) << row.address;
        EXPECT_NE(g_shown.boxTexts[0].find(row.boxText), std::string::npos) << g_shown.boxTexts[0];
        EXPECT_EQ(g_shown.notePads, 1) << row.address;
        EXPECT_EQ(g_shown.padCaption, "OM Pad - " + row.file);
        EXPECT_EQ(g_shown.padSearch, row.search);
        EXPECT_FALSE(g_shown.padUp);
    }
}

// Compared with SystemErrorText itself, so the test does not depend on the wording of the system's
// message.
TEST(SenderListLines, ErrorTextNamesTheFileAndTheReason) {
    const std::string text = ListFileErrorText("C:\\prog\\om-dom.dat", ERROR_DISK_FULL);
    EXPECT_NE(text.find("C:\\prog\\om-dom.dat"), std::string::npos);
    EXPECT_NE(text.find(SystemErrorText(ERROR_DISK_FULL)), std::string::npos) << text;
}

TEST_F(ListFolder, AFullDiskIsToldWithItsReasonAndTheListStaysWhole) {
    const std::string old = "old@example.com   note\r\nkept@example.com   note\r\n";
    WriteBytes(AppPaths.BlackListPath, old);
    WriteBytes(AppPaths.WhiteListPath, old);
    // Each write is wrapped to return true on success; AddToBlackList returns a count, so it is
    // compared with 1.
    struct Case {
        const char* what;
        std::function<bool()> write;
        std::string path;
    } cases[] = {
        {"black list", [] { return AddToBlackList({{"new@example.com", "d", "r"}}) == 1; }, AppPaths.BlackListPath},
        {"white list", [] { return AddToWhiteList("new@example.com", "r"); }, AppPaths.WhiteListPath},
        {"blocked domains", [] { return AddToBlockedDomains({"example.net"}); }, AppPaths.BlockedDomainsPath},
        {"removal", [] { return RemoveFromBlackList({"old@example.com"}); }, AppPaths.BlackListPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, as the first and the last one work on the same file.
        const std::string before = Read(c.path);
        // Must exist before the write, since it takes the message box that the failure brings up.
        BoxAnswers boxes;
        bool written;
        {
            // The inner block ends the shortage before the file is read back and the next case
            // begins.
            FullDisk disk(5);  // room for a few bytes of the new list, then nothing
            written = c.write();
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(ListFileErrorText(c.path, ERROR_DISK_FULL)), std::string::npos)
            << boxes.Texts()[0];
        // The old list must survive byte for byte: a write that cut the file first and then ran
        // out of room would fail here.
        EXPECT_EQ(Read(c.path), before);
    }
}
