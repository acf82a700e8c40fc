/*
 * Checks the message rules from their text form up to the window that edits them. The first tests
 * take the steps one by one: parsing and formatting the rules file, cleaning and ordering rules,
 * matching a sender and subject, finding a message's folder, and making the backup. The window
 * tests then run ShowMessageRules and work its controls from a WindowWatch callback, which stores
 * what it sees so that it can be checked once the window has closed. The paths in AppPaths, the
 * folder chooser and the backup flag are shared by the whole process, so a test has to set or
 * reset those it depends on before the window opens.
 */
#include "contacts/rules.h"
#include <gtest/gtest.h>
#include "support/program_folder.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "contacts/rules_window.h"
#include "egrid32pro.h"
#include "toolkit/choosers.h"
#include "toolkit/grid.h"
#include "toolkit/xpbutton.h"
#include "support/address_book_answers.h"
#include "support/temp_folder.h"
#include "support/window_steps.h"
#include "support/window_watch.h"

TEST(RulesFile, ReadsQuotedFieldsAndWritesThemBackWithCrLf) {
    // Mixes CR LF with bare LF and has a blank line, which must not become a rule: four lines give
    // three rules.
    const std::string text =
        "\"bob@x.org\",\"\",\"c:\\mail\\bob\"\r\n"
        "\n"
        "\"@lists.net\",\"weekly, digest\",\"c:\\mail\\lists\"\n"
        "\"\",\"invoice\",\"c:\\mail\\bills\"\r\n";
    const std::vector<MessageRule> rules = ParseRules(text);
    ASSERT_EQ(3u, rules.size());
    EXPECT_EQ("@lists.net", rules[1].From);
    EXPECT_EQ("weekly, digest", rules[1].Words) << "a comma inside quotes belongs to the field";
    EXPECT_EQ("c:\\mail\\bills", rules[2].Folder);
    // Writing puts quotes around empty fields too and ends each line with CR LF, whatever the line
    // end was when it was read.
    EXPECT_EQ(
        "\"bob@x.org\",\"\",\"c:\\mail\\bob\"\r\n\"@lists.net\",\"weekly, digest\",\"c:\\mail\\lists\"\r\n"
        "\"\",\"invoice\",\"c:\\mail\\bills\"\r\n",
        FormatRules(rules));

    // A line cut short gives empty fields rather than taking the next line's.
    const std::vector<MessageRule> short_ = ParseRules("\"a@b.c\"\r\n\"\",\"x\",\"d\"\r\n");
    // The first line has one field of three. Its other two stay empty, and the second line is
    // still read as a rule of its own.
    ASSERT_EQ(2u, short_.size());
    EXPECT_EQ("", short_[0].Words);
    EXPECT_EQ("", short_[0].Folder);
    EXPECT_EQ("x", short_[1].Words);
}

TEST(RulesFile, CleansFieldsTheWayTheWindowStoresThem) {
    // Quotes are removed from all three fields, since the file uses them to mark where a field
    // begins and ends. The address also loses its angle brackets, and the address and folder are
    // lower-cased.
    const MessageRule r = CleanRule("  \"Bob\" <Bob@Example.ORG> ", "Say \"Hi\"", "C:\\Mail\\\"Bob\"");
    EXPECT_EQ("  bob bob@example.org ", r.From) << "blanks are kept as typed";
    EXPECT_EQ("Say Hi", r.Words) << "case of the words is kept";
    EXPECT_EQ("c:\\mail\\bob", r.Folder);
    EXPECT_EQ("ab", CleanRule("a\r\nb", "", "f").From) << "a line break cannot split a rule";
}

TEST(RulesFile, OrdersByAddressWithWordedRulesFirst) {
    const std::vector<MessageRule> ordered = OrderRules({
        {"zed@x.org", "", "z"},
        {"Bob@x.org", "", "b-all"},
        {"bob@x.org", "invoice", "b-invoice"},
        {"amy@x.org", "", "a"},
        {"bob@x.org", "report", "b-report"},
    });
    std::vector<std::string> folders;
    for (const MessageRule& r : ordered) folders.push_back(r.Folder);
    EXPECT_EQ((std::vector<std::string>{"a", "b-invoice", "b-report", "b-all", "z"}), folders);
}

TEST(RulesFile, FirstMatchingRuleWinsForEveryKindOfRule) {
    // The position in this list is the result of MatchRule, so moving or inserting a rule changes
    // the expected numbers below.
    const std::vector<MessageRule> rules = {
        {"boss@work.com", "urgent", "f-boss-urgent"},
        {"boss@work.com", "", "f-boss"},
        {"@lists.net", "", "f-lists"},
        {"", "Invoice", "f-invoice"},
        {"news", "weekly", "f-weekly"},  // a word without "@" is a subject rule
        {"nofolder@x.org", "", "  "},    // never stored by the window: ignored
        {"other", "", "f-never"},        // no "@" and no words: matches nothing
    };
    struct Case {
        const char* sender;
        const char* subject;
        // The index of the matching rule, or -1 when none matches.
        int expected;
    } cases[] = {
        {"boss@work.com", "URGENT: call me", 0},
        {" Boss@Work.com ", "lunch", 1},
        {"anna@lists.net", "anything", 2},
        {"anna@LISTS.net", "", 2},
        {"anna@sub.lists.net", "x", -1},
        {"someone@else.org", "Your invoice 42", 3},
        {"someone@else.org", "the WEEKLY news", 4},
        {"nofolder@x.org", "", -1},
        {"other", "", -1},
        {"?", "hello", -1},
        {"boss@work.com", "your invoice", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, MatchRule(rules, c.sender, c.subject)) << c.sender << " / " << c.subject;
}

TEST(RulesFile, MessageGoesToTheRuleFolderWhichIsCreated) {
    TempFolder folder;
    AppPaths.RulesPath = folder.Path() + "om_rules.txt";
    // Two folder levels that do not exist yet, so both have to be created.
    const std::string target = folder.Path() + "lists\\weekly";
    folder.Write("om_rules.txt", "\"@lists.net\",\"digest\",\"" + target + "\"\r\n");
    // The first message matches only if the encoded part of the subject is decoded to "Digest". In
    // the second the Reply-To address counts before the From address, so the "@lists.net" rule
    // does not apply. The third has the word only in its body, which is not searched.
    struct Case {
        std::string message;
        std::string folder;
    } cases[] = {
        {"From: Anna <anna@lists.net>\r\nSubject: Weekly =?iso-8859-1?Q?Digest?=\r\n\r\nbody", target},
        {"From: anna@lists.net\r\nReply-To: <bob@elsewhere.org>\r\nSubject: digest\r\n\r\n", ""},
        {"From: anna@lists.net\r\nSubject: hello\r\n\r\ndigest in the body only", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.folder, RuleFolderFor(c.message)) << c.message;
        // A file of an earlier version begins with the server's status line.
        EXPECT_EQ(c.folder, RuleFolderFor("+OK 310 octets\r\n" + c.message)) << c.message;
    }
    // Asking for the rule's folder is enough to create it; no message has been stored here.
    const DWORD attributes = GetFileAttributesA(target.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));

    // Uses the message that matched above, so the empty result can only come from the missing
    // file.
    AppPaths.RulesPath = folder.Path() + "missing.txt";
    EXPECT_EQ("", RuleFolderFor(cases[0].message)) << "no rules file, no rule";
}

TEST(RulesFile, BackupCopiesOncePerRun) {
    TempFolder folder;
    const std::string rules = folder.Path() + "om_rules.txt";
    folder.Write("om_rules.BAK", "older backup");
    // Bare LF and no line end after the last rule, so a plain copy of the file can be told from
    // one that was read and written again.
    folder.Write("om_rules.txt", "\"a@b.c\",\"\",\"f\"\n\"\",\"w\",\"g\"");
    // The flag lasts as long as the process, so an earlier test that opened the rules would
    // otherwise keep this backup from being made.
    ResetRulesBackupFlag();
    BackUpRulesOnce(rules);
    // The older backup is replaced by the exact bytes of the rules file, taken before that file is
    // rewritten with CR LF.
    EXPECT_EQ("\"a@b.c\",\"\",\"f\"\n\"\",\"w\",\"g\"", testing_support::FileOrMissing(folder.Path() + "om_rules.BAK"));
    EXPECT_EQ("\"a@b.c\",\"\",\"f\"\r\n\"\",\"w\",\"g\"\r\n", testing_support::FileOrMissing(rules)) << "kept, with CR LF line ends";

    folder.Write("om_rules.txt", "\"changed@b.c\",\"\",\"f\"\r\n");
    BackUpRulesOnce(rules);
    EXPECT_EQ("\"a@b.c\",\"\",\"f\"\n\"\",\"w\",\"g\"", testing_support::FileOrMissing(folder.Path() + "om_rules.BAK"))
        << "the backup keeps the rules as they were at the first opening of the run";

    // With the flag reset, a missing rules file must still lead to neither a backup nor an empty
    // rules file.
    TempFolder empty;
    ResetRulesBackupFlag();
    BackUpRulesOnce(empty.Path() + "om_rules.txt");
    EXPECT_EQ("<missing>", testing_support::FileOrMissing(empty.Path() + "om_rules.BAK"));
    EXPECT_EQ("<missing>", testing_support::FileOrMissing(empty.Path() + "om_rules.txt"));
}

// ---- The window -------------------------------------------------------------------------------

namespace {

// These must equal the ids of the window's own controls, or GetDlgItem finds nothing and the
// commands have no effect.
constexpr int IdFrom = 7711, IdWords = 7712, IdFolder = 7713, IdGrid = 7714, IdNew = 7721, IdClear = 7722, IdFolderButton = 7723,
              IdDone = 7724, IdDelete = 7725, IdAdd = 7726, IdSave = 7727;

using testing_support::ControlVisible;
using testing_support::SendButtonCommand;

// Gives the window the notification that the grid would send for a click in column 1. It is sent
// and not posted, so the window has handled it on return and the record on the stack lives long
// enough. Rows count from 1.
void GridEvent(HWND w, UINT code, int row) {
    GridNotifyRecord record{};
    record.grid = GetDlgItem(w, IdGrid);
    record.controlId = IdGrid;
    record.code = code;
    record.column = 1;
    record.row = row;
    SendMessageA(w, WM_NOTIFY, IdGrid, reinterpret_cast<LPARAM>(&record));
}

// Gives each row as "address|words|folder". Rows with all three cells empty are left out, so the
// result holds only rules.
std::vector<std::string> GridRows(HWND w) {
    HWND grid = GetDlgItem(w, IdGrid);
    std::vector<std::string> rows;
    for (int r = 1; r <= GridRowCount(grid); ++r) {
        std::string row = GridGetText(grid, 1, r) + "|" + GridGetText(grid, 2, r) + "|" + GridGetText(grid, 3, r);
        if (row != "||") rows.push_back(row);
    }
    return rows;
}

// Closes the message box that the window shows over itself and returns its texts.
std::string CloseBoxOver(HWND owner) {
    // Looks again every 20 ms for up to 10 seconds, since the box may not be there yet when this
    // is called. The unsigned subtraction stays right when the tick count wraps around.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            // Only a visible window of this process that is owned by `owner` counts, which leaves
            // out other programs' windows and the Rules window itself.
            if (pid != GetCurrentProcessId() || w == owner || GetWindow(w, GW_OWNER) != owner || !IsWindowVisible(w))
                continue;
            std::string text;
            // The texts of the box's child windows are joined, one to a line, so the message is
            // found by searching and not by comparing the whole.
            for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) text += WindowWatch::TextOf(c) + "\n";
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            // Waits until the box is really gone, so the next call cannot find the same one again.
            for (DWORD gone = GetTickCount(); IsWindow(w) && GetTickCount() - gone < 10000;) Sleep(10);
            return text;
        }
    }
    // No box appeared in time. The empty text then fails the caller's search for its message.
    return "";
}

std::string chosenFolder;
// Answers at once in place of the folder dialog. The value is read when the chooser is called, so
// a test sets chosenFolder beforehand.
std::string ChooseForTest(HWND, const std::string&, const std::string&) { return chosenFolder; }

}  // namespace

TEST(RulesWindow, AddsEditsDeletesAndKeepsTheFileInTheShownOrder) {
    TempFolder folder;
    AppPaths.RulesPath = folder.Path() + "om_rules.txt";
    folder.Write("om_rules.txt", "\"zed@x.org\",\"\",\"c:\\z\"\r\n\"bob@x.org\",\"\",\"c:\\b\"\r\n");
    ResetRulesBackupFlag();
    // Both control classes have to be registered before the window is opened, as its grid and
    // buttons are created from them.
    ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
    RegisterXPButtonClass();
    SetFolderChooser(ChooseForTest);
    chosenFolder = "C:\\Mail\\Bob Reports";

    std::vector<std::string> opened, afterAdd, afterEdit, afterDelete;
    std::string missingFolderBox, duplicateBox, emptyBox, fileAfterAdd;
    bool saveShownWhileEditing = false, addShownAfterSave = false;
    {
        WindowWatch watch("Rules", [&](HWND w) {
            opened = GridRows(w);
            // Posted and not sent, because the click brings up a message box and a sent message
            // would not return until that box was closed. SendButtonCommand is used where no box
            // is expected. The address field is still empty, so this click must be refused.
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IdAdd, BN_CLICKED), 0);
            emptyBox = CloseBoxOver(w);

            // A worded rule for bob: the folder is asked for first, then stored.
            SetDlgItemTextA(w, IdFrom, "<Bob@X.org>");
            SetDlgItemTextA(w, IdWords, "Report");
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IdAdd, BN_CLICKED), 0);
            missingFolderBox = CloseBoxOver(w);
            // After the box is closed, the window still has to take the folder from the chooser.
            // The pause gives it time before the second click, which then stores the rule.
            Sleep(100);
            SendButtonCommand(w, IdAdd);
            afterAdd = GridRows(w);
            fileAfterAdd = testing_support::FileOrMissing(AppPaths.RulesPath);

            // The same address and words again, in other letters: refused.
            SetDlgItemTextA(w, IdFrom, "bob@x.org");
            // Only the address and words make a duplicate, compared without regard to case. The
            // different folder below does not make it a new rule.
            SetDlgItemTextA(w, IdWords, "REPORT");
            SetDlgItemTextA(w, IdFolder, "c:\\other");
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IdAdd, BN_CLICKED), 0);
            duplicateBox = CloseBoxOver(w);
            Sleep(100);
            SendButtonCommand(w, IdClear);

            // Edit the last row.
            GridEvent(w, GN_DOUBLE_CLICK, 3);
            saveShownWhileEditing = ControlVisible(w, IdSave) && !ControlVisible(w, IdAdd);
            SetDlgItemTextA(w, IdFolder, "c:\\zz");
            SendButtonCommand(w, IdSave);
            addShownAfterSave = ControlVisible(w, IdAdd) && !ControlVisible(w, IdSave);
            afterEdit = GridRows(w);

            // A single click selects the row that Delete removes: row 1, the worded rule added
            // above.
            GridEvent(w, GN_CLICK, 1);
            SendButtonCommand(w, IdDelete);
            afterDelete = GridRows(w);
            SendButtonCommand(w, IdDone);
        });
        // Starts at 1 so that the 0 checked afterwards shows a change made by the window.
        RulesWindowRequest request{.OpenRulesAfterSettings = 1};
        ShowMessageRules(nullptr, request);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(0, request.OpenRulesAfterSettings) << "Done clears the settings window's request";
    }
    // The chooser is shared by the whole process, so the test's own is taken out again.
    SetFolderChooser(nullptr);
    EXPECT_EQ((std::vector<std::string>{"bob@x.org||c:\\b", "zed@x.org||c:\\z"}), opened);
    EXPECT_NE(std::string::npos, emptyBox.find("Click the NEW button or type the E-mail address...")) << emptyBox;
    EXPECT_NE(std::string::npos, missingFolderBox.find("Select a folder where to store the message..."));
    EXPECT_EQ((std::vector<std::string>{"bob@x.org|Report|c:\\mail\\bob reports", "bob@x.org||c:\\b", "zed@x.org||c:\\z"}),
              afterAdd);
    EXPECT_EQ("\"bob@x.org\",\"Report\",\"c:\\mail\\bob reports\"\r\n\"bob@x.org\",\"\",\"c:\\b\"\r\n"
              "\"zed@x.org\",\"\",\"c:\\z\"\r\n",
              fileAfterAdd)
        << "the worded rule stands first in the file, as in the window";
    EXPECT_NE(std::string::npos, duplicateBox.find("This address is already in the Rules List...")) << duplicateBox;
    EXPECT_TRUE(saveShownWhileEditing);
    EXPECT_TRUE(addShownAfterSave);
    EXPECT_EQ("zed@x.org||c:\\zz", afterEdit.back());
    EXPECT_EQ((std::vector<std::string>{"bob@x.org||c:\\b", "zed@x.org||c:\\zz"}), afterDelete);
    EXPECT_EQ("\"bob@x.org\",\"\",\"c:\\b\"\r\n\"zed@x.org\",\"\",\"c:\\zz\"\r\n", testing_support::FileOrMissing(AppPaths.RulesPath));
    // The file has been rewritten several times by now, but the backup still holds the rules as
    // they were when the window opened.
    EXPECT_EQ("\"zed@x.org\",\"\",\"c:\\z\"\r\n\"bob@x.org\",\"\",\"c:\\b\"\r\n",
              testing_support::FileOrMissing(folder.Path() + "om_rules.BAK"));
}

// New goes through the real address book: the contact chosen there becomes the rule's address,
// lower-cased.
TEST(RulesWindow, NewTakesTheAddressChosenInTheAddressBookLowerCased) {
    TempFolder folder;
    // Kept so that it can be put back at the end, because other tests in this process read the
    // same setting.
    const std::string oldBook = AppPaths.AddressBookPath;
    AppPaths.RulesPath = folder.Path() + "om_rules.txt";
    AppPaths.AddressBookPath = folder.Path() + "om-abook.dat";
    // The contact is stored in mixed case while the rule must get lower case, so the check on
    // `from` shows that the address was converted.
    ASSERT_TRUE(WriteFileReplacing(AppPaths.AddressBookPath,
                                   AddressRecordBytes(testing_support::CompleteContact("Carol.Case@Example.ORG",
                                                                                       "Carol Case", "Carol"))));
    ResetRulesBackupFlag();
    ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
    RegisterXPButtonClass();
    testing_support::AddressBookAnswers book("carol.case@example.org");
    std::string from;
    {
        WindowWatch watch("Rules", [&](HWND w) {
            // Posted, so the callback can go on to wait while the address book is open.
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IdNew, BN_CLICKED), 0);
            // The field is filled only after the contact has been chosen. If that does not happen
            // within 20 seconds, `from` stays empty and the last check fails, but the window is
            // still closed by Done.
            testing_support::WaitUntil([&] { return !WindowWatch::TextOf(GetDlgItem(w, IdFrom)).empty(); }, 20000);
            from = WindowWatch::TextOf(GetDlgItem(w, IdFrom));
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IdDone, BN_CLICKED), 0);
        });
        RulesWindowRequest request;
        ShowMessageRules(nullptr, request);
        EXPECT_TRUE(watch.Seen());
    }
    AppPaths.AddressBookPath = oldBook;
    // Exactly one opening shows that the address came by way of the address book.
    EXPECT_EQ(1, book.Openings());
    EXPECT_EQ("carol.case@example.org", from);
}
