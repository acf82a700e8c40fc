#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "decode/attachment_risk.h"
#include "mailbox/attachment_warning.h"
#include "support/box_answers.h"

namespace {

// Each box comes up, is read and closed.
std::vector<std::string> ShowWarningsFor(const std::string& name) {
    RiskWarningShown = 0;
    BoxAnswers boxes;
    WarnRiskyAttachment(name, WindowRiskWarningUi(nullptr));
    return boxes.Texts();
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
