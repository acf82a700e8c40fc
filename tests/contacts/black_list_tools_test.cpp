// The three black-list windows opened for real and driven as a user would: the options window's
// size, boxes and view commands, the address book check, and the move of domains to the blocked
// domains with every file read back byte for byte.
#include <gtest/gtest.h>
#include <richedit.h>
#include "accessories/notepad.h"
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "contacts/black_list_tools.h"
#include "egrid32pro.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"

using namespace BlackListToolsId;
using testing_support::ControlVisible;
using testing_support::FileOrMissing;
using testing_support::TextOf;
using testing_support::WriteBytes;

namespace {

// The address book bytes of records (address, name).
std::string BookBytes(const std::vector<std::pair<std::string, std::string>>& records) {
    // Records are laid end to end in the order given, which is the order the check meets them in.
    // Each starts from NewAddressRecord, so the fields other than address and name hold what that
    // function puts there.
    std::string bytes;
    for (const auto& [address, name] : records) {
        AddressRecord r = NewAddressRecord();
        SetAddressField(r.ToAddress, address);
        SetAddressField(r.ToName, name);
        bytes += AddressRecordBytes(r);
    }
    return bytes;
}

// A grid notification as the grid sends it.
void Notify(HWND dlg, UINT code, int column, int row) {
    // The message is sent, not posted, for two reasons: record lives on this stack and must
    // outlast the handling, and the cell texts can be read as soon as the call returns. The tests
    // here number rows and columns from 1.
    GridNotifyRecord record{};
    record.grid = GetDlgItem(dlg, BlackListToolsId::Grid);
    record.controlId = BlackListToolsId::Grid;
    record.code = code;
    record.column = column;
    record.row = row;
    SendMessageA(dlg, WM_NOTIFY, BlackListToolsId::Grid, reinterpret_cast<LPARAM>(&record));
}

std::string Picture(const char* name) { return testing_support::TestProgramFolder() + name; }

// Each test gets a temporary folder of its own with the four list paths pointed into it, so a list
// is missing until the test or the window writes it. Whatever is read back was therefore made
// during that test.
class BlackListTools : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        // The move window holds a grid control, and a dialog can't be created when the class of
        // one of its controls is not registered, so this has to succeed before a window opens.
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        folder = testing_support::NewTempFolderPath("blacklist");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        AppPaths.BlackListPath = folder + "om-black.dat";
        AppPaths.BlockedDomainsPath = folder + "om-dom.dat";
        AppPaths.WhiteListPath = folder + "om-white.dat";
        AppPaths.AddressBookPath = folder + "om-abook.dat";
        Settings.Save.AskBlackList = 0;
        Settings.Save.DisableBlackList = 0;
        Settings.Colors.MainBkgColor = RGB(250, 250, 235);
        UpdateStripeColor(Settings.Colors.MainBkgColor);
    }
    void TearDown() override { testing_support::DeleteTree(folder); }

    // Runs the check over the files as they are: Start, then the window as it ended, then OK or
    // Cancel, whichever is shown.
    struct Checked {
        // These are copies taken while the window is still open, as its controls are gone once the
        // modal call returns.
        std::string status;
        std::vector<std::string> lines;
        // startShown begins as true so that steps that did not run fail a test that expects Start
        // to be hidden.
        bool okShown = false, cancelShown = false, startShown = true;
        BlackListCheckOutcome outcome;
    };
    Checked RunCheck(const char* picture = nullptr) {
        Checked c;
        // The driver has to exist before the call that opens the window, since that call blocks
        // until the window closes. The steps therefore do everything, up to and including the
        // click that ends it.
        ModalDriver driver(Start, [&](HWND dlg) {
            // SendMessage returns only when the window has handled the click, so the status, lines
            // and buttons read next are those after the check.
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(Start, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, Start)));
            c.status = TextOf(GetDlgItem(dlg, Status));
            for (int i = 0; i < 4; ++i) c.lines.push_back(TextOf(GetDlgItem(dlg, CheckLine + i)));
            c.okShown = ControlVisible(dlg, Ok);
            c.cancelShown = ControlVisible(dlg, Cancel);
            c.startShown = ControlVisible(dlg, Start);
            if (picture) {
                EXPECT_TRUE(testing_support::SaveWindowPicture(dlg, Picture(picture)));
            }
            // Ok is shown after a run without conflict and Cancel after a stop. Clicking the one
            // that is there lets the modal call return in both cases.
            ModalDriver::Click(dlg, c.okShown ? Ok : Cancel);
        });
        c.outcome = CheckBlackListAgainstAddressBook(nullptr);
        EXPECT_TRUE(driver.Seen());
        return c;
    }

    std::string folder;
};

}  // namespace

// ---- Options --------------------------------------------------------------------------------

TEST_F(BlackListTools, OptionsWindowIsAsHighAsTheReportNeedsAndShowsOnlyItsLines) {
    // Heights grow by 14 dialog units for each report line after the first: 124 for one line, 138
    // for two, 166 for four. Done keeps its distance from the bottom, from height - 21 to height -
    // 8, so at 124 it spans 103 to 116.
    struct Case {
        std::array<std::string, 4> report;
        int height;  // dialog units
        const char* picture;
    } cases[] = {
        {{"1 address is added to the Black List file.", "", "", ""}, 124, "black_list_options.bmp"},
        {{"NO addresses are added to the Black List file.", "2 addresses were already in the Black List file.", "", ""},
         138, nullptr},
        {{"3 addresses are added to the Black List file.", "1 address was already in the SPAMMING DOMAINS file.",
          "1 address was already in the Black List file.", "1 address is NOT added to the Black List file."},
         166, "black_list_options_full.bmp"},
    };
    for (const Case& c : cases) {
        // want and doneWant start in dialog units and are turned into pixels inside the steps, as
        // MapDialogRect needs the live window, whose font sets the scale. The steps fill these
        // variables by reference, and they are compared after the window has closed.
        RECT client{}, want{0, 0, 180, c.height}, done{}, doneWant{65, c.height - 21, 96, c.height - 8};
        std::vector<std::string> shown;
        ModalDriver driver(BlackListToolsId::Done, [&](HWND dlg) {
            GetClientRect(dlg, &client);
            MapDialogRect(dlg, &want);
            MapDialogRect(dlg, &doneWant);
            GetWindowRect(GetDlgItem(dlg, BlackListToolsId::Done), &done);
            // GetWindowRect gives screen coordinates. The count of 2 moves both corners of the
            // rectangle into the client area, where doneWant is measured.
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&done), 2);
            for (int i = 0; i < 4; ++i)
                shown.push_back(ControlVisible(dlg, ReportLine + i) ? TextOf(GetDlgItem(dlg, ReportLine + i)) : "<hidden>");
            if (c.picture) {
                EXPECT_TRUE(testing_support::SaveWindowPicture(dlg, Picture(c.picture)));
            }
            PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        ShowBlackListOptions(nullptr, {c.report});
        // Asserted because, had the steps not run, want would still be in dialog units and shown
        // would be empty, and indexing it below would run past its end.
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(client.right, want.right) << c.height;
        EXPECT_EQ(client.bottom, want.bottom) << c.height;
        EXPECT_EQ(done.top, doneWant.top) << c.height;
        EXPECT_EQ(done.bottom, doneWant.bottom) << c.height;
        // The first line is expected to be visible whatever its text, the other three only when
        // they have one. A hidden line was recorded as "<hidden>", which keeps it apart from a
        // visible line with no text.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(shown[i], i == 0 || !c.report[i].empty() ? c.report[i] : "<hidden>") << c.height << " " << i;
    }
}

// Ask starts off and disable starts on, and one click on each box reverses them. A stored result
// is therefore 1 and 0, and Esc has to leave 0 and 1. The two report commands store the boxes just
// as Done does and also set BlackListCheckRequest in the outcome.
TEST_F(BlackListTools, DoneAndTheReportCommandStoreTheBoxesAndEscapeStoresNothing) {
    struct Case {
        const char* what;
        int command;  // posted as a click; IDCANCEL is Esc
        int ask, disabled, checkRequest;
    } cases[] = {
        {"Done", BlackListToolsId::Done, 1, 0, 0},
        {"the report button", Report, 1, 0, 1},
        {"the report label", ReportLabel, 1, 0, 1},
        {"Esc", IDCANCEL, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the case before may have stored its boxes and the
        // window takes its starting checks from these settings.
        Settings.Save.AskBlackList = 0;
        Settings.Save.DisableBlackList = 1;
        bool startedChecked[2] = {};
        ModalDriver driver(BlackListToolsId::Done, [&](HWND dlg) {
            startedChecked[0] = IsDlgButtonChecked(dlg, AskBox) == BST_CHECKED;
            startedChecked[1] = IsDlgButtonChecked(dlg, DisableBox) == BST_CHECKED;
            // BM_CLICK acts like a click of the mouse, so the box flips and its parent is
            // notified; BM_SETCHECK would change the mark without that notification.
            SendMessageA(GetDlgItem(dlg, AskBox), BM_CLICK, 0, 0);
            SendMessageA(GetDlgItem(dlg, DisableBox), BM_CLICK, 0, 0);
            ModalDriver::Click(dlg, c.command);
        });
        const BlackListOptionsOutcome outcome = ShowBlackListOptions(nullptr, {{"1 address is added.", "", "", ""}});
        ASSERT_TRUE(driver.Seen()) << c.what;
        EXPECT_FALSE(startedChecked[0]) << c.what;
        EXPECT_TRUE(startedChecked[1]) << c.what;
        EXPECT_EQ(Settings.Save.AskBlackList, c.ask) << c.what;
        EXPECT_EQ(Settings.Save.DisableBlackList, c.disabled) << c.what;
        EXPECT_EQ(outcome.BlackListCheckRequest, c.checkRequest) << c.what;
    }
}

// The four commands are tried in one options window, two for each list. The steps open a pad, copy
// what they need and close it before the next command; the comparisons wait until the options
// window is gone.
TEST_F(BlackListTools, ViewCommandsOpenTheListInTheNotePadWithTheCaretAtTheEnd) {
    const std::string black = "first@x.test   note\r\nnewest@y.test  note\r\n";
    const std::string domains = "x.test\r\ny.test\r\n";
    ASSERT_TRUE(WriteBytes(AppPaths.BlackListPath, black));
    ASSERT_TRUE(WriteBytes(AppPaths.BlockedDomainsPath, domains));
    struct Opened {
        std::string caption;
        CHARRANGE caret{}, end{};
        bool searchUp = false;
    };
    const struct Case {
        int command;
        std::string file;
    } cases[] = {
        {ViewBlackList, AppPaths.BlackListPath},
        {ViewBlackListLabel, AppPaths.BlackListPath},
        {ViewDomains, AppPaths.BlockedDomainsPath},
        {ViewDomainsLabel, AppPaths.BlockedDomainsPath},
    };
    std::vector<Opened> opened;
    ModalDriver driver(BlackListToolsId::Done, [&](HWND dlg) {
        for (const Case& c : cases) {
            ModalDriver::Click(dlg, c.command);
            HWND pad = nullptr;
            // The pad is recognized by its text control. If it does not come up in time the loop
            // ends early, but the click on Done still follows, so the test fails on the number of
            // pads opened instead of hanging in the modal call.
            if (!testing_support::WaitUntil([&] { return (pad = ModalDriver::Find(NotePadId::Text)) != nullptr; }, 20000))
                break;
            Opened o;
            o.caption = TextOf(pad);
            HWND text = GetDlgItem(pad, NotePadId::Text);
            SendMessageA(text, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&o.caret));
            o.searchUp = IsDlgButtonChecked(pad, NotePadId::Up) == BST_CHECKED;
            // A range of -1 to -1 puts the caret behind the last character. Reading it back gives
            // the end in the control's own count, so nothing here depends on how line breaks are
            // counted. The caret the pad opened with is read first, since this moves it.
            CHARRANGE all{-1, -1};
            SendMessageA(text, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
            SendMessageA(text, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&o.end));
            opened.push_back(o);
            // The close is posted and then waited for, since the next search by control could
            // otherwise find this pad again.
            PostMessageA(pad, WM_CLOSE, 0, 0);
            ModalDriver::WaitClosed(pad);
        }
        ModalDriver::Click(dlg, BlackListToolsId::Done);
    });
    ShowBlackListOptions(nullptr, {{"1 address is added.", "", "", ""}});
    ASSERT_TRUE(driver.Seen());
    // Asserted because the loop below pairs opened[i] with cases[i] by position, which means
    // nothing once a pad is missing.
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].caption, "OM Pad - " + cases[i].file) << i;
        // Guards the two comparisons that follow: with an empty text the start and the end are
        // both 0 and would agree without the caret having moved.
        EXPECT_GT(opened[i].caret.cpMin, 0) << i;
        EXPECT_EQ(opened[i].caret.cpMin, opened[i].end.cpMin) << i;
        EXPECT_EQ(opened[i].caret.cpMax, opened[i].end.cpMax) << i;
        EXPECT_TRUE(opened[i].searchUp) << i;
    }
    // Viewing a list must not write it back in another form, so both files are compared with the
    // bytes they started with.
    EXPECT_EQ(FileOrMissing(AppPaths.BlackListPath), black);
    EXPECT_EQ(FileOrMissing(AppPaths.BlockedDomainsPath), domains);
}

// ---- The address book check -----------------------------------------------------------------

TEST_F(BlackListTools, CheckStopsAtTheFirstConflictWithItsFourLines) {
    struct Case {
        const char* what;
        std::string black, domains;
        std::string status;
        std::vector<std::string> lines;
        const char* picture;
    } cases[] = {
        {"the first black-listed record, in other letter case; a blocked domain does not come first",
         "carl@spam.test x\r\nBOB@spam.test  y\r\n", "spam.test\r\n",
         "Checking Address Book vs Black List...",
         {"The e-mail address in Address Book:", "Bob Smith - bob@spam.test", "is also in the BLACK LIST file.",
          "Please remove from one of these files."},
         nullptr},
        {"a blocked domain in capitals; a domain line with a blank matches nothing",
         "someone@else.test\r\n", "fine.test \r\nSPAM.test\r\n",
         "Checking Address Book vs Blocked Domains.. ",
         {"The domain part of e-mail address:", "Bob Smith - Bob@Spam.Test", "is also in the BLOCKED DOMAINS file.",
          "Please remove from one of these files."},
         "black_list_check_stop.bmp"},
    };
    // The group file's path names a black-listed key's text: records without "@" are never reported.
    ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath,
                           BookBytes({{"C:\\groups\\friends.txt", "Friends"}, {"friends.txt", "Plain"}, {"ann@fine.test", "Ann"},
                                 {"Bob@Spam.Test", "Bob Smith"}, {"carl@spam.test", "Carl"}})));
    for (const Case& c : cases) {
        // This key equals the address of the record named Plain, which stands before Bob in the
        // book. If records without "@" were compared, the check would stop there and not at Bob.
        ASSERT_TRUE(WriteBytes(AppPaths.BlackListPath, "friends.txt\r\n" + c.black));
        ASSERT_TRUE(WriteBytes(AppPaths.BlockedDomainsPath, c.domains));
        const Checked checked = RunCheck(c.picture);
        EXPECT_EQ(checked.status, c.status) << c.what;
        EXPECT_EQ(checked.lines, c.lines) << c.what;
        // Start is gone once the check has run, and a conflict leaves only Cancel of the two
        // closing buttons, so RunCheck ends the window with it. A stopped check makes no offer to
        // move domains.
        EXPECT_FALSE(checked.startShown) << c.what;
        EXPECT_FALSE(checked.okShown) << c.what;
        EXPECT_TRUE(checked.cancelShown) << c.what;
        EXPECT_EQ(checked.outcome.DomainMoveOffer, 0) << c.what;
    }
}

TEST_F(BlackListTools, CheckMakesMissingListsAndOffersDomainsWithoutAnAddressBookEntry) {
    ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath, BookBytes({{"Friend@Used.Test", "Friend"}})));
    ASSERT_TRUE(WriteBytes(AppPaths.BlackListPath, "a@spam.test\r\nB@Spam.test note\r\nc@spam.test\r\n"
                                                   "one@lone.test\r\nx@used.test\r\ny@used.test\r\n"));
    const Checked checked = RunCheck("black_list_check.bmp");
    EXPECT_EQ(checked.status, "Done!");
    EXPECT_EQ(checked.lines, (std::vector<std::string>{"1 e-mail addresses in Address Book file.",
                                                       "6 e-mail addresses in Black List file.",
                                                       "0 domain names in Blocked Domains file.",
                                                       "Done! Address Book and Blacklist files are O.K."}));
    EXPECT_TRUE(checked.okShown);
    EXPECT_FALSE(checked.cancelShown);
    // An empty text means that the file exists now; one that is not there reads as "<missing>".
    EXPECT_EQ(FileOrMissing(AppPaths.BlockedDomainsPath), "");
    EXPECT_EQ(checked.outcome.DomainMoveOffer, 1);
    EXPECT_EQ(checked.outcome.SpammerDomainList, (std::vector<SpammerDomain>{{"     3", " spam.test"}}));

    // Both lists missing: made empty, nothing to offer.
    DeleteFileA(AppPaths.BlackListPath.c_str());
    DeleteFileA(AppPaths.BlockedDomainsPath.c_str());
    // The address book stays from the first run, so this run has one record against two lists
    // without keys, and it must still end as done.
    const Checked empty = RunCheck();
    EXPECT_EQ(empty.status, "Done!");
    EXPECT_EQ(empty.lines[1], "0 e-mail addresses in Black List file.");
    EXPECT_EQ(FileOrMissing(AppPaths.BlackListPath), "");
    EXPECT_EQ(FileOrMissing(AppPaths.BlockedDomainsPath), "");
    EXPECT_EQ(empty.outcome.DomainMoveOffer, 0);
}

// ---- The move ---------------------------------------------------------------------------------

TEST_F(BlackListTools, MoveWritesTheMarkedDomainsTheBackupAndTheListWithoutTheirAddresses) {
    const std::string black = "a@spam.test                                       Mon, 1 Jan 2024 a@spam.test\r\n"
                              "no-at-sign spam.test\r\n"
                              " b@spam.test led by a blank\r\n"
                              "C@SPAM.test\r\n"
                              "x@two.test\r\n"
                              "y@two.test\r\n"
                              "keep@three.test\r\n"
                              "keep2@three.test";
    const std::string domains = "old.test\r\n";
    const std::vector<SpammerDomain> list = {{"     3", " spam.test"}, {"     2", " two.test"}, {"     2", " three.test"}};
    struct Step {
        UINT code;
        int column, row;
    };
    // In the first case row 3 is clicked twice and ends unmarked, and the drag from row 1 gives
    // row 2 the mark of the row it started in. In the second the drag starts in unmarked row 3, so
    // rows 2 and 1 lose their marks on the way up. Its last drag ends in column 2 and leaves the
    // rows unmarked.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int button;
        std::vector<std::string> marks;
        std::string domainsAfter, blackAfter;
        // Also stands for the return value and the single done notice: Move gives all three,
        // Cancel none of them. That holds even with no row marked, where both lists come out
        // unchanged and the backup is still made.
        bool backup;
    } cases[] = {
        {"clicks and a drag mark the first two rows",
         {{GN_CLICK, 1, 1}, {GN_CLICK, 1, 3}, {GN_CLICK, 1, 3}, {GN_CLICK, 2, 2}, {GN_CLICK, 3, 2},
          {GN_BUTTON_DOWN, 1, 1}, {GN_BUTTON_UP, 1, 2}},
         Move,
         {"Move", "Move", ""},
         "old.test\r\nspam.test\r\ntwo.test\r\n",
         "no-at-sign spam.test\r\n"
         " b@spam.test led by a blank\r\n"
         "keep@three.test\r\n"
         "keep2@three.test",
         true},
        {"a drag from an unmarked row unmarks the rows it passes",
         {{GN_CLICK, 1, 1}, {GN_CLICK, 1, 2}, {GN_BUTTON_DOWN, 1, 3}, {GN_BUTTON_UP, 1, 1}, {GN_BUTTON_DOWN, 1, 3},
          {GN_BUTTON_UP, 2, 1}},
         Move,
         {" ", " ", " "},
         domains,
         black,
         true},
        {"Cancel", {{GN_CLICK, 1, 1}}, MoveCancel, {"Move", " ", " "}, domains, black, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(AppPaths.BlackListPath, black));
        ASSERT_TRUE(WriteBytes(AppPaths.BlockedDomainsPath, domains));
        // A backup left by the case before must not pass for one made by this case; Cancel in
        // particular is expected to leave none.
        DeleteFileA((folder + "om-black.bak").c_str());
        std::vector<std::string> marks, numbers, names;
        BoxAnswers boxes;
        ModalDriver driver(Move, [&](HWND dlg) {
            HWND grid = GetDlgItem(dlg, BlackListToolsId::Grid);
            // Column 2 shows the counts and column 3 the names, both without the padding of the
            // list handed in: "     3" and " spam.test" appear as "3" and "spam.test".
            for (int row = 1; row <= 3; ++row) {
                numbers.push_back(GridGetText(grid, 2, row));
                names.push_back(GridGetText(grid, 3, row));
            }
            // The order matters, since a click or a drag acts on the marks left by the steps
            // before it. The marks are read before the button closes the window and takes the grid
            // with it.
            for (const Step& s : c.steps) Notify(dlg, s.code, s.column, s.row);
            for (int row = 1; row <= 3; ++row) marks.push_back(GridGetText(grid, 1, row));
            ModalDriver::Click(dlg, c.button);
        });
        const bool moved = ShowBlockedDomainMove(nullptr, list);
        ASSERT_TRUE(driver.Seen()) << c.what;
        EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "2"})) << c.what;
        EXPECT_EQ(names, (std::vector<std::string>{"spam.test", "two.test", "three.test"})) << c.what;
        // An unmarked cell is " " until a click empties it.
        for (std::string& m : marks)
            if (m.empty()) m = " ";
        std::vector<std::string> want = c.marks;
        for (std::string& m : want)
            if (m.empty()) m = " ";
        EXPECT_EQ(marks, want) << c.what;
        EXPECT_EQ(moved, c.backup) << c.what;
        EXPECT_EQ(boxes.DoneNotices(), c.backup ? 1 : 0) << c.what;
        EXPECT_EQ(FileOrMissing(AppPaths.BlockedDomainsPath), c.domainsAfter) << c.what;
        EXPECT_EQ(FileOrMissing(AppPaths.BlackListPath), c.blackAfter) << c.what;
        // The backup has to be the black list as it was before the move, byte for byte, so that
        // the dropped addresses can be recovered from it.
        EXPECT_EQ(FileOrMissing(folder + "om-black.bak"), c.backup ? black : "<missing>") << c.what;
    }
}

TEST_F(BlackListTools, MoveWindowPicture) {
    const std::vector<SpammerDomain> list = {{"    12", " spam.test"}, {"     4", " junk.test"}, {"     2", " ads.test"}};
    RECT client{};
    ModalDriver driver(Move, [&](HWND dlg) {
        // Row 2 is marked so that the picture has a marked cell, and Cancel then has to return
        // false in spite of the mark.
        Notify(dlg, GN_CLICK, 1, 2);
        GetClientRect(dlg, &client);
        EXPECT_TRUE(testing_support::SaveWindowPicture(dlg, Picture("blocked_domain_move.bmp")));
        ModalDriver::Click(dlg, MoveCancel);
    });
    EXPECT_FALSE(ShowBlockedDomainMove(nullptr, list));
    ASSERT_TRUE(driver.Seen());
    // These are pixels, compared as they stand without MapDialogRect, so unlike in the options
    // window the expected size does not depend on the dialog font.
    EXPECT_EQ(client.right, 490);
    EXPECT_EQ(client.bottom, 490);
}
