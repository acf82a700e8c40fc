// The main window's Run button and star pictures on a window standing in for the main window:
// what the RUN list hands back is started through the shell after the main window has left the
// topmost band; a star opens the credits window and the main window comes back in front.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "accessories/run_dialog.h"
#include "app/main_commands.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/program_start.h"
#include "base/settings.h"
#include "support/modal_driver.h"
#include "support/stand_in_main_window.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_watch.h"

namespace {

std::vector<ProgramStart> g_launches;
// Starts true, so the later expectation of false cannot pass on the initial value: a launch has to
// set it.
bool g_mainTopmostAtLaunch = true;
// Takes the place of the program starter, so nothing is really started. It answers true, as for a
// start that worked, and reads the topmost style during the call, because afterwards the test
// could no longer tell whether the window left the band before or after the launch.
bool RecordLaunch(const ProgramStart& start) {
    g_launches.push_back(start);
    g_mainTopmostAtLaunch = (GetWindowLongA(MainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return true;
}

bool Topmost(HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class RunAndCreditsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(stand_in::RegisterControls(), 0);
        static HMODULE ctlpack = LoadLibraryA((std::string(OML_DIST_DIR) + "/ctlpack.dll").c_str());
        ASSERT_NE(ctlpack, nullptr);
        SetAutoCursorEnabled(false);
        AppPaths = AppPathSet{};
        // The list file is the one a test writes into the folder. The name is joined on directly,
        // so the folder path has to end with its separator.
        AppPaths.RunListPath = folder.Path() + "om_progs.dat";
        Settings = SettingsValues{};
        ProgramTitle = "Ostra Mail VOVU";
        main = stand_in::OpenDialog("Ostra Mail VOVU");
        ASSERT_NE(main, nullptr);
        MainWindow = main;
        // The window has to be topmost beforehand, or the tests could not tell leaving the band
        // from never having been in it.
        SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        g_launches.clear();
        SetProgramStarter(RecordLaunch);
    }
    void TearDown() override {
        // The starter and MainWindow are global, so both are reset before the window they refer to
        // is destroyed.
        SetProgramStarter(nullptr);
        MainWindow = nullptr;
        DestroyWindow(main);
        SetAutoCursorEnabled(true);
    }
    TempFolder folder;
    HWND main = nullptr;
};

}  // namespace

TEST_F(RunAndCreditsTest, RunStartsTheChosenCommandThroughTheShellOnceTheMainWindowIsNoLongerTopmost) {
    // Mixed case and a query part show up any change made to the text on its way to the shell; the
    // line break must not become part of the command.
    folder.Write("om_progs.dat", "https://Example.org/Run?A=B\r\n");
    {
        // The driver has to exist before the command runs, since the command does not return until
        // the RUN list has closed.
        ModalDriver driver(RunDialogId::Grid, [](HWND w) {
            GridNotifyRecord record{};
            record.grid = GetDlgItem(w, RunDialogId::Grid);
            record.controlId = RunDialogId::Grid;
            record.code = GN_CLICK;
            record.column = 2;
            record.row = 1;
            // Sent, not posted, so the grid's row is already chosen when Run is clicked.
            SendMessageA(w, WM_NOTIFY, RunDialogId::Grid, reinterpret_cast<LPARAM>(&record));
            ModalDriver::Click(w, RunDialogId::Run);
        });
        EXPECT_TRUE(RunMainCommand(main, MainId::Run, BN_CLICKED));
        EXPECT_TRUE(driver.Seen());
    }
    ASSERT_EQ(g_launches.size(), 1u);
    EXPECT_TRUE(g_launches[0].throughShell);
    EXPECT_EQ(g_launches[0].verb, "open");
    EXPECT_EQ(g_launches[0].program, "https://Example.org/Run?A=B");
    EXPECT_EQ(g_launches[0].parameters, "");
    EXPECT_EQ(g_launches[0].owner, main);
    EXPECT_FALSE(g_mainTopmostAtLaunch);
    EXPECT_FALSE(Topmost(main));
    EXPECT_TRUE(IsIconic(main));  // opening from the main window puts it away first
}

TEST_F(RunAndCreditsTest, LeavingTheRunListWithoutACommandStartsNothing) {
    {
        ModalDriver driver(RunDialogId::Grid, [](HWND w) { ModalDriver::Click(w, RunDialogId::Cancel); });
        EXPECT_TRUE(RunMainCommand(main, MainId::Run, BN_CLICKED));
        EXPECT_TRUE(driver.Seen());
    }
    EXPECT_TRUE(g_launches.empty());
    // Cancelling must leave the main window's topmost style alone as well.
    EXPECT_TRUE(Topmost(main));
}

TEST_F(RunAndCreditsTest, EitherStarOpensTheCreditsAndTheMainWindowComesBackInFront) {
    for (int star : {MainId::StarLeft, MainId::StarRight}) {
        SCOPED_TRACE(star);
        bool seen = false;
        {
            // The watch is set up before the command, and its Esc closes the credits window; seen
            // proves that the window really came.
            WindowWatch watch("THANK YOU !", [&](HWND w) {
                seen = true;
                testing_support::PressKey(w, VK_ESCAPE);
            });
            EXPECT_TRUE(RunMainCommand(main, static_cast<WORD>(star), STN_CLICKED));
        }
        EXPECT_TRUE(seen);
        EXPECT_FALSE(Topmost(main));  // topmost for a moment, then not again
        EXPECT_TRUE(g_launches.empty());
    }
}
