// The mail watch: the Watch dialog driven as a user would, the cycles against Dovecot and a
// scripted server with the pause run on a test clock and the sound through the sound seam, and
// the real program's main window hidden during the watch and shown again after it.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "base/file_pick.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/sound.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/mail_watch.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "receive/server_headers.h"
#include "receive/watch_dialog.h"
#include "support/account_bytes.h"
#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/pop3_peers.h"
#include "support/program_folder.h"
#include "support/stand_in_main_window.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "toolkit/clock_text.h"
#include "toolkit/grid.h"
#include "toolkit/scramble.h"

using pop3peers::DovecotPeer;
using pop3peers::ScriptedPop3Server;
using testing_support::TextOf;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

namespace {

// ---- Seams of the watch ------------------------------------------------------------------------

// The local clock: each read moves it on 20 seconds, so that a pause of a minute is over after a
// few looks. The status window's captions are noted as the pause loop shows them.
std::atomic<int> g_clockSeconds{10 * 3600};
std::vector<std::string> g_captions;
std::string g_clickAtCaption;  // the picture button is clicked once the caption shows this

void PostPictureClick();

void TestClock(SYSTEMTIME& now) {
    if (HWND status = MailWatch.WatchStatusWindow) {
        const std::string caption = TextOf(status);
        if (g_captions.empty() || g_captions.back() != caption) g_captions.push_back(caption);
        if (!g_clickAtCaption.empty() && caption == g_clickAtCaption) {
            g_clickAtCaption.clear();
            PostPictureClick();
        }
    }
    const int s = g_clockSeconds.fetch_add(20) % 86400;
    now = SYSTEMTIME{2024, 5, 2, 7, static_cast<WORD>(s / 3600), static_cast<WORD>(s / 60 % 60),
                     static_cast<WORD>(s % 60), 0};
}

// The sound device's commands; every one succeeds. A play can run a step of the test.
std::vector<std::string> g_soundCommands;
std::function<void()> g_onPlay;

unsigned long RecordSound(const std::string& command, std::string* answer) {
    g_soundCommands.push_back(command.substr(0, command.find(' ')));
    if (answer) answer->clear();
    if (command.rfind("Play", 0) == 0 && g_onPlay) g_onPlay();
    return 0;
}

// What each cycle found, with the status window as it stood just before the pause.
struct CycleSeen {
    WatchCycleReport report;
    std::vector<std::string> lines;
    bool checking = true;
    bool mainVisible = true;
    bool progressWindow = true;
    int headerRows = -1;
};
std::vector<CycleSeen> g_cycles;
std::function<void(int cycle)> g_afterCycle;

std::vector<std::string> StatusLines() {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(MailWatch.WatchStatusWindow, WatchStatusId::List);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

void FollowCycle(const WatchCycleReport& report) {
    CycleSeen seen;
    seen.report = report;
    seen.lines = StatusLines();
    seen.checking = MailWatch.WatchCheckingNow != 0;
    seen.mainVisible = IsWindowVisible(MainWindow) != FALSE;
    seen.progressWindow = ProgressWindows.Pop3ProgressWindow || ProgressWindows.MessageProgressWindow ||
                          ModalDriver::Find(3801) || ModalDriver::Find(3901);
    seen.headerRows = HeaderLists.MainGridRows + HeaderLists.KnownGridRows;
    g_cycles.push_back(seen);
    if (g_afterCycle) g_afterCycle(report.cycle);
}

// The picture button's click as the button reports it; posted, it is handled whenever the watch
// next lets window messages through.
void PostPictureClick() {
    HWND status = MailWatch.WatchStatusWindow;
    PostMessageA(status, WM_COMMAND, MAKEWPARAM(WatchStatusId::Picture, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(status, WatchStatusId::Picture)));
}

// A picture of a window of this thread saved into the build folder: taken by a helper thread
// while this one keeps the window painting, then the window is put back above the others.
void SavePicture(HWND window, const std::string& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::atomic<bool> done{false};
    bool saved = false;
    std::thread taker([&] {
        saved = testing_support::SaveWindowPicture(window, testing_support::TestProgramFolder() + name);
        done = true;
    });
    // Paints and sent messages only: a click posted meanwhile waits for the watch.
    while (!done) {
        MSG m;
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        while (PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(10);
    }
    taker.join();
    EXPECT_TRUE(saved) << name;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::string Message(const std::string& from, const std::string& subject) {
    return "From: " + from + "\r\nTo: tester@example.com\r\nSubject: " + subject +
           "\r\nDate: Tue, 6 Mar 2007 10:20:30 +0000\r\n\r\nBody text of the message.\r\n";
}

// A short silent WAV file.
std::string WaveBytes() {
    std::string data(800, '\x80');
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
}

std::string Account(const std::string& title, int port, char active, const std::string& password = "secret") {
    std::string scrambled = password;
    return testing_support::AccountRecordBytes({.title = title,
                                                .active = active,
                                                .pop3 = "127.0.0.1",
                                                .smtp = "127.0.0.1",
                                                .login = "tester",
                                                .password = ScrambleText(scrambled),
                                                .pop3Port = std::to_string(port)});
}

// A stand-in main window with the header lists and the photo boxes, a program folder with the
// account file, the watch's seams in place and the session's waits shortened.
class MailWatchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        CreateFontTable();
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        ProgramFolder = folder;
        AccountFilePath = folder + "om-srv50.dat";
        AppPaths.BlackListPath = folder + "om-black.dat";
        AppPaths.WhiteListPath = folder + "om-white.dat";
        AppPaths.BlockedDomainsPath = folder + "om-dom.dat";
        stand_in::SetMainMeasures();
        Settings = SettingsValues{};
        MailWatch.WatchWords = {};
        main = stand_in::OpenDialog("main");
        ASSERT_NE(main, nullptr);
        MainWindow = main;
        stand_in::AddClock(main, "10:00");
        stand_in::AddAccountsGrid(main, 100);
        stand_in::AddHeaderGrids(main);
        stand_in::BuildHeaderGrids(main);
        AddControl(main, "Static", "", SS_BITMAP, 20, 400, 90, 90, MainId::PhotoBox);
        AddControl(main, "Static", "", SS_BITMAP, 20, 500, 90, 90, MainId::DogPicture);
        ShowWindow(GetDlgItem(main, MainId::DogPicture), SW_HIDE);
        pictures = LoadLibraryExA((std::string(OML_DIST_DIR) + "/OML.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        MailWatch.WatchPictureModule = pictures;
        ASSERT_TRUE(WriteBytes(folder + "mail.wav", WaveBytes()));
        Pop3.WaitPercent = 1;
        g_clockSeconds = 10 * 3600;
        g_captions.clear();
        g_clickAtCaption.clear();
        g_soundCommands.clear();
        g_cycles.clear();
        g_onPlay = nullptr;
        g_afterCycle = nullptr;
        SetLocalClock(TestClock);
        SetSoundCommandSender(RecordSound);
        SetWatchCycleFollower(FollowCycle);
    }
    void TearDown() override {
        SetWatchCycleFollower(nullptr);
        SetSoundCommandSender(nullptr);
        SetLocalClock(nullptr);
        SetFilePicker(nullptr);
        g_onPlay = nullptr;
        g_afterCycle = nullptr;
        Pop3Quit();
        Pop3.WaitPercent = 100;
        ProgressWindows.WatchRunning = 0;
        MailWatch.WatchPictureModule = nullptr;
        if (pictures) FreeLibrary(pictures);
        if (main) DestroyWindow(main);
        MainWindow = nullptr;
        HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
        ServerHeaderCount = 0;
        testing_support::DeleteTree(folder);
    }
    void WriteAccounts(const std::string& bytes) { ASSERT_TRUE(WriteBytes(AccountFilePath, bytes)); }
    // Watch options as the dialog left them last time.
    void Options(const std::string& word, int anyText, const std::string& pause = "1") {
        MailWatch.WatchWords = {word, "", ""};
        Settings.Watch.WatchAnyText = anyText;
        Settings.Watch.WatchPause = pause;
        Settings.Watch.Sound = folder + "mail.wav";
    }
    // Watch pressed: the dialog opens with the options and Start is clicked.
    void WatchAndStart() {
        ModalDriver start(WatchDialogId::Start, [](HWND dlg) { ModalDriver::Click(dlg, WatchDialogId::Start); });
        StartWatchMode();
        EXPECT_TRUE(start.Seen());
    }
    std::string folder;
    HWND main = nullptr;
    HMODULE pictures = nullptr;
};

// ---- The dialog ----------------------------------------------------------------------------------

bool Checked(HWND dlg, int id) { return SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Type(HWND dlg, int id, const std::string& text) {
    SendDlgItemMessageA(dlg, id, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(dlg, id, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void Press(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id))); }

std::string Field(HWND dlg, int id) { return TextOf(GetDlgItem(dlg, id)); }

FilePicked PickMailWav(HWND, const FilePick& pick) {
    EXPECT_EQ(pick.filter, ".mid.wav.mp3");
    return {1, "C:\\Sounds\\New Mail.WAV"};
}
FilePicked PickNothing(HWND, const FilePick&) { return {}; }

}  // namespace

TEST_F(MailWatchTest, DialogOpensWithTheOptionsAndStartSettlesThem) {
    using namespace WatchDialogId;
    struct Case {
        const char* name;
        WatchDialogFields stored;
        std::function<void(HWND)> user;  // what the user does before Start
        WatchDialogFields started;
    } cases[] = {
        {"typing a word clears ANY; minus stops at 1",
         {{"", "", ""}, 1, 0, "3", ""},
         [](HWND dlg) {
             EXPECT_TRUE(Checked(dlg, AnyText));
             Type(dlg, Words2, "order");
             EXPECT_FALSE(Checked(dlg, AnyText));
             for (const char* after : {"2", "1", "1"}) {
                 Press(dlg, PauseMinus);
                 EXPECT_EQ(Field(dlg, Pause), after);
             }
         },
         {{"", "order", ""}, 0, 0, "1", ""}},
        {"a stored pause below 1 shows 3; plus counts up",
         {{"invoice", "", ""}, 0, 1, "0", ""},
         [](HWND dlg) {
             EXPECT_EQ(Field(dlg, Pause), "3");
             EXPECT_TRUE(Checked(dlg, DoNotPopUp));
             Press(dlg, PausePlus);
             Press(dlg, PausePlus);
         },
         {{"invoice", "", ""}, 0, 1, "5", ""}},
        {"all words blank and ANY off starts in ANY mode",
         {{"old", " ", ""}, 0, 0, "7", ""},
         [](HWND dlg) { Press(dlg, Clear1); },
         {{"", " ", ""}, 1, 0, "7", ""}},
        {"ANY checked after the words empties them; a pause of text starts with 1",
         {{"a b", "c", "d"}, 0, 0, "2", ""},
         [](HWND dlg) {
             SendDlgItemMessageA(dlg, AnyText, BM_SETCHECK, BST_CHECKED, 0);
             Type(dlg, Pause, "soon");
         },
         {{"", "", ""}, 1, 0, "1", ""}},
        {"a chosen sound shows in lower case; leaving the picker empties it",
         {{"x", "", ""}, 0, 0, "4", "C:\\Old.wav"},
         [](HWND dlg) {
             EXPECT_EQ(Field(dlg, Sound), "c:\\old.wav");
             SetFilePicker(PickMailWav);
             Press(dlg, File);
             EXPECT_EQ(Field(dlg, Sound), "c:\\sounds\\new mail.wav");
             SetFilePicker(PickNothing);
             Press(dlg, File);
             EXPECT_EQ(Field(dlg, Sound), "");
             SetFilePicker(PickMailWav);
             Press(dlg, File);
         },
         {{"x", "", ""}, 0, 0, "4", "c:\\sounds\\new mail.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver user(Start, [&](HWND dlg) {
            EXPECT_EQ(TextOf(dlg), "Watch");
            c.user(dlg);
            ModalDriver::Click(dlg, Start);
        });
        const WatchDialogOutcome outcome = ShowWatchDialog(main, {c.stored});
        ASSERT_TRUE(user.Seen());
        EXPECT_TRUE(outcome.started);
        EXPECT_EQ(outcome.fields.words, c.started.words);
        EXPECT_EQ(outcome.fields.anyText, c.started.anyText);
        EXPECT_EQ(outcome.fields.doNotPopUp, c.started.doNotPopUp);
        EXPECT_EQ(outcome.fields.pause, c.started.pause);
        EXPECT_EQ(outcome.fields.sound, c.started.sound);
    }
}

// The keyboard starts in the first word field (the focus is read: this test runs alone).
TEST_F(MailWatchTest, AloneTheFocusStartsInTheFirstWordField) {
    HWND focus = nullptr, field = nullptr;
    ModalDriver user(WatchDialogId::Start, [&](HWND dlg) {
        field = GetDlgItem(dlg, WatchDialogId::Words1);
        WaitUntil([&] {
            GUITHREADINFO info{sizeof info};
            focus = GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &info) ? info.hwndFocus : nullptr;
            return focus == field;
        }, 5000);
        ModalDriver::Click(dlg, WatchDialogId::Cancel);
    });
    ShowWatchDialog(main, {});
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(focus, field);
}

TEST_F(MailWatchTest, CancelKeepsTheOptionsAndStartsNothingAndNoActiveServerIsTold) {
    using namespace WatchDialogId;
    WriteAccounts(Account("Home", 1, '1'));
    Options("", 1, "5");
    Settings.Watch.Sound = "c:\\old.wav";
    // Esc in a word field acts as Cancel; the fields are kept as they stand.
    ModalDriver user(Start, [](HWND dlg) {
        Type(dlg, Words3, "Paris");
        SendDlgItemMessageA(dlg, DoNotPopUp, BM_SETCHECK, BST_CHECKED, 0);
        Press(dlg, PausePlus);
        SetFilePicker(PickNothing);
        Press(dlg, File);
        testing_support::PressKey(GetDlgItem(dlg, Words1), VK_ESCAPE);
    });
    StartWatchMode();
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(MailWatch.WatchWords, (std::array<std::string, 3>{"", "", "Paris"}));
    EXPECT_EQ(Settings.Watch.WatchAnyText, 0);
    EXPECT_EQ(Settings.Watch.DoNotPopUp, 1);
    EXPECT_EQ(Settings.Watch.WatchPause, "6");
    EXPECT_EQ(Settings.Watch.Sound, "");
    EXPECT_EQ(ProgressWindows.WatchRunning, 0);
    EXPECT_EQ(MailWatch.WatchStatusOpen, 0);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(g_cycles.empty());

    // No account is Active: told, and no dialog.
    WriteAccounts(Account("Home", 1, '0') + Account("Work", 2, ' '));
    BoxAnswers answers{"OK"};
    ModalDriver none(Start, [](HWND dlg) { ModalDriver::Click(dlg, Cancel); }, 1000);
    StartWatchMode();
    EXPECT_EQ(answers.Texts(), (std::vector<std::string>{"No server is set to ACTIVE."}));
    EXPECT_FALSE(none.Seen());
    EXPECT_EQ(ProgressWindows.WatchRunning, 0);
}

// Word mode against Dovecot, the Maildir changed between the cycles: the first cycle never
// alerts; later ones alert when the count changed and a row holds the word (inside a longer
// word too), also when the count fell; a failed log-in keeps the account's count; the picture
// button does nothing during a check and ends the watch during the pause.
TEST_F(MailWatchTest, CyclesAgainstDovecotAlertOnChangesThatHoldTheWord) {
    if (!DovecotPeer::Available()) GTEST_SKIP() << "no Dovecot on this host";
    DovecotPeer dovecot("tester", "secret");
    dovecot.AddMessage(Message("ann@home.org", "Lunch"));
    const int reorder = dovecot.AddMessage(Message("shop@parts.com", "Reorder of parts"));
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    WriteAccounts(Account("Home", dovecot.Port(), '1') + Account("Old", 1, '0'));
    Options("order", 0);
    Settings.Watch.WatchLeft = "5000";
    Settings.Watch.WatchTop = "40";

    HWND status = nullptr;
    LONG left = 0;
    int checkingClicks = 0;
    // During a check (the alert's sound) a click on the picture button does nothing.
    g_onPlay = [&] {
        if (checkingClicks++ == 0) {
            EXPECT_EQ(StatusLines(), std::vector<std::string>{" 3\t- Home"});
            SavePicture(MailWatch.WatchStatusWindow, "watch_status_checking.bmp");
            PostPictureClick();
        }
    };
    int coffee = 0, meeting = 0;
    g_afterCycle = [&](int cycle) {
        switch (cycle) {
        case 1: {
            status = MailWatch.WatchStatusWindow;
            ASSERT_NE(status, nullptr);
            // Sized to its one line, at the right edge of the screen, above other windows.
            RECT r;
            GetWindowRect(status, &r);
            HWND list = GetDlgItem(status, WatchStatusId::List);
            const int line = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
            EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 3 * GetSystemMetrics(SM_CYBORDER) +
                                            (line + 2) + line + 2);
            RECT units{0, 0, 60, 60};
            MapDialogRect(status, &units);
            EXPECT_EQ(r.right - r.left, units.right + 10);
            EXPECT_EQ(r.left, GetSystemMetrics(SM_CXFULLSCREEN) - (r.right - r.left));
            EXPECT_EQ(r.top, 40);
            left = r.left;
            RECT listPlace;
            GetWindowRect(list, &listPlace);
            POINT client{0, 0};
            ClientToScreen(status, &client);
            EXPECT_EQ(listPlace.top - client.y, line + 2);
            EXPECT_EQ(listPlace.left, client.x);
            EXPECT_EQ(listPlace.bottom - listPlace.top, line);
            EXPECT_NE(GetWindowLongA(status, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
            SavePicture(status, "watch_status_pausing.bmp");
            meeting = dovecot.AddMessage(Message("bob@work.org", "Meeting notes"));
            break;
        }
        case 2: EXPECT_TRUE(dovecot.RemoveMessage(reorder)); break;
        case 3:
            dovecot.AddMessage(Message("shop@parts.com", "Please REORDER the paper"));
            coffee = dovecot.AddMessage(Message("cafe@town.org", "Coffee"));
            break;
        case 4: EXPECT_TRUE(dovecot.RemoveMessage(coffee)); break;
        case 5: WriteAccounts(Account("Home", dovecot.Port(), '1', "wrong") + Account("Old", 1, '0')); break;
        case 6:
            WriteAccounts(Account("Home", dovecot.Port(), '1') + Account("Old", 1, '0'));
            Settings.Watch.DoNotPopUp = 1;
            ShowWindow(status, SW_MINIMIZE);
            g_captions.clear();
            break;
        case 7: g_clickAtCaption = " 20 MAIL!"; break;
        }
    };
    BoxAnswers fallback;
    WatchAndStart();

    struct Expected {
        int rows;
        bool alert, match, given;
        const char* line;
    } expected[] = {
        {2, true, true, false, " 2\t- Home"},   // the first cycle never alerts
        {3, true, true, true, " 3\t- Home"},    // "order" in "Reorder"
        {2, false, false, false, " 2\t- Home"},  // changed, but the word has gone
        {4, true, true, true, " 4\t- Home"},
        {3, true, true, true, " 3\t- Home"},    // fallen, a row still holds the word
        {0, false, false, false, " 3\t- Home"},  // log-in refused: the count stays
        {3, true, true, true, " 3\t- Home"},
    };
    ASSERT_EQ(g_cycles.size(), std::size(expected));
    for (size_t i = 0; i < g_cycles.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const CycleSeen& seen = g_cycles[i];
        EXPECT_EQ(seen.report.cycle, static_cast<int>(i) + 1);
        EXPECT_EQ(seen.headerRows, expected[i].rows);
        EXPECT_EQ(seen.report.alert, expected[i].alert);
        EXPECT_EQ(seen.report.match, expected[i].match);
        EXPECT_EQ(seen.report.alertGiven, expected[i].given);
        EXPECT_EQ(seen.lines, std::vector<std::string>{expected[i].line});
        EXPECT_FALSE(seen.checking);
        EXPECT_FALSE(seen.mainVisible);
        EXPECT_FALSE(seen.progressWindow);
    }
    // Each alert played the sound to its end and closed the device; the click during the first
    // one was ignored.
    std::vector<std::string> sounds;
    for (int alert = 0; alert < 4; ++alert)
        for (const char* command : {"Open", "Play", "Stop", "Close"}) sounds.push_back(command);
    EXPECT_EQ(g_soundCommands, sounds);
    EXPECT_EQ(checkingClicks, 4);
    EXPECT_TRUE(fallback.Texts().empty());
    // The pauses counted down in the caption; in the minimised window with its word found, the
    // caption says so.
    EXPECT_EQ(g_captions, (std::vector<std::string>{"Check", " 40", " 20", " 0", "Check", " 40 MAIL!", " 20 MAIL!"}));

    // The click during the pause ended it: the window's place kept, the main window back.
    EXPECT_FALSE(IsWindow(status));
    EXPECT_EQ(MailWatch.WatchStatusOpen, 0);
    EXPECT_EQ(ProgressWindows.WatchRunning, 0);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(Settings.Watch.WatchTop, "40");
    EXPECT_EQ(Settings.Watch.WatchLeft, std::to_string(left));
    EXPECT_EQ(AccountTable.WatchCount[1], 3);
    EXPECT_EQ(dovecot.RemainingMessages(), (std::vector<int>{1, meeting, coffee - 1}));
}

namespace {

// A header row as a check stores it: 19 fields, each followed by character 255.
std::string StoredRow(const std::string& from, const std::string& subject) {
    const std::vector<std::string> fields = {"9", "1", " ", " ", " ", " ", "Z", "00001", from, " ", subject, "1 K",
                                             "06 Mar 2007", "00001", from, from, "000000000120", " ", " "};
    std::string row;
    for (const std::string& field : fields) row += field + '\xFF';
    return row;
}

}  // namespace

// ANY mode with a server whose header fetch breaks off in the first cycle: the table is emptied
// and the lists keep what they showed until the next fetch; the alert's sound goes to Wine's
// own multimedia commands, which have no device, and the watch goes on; a second Watch ends it.
TEST_F(MailWatchTest, FailedFetchLeavesTheListsAndASecondWatchEndsTheWatch) {
    if (!DovecotPeer::Available()) GTEST_SKIP() << "no Dovecot on this host";
    DovecotPeer dovecot("tester", "secret");
    dovecot.AddMessage(Message("ann@home.org", "Lunch"));
    dovecot.AddMessage(Message("bob@work.org", "Hello"));
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    ScriptedPop3Server spare;
    spare.Send("+OK ready\r\n").Reply("USER tester", "+OK\r\n").Reply("PASS secret", "+OK\r\n");
    spare.Reply("STAT", "+OK 1 120\r\n").Reply("LIST 1", "+OK 1 120\r\n").Expect("TOP 1 20");
    spare.Send("+OK\r\nFrom: cut@off.org\r\n").Drop();
    spare.SetMaildrop({Message("carl@spare.net", "Spare one")});
    ASSERT_TRUE(spare.Start());
    WriteAccounts(Account("Home", dovecot.Port(), '1') + Account("Spare", spare.Port(), '1'));
    Options("", 1);

    // What the lists showed before the watch.
    ServerHeaderRows.assign(2, "");
    ServerHeaderRows[1] = StoredRow("old@earlier.org", "Earlier subject");
    ServerHeaderCount = 1;
    FillHeaderGrids();

    HWND status = nullptr;
    RECT place{};
    bool soundOpen = true;
    g_afterCycle = [&](int cycle) {
        if (cycle == 1) {
            status = MailWatch.WatchStatusWindow;
            GetWindowRect(status, &place);
            const int line = static_cast<int>(SendDlgItemMessageA(status, WatchStatusId::List, LB_GETITEMHEIGHT, 0, 0));
            EXPECT_EQ(place.bottom - place.top, GetSystemMetrics(SM_CYCAPTION) + 3 * GetSystemMetrics(SM_CYBORDER) +
                                                    (line + 2) + 2 * line + 2);
            // Saved at 0, 0: the bottom right corner, which the settings now hold.
            EXPECT_EQ(place.left, GetSystemMetrics(SM_CXFULLSCREEN) - (place.right - place.left));
            EXPECT_EQ(place.top, GetSystemMetrics(SM_CYFULLSCREEN) - (place.bottom - place.top));
            EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 11, 1), "Earlier subject");
            EXPECT_EQ(ServerHeaderCount, 0);
            SetSoundCommandSender(nullptr);
        } else {
            soundOpen = !SoundAlias.empty();
            ModalDriver noDialog(WatchDialogId::Start, [](HWND dlg) { ModalDriver::Click(dlg, WatchDialogId::Cancel); }, 500);
            StartWatchMode();
            EXPECT_FALSE(noDialog.Seen());
            EXPECT_EQ(ProgressWindows.WatchRunning, 0);
        }
    };
    BoxAnswers answers{"OK"};
    WatchAndStart();

    ASSERT_EQ(g_cycles.size(), 2u);
    EXPECT_EQ(answers.Texts(), (std::vector<std::string>{
                                   "Download stopped.\r\n\r\nIncomplete data received from server.\r\n\r\nPlease try again..."}));
    // The fetch that failed stopped the account loop before Spare's line was rebuilt.
    EXPECT_EQ(g_cycles[0].lines, (std::vector<std::string>{" 2\t- Home", "?\t- Spare"}));
    EXPECT_EQ(g_cycles[0].headerRows, 1);
    EXPECT_FALSE(g_cycles[0].report.alertGiven);
    EXPECT_EQ(g_cycles[1].lines, (std::vector<std::string>{" 2\t- Home", " 1\t- Spare"}));
    EXPECT_EQ(g_cycles[1].headerRows, 3);
    EXPECT_TRUE(g_cycles[1].report.alertGiven);
    EXPECT_FALSE(g_cycles[1].report.match);
    EXPECT_FALSE(soundOpen);
    std::vector<std::string> subjects;
    for (int row = 1; row <= HeaderLists.MainGridRows; ++row) subjects.push_back(GridGetText(HeaderLists.MainHeaderGrid, 11, row));
    std::sort(subjects.begin(), subjects.end());
    EXPECT_EQ(subjects, (std::vector<std::string>{"Hello", "Lunch", "Spare one"}));

    EXPECT_FALSE(IsWindow(status));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(Settings.Watch.WatchLeft, std::to_string(place.left));
    EXPECT_EQ(Settings.Watch.WatchTop, std::to_string(place.top));
    EXPECT_EQ(spare.Mismatch(), "");
}

TEST(ShowPhotoBox, ShowsThePhotoBoxOrWithPhotosOffThePictureBox) {
    HWND main = stand_in::OpenDialog("main");
    ASSERT_NE(main, nullptr);
    MainWindow = main;
    HWND photo = AddControl(main, "Static", "", 0, 0, 0, 90, 90, MainId::PhotoBox);
    HWND picture = AddControl(main, "Static", "", 0, 0, 100, 90, 90, MainId::DogPicture);
    for (int off : {0, 1}) {
        ShowWindow(photo, SW_HIDE);
        ShowWindow(picture, SW_HIDE);
        Settings.Options.DoNotShowPhoto = off;
        ShowPhotoBox();
        EXPECT_EQ(IsWindowVisible(photo) != FALSE, off == 0) << off;
        EXPECT_EQ(IsWindowVisible(picture) != FALSE, off == 1) << off;
    }
    Settings.Options.DoNotShowPhoto = 0;
    MainWindow = nullptr;
    DestroyWindow(main);
}

// The real program: Watch hides its main window while the status window, saved at left 5000,
// stands at the right edge of the screen; a click on its picture during the pause ends the
// watch, the main window comes back and the settings file keeps the status window's place.
TEST(MailWatchProgram, MainWindowHidesDuringTheWatchAndTheStatusPlaceIsKept) {
    if (!DovecotPeer::Available()) GTEST_SKIP() << "no Dovecot on this host";
    constexpr DWORD kTimeout = 30000;
    DovecotPeer dovecot("tester", "secret");
    dovecot.AddMessage(Message("ann@home.org", "Lunch"));
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    testing_support::TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), Account("Home", dovecot.Port(), '1')));
    ASSERT_TRUE(WriteBytes(folder.File("om-data.ini"), "[Watch]\r\nWatchPause=1\r\nWatchTop=30\r\nWatchLeft=5000\r\n"));
    ASSERT_TRUE(folder.Start());
    HWND main = folder.WaitForWindow("Ostra Mail VOVU", kTimeout);
    ASSERT_NE(main, nullptr) << folder.AllTexts();

    ASSERT_TRUE(folder.PressButton("Watch", kTimeout));
    HWND dialog = folder.WaitForWindow("Watch", kTimeout);
    ASSERT_NE(dialog, nullptr) << folder.AllTexts();
    EXPECT_TRUE(testing_support::SaveWindowPicture(dialog, testing_support::TestProgramFolder() + "watch_dialog.bmp"));
    ASSERT_TRUE(folder.PressButton("Start", kTimeout));
    HWND status = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND w : folder.TopLevelWindows())
            if (GetDlgItem(w, WatchStatusId::Picture)) status = w;
        return status != nullptr;
    }));
    // The first cycle is over once the caption counts the pause down.
    ASSERT_TRUE(WaitUntil([&] {
        const std::string caption = TextOf(status);
        return !caption.empty() && caption[0] == ' ';
    })) << TextOf(status);
    EXPECT_FALSE(IsWindowVisible(main));
    RECT r;
    GetWindowRect(status, &r);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXFULLSCREEN) - (r.right - r.left));
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(SendDlgItemMessageA(status, WatchStatusId::List, LB_GETCOUNT, 0, 0), 1);

    PostMessageA(status, WM_COMMAND, MAKEWPARAM(WatchStatusId::Picture, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(status, WatchStatusId::Picture)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(status); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));

    ASSERT_TRUE(folder.PressButton("Exit", kTimeout));
    ASSERT_TRUE(folder.WaitForExit(kTimeout));
    const std::string ini = testing_support::FileOrMissing(folder.File("om-data.ini"));
    EXPECT_NE(ini.find("WatchTop=30\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("WatchLeft=" + std::to_string(r.left) + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("WatchAnyText=1\r\n"), std::string::npos) << ini;
}
