// The credits window with the project's own rich-text pad, and the export chooser.
#include <gtest/gtest.h>

#include <string>

#include "accessories/credits_window.h"
#include "accessories/export_choice.h"
#include "ctlpack.h"
#include "support/dialog_fixture.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_watch.h"
#include "toolkit/dialog.h"

namespace {

using testing_support::WaitUntil;

int PadLength(HWND pad) { return static_cast<int>(SendMessageA(pad, CPM_GETLENGTH, 0, 0)); }

RECT ClientOf(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return r;
}
// Window positions come in screen coordinates; the call treats the rectangle as two points and
// moves both. A child at 110,130 to 410,330 in a parent whose client area starts at 100,120 gives
// 10,10 to 310,210.
RECT PlaceIn(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

// The text comes after the window shows, through the message the window posts itself, in Arial
// at 11 points with the pad read-only and showing links; the pad fills the window when it is
// resized; Esc closes it and its owner is the active window again.
TEST(CreditsWindowAlone, ShowsTheTextAfterItShowsFillsTheWindowAndGivesTheOwnerBackOnEsc) {
    testdlg::InitToolkit();
    static HMODULE ctlpack = LoadLibraryA((std::string(OML_DIST_DIR) + "/ctlpack.dll").c_str());
    ASSERT_NE(ctlpack, nullptr);
    SetAutoCursorEnabled(false);
    DialogFrame frame{"Owner", 0, 0, 600, 400, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0};
    HWND owner = CreateModelessDialog(nullptr, frame, QuietProc, 0);
    ASSERT_NE(owner, nullptr);
    SetForegroundWindow(owner);
    // The owner is made active first, so finding it active at the end shows that the credits
    // window gave activation back.
    SetActiveWindow(owner);

    std::string face;
    // The starting values match none of the expected results, so a watch that never ran cannot let
    // the test pass.
    LRESULT size = 0, option = -1;
    bool reloaded = false, filled = false;
    int length = 0;
    {
        // The watch must exist before ShowCreditsWindow, which stays inside until the window
        // closes; the steps run meanwhile and end with Esc.
        WindowWatch watch("THANK YOU !", [&](HWND w) {
            HWND pad = GetDlgItem(w, CreditsId::Pad);
            if (!WaitUntil([&] { return PadLength(pad) > 0; }, 10000)) {
                ADD_FAILURE() << "no text in the pad " << pad << " " << testing_support::ClassOf(pad);
                // Without this the call that shows the window would go on waiting; closing it
                // turns a missing text into a failure instead of a hang.
                PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            length = PadLength(pad);
            face = reinterpret_cast<const char*>(SendMessageA(pad, CPM_GETFONTNAME, 0, 0));
            size = SendMessageA(pad, CPM_GETFONTSIZE, 0, 0);
            // The message both reads and writes: passing the expected value leaves a pad that
            // already has it unchanged for the steps that follow.
            option = SendMessageA(pad, CPM_SETOPTION, CPO_READONLY | CPO_SHOWLINKS, 0);  // gives the one before
            testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "credits-window.bmp");
            // The loading message alone brings the text back.
            SendMessageA(pad, CPM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            PostMessageA(w, CreditsId::LoadTextMessage, 0, 0);
            reloaded = WaitUntil([&] { return PadLength(pad) == length; }, 10000);
            // The position is ignored because of SWP_NOMOVE; the size alone changes, and the pad
            // must then match the new client area from 0,0.
            SetWindowPos(w, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
            filled = WaitUntil([&] { return SameRect(PlaceIn(pad, w), ClientOf(w)); }, 5000);
            // The key goes to the pad, not the window, so the test also covers Esc arriving at the
            // child.
            testing_support::PressKey(pad, VK_ESCAPE);
        });
        ShowCreditsWindow(owner);
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_GT(length, 200);
    EXPECT_EQ(face, "Arial");
    // The size counts in tenths of a point: 11 points read as 110.
    EXPECT_EQ(size, 110);
    EXPECT_EQ(option, CPO_READONLY | CPO_SHOWLINKS);
    EXPECT_TRUE(reloaded);
    EXPECT_TRUE(filled);
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
    SetAutoCursorEnabled(true);
}

// A click into a row's text picks the row as its button does; Cancel and Esc keep the earlier pick.
TEST(ExportChoice, ARowsTextOrButtonPicksItAndCancelKeepsTheEarlierChoice) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    // The earlier value is what the caller had before the window opens; choice and chosen are what
    // must come back. A choice is no row position: the first row gives 6 and the last 7.
    struct Case {
        const char* name;
        int earlier;
        std::function<void(HWND)> act;
        int choice;
        bool chosen;
    } cases[] = {
        {"text of Create WEB Page", 3,
         [](HWND w) {
             HWND text = GetDlgItem(w, ExportChoiceId::FirstText);
             // Posted messages are handled after this step returns, so the window does not close
             // while the step still runs.
             PostMessageA(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
             PostMessageA(text, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
         },
         6, true},
        {"button of Create WEB Page", 3,
         [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(ExportChoiceId::FirstButton, BN_CLICKED), 0); }, 6, true},
        {"text of the .EML row", 0,
         [](HWND w) {
             HWND text = GetDlgItem(w, 9006);
             PostMessageA(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
             PostMessageA(text, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
         },
         2, true},
        {"button of the last row", 0, [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(9016, BN_CLICKED), 0); }, 7,
         true},
        {"Cancel", 3, [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(ExportChoiceId::Cancel, BN_CLICKED), 0); }, 3,
         false},
        {"Esc", 3, [](HWND w) { testing_support::PressKey(GetDlgItem(w, ExportChoiceId::Cancel), VK_ESCAPE); }, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string firstText;
        WindowWatch watch("EXPORT", [&](HWND w) {
            char text[64] = {};
            GetWindowTextA(GetDlgItem(w, ExportChoiceId::FirstText), text, sizeof text);
            firstText = text;
            // Two cases meet this and write the same file, both before their action, so the
            // picture shows the window as it opened with choice 3.
            if (c.earlier == 3 && c.chosen)
                testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "export-choice.bmp");
            c.act(w);
        });
        const ExportChoiceOutcome outcome = ShowExportChoice(nullptr, {c.earlier});
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(firstText, "Create WEB Page");
        EXPECT_EQ(outcome.ExportChoice, c.choice);
        EXPECT_EQ(outcome.chosen, c.chosen);
    }
    SetAutoCursorEnabled(true);
}
