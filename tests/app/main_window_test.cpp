// The main window of the real program, watched from outside: OML.exe runs in a temporary program
// folder, and the tests read its controls back and drive it with the messages a user causes.
#include <gtest/gtest.h>
#include <windows.h>
#include <wincred.h>
#include <functional>
#include "base/main_window_state.h"
#include "egrid32pro.h"
#include "receive/accounts.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "support/window_helpers.h"
#include "support/account_bytes.h"
#include "support/picture_files.h"
#include "toolkit/picture_box.h"

using testing_support::ClassOf;
using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::SaveWindowPicture;
using testing_support::TempProgramFolder;
using testing_support::TestProgramFolder;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

namespace {

using testing_support::kTimeout;

// Gives the bytes of one account record, with the helper's defaults in the other fields. Records
// have a fixed length and no separator, so tests join several of these strings to make an accounts
// file.
std::string AccountNamedActive(const std::string& title, char active) {
    return testing_support::AccountRecordBytes({.title = title, .active = active});
}

std::string Text(HWND window) { return TempProgramFolder::TextOf(window); }

// A control's outer rectangle, borders included, in its parent's client coordinates, which are the
// ones the layout rows use. GetWindowRect answers in screen coordinates; the mapping from nullptr,
// the screen, treats the rectangle as two points and moves both corners.
RECT ClientRectOf(HWND control, HWND parent) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The settings as they stand on disk at this moment. The program writes the size and position when
// it ends, so the tests call this after it has exited. The read's result is not checked here;
// callers look for the keys they expect.
std::string SettingsText(const TempProgramFolder& folder) {
    std::string text;
    ReadBytes(folder.File("om-data.ini"), text);
    return text;
}


// Each test gets its own fixture object and with it a fresh program folder. A fatal check inside a
// helper leaves that helper but not the test calling it, so the tests check the main window's
// handle themselves before using it.
class MainWindowTest : public testing::Test {
protected:
    // Writes the files first and starts the program last, since it reads them while starting. The
    // accounts are whole records joined together; with empty settings no settings file is written.
    void StartWithAccounts(const std::string& accounts, const std::string& settings = "") {
        ASSERT_TRUE(folder.Ready());
        ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), accounts));
        if (!settings.empty()) ASSERT_TRUE(WriteBytes(folder.File("om-data.ini"), settings));
        ASSERT_TRUE(folder.Start());
    }
    // Waits by the first part of the caption, which continues with the version. A function that
    // returns a value cannot use a fatal check, so a timeout is recorded with the texts on screen
    // and nullptr goes back for the caller to assert on.
    HWND WaitForMain() {
        HWND main = folder.WaitForWindow("Ostra Mail VOVU", kTimeout);
        EXPECT_NE(main, nullptr) << folder.AllTexts();
        return main;
    }
    // Ends the program by its own button and waits for the process to go, after which the files it
    // writes on leaving are complete and can be read.
    void ExitAndWait() {
        ASSERT_TRUE(folder.PressButton("Exit", kTimeout));
        ASSERT_TRUE(folder.WaitForExit(kTimeout));
    }
    TempProgramFolder folder;
};

}  // namespace

// Asks for size K and expects F in the saved settings, so the test needs a screen of 1280 x 1024.
// The second title carries an old number in front to show that it is removed from the file.
TEST_F(MainWindowTest, ShowsEveryControlInItsPlaceWithEmptyHeaderLists) {
    StartWithAccounts(AccountNamedActive("Home", '1') + AccountNamedActive("2 - Work", '0'), "[Options]\r\nOMSize=K\r\n");
    HWND main = WaitForMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Text(main), "Ostra Mail VOVU - v9.03");
    // The clock shows the time once its thread has run.
    HWND clock = GetDlgItem(main, MainId::Clock);
    // The text is filled in later than the window appears, so it is polled for a colon, which both
    // clock forms contain.
    ASSERT_TRUE(WaitUntil([&] { return Text(clock).find(':') != std::string::npos; })) << Text(clock);

    RECT frame;
    // Taken while the window exists: the real outer size feeds the layout below, and the position
    // is compared with the saved one after the program has gone.
    GetWindowRect(main, &frame);
    const MainMeasures m =
        ComputeMainMeasures(frame.right - frame.left, frame.bottom - frame.top, GetSystemMetrics(SM_CYCAPTION));
    // The count must match the records written above, because the accounts list's height and the
    // picture below it depend on it.
    const auto places = MainControlRows(m, {.accountCount = 2});
    for (const ControlRow& p : places) {
        HWND control = GetDlgItem(main, p.id);
        // Fatal, since the rectangle of a missing control would only give meaningless differences.
        ASSERT_NE(control, nullptr) << p.id;
        RECT r = ClientRectOf(control, main);
        EXPECT_EQ(r.left, p.x) << p.id;
        EXPECT_EQ(r.top, p.y) << p.id;
        EXPECT_EQ(r.right - r.left, p.w) << p.id;
        EXPECT_EQ(r.bottom - r.top, p.h) << p.id;
    }

    struct Caption {
        int id;
        const char* text;
    } captions[] = {
        {2030, "Inbox"},          {2031, "Outbox"},           {2032, "Sent"},          {2033, "Log"},
        {2027, "F1 - Info"},      {2035, "F2 - View"},        {2036, "F3 - Reply"},    {2037, "F4 - Forward"},
        {2034, "F5 - New Message"}, {2038, "F6 - Stationery"}, {2039, "F7 - Address Book"},
        {2041, "F8 - Accounts"},  {2040, "F9 - Preferences"}, {2044, "Run"},           {2043, "Watch"},
        {2042, "Colors"},         {2045, "Notes"},            {2013, "Check"},         {2016, "BL"},
        {2014, "Del"},            {2015, "WL"},               {2017, "D/L"},           {2029, "Exit"},
    };
    for (const Caption& c : captions) {
        HWND button = GetDlgItem(main, c.id);
        EXPECT_EQ(Text(button), c.text) << c.id;
        EXPECT_EQ(ClassOf(button), "XPBUTTON") << c.id;
        EXPECT_TRUE(IsWindowVisible(button)) << c.id;
    }

    // Grids: class, "columns, rows" and their rows (the accounts list one per account).
    struct GridCase {
        int id;
        const char* size;
        LRESULT rows;
    } grids[] = {{MainId::AccountsGrid, "3, 1", 2}, {MainId::MainGrid, "19, 1", 1}, {MainId::KnownGrid, "19, 1", 1}};
    for (const GridCase& g : grids) {
        HWND grid = GetDlgItem(main, g.id);
        EXPECT_EQ(ClassOf(grid), "EGRID32") << g.id;
        // The text keeps the size given in it, "3, 1", even when the list has grown to two rows;
        // the present number comes from the message below.
        EXPECT_EQ(Text(grid), g.size) << g.id;
        // The message carries no pointer, so it can be sent to a grid in another process as it is.
        EXPECT_EQ(SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0), g.rows) << g.id;
    }

    // Shown and hidden: not connected, no calendar program, the photo box rather than the dog.
    struct Shown {
        int id;
        bool visible;
    } shown[] = {{2012, false}, {2050, true}, {2024, false}, {2056, true}, {2057, false}, {2006, true}, {2048, true}};
    // The photo box 2056 and the dog 2057 have the same place, so exactly one of them may be
    // visible. The comparison with 0 turns the BOOL into the table's bool.
    for (const Shown& s : shown) EXPECT_EQ(IsWindowVisible(GetDlgItem(main, s.id)) != 0, s.visible) << s.id;

    // The picture has to be taken before the exit below destroys the window.
    ASSERT_TRUE(SaveWindowPicture(main, TestProgramFolder() + "main_window.bmp"));

    ExitAndWait();
    const std::string settings = SettingsText(folder);
    // The lowered letter is saved, not the K that was asked for.
    EXPECT_NE(settings.find("OMSize=F"), std::string::npos) << "K does not fit 1280 x 1024";
    EXPECT_NE(settings.find("MainLeft=" + std::to_string(frame.left) + "\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("MainTop=" + std::to_string(frame.top) + "\r\n"), std::string::npos) << settings;
    // The old record number left the second title when the list was built.
    std::string accounts;
    ASSERT_TRUE(ReadBytes(folder.File("om-srv50.dat"), accounts));
    // Records are 266 bytes long, so the second title begins at offset 266. Its 30 characters are
    // filled up with spaces: 4 letters and 26 spaces, with nothing left of the old longer title.
    EXPECT_EQ(accounts.substr(266, 30), "Work" + std::string(26, ' '));
}

// The photo box is the toolkit's picture box: the default photo drawn from its corner at its own
// size, cut at 90 x 90. A default photo of 100 x 80 shows where the box cuts it.
TEST_F(MainWindowTest, ThePhotoBoxDrawsThePhotoFromItsCornerCutAtNinety) {
    // Checked here as well as in StartWithAccounts, because the photo must be in the folder before
    // the program starts.
    ASSERT_TRUE(folder.Ready());
    const COLORREF fill = RGB(0, 160, 0), edge = RGB(255, 0, 0);
    // CreateDirectoryA makes one level at a time, so the parent comes first. Its result is not
    // looked at: a folder that is really missing makes the write below fail.
    CreateDirectoryA(folder.File("OM_Data").c_str(), nullptr);
    CreateDirectoryA(folder.File("OM_Data\\OM_Photos").c_str(), nullptr);
    // A bitmap under the photo's name: the picture loader goes by the content.
    ASSERT_TRUE(WriteBytes(folder.File("OM_Data\\OM_Photos\\om-no_photo.jpg"),
                           testing_support::BitmapFileBytes(100, 80, fill, edge)));
    StartWithAccounts(AccountNamedActive("Home", '1'));
    HWND main = WaitForMain();
    ASSERT_NE(main, nullptr);
    HWND box = GetDlgItem(main, MainId::PhotoBox);
    EXPECT_EQ(ClassOf(box), PictureBoxClass());
    testing_support::ClientPixels shown;
    // Drawing happens some time after the window appears, so the box is read until its first pixel
    // has the fill colour. The last reading stays in the outer variable, and the checks below all
    // look at that one.
    EXPECT_TRUE(WaitUntil([&] {
        shown = testing_support::ReadClientPixels(box);
        return shown.At(0, 0) == fill;
    }, kTimeout));
    EXPECT_EQ(shown.width, 90);
    EXPECT_EQ(shown.height, 90);
    EXPECT_EQ(shown.At(89, 5), fill) << "the picture's last column lies past the box";
    EXPECT_EQ(shown.At(5, 79), edge) << "drawn at its own height";
    // Row 85 lies under the photo's 80 rows, so the fill colour there would mean that it had been
    // stretched.
    EXPECT_NE(shown.At(5, 85), fill);
    ExitAndWait();
}

// Every account has its row in view under the list's title, with room to spare for no scroll
// bar; with more accounts than fit, the list scrolls.
TEST_F(MainWindowTest, TheAccountsListShowsEveryAccountAndScrollsPastItsHeight) {
    struct Case {
        int accounts;
        bool scrolls;
        const char* picture;
    } cases[] = {{3, false, "main_window_three_accounts.bmp"}, {14, true, nullptr}};
    const char* titles[] = {"Home", "Work at the office", "Family and friends"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accounts);
        TempProgramFolder run;
        ASSERT_TRUE(run.Ready());
        std::string accounts;
        // The first three accounts take the fixed titles, later ones a number counted from 1:
        // fourteen accounts end with "Account 14".
        for (int n = 0; n < c.accounts; ++n)
            accounts += AccountNamedActive(n < 3 ? titles[n] : "Account " + std::to_string(n + 1), '1');
        ASSERT_TRUE(WriteBytes(run.File("om-srv50.dat"), accounts));
        ASSERT_TRUE(run.Start());
        HWND main = run.WaitForWindow("Ostra Mail VOVU", kTimeout);
        ASSERT_NE(main, nullptr) << run.AllTexts();
        HWND grid = GetDlgItem(main, MainId::AccountsGrid);
        EXPECT_EQ(SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0), c.accounts);
        RECT inside;
        GetClientRect(grid, &inside);
        // Windows sets this style bit while a standard vertical scroll bar is shown, and it can be
        // read from another process.
        const bool scrollBar = (GetWindowLongA(grid, GWL_STYLE) & WS_VSCROLL) != 0;
        EXPECT_EQ(scrollBar, c.scrolls);
        // The title row and the accounts' rows are 25 pixels each.
        if (c.scrolls) {
            // A client rectangle begins at 0, so its bottom is the inner height. The count is one
            // higher than the accounts because of the title row.
            EXPECT_LT(inside.bottom, 25 * (c.accounts + 1));
        } else {
            EXPECT_GE(inside.bottom, 25 * (c.accounts + 1));
        }
        if (c.picture) ASSERT_TRUE(SaveWindowPicture(main, TestProgramFolder() + c.picture));
        ASSERT_TRUE(run.PressButton("Exit", kTimeout));
        ASSERT_TRUE(run.WaitForExit(kTimeout));
    }
}

// Runs the program once for each way of closing it. The saved position at the end shows that each
// way goes through the program's normal ending and not just that the process stopped.
TEST_F(MainWindowTest, EndsByExitEscTheCaptionsCloseAndTheTrayMenu) {
    struct Way {
        const char* name;
        std::function<void(TempProgramFolder&, HWND)> end;
    } ways[] = {
        {"Exit button", [](TempProgramFolder& f, HWND) { f.PressButton("Exit", kTimeout); }},
        {"Esc",
         [](TempProgramFolder&, HWND main) {
             HWND grid = GetDlgItem(main, MainId::AccountsGrid);
             // Sent to the accounts list and not to the main window, to show that Esc works from a
             // control. The last argument holds a repeat count of 1 and scan code 1, the Esc key;
             // the release below adds the two top bits that mark a key going up.
             PostMessageA(grid, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             PostMessageA(grid, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
         }},
        {"caption's close", [](TempProgramFolder&, HWND main) { PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"tray menu Exit",
         [](TempProgramFolder&, HWND main) {
             PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
             // The command must arrive when the window is already hidden, so that the exit is
             // tried from the tray.
             WaitUntil([&] { return !IsWindowVisible(main); });
             PostMessageA(main, WM_COMMAND, CmdTrayExit, 0);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TempProgramFolder run;
        ASSERT_TRUE(run.Ready());
        ASSERT_TRUE(WriteBytes(run.File("om-srv50.dat"), AccountNamedActive("Home", '1')));
        ASSERT_TRUE(run.Start());
        HWND main = run.WaitForWindow("Ostra Mail VOVU", kTimeout);
        ASSERT_NE(main, nullptr) << run.AllTexts();
        way.end(run, main);
        ASSERT_TRUE(run.WaitForExit(kTimeout));
        std::string settings;
        ASSERT_TRUE(ReadBytes(run.File("om-data.ini"), settings));
        // Also expected after the tray menu's Exit, so a hidden window must save its normal
        // position.
        EXPECT_NE(settings.find("MainLeft=0\r\n"), std::string::npos) << settings;
    }
}

// Minimising hides the window and leaves the tray icon as the way back. A mouse move over the icon
// must do nothing; a double click shows the window again in the same running program.
TEST_F(MainWindowTest, MinimisingHidesItInTheTrayAndADoubleClickBringsItBack) {
    StartWithAccounts(AccountNamedActive("Home", '1'));
    HWND main = WaitForMain();
    ASSERT_NE(main, nullptr);
    // While it shows, the icon's messages change nothing.
    PostMessageA(main, TrayIconMessage, 1, WM_LBUTTONDBLCLK);
    // Posted messages are handled in the order they were posted, so the double click above is
    // dealt with while the window still shows.
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }));
    // The window is hidden and not left in Windows' minimised state, so showing it again needs no
    // restoring.
    EXPECT_FALSE(IsIconic(main));
    PostMessageA(main, TrayIconMessage, 1, WM_MOUSEMOVE);
    // There is no event to wait for when nothing should happen, so the program gets a fixed time
    // to react wrongly.
    Sleep(200);
    EXPECT_FALSE(IsWindowVisible(main));
    PostMessageA(main, TrayIconMessage, 1, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_TRUE(folder.Running());
    ExitAndWait();
}

// Compares the running window with the same swap function that the layout tests check by numbers,
// so it shows that the setting is read and applied to the real controls.
TEST_F(MainWindowTest, ListAtLeftPutsTheHeaderListsLeftAndTheMenuColumnRight) {
    StartWithAccounts(AccountNamedActive("Home", '1'), "[Options]\r\nListAtLeft=1\r\n");
    HWND main = WaitForMain();
    ASSERT_NE(main, nullptr);
    RECT frame;
    GetWindowRect(main, &frame);
    const MainMeasures m =
        ComputeMainMeasures(frame.right - frame.left, frame.bottom - frame.top, GetSystemMetrics(SM_CYCAPTION));
    auto places = MainControlRows(m, {.accountCount = 1});
    SwapMainColumns(places, true);
    for (const ControlRow& p : places) {
        HWND control = GetDlgItem(main, p.id);
        RECT r = ClientRectOf(control, main);
        EXPECT_EQ(r.left, p.x) << p.id;
        EXPECT_EQ(r.top, p.y) << p.id;
        // Swapping must not reveal hidden controls: these three stay invisible, as they are
        // without the swap.
        const bool hidden = p.id == MainId::Connected || p.id == MainId::Calendar || p.id == MainId::DogPicture;
        EXPECT_EQ(IsWindowVisible(control) != 0, !hidden) << p.id;
    }
    // A fixed figure that does not depend on the swap function, so the test would fail even if the
    // function and the window were wrong in the same way.
    EXPECT_EQ(ClientRectOf(GetDlgItem(main, MainId::MainGrid), main).left, 10);
    ExitAndWait();
}

// With mail in the Outbox the program reminds the user and keeps the blind copy lists; with an
// empty one it deletes them in number order. Lists 1, 2 and 4 are written and 3 is left out, so
// the deletion must stop after 2.
TEST_F(MainWindowTest, RemindsOfUnsentMessagesOrClearsTheBlindCopyLists) {
    struct Case {
        int unsent;
        const char* reminder;
    } cases[] = {{3, "You have 3 unsent messages in the OutBox."}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unsent);
        TempProgramFolder run;
        ASSERT_TRUE(run.Ready());
        ASSERT_TRUE(WriteBytes(run.File("om-srv50.dat"), AccountNamedActive("Home", '1')));
        // Ordered with parents before children, because each call creates a single level.
        for (const char* folderName : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Outbox", "OM_Data\\OM_Groups"})
            CreateDirectoryA(run.File(folderName).c_str(), nullptr);
        for (int n = 1; n <= c.unsent; ++n)
            ASSERT_TRUE(WriteBytes(run.File("OM_Data\\MAILBOX\\Outbox\\m" + std::to_string(n) + ".htm"), "<html>"));
        for (int n : {1, 2, 4}) {
            ASSERT_TRUE(WriteBytes(run.File("OM_Data\\OM_Groups\\BCCSL" + std::to_string(n) + ".TXT"), "a@b.test"));
        }
        ASSERT_TRUE(run.Start());
        if (c.reminder) {
            // The reminder is found and answered before the main window is looked for.
            ASSERT_NE(run.WaitForText(c.reminder, kTimeout), nullptr) << run.AllTexts();
            ASSERT_TRUE(run.PressButton("OK", kTimeout));
        }
        ASSERT_NE(run.WaitForWindow("Ostra Mail VOVU", kTimeout), nullptr) << run.AllTexts();
        // With mail waiting the lists are kept for it; otherwise they go, up to the first gap.
        const bool kept = c.unsent > 0;
        EXPECT_EQ(PathExists(run.File("OM_Data\\OM_Groups\\BCCSL1.TXT")), kept);
        EXPECT_EQ(PathExists(run.File("OM_Data\\OM_Groups\\BCCSL2.TXT")), kept);
        // Holds in both cases: with mail nothing is deleted, and without it the missing third list
        // ends the deletion before the fourth.
        EXPECT_TRUE(PathExists(run.File("OM_Data\\OM_Groups\\BCCSL4.TXT")));
        ASSERT_TRUE(run.PressButton("Exit", kTimeout));
        ASSERT_TRUE(run.WaitForExit(kTimeout));
    }
}

// Starts with no accounts file at all. Each box has to be waited for and answered in turn, because
// the next one appears after the one before it is closed.
TEST(FirstRun, CancellingTheWelcomeEndsTheProgramWithoutAMainWindow) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    ASSERT_TRUE(folder.Start());
    ASSERT_NE(folder.WaitForText("First enter one or more servers, please", kTimeout), nullptr) << folder.AllTexts();
    ASSERT_TRUE(folder.PressButton("Cancel", kTimeout));
    ASSERT_NE(folder.WaitForText("Cannot run without Server definition. See the Help for information, please", kTimeout),
              nullptr)
        << folder.AllTexts();
    ASSERT_TRUE(folder.PressButton("OK", kTimeout));
    ASSERT_NE(folder.WaitForText("Please see the chapter: Main Window - Commands - Accounts.", kTimeout), nullptr)
        << folder.AllTexts();
    // A timeout of 0 looks once without waiting. It is done while the last box is still open, when
    // the program is certainly running.
    EXPECT_EQ(folder.WaitForWindow("Ostra Mail VOVU", 0), nullptr);
    ASSERT_TRUE(folder.PressButton("OK", kTimeout));
    // Starts as 1, so the expected 0 must really come from the process.
    DWORD code = 1;
    ASSERT_TRUE(folder.WaitForExit(kTimeout, &code));
    EXPECT_EQ(code, 0u);
    // Starts as "x", so the empty text expected below can only have come from the read: the
    // accounts file is there but holds no record.
    std::string accounts = "x";
    ReadBytes(folder.File("om-srv50.dat"), accounts);
    EXPECT_EQ(accounts, "");
    EXPECT_FALSE(PathExists(folder.File("OM-START.DAT")));
}

// Goes through the first run as a user would: a save with nothing typed, then a full account, then
// Done. It checks the window, the file, the credential store and at last the main window's list.
TEST(FirstRun, TheAccountsWindowSavesTheEnteredAccountAndTheMainWindowFollows) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    ASSERT_TRUE(folder.Start());
    ASSERT_NE(folder.WaitForText("First enter one or more servers, please", kTimeout), nullptr) << folder.AllTexts();
    ASSERT_TRUE(folder.PressButton("OK", kTimeout));
    HWND accounts = folder.WaitForWindow("Accounts", kTimeout);
    ASSERT_NE(accounts, nullptr) << folder.AllTexts();

    // Nothing typed yet: the first missing field is named and nothing is written.
    ASSERT_TRUE(folder.PressButton("Save", kTimeout));
    ASSERT_NE(folder.WaitForText("Enter Title, please.", kTimeout), nullptr) << folder.AllTexts();
    ASSERT_TRUE(folder.PressButton("OK", kTimeout));
    // Waits for the box to vanish, so that the next button press cannot meet a message that is
    // still closing.
    ASSERT_TRUE(WaitUntil([&] { return folder.WaitForText("Enter Title, please.", 0) == nullptr; }));

    // The credential store belongs to the Windows user and not to the temporary folder. The
    // process number keeps this login apart from other entries and from tests running at the same
    // time.
    const std::string login = "tester" + std::to_string(GetCurrentProcessId());
    const std::string target = AccountCredentialTarget(login, "pop.mail.test");
    struct Field {
        int id;
        std::string text;
    } fields[] = {{2615, "My mail"}, {2616, "pop.mail.test"}, {2617, "smtp.mail.test"}, {2618, login},
                  {2619, "pa55 word"}, {2620, "995"},          {2621, "465"}};
    // Windows carries the text of WM_SETTEXT over to the other process. Sending returns after the
    // field has taken it, so the fields are filled before Save is pressed.
    for (const Field& f : fields)
        SendMessageA(GetDlgItem(accounts, f.id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(f.text.c_str()));
    SendMessageA(GetDlgItem(accounts, 2608), BM_CLICK, 0, 0);  // Active
    SendMessageA(GetDlgItem(accounts, 2612), BM_CLICK, 0, 0);  // SSL
    ASSERT_TRUE(folder.PressButton("Save", kTimeout));
    HWND list = GetDlgItem(accounts, 2622);
    // The list gaining its entry is the sign that Save has finished; the cleared fields are looked
    // at after that.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 1; }));
    // Asked for in UTF-16: between processes the ANSI form of the request arrives converted.
    wchar_t listed[64] = {};
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(listed));
    EXPECT_STREQ(listed, L"My mail");
    EXPECT_EQ(Text(GetDlgItem(accounts, 2615)), "");  // the fields are cleared for the next one
    // The incoming port returns to 110, the standard one for POP3, instead of becoming empty like
    // the title.
    EXPECT_EQ(Text(GetDlgItem(accounts, 2620)), "110");

    ASSERT_TRUE(folder.PressButton("Done", kTimeout));
    HWND main = folder.WaitForWindow("Ostra Mail VOVU", kTimeout);
    ASSERT_NE(main, nullptr) << folder.AllTexts();

    std::string record;
    ASSERT_TRUE(ReadBytes(folder.File("om-srv50.dat"), record));
    // Exactly one record, and fatal, because the copy below reads a whole record from these bytes.
    ASSERT_EQ(record.size(), 266u);
    AccountRecord r;
    memcpy(&r, record.data(), sizeof r);
    // The fields have a fixed width and no closing zero, so the length is given: 7 characters of
    // title and 23 spaces make 30.
    EXPECT_EQ(std::string(r.Title, 30), "My mail" + std::string(23, ' '));
    EXPECT_EQ(std::string(r.Authentication, 4), "0101");
    EXPECT_EQ(AccountFieldText(r.Pop3Server), "pop.mail.test");
    EXPECT_EQ(AccountFieldText(r.SmtpServer), "smtp.mail.test");
    EXPECT_EQ(AccountFieldText(r.LogInName), login);
    // The record's own password field stays blank, 32 spaces, although a password was typed.
    EXPECT_EQ(std::string(r.Password, 32), std::string(32, ' '));
    EXPECT_EQ(std::string(r.Pop3Port, 4), "995 ");
    EXPECT_EQ(std::string(r.SmtpPort, 4), "465 ");
    // The password is in the credential store, nowhere in the file.
    EXPECT_EQ(record.find("pa55"), std::string::npos);
    // Read back through the record's server and login from the store that the program wrote to.
    // This must come before the deletion below, which removes the entry because it would outlive
    // the temporary folder.
    EXPECT_EQ(GetAccountPassword(r), "pa55 word");
    CredDeleteA(target.c_str(), CRED_TYPE_GENERIC, 0);

    // The new account reached the main window in the same run, without a restart.
    EXPECT_EQ(SendMessageA(GetDlgItem(main, MainId::AccountsGrid), GM_GET_ROW_COUNT, 0, 0), 1);
    ASSERT_TRUE(folder.PressButton("Exit", kTimeout));
    ASSERT_TRUE(folder.WaitForExit(kTimeout));
}
