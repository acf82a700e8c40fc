/*
 * Puts the program's global state into a known condition before a test, then runs the test's steps
 * inside the compose window. SetUp points the paths at a temporary folder, resets the settings and
 * the outgoing message, and makes a plain static window the main window. Compose hands WindowSteps
 * the steps plus a closing one, together with the call that opens the window, and checks
 * afterwards that the steps ran without being forced.
 */
#pragma once
// The real compose window opened over a stand-in main window, with steps run inside it; each
// step runs once, and the window is emptied and closed after the last one.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "support/address_book_answers.h"
#include "support/dialog_fixture.h"
#include "support/temp_folder.h"
#include "support/window_steps.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "egrid32pro.h"

namespace testing_support {

inline std::string EditorText(HWND compose) { return ControlText(compose, ComposeId::Editor); }

class OpenComposeWindowTest : public ::testing::Test {
public:
    using Step = std::function<void(HWND)>;
    testing_support::AddressBookAnswers addressBook;
    void SetUp() override {
        testdlg::InitToolkit();
        REGISTEREGPCLASS("EGRID32");
        // Loading this library registers the RICHEDIT window class.
        LoadLibraryA("riched32.dll");
        SetAutoCursorEnabled(false);
        ProgramFolder = program.Path();
        AppPaths = AppPathSet{};
        // The whole set is replaced first, so a path changed by an earlier test does not carry
        // over; Settings is treated the same way below.
        AppPaths.AddressBookPath = program.Path() + "om-abook.dat";
        AppPaths.WorkingThemePath = program.Path() + "om-theme.tmp";
        Settings = SettingsValues{};
        Settings.Font.EditorBackGroundColor = RGB(255, 255, 255);
        OutgoingMessage.Subject.clear();
        OutgoingMessage.Body.clear();
        CurrentThemeName = "Default";
        SetComposeWindowStandIn(nullptr);
        SetCurrentMessageText("From: Ann <ann@example.com>\r\nSubject: Lunch\r\n\r\nHi\r\n");
        MainWindow = CreateWindowExA(0, "Static", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 740, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override {
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        testdlg::Pump(nullptr);
    }
    // Opens the compose window, runs the steps in it and closes it.
    void Compose(std::vector<Step> steps) {
        std::vector<testing_support::WindowSteps::Step> run;
        for (Step& step : steps) run.push_back([step = std::move(step)](HWND d) { step(d); return true; });
        run.push_back([](HWND d) {
            // Editor and saved text are both emptied, so they agree when Done arrives. The click
            // is posted, not sent, so this step returns before the window handles it.
            SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "");
            ComposeOf(d).savedText = "";
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(ComposeId::Done, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, ComposeId::Done)));
            return true;
        });
        testing_support::WindowSteps steps_([] { return ComposeShown.window; }, 30000);
        steps_.Run(std::move(run), [] { OpenComposeWindow(MainWindow, {}); });
        EXPECT_TRUE(steps_.AllRan());
        EXPECT_FALSE(steps_.Forced());
    }
    TempFolder program;
};

}  // namespace testing_support
