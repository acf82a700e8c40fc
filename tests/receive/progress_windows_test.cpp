// The progress windows, opened for real and driven by the messages their users cause; the bar
// pictures' names and their presence in the program's resources.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "receive/progress_windows.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"
#include "support/dialog_fixture.h"
#include "support/window_helpers.h"
#include "support/mouse_click.h"
#include <atomic>
#include <thread>

using testing_support::TextOf;

namespace {

// Runs what is pending, as the long loops do between their items.
void Pump() {
    // Many short rounds rather than a single one, so that messages posted while earlier ones are
    // being handled also get their turn before a test looks at the result.
    for (int i = 0; i < 200; ++i) PumpMessages(5);
}

// Hides the support helper of the same name and adds the pumping, so that whatever the key set off
// has run before the next expectation. The qualified call is needed: without the namespace the
// function would call itself for ever.
void PressKey(HWND control, WPARAM key) {
    testing_support::PressKey(control, key);
    Pump();
}

class ProgressWindowsTest : public testing::Test {
protected:
    // ProgressWindows is shared by all tests of the program. A stop request left at 1 would make a
    // later check for 1 pass without any Stop, and a set WatchRunning would keep both windows from
    // opening.
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        ProgressWindows.WatchRunning = 0;
        ProgressWindows.StopRequest = 0;
        ProgressWindows.MessageStopRequest = 0;
    }
    void TearDown() override {
        // HidePop3Progress leaves its window open while WatchRunning is set, so a test that sets
        // the flag has to clear it again before it ends.
        HidePop3Progress();
        HideMessageProgress();
        Pump();
    }
};

}  // namespace

TEST(ProgressBar, APercentageNamesTheBarOfItsTensAndBelowTenNone) {
    // The value is cut down to whole tens, not rounded: 19 gives 010 and 95 gives 090. Negative
    // values fall in with those below ten, and anything over 100 is held at 100, so 150 gives
    // BAR100_BMP.
    struct Case {
        int percentage;
        const char* name;
    } cases[] = {{-5, ""}, {0, ""}, {9, ""}, {10, "BAR010_BMP"}, {19, "BAR010_BMP"}, {50, "BAR050_BMP"},
                 {95, "BAR090_BMP"}, {99, "BAR090_BMP"}, {100, "BAR100_BMP"}, {150, "BAR100_BMP"}};
    for (const Case& c : cases) EXPECT_EQ(ProgressBarResourceName(c.percentage), c.name) << c.percentage;
}

TEST(ProgressBar, TheProgramCarriesEveryBarPicture) {
    const std::string program = std::string(OML_DIST_DIR) + "/OML.exe";
    // As a data file the program is only mapped for its resources; none of its code runs.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << program;
    for (int tens = 0; tens <= 100; tens += 10) {
        char name[16];
        // Three digits with leading zeros, from BAR000_BMP to BAR100_BMP. The picture for 0 has to
        // be there too, although ProgressBarResourceName gives no name below ten.
        wsprintfA(name, "BAR%03d_BMP", tens);
        EXPECT_NE(FindResourceA(module, name, MAKEINTRESOURCEA(2)), nullptr) << name;  // RT_BITMAP
    }
    FreeLibrary(module);
}

TEST_F(ProgressWindowsTest, Pop3WindowShowsItsLinesAndStopClosesItAtOnce) {
    ShowPop3Progress();
    // A copy of the handle, because the field is null once the window has closed and IsWindow
    // still needs the old value.
    HWND window = ProgressWindows.Pop3ProgressWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ProgressWindows.Pop3ProgressOpen, 1);
    EXPECT_EQ(TextOf(GetDlgItem(window, 3801)), "Starting...");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 3806)));  // the bar waits for its caller

    // Opening again changes nothing.
    ShowPop3Progress();
    EXPECT_EQ(ProgressWindows.Pop3ProgressWindow, window);

    struct Line {
        int level;
        const char* text;
        int id;  // 0: no line changes
    } lines[] = {{1, "Connecting", 3801}, {2, "Account 1", 3802}, {3, "12 messages", 3803}, {4, "lost", 0},
                 {0, "lost", 0}};
    for (const Line& l : lines) {
        SetPop3Progress(l.level, l.text);
        // All three lines are looked at after each call, so a text that lands on the wrong line is
        // noticed as well as one that is lost.
        for (int id = 3801; id <= 3803; ++id) {
            if (id == l.id) {
                EXPECT_EQ(TextOf(GetDlgItem(window, id)), l.text);
            } else {
                EXPECT_NE(TextOf(GetDlgItem(window, id)), l.text) << l.level;
            }
        }
    }

    // 9 has no picture by ProgressBarResourceName, yet the call alone is enough to make the bar
    // visible.
    SetProgressBar(window, 3806, 9);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3806)));

    // Space works a button like a click. Stop both leaves the request for the loop and destroys
    // the window itself, without waiting for HidePop3Progress.
    PressKey(GetDlgItem(window, 3807), VK_SPACE);
    EXPECT_EQ(ProgressWindows.StopRequest, 1);
    EXPECT_EQ(ProgressWindows.Pop3ProgressOpen, 0);
    EXPECT_EQ(ProgressWindows.Pop3ProgressWindow, nullptr);
    EXPECT_FALSE(IsWindow(window));
    HidePop3Progress();  // already closed: nothing
    EXPECT_EQ(ProgressWindows.StopRequest, 1);
}

TEST_F(ProgressWindowsTest, EscStopsOnlyThePop3Window) {
    ShowPop3Progress();
    HWND pop3 = ProgressWindows.Pop3ProgressWindow;
    ASSERT_NE(pop3, nullptr);
    // Esc goes to the control with the first line, not to Stop, so the closing does not depend on
    // the button getting the key.
    PressKey(GetDlgItem(pop3, 3801), VK_ESCAPE);
    EXPECT_EQ(ProgressWindows.StopRequest, 1);
    EXPECT_FALSE(IsWindow(pop3));

    // The sending window's Esc: tests/send/send_progress_test.cpp.
    ShowMessageProgress();
    HWND message = ProgressWindows.MessageProgressWindow;
    ASSERT_NE(message, nullptr);
    PressKey(GetDlgItem(message, 3901), VK_ESCAPE);
    EXPECT_TRUE(IsWindow(message));
    EXPECT_EQ(ProgressWindows.MessageStopRequest, 0);
}

TEST_F(ProgressWindowsTest, TheMessageWindowHasStopOnlyWhenOfferedAndStopKeepsItOpen) {
    // The three openings run in turn within one test; the last row can only catch a leftover offer
    // because the row before it made one.
    struct Open {
        int offer;
        bool hasStop;
    } opens[] = {{0, false}, {1, true}, {0, false}};  // the offer is not kept for the next window
    for (const Open& o : opens) {
        ProgressWindows.MessageStopRequest = 1;  // opening clears an old request
        ShowMessageProgress(o.offer);
        HWND window = ProgressWindows.MessageProgressWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ProgressWindows.MessageStopRequest, 0);
        // GetDlgItem gives null for a missing child, so without the offer the button must not
        // exist at all; a hidden one would fail here.
        EXPECT_EQ(GetDlgItem(window, 3907) != nullptr, o.hasStop) << o.offer;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3906)));
        SetMessageProgress(2, "Message 3 of 7");
        EXPECT_EQ(TextOf(GetDlgItem(window, 3902)), "Message 3 of 7");
        if (o.hasStop) {
            // Unlike the POP3 window, this one only notes the request. It stays open until its
            // caller hides it.
            PressKey(GetDlgItem(window, 3907), VK_SPACE);
            EXPECT_EQ(ProgressWindows.MessageStopRequest, 1);
            EXPECT_TRUE(IsWindow(window));
            EXPECT_EQ(ProgressWindows.MessageProgressOpen, 1);
        }
        HideMessageProgress();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(ProgressWindows.MessageProgressOpen, 0);
    }
}

TEST_F(ProgressWindowsTest, WhileTheWatchRunsThePop3AndMessageWindowsStayAway) {
    ProgressWindows.WatchRunning = 1;
    ShowPop3Progress();
    ShowMessageProgress();
    // There is no window to write to at this point, and the call has to cope with that.
    SetPop3Progress(1, "x");
    EXPECT_EQ(ProgressWindows.Pop3ProgressWindow, nullptr);
    EXPECT_EQ(ProgressWindows.Pop3ProgressOpen, 0);
    EXPECT_EQ(ProgressWindows.MessageProgressWindow, nullptr);
    EXPECT_EQ(ProgressWindows.MessageProgressOpen, 0);

    // A POP3 window opened before the watch stays until the watch is over.
    ProgressWindows.WatchRunning = 0;
    ShowPop3Progress();
    HWND window = ProgressWindows.Pop3ProgressWindow;
    ProgressWindows.WatchRunning = 1;
    // While the flag is set, new texts are dropped and hiding is ignored, even though the window
    // is open.
    SetPop3Progress(1, "watch");
    HidePop3Progress();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_NE(TextOf(GetDlgItem(window, 3801)), "watch");
    ProgressWindows.WatchRunning = 0;
    HidePop3Progress();
    EXPECT_FALSE(IsWindow(window));
}

namespace {
// Clicks with the real mouse; the suite runs alone.
class ProgressWindowClickTest : public ProgressWindowsTest {};
}  // namespace

// A user's click on Stop takes the POP3 window away while the long loop lets messages through
// between its items; the loop then finds the stop request.
TEST_F(ProgressWindowClickTest, ARealClickOnStopClosesThePop3Window) {
    ShowPop3Progress();
    HWND window = ProgressWindows.Pop3ProgressWindow;
    ASSERT_NE(window, nullptr);
    Pump();
    HWND stop = GetDlgItem(window, 3807);
    // Starts below zero, so a thread that never stored a time fails the check at the end.
    std::atomic<double> ms{-2};
    std::atomic<bool> finished{false};
    // The click needs a thread of its own: this one owns the window and has to keep handling
    // messages, or the click would never be answered.
    std::thread clicker([&] {
        ms = testing_support::ClickAndTimeUntil(stop, [window] { return testing_support::WindowGone(window); });
        // Set after the time is stored, so the loop below cannot end before ms has its value.
        finished = true;
    });
    while (!finished) {
        PumpMessages(5);
        Sleep(1);
    }
    // The thread holds references to locals of this test, so it must have ended before they go;
    // destroying a std::thread that is still joinable would also end the program.
    testing_support::JoinAnsweringSent(clicker);
    EXPECT_GE(ms.load(), 0) << "the window stayed after Stop";
    EXPECT_EQ(ProgressWindows.StopRequest, 1);
    EXPECT_EQ(ProgressWindows.Pop3ProgressOpen, 0);
    EXPECT_EQ(ProgressWindows.Pop3ProgressWindow, nullptr);
}
