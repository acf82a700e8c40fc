// The subject, change-subject and sender-name prompts, run modally on the test's thread and
// answered from a helper thread as a user would: typing, clicking, pressing keys, answering the
// program's message box.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "compose/subject_prompt.h"
#include "send/outgoing_message.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

namespace {

using namespace PromptId;
using testing_support::PressKey;
using testing_support::TextOf;

// One of the three prompts and the value it hands back.
struct PromptUnderTest {
    const char* name;
    void (*run)(HWND owner);
    int label, field, ok, cancel;
    // Points at the global that the prompt both starts from and writes its result to. The address
    // stays valid when SetUp assigns fresh Settings, because that replaces the value in place.
    std::string* value;
};

PromptUnderTest SubjectPrompt() {
    return {"subject", PromptSubject, SubjectLabel, SubjectField, SubjectOk, SubjectCancel, &OutgoingMessage.Subject};
}
// Works on the same subject as the first prompt, but through its own controls, and with different
// rules for Escape and a blank OK.
PromptUnderTest ChangeSubjectPrompt() {
    return {"change subject", PromptChangeSubject, ChangeSubjectLabel, ChangeSubjectField, ChangeSubjectOk,
            ChangeSubjectCancel, &OutgoingMessage.Subject};
}
PromptUnderTest NamePrompt() {
    return {"name", AskOriginalSenderName, NameLabel, NameField, NameOk, NameCancel, &Settings.Name.YourName};
}

// What should follow a step: the prompt closes, a warning box comes up over it, or it stays open
// without a box.
enum class Then { Closes, Warns, StaysOpen };
// Negative, so they cannot be mistaken for a virtual key code, which shares the same field.
constexpr int ClickOk = -1, ClickCancel = -2;  // the prompt's own buttons, clicked

struct PromptStep {
    const char* typed;  // nullptr: the field as it is
    int action;         // ClickOk, ClickCancel, or a key pressed in the field (VK_RETURN, VK_ESCAPE, VK_F10)
    Then then = Then::Closes;
};

// Filled in by the helper thread. The two flags that start as true are cleared by the first
// violation; shown and closed start as false and have to be confirmed.
struct PromptSeen {
    bool shown = false;
    std::string label, startText;
    std::vector<std::string> boxes;  // the texts of the message boxes, in order
    bool boxesOwnedByPrompt = true;
    bool openBetweenSteps = true;
    bool closed = false;
};

// Polls for the program's message box for up to 10 seconds and returns null if none appears, which
// callers have to check.
HWND WaitForBox() {
    HWND box = nullptr;
    testing_support::WaitUntil([&] { return (box = ModalDriver::Find(MessageBoxId::Text)) != nullptr; }, 10000, 10);
    return box;
}

// Runs the prompt while a helper thread walks the steps; what the user saw comes back.
PromptSeen RunPrompt(const PromptUnderTest& p, const std::vector<PromptStep>& steps) {
    PromptSeen seen;
    {
        // The driver must exist before the prompt runs, because p.run does not return until the
        // dialog has closed. The function given to it works on the dialog found through the
        // field's id.
        ModalDriver driver(p.field, [&](HWND dlg) {
            HWND field = GetDlgItem(dlg, p.field);
            seen.label = TextOf(GetDlgItem(dlg, p.label));
            seen.startText = TextOf(field);
            for (const PromptStep& s : steps) {
                // Replaces the whole text of the field; a null pointer leaves what is there,
                // unlike an empty string, which clears it.
                if (s.typed) SetWindowTextA(field, s.typed);
                // Stays 0 for a key, which is then pressed in the field instead of a button being
                // clicked.
                const int button = s.action == ClickOk ? p.ok : s.action == ClickCancel ? p.cancel : 0;
                if (button && s.then == Then::StaysOpen) {
                    // sent, as the button itself reports a click, so it has been handled on return
                    DWORD_PTR result = 0;
                    SendMessageTimeoutA(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(GetDlgItem(dlg, button)), SMTO_NORMAL, 10000,
                                        &result);
                } else if (button) {
                    ModalDriver::Click(dlg, button);
                } else {
                    PressKey(field, static_cast<WPARAM>(s.action));
                }
                if (s.then == Then::Warns) {
                    HWND box = WaitForBox();
                    // Without the expected box the remaining steps make no sense; the code after
                    // the loop still closes the prompt.
                    if (!box) break;
                    std::string text = TextOf(GetDlgItem(box, MessageBoxId::Text));
                    // Drops the line ends in front of the text. With \"\\r\\nWarning\" the first
                    // other character is at 2, so the text from there is kept. If there is none,
                    // find_first_not_of gives npos and the minimum becomes the length, which
                    // yields an empty string where substr(npos) would throw.
                    seen.boxes.push_back(text.substr(std::min(text.size(), text.find_first_not_of("\r\n"))));
                    if (GetWindow(box, GW_OWNER) != dlg) seen.boxesOwnedByPrompt = false;
                    ModalDriver::Click(box, MessageBoxId::Ok);
                    // The next step acts on the prompt, so the box has to be gone first.
                    ModalDriver::WaitClosed(box);
                }
                if (s.then != Then::Closes && !IsWindow(dlg)) seen.openBetweenSteps = false;
            }
            seen.closed = ModalDriver::WaitClosed(dlg, 10000);
            if (!seen.closed) ModalDriver::Click(dlg, p.cancel);  // never leave the test blocked
        });
        // Blocks the test's thread in the prompt's own message loop until the steps have closed
        // it. The block around the driver ends before seen is returned, because the driver's
        // function writes to it.
        p.run(nullptr);
        seen.shown = driver.Seen();
    }
    return seen;
}

class SubjectPromptTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        // Keeps the prompts from moving the real mouse pointer; the one test that needs this turns
        // it on itself, and the next SetUp turns it off again.
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        OutgoingMessage.Subject.clear();
        Settings = SettingsValues{};
    }
    void TearDown() override { SetScreenCaptureHandler(nullptr); }

    struct Case {
        const char* what;
        std::string before;
        std::vector<PromptStep> steps;
        std::string after;
        std::vector<std::string> boxes;
    };
    // Puts the starting value in the global, plays the steps and compares the outcome. A prompt
    // that does not show ends all remaining cases of the call, as the ASSERT returns from here.
    void RunCases(const PromptUnderTest& p, const char* label, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.what);
            *p.value = c.before;
            const PromptSeen seen = RunPrompt(p, c.steps);
            ASSERT_TRUE(seen.shown);
            EXPECT_TRUE(seen.closed);
            EXPECT_TRUE(seen.openBetweenSteps);
            EXPECT_EQ(seen.label, label);
            EXPECT_EQ(seen.startText, c.before);
            EXPECT_EQ(*p.value, c.after);
            EXPECT_EQ(seen.boxes, c.boxes);
            EXPECT_TRUE(seen.boxesOwnedByPrompt);
        }
    }
};

// Cancel and Escape both empty the subject instead of keeping the old one. A blank text, spaces
// included, brings the warning and leaves the prompt open: \"   \" with OK gives one box, then
// \"Later\" with OK closes it and becomes the subject.
TEST_F(SubjectPromptTest, TheSubjectPromptTakesTheTextOrNothingAndWarnsOfABlankSubject) {
    const std::vector<std::string> warned = {BlankSubjectWarning};
    RunCases(SubjectPrompt(), "Subject:",
             {
                 {"OK", "Old", {{"New subject", ClickOk}}, "New subject", {}},
                 {"OK, untouched", "Old", {{nullptr, ClickOk}}, "Old", {}},
                 {"Enter keeps blanks around the text", "Old", {{"  Spaced ", VK_RETURN}}, "  Spaced ", {}},
                 {"Cancel", "Old", {{"typed", ClickCancel}}, "", {}},
                 {"Escape", "Old", {{"typed", VK_ESCAPE}}, "", {}},
                 {"blank OK warns, then a subject", "Old", {{"   ", ClickOk, Then::Warns}, {"Later", ClickOk}}, "Later", warned},
                 {"blank Enter warns, then Cancel", "Old", {{"", VK_RETURN, Then::Warns}, {nullptr, ClickCancel}}, "",
                  warned},
                 {"empty start, OK twice, then Escape", "",
                  {{nullptr, ClickOk, Then::Warns}, {nullptr, ClickOk, Then::Warns}, {nullptr, VK_ESCAPE}}, "",
                  {BlankSubjectWarning, BlankSubjectWarning}},
             });
}

// Here Cancel and Escape differ: Cancel empties the subject, Escape brings back the one the prompt
// opened with, even after editing. A blank OK does nothing and shows no box, so the box lists are
// empty throughout.
TEST_F(SubjectPromptTest, TheChangeSubjectPromptIgnoresABlankOkAndEscapeKeepsTheSubjectItOpenedWith) {
    RunCases(ChangeSubjectPrompt(), "Subject:",
             {
                 {"OK", "Old", {{"New subject", ClickOk}}, "New subject", {}},
                 {"Enter reaches OK", "Old", {{"New subject", VK_RETURN}}, "New subject", {}},
                 {"Cancel", "Old", {{"typed", ClickCancel}}, "", {}},
                 {"Escape after editing", "Old", {{"Edited", VK_ESCAPE}}, "Old", {}},
                 {"blank OK stays open, then Escape", "Old", {{"  ", ClickOk, Then::StaysOpen}, {nullptr, VK_ESCAPE}},
                  "Old", {}},
                 {"blank OK stays open, then a subject", "Old", {{"", ClickOk, Then::StaysOpen}, {"Fresh", ClickOk}}, "Fresh",
                  {}},
                 {"blank OK stays open, then Cancel", "Old", {{"", ClickOk, Then::StaysOpen}, {nullptr, ClickCancel}}, "", {}},
             });
}

// Follows the rules of the subject prompt, with its own warning and with the sender's name as the
// value.
TEST_F(SubjectPromptTest, TheNamePromptTakesTheNameOrNothingAndAsksAgainForABlankOne) {
    const std::vector<std::string> warned = {BlankNameWarning};
    RunCases(NamePrompt(), "Name:",
             {
                 {"OK", "Ann Original", {{"Bob Sender", ClickOk}}, "Bob Sender", {}},
                 {"Enter reaches OK", "Ann Original", {{"Bob Sender", VK_RETURN}}, "Bob Sender", {}},
                 {"OK, untouched", "Ann Original", {{nullptr, ClickOk}}, "Ann Original", {}},
                 {"Cancel", "Ann Original", {{"typed", ClickCancel}}, "", {}},
                 {"Escape", "Ann Original", {{"typed", VK_ESCAPE}}, "", {}},
                 {"blank OK warns, then a name", "Ann", {{"    ", ClickOk, Then::Warns}, {"Carl", ClickOk}}, "Carl", warned},
                 {"blank Enter warns, then Escape", "Ann", {{"", VK_RETURN, Then::Warns}, {nullptr, VK_ESCAPE}}, "",
                  warned},
             });
}

// A global, because the capture handler is a lambda without captures and has nowhere else to leave
// the window.
HWND g_captured = nullptr;

TEST_F(SubjectPromptTest, F10CapturesThePromptWindowAndChangesNothing) {
    SetScreenCaptureHandler([](HWND w) { g_captured = w; });
    for (const PromptUnderTest& p : {SubjectPrompt(), ChangeSubjectPrompt(), NamePrompt()}) {
        SCOPED_TRACE(p.name);
        *p.value = "Kept";
        // Cleared for each prompt, so a window left from the previous one cannot pass the
        // comparison.
        g_captured = nullptr;
        HWND prompt = nullptr;
        PromptSeen seen;
        {
            ModalDriver driver(p.field, [&](HWND dlg) {
                prompt = dlg;
                PressKey(GetDlgItem(dlg, p.field), VK_F10);
                // F10 must leave the prompt open and its text alone, so a plain OK afterwards
                // returns \"Kept\".
                ModalDriver::Click(dlg, p.ok);
            });
            p.run(nullptr);
            ASSERT_TRUE(driver.Seen());
        }
        EXPECT_EQ(g_captured, prompt);
        EXPECT_EQ(*p.value, "Kept");
    }
}

// What has the keyboard focus in the thread of a window.
HWND FocusOf(HWND w) {
    // The structure has to carry its own size or the call fails. GetFocus would not do here, as it
    // reports only the calling thread's focus and the prompt runs on another thread. If the call
    // fails, the zeroed structure gives null.
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info);
    return info.hwndFocus;
}

// The change-subject prompt is left out because it shows no warning for a blank text, and the test
// needs one to see where the focus goes afterwards.
TEST_F(SubjectPromptTest, TheFieldHasTheFocusAtTheStartAndAfterAWarningAndTheCursorIsOnOk) {
    SetAutoCursorEnabled(true);
    for (const PromptUnderTest& p : {SubjectPrompt(), NamePrompt()}) {
        SCOPED_TRACE(p.name);
        *p.value = "";
        bool focusedAtStart = false, focusedAfterWarning = false, cursorOnOk = false, warned = false;
        {
            ModalDriver driver(p.field, [&](HWND dlg) {
                HWND field = GetDlgItem(dlg, p.field);
                // The helper can find the dialog before the focus has settled, so it waits up to 5
                // seconds and then records what it sees.
                testing_support::WaitUntil([&] { return FocusOf(dlg) == field; }, 5000, 20);
                focusedAtStart = FocusOf(dlg) == field;
                POINT cursor;
                RECT ok;
                GetCursorPos(&cursor);
                GetWindowRect(GetDlgItem(dlg, p.ok), &ok);
                cursorOnOk = PtInRect(&ok, cursor) != 0;
                SetFocus(nullptr);
                // The field is empty, so OK brings the warning and not the end of the prompt.
                ModalDriver::Click(dlg, p.ok);
                if (HWND box = WaitForBox()) {
                    warned = true;
                    ModalDriver::Click(box, MessageBoxId::Ok);
                    ModalDriver::WaitClosed(box);
                    testing_support::WaitUntil([&] { return FocusOf(dlg) == field; }, 5000, 20);
                    focusedAfterWarning = FocusOf(dlg) == field;
                }
                // Needed in every case: the prompt is still open after the warning, and p.run
                // would not return.
                ModalDriver::Click(dlg, p.cancel);
            });
            p.run(nullptr);
            ASSERT_TRUE(driver.Seen());
        }
        EXPECT_TRUE(focusedAtStart);
        EXPECT_TRUE(cursorOnOk);
        EXPECT_TRUE(warned);
        EXPECT_TRUE(focusedAfterWarning);
    }
}

}  // namespace
