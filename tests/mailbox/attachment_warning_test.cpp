#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "decode/attachment_risk.h"
#include "mailbox/attachment_warning.h"
#include "support/window_helpers.h"

namespace {

constexpr int kBoxText = 8302;  // the message box's text field

std::vector<std::string> g_shown;

// Reads each box as it comes up and answers it with Esc.
void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = testing_support::ThreadWindowWith(kBoxText);
    if (!box) return;
    char text[2048] = {};
    GetDlgItemTextA(box, kBoxText, text, sizeof text);
    if (g_shown.empty() || g_shown.back() != text) g_shown.push_back(text);
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(box, WM_KEYUP, VK_ESCAPE, 0);
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
}

std::vector<std::string> ShowWarningsFor(const std::string& name) {
    g_shown.clear();
    RiskWarningShown = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerBoxes);
    WarnRiskyAttachment(name, WindowRiskWarningUi(nullptr));
    KillTimer(nullptr, timer);
    return g_shown;
}

TEST(AttachmentWarning, RiskyNamesBringUpTheProgramsBoxesAndSafeNamesNone) {
    struct Case {
        std::string name;
        size_t boxes;
    } cases[] = {
        {"holiday.jpg", 0},
        {"letter.doc.exe", 2},  // the alarm box and the high-risk box
        {"report.doc", 1},      // a notice only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown = ShowWarningsFor(c.name);
        ASSERT_EQ(c.boxes, shown.size());
        for (const std::string& text : shown) EXPECT_NE(std::string::npos, text.find(c.name));
    }
}

}  // namespace
