// The settings window over the real main window: the program's own main window runs in this
// process on a temporary program folder, the settings window is opened over it and driven from a
// helper thread with the messages a user's clicks and keys cause; the grid is read back through
// its messages, the main window's controls and the files on disk afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/main_commands.h"
#include "app/main_window.h"
#include "app/settings_dialogs.h"
#include "app/settings_window.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/select_program.h"
#include "base/settings.h"
#include "base/settings_choices.h"
#include "contacts/default_photo.h"
#include "egrid32pro.h"
#include "receive/accounts.h"
#include "support/account_bytes.h"
#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/window_watch.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/xpbutton.h"

using namespace SettingsWindowId;
using testing_support::Press;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// ---- the real main window, with a test body run inside its loop ----

std::function<void()>* g_body = nullptr;

// Runs from a timer of the main window's thread once its loop has shown the window.
void CALLBACK RunBody(HWND, UINT, UINT_PTR timer, DWORD) {
    // Too early: the timer is left running, so the next tick tries again until the main window is
    // visible.
    if (!MainWindow || !IsWindowVisible(MainWindow)) return;
    // Stopped before the body runs, because the body opens modal windows whose message loops would
    // dispatch further ticks and enter this function again.
    KillTimer(nullptr, timer);
    // Emptying g_body while taking it lets the body run only once, and the null left behind is how
    // RunOverMainWindow sees that it ran.
    if (std::function<void()>* body = std::exchange(g_body, nullptr)) (*body)();
    // Posted, so the close is handled by the main window's loop after this callback has returned.
    // It ends the loop, and with it the OpenMainWindow call of the test.
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

// ---- the file picker, answered by the test ----

std::string g_pickedFile;  // "" picks nothing
// Every request the program made, in order, so a test can check the folder and filter the picker
// was opened with.
std::vector<FilePick> g_picks;
// Answers without showing a picker: with g_pickedFile "" the result is {0, ""}, with a path it is
// {1, path}. The request is recorded in both cases.
FilePicked PickForTest(HWND, const FilePick& pick) {
    g_picks.push_back(pick);
    return {g_pickedFile.empty() ? 0 : 1, g_pickedFile};
}

// ---- the settings window's grid and controls, from the helper thread ----

void ClickValue(HWND w, int row, int column = ValueColumn) {
    // Builds the notification the grid itself would send for a click and sends it to the settings
    // window. SendMessageA returns only after the window's own thread has handled it, so a caller
    // on the helper thread can read the new cell or setting on its next line, and the record may
    // live on the stack.
    GridNotifyRecord record{};
    record.grid = GetDlgItem(w, Grid);
    record.controlId = Grid;
    record.code = GN_CLICK;
    record.column = column;
    record.row = row;
    SendMessageA(w, WM_NOTIFY, Grid, reinterpret_cast<LPARAM>(&record));
}

// Row 0 holds the column titles; the questions start at row 1.
std::string Cell(HWND w, int column, int row) { return GridGetText(GetDlgItem(w, Grid), column, row); }
std::string Value(HWND w, int row) { return Cell(w, ValueColumn, row); }
// IsWindowVisible also looks at the parents, so a control counts as visible only while its window
// is shown too.
bool Visible(HWND w, int id) { return IsWindowVisible(GetDlgItem(w, id)) != 0; }

RECT PlaceIn(HWND control, HWND parent) {
    RECT r;
    GetWindowRect(control, &r);
    // The count of 2 converts both corners of the rectangle, from screen coordinates to the client
    // area of the parent.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The next window holding the control after `previous` has gone; null when none came in time.
HWND NextWindowWith(int id, HWND previous = nullptr) {
    // Windows that follow each other here hold the same control id, so the old one has to be gone
    // before a search can mean the new one.
    if (previous) ModalDriver::WaitClosed(previous);
    HWND found = nullptr;
    testing_support::WaitUntil([&] { return (found = ModalDriver::Find(id)) != nullptr && found != previous; }, 10000, 20);
    // When the wait runs out, found may still be the previous window; that must come back as null
    // and not as a new window.
    return found != previous ? found : nullptr;
}

// For texts such as " 1920 pixels": atoi skips the leading blank and stops at the next one, which
// gives 1920.
int LeadingInt(const std::string& text) { return atoi(text.c_str()); }

// Each test gets its own program folder, with the global paths, settings file and account file
// pointing into it. A test passes its body to RunOverMainWindow; the body calls RunSettings, whose
// steps work on a helper thread while the main window's thread is inside the settings window.
// Results are collected in locals of the test and mostly checked after the main window has closed.
class SettingsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Window classes, brushes and fonts are prepared first, before a test opens the main
        // window and its controls.
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        RegisterXPButtonClass();
        CreateBrushTable();
        CreateFontTable();
        static HMODULE ctlpack = LoadLibraryA((std::string(OML_DIST_DIR) + "/ctlpack.dll").c_str());
        ASSERT_NE(ctlpack, nullptr);
        folder = testing_support::NewTempFolderPath("settings");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ProgramFolder = folder;
        ProgramTitle = "Ostra Mail VOVU";
        AppInstance = GetModuleHandleA(nullptr);
        // The names are joined on directly, so the folder path must end with a separator. The
        // folders are made before any file is written below them.
        for (const char* data : DataFolders) MakeFolder(folder + data);
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        SetPathGroup4(AppPaths, folder);
        AccountFilePath = folder + "om-srv50.dat";
        SettingsFilePath = folder + "om-data.ini";
        ASSERT_TRUE(WriteBytes(AccountFilePath, testing_support::AccountRecordBytes({.title = "Home", .active = '0'})));
        // Needs the path groups set above. It puts the built-in photo in place, which the default
        // photo test expects to find as kBuiltIn at its start.
        ASSERT_TRUE(WriteDefaultPhoto());
        g_pickedFile.clear();
        g_picks.clear();
        SetFilePicker(PickForTest);
    }
    void TearDown() override {
        // The picker and MainWindow are global and would otherwise reach into the next test; the
        // folder goes last.
        SetFilePicker(nullptr);
        MainWindow = nullptr;
        testing_support::DeleteTree(folder);
    }

    // Reads the settings file (with the options every test wants: no cursor moves, no check at
    // start) and runs the main window until `body` has run inside its loop.
    void RunOverMainWindow(const std::string& ini, std::function<void()> body, bool localHelp = false) {
        // The presence of this file is what the localHelp cases differ in. It is written or
        // deleted on each run, because one test runs the main window twice on the same folder and
        // must not inherit the file from its first pass.
        const std::string help = folder + "om_data\\om_system\\om_help\\om_help90.htm";
        if (localHelp) ASSERT_TRUE(WriteBytes(help, "<html></html>"));
        else DeleteFileA(help.c_str());
        SetHelpPaths(AppPaths, folder);
        // The text passed in continues the [Options] section, so its first keys need no heading; a
        // key of another section needs its own, as in
        // "ReverseSort=0\r\n[Name]\r\nQuoteAtEnd=0\r\n". The file has to be complete before
        // LoadSettings reads it.
        ASSERT_TRUE(WriteBytes(SettingsFilePath, "[Options]\r\nNoAutoCursor=1\r\nRunAtStartUp=0\r\n" + ini));
        LoadSettings();
        LoadAccounts();
        // Points at the parameter of this function, which stays alive because OpenMainWindow
        // returns only after the main window's loop has ended.
        g_body = &body;
        // A timer without a window belongs to the calling thread, so RunBody is called from that
        // thread's message loop, with the main window fully running.
        OpenMainWindow(nullptr, [] { SetTimer(nullptr, 0, 50, RunBody); });
        EXPECT_EQ(g_body, nullptr) << "the body never ran";
        g_body = nullptr;
    }

    std::string SettingsFile() const {
        std::string text;
        ReadBytes(SettingsFilePath, text);
        return text;
    }
    std::string PhotoFile() const {
        std::string bytes;
        ReadBytes(AppPaths.NoPhotoPicturePath, bytes);
        return bytes;
    }

    std::string folder;
};

// Opens the settings window over the main window; `steps` drive it from a helper thread and end
// by closing it.
SettingsWindowOutcome RunSettings(std::function<void(HWND)> steps) {
    // The driver is created first because ShowSettingsWindow blocks until the window closes. The
    // steps therefore have to close it on their normal way out, with Done, Esc or Message Rules.
    ModalDriver driver(Grid, std::move(steps), 60000);
    const SettingsWindowOutcome outcome = ShowSettingsWindow(MainWindow);
    EXPECT_TRUE(driver.Seen());
    return outcome;
}

// Built from the address and the size, so zero bytes inside the picture do not cut the string
// short.
const std::string kBuiltIn(reinterpret_cast<const char*>(BuiltInDefaultPhoto), BuiltInDefaultPhotoSize);

}  // namespace

TEST_F(SettingsWindowTest, ShowsTheTwelveQuestionsWithTheStoredValuesAndItsControlsInPlace) {
    // Several stored values read the other way round in the grid: NoToolTips=1 shows as "NO" for
    // tool tips, ListAtLeft=0 as "LEFT", DoNotShowPhoto=0 as "YES". ZIPLOG=7 is outside the values
    // the clicks go through and shows as "MANUAL".
    const std::string ini =
        "NoToolTips=1\r\nReverseSort=1\r\nListAtLeft=0\r\nTIME24=1\r\nZIPLOG=7\r\nMoveDuplicatesToBin=0\r\n"
        "DoNotShowPhoto=0\r\n[Save]\r\nSubjectPrompt=End\r\n[Name]\r\nQuoteAtEnd=1\r\n";
    // Without the local help file the InfoColors button is hidden and the default photo button
    // moves into its place, from x 250 to x 130.
    struct Case {
        bool localHelp;
        int defaultPhotoX;
    } cases[] = {{true, 250}, {false, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localHelp);
        std::vector<std::string> questions, values, titles;
        std::vector<std::pair<int, RECT>> places;
        std::vector<std::pair<int, bool>> shown;
        std::string rowsAndClass, viewer;
        RunOverMainWindow(ini, [&] {
            // Set in memory, after the settings file was loaded, so it is the settings window that
            // has to deal with it: it shows 1024x768 and stores "B", as checked below.
            Settings.Options.OMSIZE = "Q";  // a letter of no size
            Settings.Graphics.ImageViewerPath = "C:\\viewers\\view.exe";
            RunSettings([&](HWND w) {
                HWND grid = GetDlgItem(w, Grid);
                rowsAndClass = testing_support::ClassOf(grid) + " " + std::to_string(GridRowCount(grid));
                titles = {Cell(w, QuestionColumn, 0), Cell(w, ValueColumn, 0)};
                for (int row = 1; row <= SettingsRowCount; ++row) {
                    questions.push_back(Cell(w, QuestionColumn, row));
                    values.push_back(Value(w, row));
                }
                // This order has to match expected[] below, because the two lists are compared by
                // index.
                for (int id : {Grid, CustomSize, ViewerLabel, ViewerPath, ViewerButton, Rules, InfoColors, DefaultPhoto,
                               Done}) {
                    places.push_back({id, PlaceIn(GetDlgItem(w, id), w)});
                    shown.push_back({id, Visible(w, id)});
                }
                viewer = testing_support::TextOf(GetDlgItem(w, ViewerPath));
                // One picture is enough, and the case with local help is the one where every
                // button of the bottom row is shown.
                if (c.localHelp)
                    testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "settings_window.bmp");
                Press(w, Done);
            });
        }, c.localHelp);
        EXPECT_EQ(rowsAndClass, "EGRID32 12");
        EXPECT_EQ(titles, (std::vector<std::string>{"Settings", "Click..."}));
        for (int row = 1; row <= SettingsRowCount; ++row)
            EXPECT_EQ(questions[row - 1], SettingsQuestion(row)) << row;
        // In row order from 1 to 12. Row 5 is "NO" because RunOverMainWindow writes
        // NoAutoCursor=1, and row 4 because it writes RunAtStartUp=0.
        EXPECT_EQ(values, (std::vector<std::string>{"NO", "YES", "LEFT", "NO", "NO", "24H", "MANUAL", "NO", "1024x768",
                                                    "End", "YES", "YES"}));
        EXPECT_EQ(Settings.Options.OMSIZE, "B");
        EXPECT_EQ(viewer, "C:\\viewers\\view.exe");

        struct Place {
            int id, x, y, w, h;
            bool visible;
        } expected[] = {
            {Grid, 10, 10, 610, 465, true},
            {CustomSize, 624, 328, 16, 24, false},
            {ViewerLabel, 10, 480, 120, 24, true},
            {ViewerPath, 140, 480, 400, 24, true},
            {ViewerButton, 541, 480, 20, 20, true},
            {Rules, 10, 511, 120, 24, true},
            {InfoColors, 130, 511, 120, 24, c.localHelp},
            {DefaultPhoto, c.defaultPhotoX, 511, 120, 24, true},
            {Done, 570, 511, 60, 24, true},
        };
        // Asserted, because the loop indexes expected[] by the size of places.
        ASSERT_EQ(places.size(), std::size(expected));
        for (size_t i = 0; i < places.size(); ++i) {
            const Place& p = expected[i];
            const RECT& r = places[i].second;
            EXPECT_EQ(r.left, p.x) << p.id;
            EXPECT_EQ(r.top, p.y) << p.id;
            EXPECT_EQ(r.right - r.left, p.w) << p.id;
            EXPECT_EQ(r.bottom - r.top, p.h) << p.id;
            EXPECT_EQ(shown[i].second, p.visible) << p.id;
        }
    }
}

TEST_F(SettingsWindowTest, EachClickSwitchesItsOptionInSettingsAtOnce) {
    // One line per row that simply switches between two values. Rows 3, 7, 9 and 11 do more than
    // that and have tests of their own.
    struct Row {
        int row;
        const char* before;
        const char* after;
        std::function<int()> setting;  // the option as the program holds it
        int settingAfter;
    } rows[] = {
        {1, "YES", "NO", [] { return ShowToolTips; }, 0},
        {2, "NO", "YES", [] { return Settings.Options.ReverseSort; }, 1},
        {4, "NO", "YES", [] { return Settings.Options.RunAtStartUp; }, 1},
        {5, "NO", "YES", [] { return Settings.Options.NoAutoCursor; }, 0},
        {6, "AM/PM", "24H", [] { return Settings.Options.TIME24; }, 1},
        {8, "NO", "YES", [] { return Settings.Options.MoveDuplicatesToBin; }, 1},
        {10, "Start", "End", [] { return Settings.Save.SubjectPrompt == "End" ? 1 : 0; }, 1},
        {12, "NO", "YES", [] { return Settings.Name.QuoteAtEnd; }, 1},
    };
    std::vector<std::string> before, after;
    std::vector<int> settings;
    bool cursorOn = false;
    RunOverMainWindow("", [&] {
        RunSettings([&](HWND w) {
            // The setting is read right after the click and before Done, which proves that the
            // window changes the program's settings directly and keeps no copy until it closes. In
            // row 5 the cell goes from "NO" to "YES" while NoAutoCursor goes from 1 to 0.
            for (const Row& r : rows) {
                before.push_back(Value(w, r.row));
                ClickValue(w, r.row);
                after.push_back(Value(w, r.row));
                settings.push_back(r.setting());
            }
            // Read while the settings window is still open, since the point is that the cursor
            // follows the click and not the closing.
            cursorOn = AutoCursorEnabled();
            // Aimed at row 2, which was switched to 1 in the loop. Had this click counted,
            // ReverseSort would be back at 0, and the last check of the test would fail.
            ClickValue(w, 2, QuestionColumn);  // a question is no value: nothing changes
            Press(w, Done);
        });
    });
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].row);
        EXPECT_EQ(before[i], rows[i].before);
        EXPECT_EQ(after[i], rows[i].after);
        EXPECT_EQ(settings[i], rows[i].settingAfter);
    }
    EXPECT_TRUE(cursorOn) << "the auto cursor follows row 5 at once";
    EXPECT_EQ(Settings.Options.ReverseSort, 1);
}

TEST_F(SettingsWindowTest, LogSizeAndWindowSizeCycleThroughTheirValues) {
    // zipShown and sizeShown begin with the value before any click, so each is one longer than its
    // number of clicks; zipStored holds only what the clicks left.
    std::vector<std::string> zipShown, zipStored, sizeShown;
    std::vector<bool> questionShown;
    std::string manual, afterManual, storedAfterManual;
    RunOverMainWindow("ZIPLOG=1\r\n", [&] {
        Settings.Options.OMSIZE = "A";
        RunSettings([&](HWND w) {
            zipShown.push_back(Value(w, SettingsRow::ZipLog));
            // Five clicks go once round: from "1" through "2", "3", "4" and "0" back to "1".
            for (int click = 0; click < 5; ++click) {
                ClickValue(w, SettingsRow::ZipLog);
                zipShown.push_back(Value(w, SettingsRow::ZipLog));
                zipStored.push_back(Settings.Options.ZIPLOG);
            }
            sizeShown.push_back(Value(w, SettingsRow::WindowSize));
            questionShown.push_back(Visible(w, CustomSize));
            // Twelve clicks go once round as well: A to K are eleven sizes, Z is the custom one,
            // and the twelfth click leads back to A.
            for (int click = 0; click < 12; ++click) {
                ClickValue(w, SettingsRow::WindowSize);
                // The text shown and the letter stored are joined, for example "1024x768 B", so a
                // list of sizes out of step with its letters is noticed.
                sizeShown.push_back(Value(w, SettingsRow::WindowSize) + " " + Settings.Options.OMSIZE);
                questionShown.push_back(Visible(w, CustomSize));
            }
            Press(w, Done);
        });
        // A value that no click produces. It shows as "MANUAL" just like "0", and the next click
        // must lead to "1" from here too, not to an "8".
        Settings.Options.ZIPLOG = "7";
        RunSettings([&](HWND w) {
            manual = Value(w, SettingsRow::ZipLog);
            ClickValue(w, SettingsRow::ZipLog);
            afterManual = Value(w, SettingsRow::ZipLog);
            storedAfterManual = Settings.Options.ZIPLOG;
            Press(w, Done);
        });
    });
    EXPECT_EQ(zipShown, (std::vector<std::string>{"250 KB", "500 KB", "750 KB", "1 MB", "MANUAL", "250 KB"}));
    EXPECT_EQ(zipStored, (std::vector<std::string>{"2", "3", "4", "0", "1"}));
    EXPECT_EQ(manual, "MANUAL");
    EXPECT_EQ(afterManual, "250 KB");
    EXPECT_EQ(storedAfterManual, "1");
    EXPECT_EQ(sizeShown, (std::vector<std::string>{"800x600", "1024x768 B", "1152x864 C", "1280x768 D", "1280x960 E",
                                                   "1280x1024 F", "1400x1050 G", "1600x1200 H", "1800x1440 I",
                                                   "1920x1200 J", "1920x1440 K", "Custom Z", "800x600 A"}));
    // "?" only while the size is "Custom".
    std::vector<bool> expected(13, false);
    // Entry 0 is the state before any click. Ten clicks lead from A to K, the eleventh to Z, and
    // the twelfth leaves it again.
    expected[11] = true;
    EXPECT_EQ(questionShown, expected);
}

TEST_F(SettingsWindowTest, MenuSideLaysTheMainWindowOutAgainAtOnce) {
    std::vector<LONG> accountsLeft;
    std::vector<std::string> shown;
    std::vector<int> listAtLeft;
    RunOverMainWindow("ListAtLeft=0\r\n", [&] {
        // Fetched inside the body, because the main window and its controls exist only while its
        // loop runs.
        HWND accounts = GetDlgItem(MainWindow, MainId::AccountsGrid);
        RunSettings([&](HWND w) {
            // Three looks with two clicks between them: as loaded, switched, and switched back.
            // The place is read with the settings window still open, so the new layout cannot be
            // an effect of closing it.
            for (int click = 0; click < 3; ++click) {
                accountsLeft.push_back(PlaceIn(accounts, MainWindow).left);
                shown.push_back(Value(w, SettingsRow::MenuSide));
                listAtLeft.push_back(Settings.Options.ListAtLeft);
                if (click < 2) ClickValue(w, SettingsRow::MenuSide);
            }
            Press(w, Done);
        });
    });
    ASSERT_EQ(accountsLeft.size(), 3u);
    EXPECT_EQ(shown, (std::vector<std::string>{"LEFT", "RIGHT", "LEFT"}));
    // The stored number runs against its name: 0 puts the menu at the left and 1 at the right.
    EXPECT_EQ(listAtLeft, (std::vector<int>{0, 1, 0}));
    // The limits are loose on purpose of the comparison: the menu has to change sides, while its
    // exact place is left to the layout.
    EXPECT_LT(accountsLeft[0], 50) << "the menu column starts at the left";
    EXPECT_GT(accountsLeft[1], accountsLeft[0] + 500) << "and goes to the right at the click";
    EXPECT_EQ(accountsLeft[2], accountsLeft[0]);
}

TEST_F(SettingsWindowTest, SenderPhotoRowSwapsThePhotoBoxForThePictureAndShowsTheDefaultPhotoAgain) {
    // One look at everything this row governs: its cell, which of the two controls the main window
    // shows, the default photo button, the stored option and the file held by the photo box.
    struct Look {
        std::string value;
        bool photoBox, picture, defaultPhotoButton;
        int doNotShowPhoto;
        std::string boxFile;
    };
    std::vector<Look> looks;
    const std::string other = folder + "other.bmp";
    // A real bitmap, plain blue, so the photo box has a valid picture other than the default one
    // to hold.
    ASSERT_TRUE(WriteBytes(other, testing_support::BitmapFileBytes(10, 10, RGB(0, 0, 255), RGB(0, 0, 255))));
    RunOverMainWindow("DoNotShowPhoto=1\r\n", [&] {
        HWND box = GetDlgItem(MainWindow, MainId::PhotoBox);
        SetPictureBoxFile(box, other);  // a sender's photo was left in the hidden box
        RunSettings([&](HWND w) {
            for (int click = 0; click < 3; ++click) {
                looks.push_back({Value(w, SettingsRow::SenderPhoto), Visible(MainWindow, MainId::PhotoBox),
                                 Visible(MainWindow, MainId::DogPicture), Visible(w, DefaultPhoto),
                                 Settings.Options.DoNotShowPhoto, PictureBoxFile(box)});
                if (click < 2) ClickValue(w, SettingsRow::SenderPhoto);
            }
            Press(w, Done);
        });
    });
    ASSERT_EQ(looks.size(), 3u);
    const std::string noPhoto = AppPaths.NoPhotoPicturePath;
    // The hidden box keeps the other picture until the first click shows it, and then it must hold
    // the default photo. The second click only hides it again, so the file stays the default one.
    // DoNotShowPhoto goes 1, 0, 1, against the "NO", "YES", "NO" of the cell.
    const Look expected[] = {
        {"NO", false, true, false, 1, other},
        {"YES", true, false, true, 0, noPhoto},
        {"NO", false, true, false, 1, noPhoto},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].value, expected[i].value);
        EXPECT_EQ(looks[i].photoBox, expected[i].photoBox);
        EXPECT_EQ(looks[i].picture, expected[i].picture);
        EXPECT_EQ(looks[i].defaultPhotoButton, expected[i].defaultPhotoButton);
        EXPECT_EQ(looks[i].doNotShowPhoto, expected[i].doNotShowPhoto);
        EXPECT_EQ(looks[i].boxFile, expected[i].boxFile);
    }
}

TEST_F(SettingsWindowTest, DoneAndMessageRulesWriteTheSettingsFileEscLeavesItUnwritten) {
    std::string fileBefore, fileAfterEsc, fileAfterDone, fileAfterRules;
    // Started at -1, so a run that never took place cannot pass for the expected 0.
    SettingsWindowOutcome afterEsc{-1}, afterDone{-1};
    bool rulesOpened = false;
    RunOverMainWindow("ReverseSort=0\r\n[Name]\r\nQuoteAtEnd=0\r\n", [&] {
        // Read inside the body, with the main window already open, so the comparison after Esc
        // covers the settings window alone.
        fileBefore = SettingsFile();
        afterEsc = RunSettings([&](HWND w) {
            // The change reaches Settings at once, and Esc does not take it back; it only leaves
            // the file unwritten.
            ClickValue(w, SettingsRow::ReverseSort);
            testing_support::PressKey(GetDlgItem(w, Done), VK_ESCAPE);
        });
        fileAfterEsc = SettingsFile();
        // Nothing is clicked here but Done. The ReverseSort=1 found in the file afterwards can
        // therefore only come from the click made before Esc.
        afterDone = RunSettings([&](HWND w) { Press(w, Done); });
        fileAfterDone = SettingsFile();
        // F9's command: Message Rules writes the file and the rules window follows.
        WindowWatch rules("Rules", [&](HWND r) {
            rulesOpened = true;
            // Posted, so the watch's step returns without waiting for the rules window to close.
            PostMessageA(r, WM_CLOSE, 0, 0);
        });
        // A driver of its own instead of RunSettings, because ShowPreferences opens the settings
        // window itself and then goes on to the rules. Both the watch and the driver have to be in
        // place before that call.
        ModalDriver driver(Grid, [&](HWND w) {
            ClickValue(w, SettingsRow::QuoteAtEnd);
            ModalDriver::Click(w, Rules);
        });
        ShowPreferences();
        fileAfterRules = SettingsFile();
    });
    EXPECT_EQ(afterEsc.OpenRulesAfterSettings, 0);
    EXPECT_EQ(fileAfterEsc, fileBefore) << "Esc writes nothing";
    EXPECT_NE(fileBefore.find("ReverseSort=0"), std::string::npos);
    EXPECT_EQ(afterDone.OpenRulesAfterSettings, 0);
    EXPECT_NE(fileAfterDone.find("ReverseSort=1"), std::string::npos) << "the change Esc kept is written by Done";
    // The value before the last run, so that the QuoteAtEnd=1 checked next is shown to come from
    // leaving by Message Rules.
    EXPECT_NE(fileAfterDone.find("QuoteAtEnd=0"), std::string::npos);
    EXPECT_NE(fileAfterRules.find("QuoteAtEnd=1"), std::string::npos);
    EXPECT_TRUE(rulesOpened);
}

TEST_F(SettingsWindowTest, CustomWindowSizeStoresASizeThatFitsAndNamesWhatIsTooLarge) {
    // Each try is measured from the workspace size. {0, 1} also shows that a width equal to the
    // workspace is accepted, since only the height is complained about; {1, 1} has to name both in
    // one box.
    struct Try {
        int extraWidth, extraHeight;  // over the workspace
        const char* message;          // as the box shows it, its leading line breaks aside
    } tries[] = {
        {1, 0, "Custom Width cannot be greater than Workspace Width."},
        {1, 1, "Custom Width cannot be greater than Workspace Width.\r\n\r\nCustom Height cannot be greater than "
               "Workspace Height."},
        {0, 1, "Custom Height cannot be greater than Workspace Height."},
    };
    std::vector<bool> stayedOpen;
    std::string workspaceWidthText, workspaceHeightText, firstWidth, firstHeight;
    int workspaceWidth = 0, workspaceHeight = 0;
    SettingsWindowOutcome outcome;
    std::vector<std::string> boxTexts;
    int widthAfterEsc = -1;
    bool questionShown = false, questionAfter = false;
    RunOverMainWindow("", [&] {
        // Custom size with no numbers yet. The dialog must then offer the workspace size, not 0 by
        // 0.
        Settings.Options.OMSIZE = "Z";
        Settings.Options.OMSIZEWIDTH = Settings.Options.OMSIZEHEIGHT = 0;
        // One answer for each of the three refused tries; the texts of the boxes are kept for the
        // comparison below.
        BoxAnswers answers{"OK", "OK", "OK"};
        outcome = RunSettings([&](HWND w) {
            questionShown = Visible(w, CustomSize);
            // Esc leaves the size as it was.
            ModalDriver::Click(w, CustomSize);
            HWND dlg = NextWindowWith(CustomWindowSizeId::CustomWidth);
            if (!dlg) return;
            firstWidth = testing_support::TextOf(GetDlgItem(dlg, CustomWindowSizeId::CustomWidth));
            firstHeight = testing_support::TextOf(GetDlgItem(dlg, CustomWindowSizeId::CustomHeight));
            // A value that would fit, so only Esc can be the reason it is not stored; the width
            // has to be 0 afterwards.
            SetDlgItemTextA(dlg, CustomWindowSizeId::CustomWidth, "640");
            testing_support::PressKey(GetDlgItem(dlg, CustomWindowSizeId::CustomWidth), VK_ESCAPE);
            ModalDriver::WaitClosed(dlg);
            // Read after the dialog has gone, when nothing in it can change the setting any more.
            widthAfterEsc = Settings.Options.OMSIZEWIDTH;

            ModalDriver::Click(w, CustomSize);
            // The closed dialog is passed along, so the wait cannot take it for the second one,
            // which has the same control ids.
            dlg = NextWindowWith(CustomWindowSizeId::CustomWidth, dlg);
            if (!dlg) return;
            workspaceWidthText = testing_support::TextOf(GetDlgItem(dlg, CustomWindowSizeId::WorkspaceWidth));
            workspaceHeightText = testing_support::TextOf(GetDlgItem(dlg, CustomWindowSizeId::WorkspaceHeight));
            // The tries are worked out from what the dialog itself shows; only later is that
            // number checked against the system's.
            workspaceWidth = LeadingInt(workspaceWidthText);
            workspaceHeight = LeadingInt(workspaceHeightText);
            for (const Try& t : tries) {
                SetDlgItemTextA(dlg, CustomWindowSizeId::CustomWidth, std::to_string(workspaceWidth + t.extraWidth).c_str());
                SetDlgItemTextA(dlg, CustomWindowSizeId::CustomHeight,
                                std::to_string(workspaceHeight + t.extraHeight).c_str());
                Press(dlg, CustomWindowSizeId::Done);
                stayedOpen.push_back(IsWindowVisible(dlg) != 0);
            }
            // Has to fit the workspace, so the test needs a screen work area at least 800 pixels
            // wide. The height is taken from the workspace and so fits by itself.
            SetDlgItemTextA(dlg, CustomWindowSizeId::CustomWidth, "800");
            SetDlgItemTextA(dlg, CustomWindowSizeId::CustomHeight, std::to_string(workspaceHeight - 100).c_str());
            Press(dlg, CustomWindowSizeId::Done);
            ModalDriver::WaitClosed(dlg);
            questionAfter = Visible(w, CustomSize);
            Press(w, Done);
        });
        // Collected here because answers ends with the body, while the checks come after it.
        boxTexts = answers.Texts();
    });
    EXPECT_TRUE(questionShown);
    EXPECT_TRUE(questionAfter);
    // The work area is the primary screen without the taskbar, which is what the dialog calls the
    // workspace.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(workspaceWidth, work.right - work.left);
    EXPECT_EQ(workspaceWidthText, " " + std::to_string(workspaceWidth) + " pixels");
    EXPECT_EQ(workspaceHeightText, " " + std::to_string(workspaceHeight) + " pixels");
    EXPECT_EQ(firstWidth, std::to_string(workspaceWidth)) << "a size not chosen starts as the workspace";
    EXPECT_EQ(firstHeight, std::to_string(workspaceHeight));
    EXPECT_EQ(widthAfterEsc, 0);
    EXPECT_EQ(stayedOpen, (std::vector<bool>{true, true, true}));
    // Asserted, because the loop below uses the same index for boxTexts and tries.
    ASSERT_EQ(boxTexts.size(), std::size(tries));
    for (size_t i = 0; i < boxTexts.size(); ++i) EXPECT_EQ(boxTexts[i], tries[i].message) << i;
    EXPECT_EQ(Settings.Options.OMSIZE, "Z");
    EXPECT_EQ(Settings.Options.OMSIZEWIDTH, 800);
    EXPECT_EQ(Settings.Options.OMSIZEHEIGHT, workspaceHeight - 100);
    // The settings window was left with Done, so the custom width must also have reached the file.
    EXPECT_NE(SettingsFile().find("OMSizeWidth=800"), std::string::npos);
}

TEST_F(SettingsWindowTest, DefaultPhotoTakesAPictureOfNinetyByNinetyAtOnceAndDefaultPutsTheBuiltInOneBack) {
    const std::string tall = folder + "tall.jpg", fitting = folder + "fitting.jpg";
    const std::string gray = testing_support::GrayJpegFileBytes(90, 90, 0x20);
    ASSERT_TRUE(WriteBytes(tall, testing_support::GrayJpegFileBytes(90, 91, 0x20)));
    ASSERT_TRUE(WriteBytes(fitting, gray));
    // The copy kept in the photo folder beside the photo in use; the test reads it after each
    // choice.
    const std::string original = AppPaths.PhotoFolder + OriginalDefaultPhotoName;
    // What one choice left behind: both files and the colour in the middle of the main window's
    // photo box. CLR_INVALID marks a colour that was never read.
    struct Step {
        std::string name;
        std::string photoAfter, originalAfter;
        COLORREF middle = CLR_INVALID;
    };
    std::vector<Step> steps;
    std::vector<std::string> boxTexts;
    bool closedByDefault = false;
    RunOverMainWindow("DoNotShowPhoto=0\r\n", [&] {
        HWND box = GetDlgItem(MainWindow, MainId::PhotoBox);
        BoxAnswers answers{"OK"};
        RunSettings([&](HWND w) {
            ModalDriver::Click(w, DefaultPhoto);
            HWND dlg = NextWindowWith(DefaultPhotoId::Path);
            if (!dlg) return;
            // The file is set before the press, because the picker is asked while Choose is being
            // handled. Files and pixel are read with the dialog still open, so a choice that took
            // effect only on closing would be caught. The point (45, 45) is the middle of a
            // picture of 90 by 90.
            auto choose = [&](const std::string& name, const std::string& file) {
                g_pickedFile = file;
                Press(dlg, DefaultPhotoId::Choose);
                std::string photo, kept;
                ReadBytes(AppPaths.NoPhotoPicturePath, photo);
                ReadBytes(original, kept);
                steps.push_back({name, photo, kept, testing_support::PrintedClientPixels(box).At(45, 45)});
            };
            choose("too tall", tall);
            // Source and target are the same file here. Opening the target for writing before the
            // source has been read would leave it empty.
            choose("the default photo itself", AppPaths.NoPhotoPicturePath);
            choose("fitting", fitting);
            // Marks the kept copy, so that a later write over it would show. From here on it must
            // stay "mine".
            EXPECT_TRUE(WriteBytes(original, "mine"));
            choose("nothing", "");
            // Default over a longer file, which it must shorten.
            EXPECT_TRUE(WriteBytes(AppPaths.NoPhotoPicturePath, std::string(5000, 'x')));
            Press(dlg, DefaultPhotoId::Default);
            closedByDefault = ModalDriver::WaitClosed(dlg);
            // The file on disk held 5000 bytes before this, more than the built-in picture, so
            // bytes left at its end would make the comparison fail. The kept copy is not looked at
            // in this step and stays "".
            steps.push_back({"default", PhotoFile(), "", testing_support::PrintedClientPixels(box).At(45, 45)});
            Press(w, Done);
        });
        boxTexts = answers.Texts();
    });
    ASSERT_EQ(steps.size(), 5u);
    // Only the picture of 90 by 91 may raise a box. The built-in photo, the fitting picture and
    // the empty choice have to pass without one, and a single answer was prepared.
    EXPECT_EQ(boxTexts, (std::vector<std::string>{
                            "Picture Width is 90\r\nPicture Height is 91\r\n\r\nSorry... Decrease picture to 90 x 90 "
                            "pixels, please."}));
    const COLORREF grayPixel = RGB(0x20, 0x20, 0x20);
    // JPEG does not keep colours exactly, so each channel may be off by 2: 0x20 is 32, and 30 to
    // 34 are accepted.
    auto similar = [](COLORREF a, COLORREF b) {
        return abs(GetRValue(a) - GetRValue(b)) <= 2 && abs(GetGValue(a) - GetGValue(b)) <= 2 &&
               abs(GetBValue(a) - GetBValue(b)) <= 2;
    };
    // Refused: nothing changes.
    EXPECT_EQ(steps[0].photoAfter, kBuiltIn) << steps[0].name;
    EXPECT_EQ(steps[0].originalAfter, kBuiltIn) << "the built-in picture is kept beside it before the first choice";
    // Shows that the built-in photo is not gray in the middle, without which the same check on the
    // fitting picture would prove nothing.
    EXPECT_FALSE(similar(steps[0].middle, grayPixel));
    // The default photo chosen as its own replacement stays whole.
    EXPECT_EQ(steps[1].photoAfter, kBuiltIn) << steps[1].name;
    // A fitting one replaces it and shows at once in the main window.
    EXPECT_EQ(steps[2].photoAfter, gray) << steps[2].name;
    EXPECT_TRUE(similar(steps[2].middle, grayPixel)) << std::hex << steps[2].middle;
    // The kept original is written only when it is missing.
    EXPECT_EQ(steps[3].originalAfter, "mine");
    EXPECT_EQ(steps[3].photoAfter, gray);
    // Default: exactly the built-in picture, shown at once, and the dialog closes.
    EXPECT_TRUE(closedByDefault);
    EXPECT_EQ(steps[4].photoAfter, kBuiltIn) << steps[4].photoAfter.size() << " bytes";
    // The size is also checked as a plain number, because kBuiltIn is made from the program's own
    // table and would change along with it.
    EXPECT_EQ(steps[4].photoAfter.size(), 2432u);
    EXPECT_FALSE(similar(steps[4].middle, grayPixel));
    // The picker opened on the photo folder for pictures of ".jpg".
    ASSERT_FALSE(g_picks.empty());
    EXPECT_EQ(g_picks[0].path, AppPaths.PhotoFolder);
    EXPECT_EQ(g_picks[0].filter, ".jpg");
}

TEST_F(SettingsWindowTest, GraphicsViewerAsksUntilAProgramIsChosenAndAgainAfterItsListChanged) {
    const std::string viewer = folder + "viewer.exe", added = folder + "added.exe";
    ASSERT_TRUE(WriteBytes(viewer, "MZ"));
    ASSERT_TRUE(WriteBytes(added, "MZ"));
    // The list starts with one program, so the row chosen later is known and the added program can
    // be told from it.
    ASSERT_TRUE(WriteBytes(AppPaths.CaptureProgramsPath, viewer + "\r\n"));
    int dialogs = 0;
    std::string fieldAfter, fieldAfterFocus;
    bool fifthDialog = false;
    std::vector<std::string> boxTexts;
    RunOverMainWindow("", [&] {
        // With a blank path the window has to keep asking; with a path set, the first dialog
        // closed without a choice would have been the last.
        Settings.Graphics.ImageViewerPath.clear();
        // One answer is enough: the box belongs to leaving the list with nothing chosen. Coming
        // back after Add must not raise it again.
        BoxAnswers answers{"OK"};
        RunSettings([&](HWND w) {
            ModalDriver::Click(w, ViewerButton);
            // 1: closed without a choice; the field is blank, so the box and the dialog again.
            HWND select = NextWindowWith(SelectProgramId::Grid);
            if (!select) return;
            ++dialogs;
            ModalDriver::Click(select, SelectProgramId::Ok);
            // 2: Add changes the list, so it comes again.
            select = NextWindowWith(SelectProgramId::Grid, select);
            if (!select) return;
            ++dialogs;
            // Set before Add is clicked, because the picker answers with whatever is here at that
            // moment.
            g_pickedFile = added;
            ModalDriver::Click(select, SelectProgramId::Add);
            // 3: the first program chosen; OK ends it.
            select = NextWindowWith(SelectProgramId::Grid, select);
            if (!select) return;
            ++dialogs;
            GridNotifyRecord record{};
            record.grid = GetDlgItem(select, SelectProgramId::Grid);
            record.controlId = SelectProgramId::Grid;
            record.code = GN_CLICK;
            // Row 1 holds the first program. The field is expected to become the viewer, so the
            // program just added must not have moved ahead of it.
            record.column = 1;
            record.row = 1;
            SendMessageA(select, WM_NOTIFY, SelectProgramId::Grid, reinterpret_cast<LPARAM>(&record));
            ModalDriver::Click(select, SelectProgramId::Ok);
            ModalDriver::WaitClosed(select);
            fieldAfter = testing_support::TextOf(GetDlgItem(w, ViewerPath));
            // The field taking the focus opens it as well, once.
            PostMessageA(w, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(w, ViewerPath)), TRUE);
            select = NextWindowWith(SelectProgramId::Grid, select);
            if (!select) return;
            ++dialogs;
            // Nothing is chosen this time, but the field already holds a path, so the dialog ends
            // without a box and the path stays.
            ModalDriver::Click(select, SelectProgramId::Ok);
            ModalDriver::WaitClosed(select);
            // Waits for something that must not happen, so a passing test spends the whole second
            // here. A dialog appearing would mean that the focus returning to the field opens it
            // again.
            fifthDialog = testing_support::WaitUntil([&] { return ModalDriver::Find(SelectProgramId::Grid) != nullptr; },
                                                     1000, 20);
            fieldAfterFocus = testing_support::TextOf(GetDlgItem(w, ViewerPath));
            Press(w, Done);
        });
        boxTexts = answers.Texts();
    });
    // Three from the button (left empty, changed by Add, chosen) and one from the focus.
    EXPECT_EQ(dialogs, 4);
    EXPECT_FALSE(fifthDialog);
    EXPECT_EQ(boxTexts, (std::vector<std::string>{"Select a graphics program, please."}));
    EXPECT_EQ(fieldAfter, viewer);
    EXPECT_EQ(fieldAfterFocus, viewer);
    EXPECT_EQ(Settings.Graphics.ImageViewerPath, viewer);
    std::string list;
    // The file is read as well, because Add has to store the new program and not only show it in
    // the dialog.
    ReadBytes(AppPaths.CaptureProgramsPath, list);
    EXPECT_NE(list.find(added), std::string::npos);
}
