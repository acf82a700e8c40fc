// The file-name prompt, opened for real: the typed text comes back as typed, Cancel gives "".
#include <gtest/gtest.h>
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "toolkit/choosers.h"

using namespace ChooserId;

TEST(AskFileNameTest, OkKeepsTheTypedTextUntrimmedAndCancelEmptiesIt) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    const struct {
        const char* what;
        const char* typed;  // nullptr: left as it started
        int closeWith;      // a button id, or VK_ESCAPE / VK_RETURN pressed in the box
        const char* result;
    } cases[] = {
        {"OK", "  my page.htm ", FileNameOk, "  my page.htm "},
        {"Enter", "x.htm", VK_RETURN, "x.htm"},
        {"OK, untouched", nullptr, FileNameOk, "start.htm"},
        {"Cancel", "typed.htm", FileNameCancel, ""},
        {"Esc", "typed.htm", VK_ESCAPE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileNameRequest request{"start.htm"};
        std::string shown, label;
        ModalDriver driver(FileNameBox, [&](HWND dlg) {
            HWND box = GetDlgItem(dlg, FileNameBox);
            shown = testing_support::TextOf(box);
            label = testing_support::TextOf(GetDlgItem(dlg, FileNameLabel));
            testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "ask_file_name.bmp");
            if (c.typed) SetWindowTextA(box, c.typed);
            if (c.closeWith == VK_ESCAPE || c.closeWith == VK_RETURN) testing_support::PressKey(box, c.closeWith);
            else ModalDriver::Click(dlg, c.closeWith);
        });
        EXPECT_EQ(AskFileName(nullptr, request), c.result[0] ? 1 : 0);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(shown, "start.htm");
        EXPECT_EQ(label, "Enter File Name...");
        EXPECT_EQ(request.EnteredFileName, c.result);
    }
}
