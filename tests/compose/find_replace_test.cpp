#include <windows.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/compose_commands.h"
#include "compose/find_replace.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/modal_driver.h"
#include "support/window_picture.h"
#include "support/window_steps.h"

namespace {

using testing_support::ComposeFormStandIn;

using testing_support::SelectionOf;

// A button pressed as a click reports it, returning once its command has run.
using testing_support::Press;

// Enter on a control, as the keyboard sends it through the dialog's loop; returns once it ran.
void Enter(HWND dlg, int id) {
    testing_support::PressKey(GetDlgItem(dlg, id), VK_RETURN);
    SendMessageA(dlg, WM_NULL, 0, 0);
    Sleep(200);
    SendMessageA(dlg, WM_NULL, 0, 0);
}

class FindReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        FindReplace = {};
        FindReplace.pauses = false;
    }
    void TearDown() override { FindReplace = {}; }

    HWND Editor() const { return GetDlgItem(form.window(), ComposeId::Editor); }

    ComposeFormStandIn form;
};

// What the editor looks like after a step: the selection, or the text.
std::string Shown(HWND editor) {
    const CHARRANGE r = SelectionOf(editor);
    return std::to_string(r.cpMin) + "-" + std::to_string(r.cpMax);
}

}  // namespace

TEST_F(FindReplaceTest, FindSelectsEachMatchReportsTheEndAndStartsOverOnANewText) {
    form.Set(ComposeId::Editor, "ABab xab");
    BoxAnswers boxes;
    std::vector<std::string> seen;
    std::string caption;
    ModalDriver driver(FindId::FindField, [&](HWND dlg) {
        caption = testing_support::TextOf(dlg);
        SetDlgItemTextA(dlg, FindId::FindField, "ab");
        for (int i = 0; i < 4; ++i) {
            Press(dlg, FindId::FindButton);
            seen.push_back(Shown(Editor()));
        }
        // A changed search text starts at the top; Enter in the field is the Find button.
        SetDlgItemTextA(dlg, FindId::FindField, "XAB");
        Enter(dlg, FindId::FindField);
        seen.push_back(Shown(Editor()));
        SetDlgItemTextA(dlg, FindId::FindField, "ab");
        Enter(dlg, FindId::FindField);
        seen.push_back(Shown(Editor()));
        testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "find-dialog.bmp");
        Press(dlg, FindId::FindDone);
    });
    ShowFindDialog(form.window());
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(caption, "Find");
    EXPECT_EQ(seen, (std::vector<std::string>{"0-2", "2-4", "6-8", "6-8", "5-8", "0-2"}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Searched to end of text."});
    EXPECT_EQ(FindReplace.LastFindText, "ab");
    EXPECT_EQ(form.Text(ComposeId::Editor), "ABab xab");
}

TEST_F(FindReplaceTest, ReplaceStepsAndAllFollowTheirEdgeCases) {
    // Presses: F Find, R Replace, A All...; each followed by the selection, and the text at the end.
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* presses;
        std::vector<std::string> selections;
        const char* result;
        size_t endBoxes;
    } cases[] = {
        // A replacement holding the search text does not loop.
        {"a a", "a", "aa", "A", {"5-5"}, "aa aa", 1},
        {"ABab", "ab", "X", "A", {"2-2"}, "XX", 1},
        // The first Replace only finds; the next replaces and moves on.
        {"one two one", "ONE", "1", "RRR", {"0-3", "6-9", "7-7"}, "1 two 1", 1},
        // An empty replacement: Find selects the same match again, Replace deletes it.
        {"xay", "a", "", "FFR", {"1-2", "1-2", "1-1"}, "xy", 1},
        // Lines and replacements of other lengths: All... searches behind each replacement.
        {"One\r\ntwo one\r\nONE", "one", "1", "A", {"11-11"}, "1\r\ntwo 1\r\n1", 1},
        // Find moved on by the last replacement taken (none yet): All... searches again from
        // inside the replacement it has just made.
        {"ab ab", "ab", "X", "FA", {"0-2", "3-3"}, "X X", 1},
    };
    for (const Case& c : cases) {
        FindReplace = {};
        FindReplace.pauses = false;
        form.Set(ComposeId::Editor, c.text);
        BoxAnswers boxes;
        std::vector<std::string> seen;
        ModalDriver driver(FindId::ReplaceFindField, [&](HWND dlg) {
            SetDlgItemTextA(dlg, FindId::ReplaceFindField, c.search);
            SetDlgItemTextA(dlg, FindId::ReplaceField, c.replacement);
            for (const char* p = c.presses; *p; ++p) {
                Press(dlg, *p == 'F' ? FindId::ReplaceFind : *p == 'R' ? FindId::ReplaceButton : FindId::ReplaceAll);
                seen.push_back(Shown(Editor()));
            }
            Press(dlg, FindId::ReplaceDone);
        });
        ShowFindReplaceDialog(form.window());
        ASSERT_TRUE(driver.Seen()) << c.text;
        EXPECT_EQ(form.Text(ComposeId::Editor), c.result) << c.text;
        EXPECT_EQ(seen, c.selections) << c.text;
        EXPECT_EQ(boxes.Texts().size(), c.endBoxes) << c.text;
    }
}

TEST_F(FindReplaceTest, EnterInTheReplacementFieldSearchesAndTheFieldsStartWithTheLastTexts) {
    FindReplace.LastFindText = "a";
    FindReplace.LastReplaceText = "Z";
    form.Set(ComposeId::Editor, "b a a");
    BoxAnswers boxes;
    std::string startFind, startReplace;
    DWORD selStart = 0, selEnd = 0;
    ModalDriver driver(FindId::ReplaceFindField, [&](HWND dlg) {
        startFind = ControlText(dlg, FindId::ReplaceFindField);
        startReplace = ControlText(dlg, FindId::ReplaceField);
        SendDlgItemMessageA(dlg, FindId::ReplaceFindField, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                            reinterpret_cast<LPARAM>(&selEnd));
        Enter(dlg, FindId::ReplaceField);
        Enter(dlg, FindId::ReplaceField);
        testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "find-replace-dialog.bmp");
        Press(dlg, FindId::ReplaceDone);
    });
    ShowFindReplaceDialog(form.window());
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(startFind, "a");
    EXPECT_EQ(startReplace, "Z");
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 1u);
    EXPECT_EQ(form.Text(ComposeId::Editor), "b a a");  // searched, nothing replaced
    // The second search started behind where a replacement of length 1 would end.
    EXPECT_EQ(Shown(Editor()), "4-5");
    EXPECT_EQ(FindReplace.ReplaceMatchSelected, 1);
}
