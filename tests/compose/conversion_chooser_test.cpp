#include <windows.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/compose_commands.h"
#include "compose/conversion_chooser.h"
#include "compose/unit_conversion.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/modal_driver.h"
#include "support/window_picture.h"
#include "support/window_steps.h"

namespace {

using testing_support::ComposeFormStandIn;

using testing_support::Press;

// Finds the button through the same ConversionRows table the chooser's codes come from; a code
// that is not in it gives 0.
int ButtonOf(const char* code) {
    for (const ConversionRow& row : ConversionRows)
        if (std::string(row.code) == code) return row.id;
    return 0;
}

using testing_support::SelectRange;

}  // namespace

TEST(ConversionCommand, TheChosenConversionReplacesTheSelection) {
    struct Case {
        const char* text;
        // Character positions with the end exclusive: 5 to 8 in "walk 1,5 now" is "1,5".
        LONG from, to;
        const char* code;
        const char* fieldStart;  // what the chooser's value field starts with
        const char* result;
    } cases[] = {
        {"It was 100 today", 7, 10, "F2C", "100", "It was 100 degrees Fahrenheit (37.8 Celsius)  today"},
        {"walk 1,5 now", 5, 8, "M2K", "1.5", "walk 1.5 mile (2.4 kilometer)  now"},
        {"1 ", 0, 1, "C2I", "1", "1 centimeter (.4 inch)  "},
        {"x 1 2 x", 2, 5, "P2K", "12", "x 12 pounds (5.4 kilograms)  x"},
    };
    // The field shows the selection cleaned up: "1,5" becomes "1.5" and "1 2" becomes "12". The
    // pasted text ends in a blank of its own, so two blanks stand before "today".
    for (const Case& c : cases) {
        ComposeFormStandIn form;
        HWND editor = GetDlgItem(form.window(), ComposeId::Editor);
        form.Set(ComposeId::Editor, c.text);
        SelectRange(editor, c.from, c.to);
        BoxAnswers boxes;
        std::string field;
        ModalDriver driver(ConversionId::Value, [&](HWND dlg) {
            field = ControlText(dlg, ConversionId::Value);
            if (std::string(c.code) == "F2C")
                testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "conversion-chooser.bmp");
            Press(dlg, ButtonOf(c.code));
        });
        InsertConversion(form.window());
        ASSERT_TRUE(driver.Seen()) << c.text;
        EXPECT_EQ(field, c.fieldStart);
        EXPECT_EQ(form.Text(ComposeId::Editor), c.result);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST(ConversionCommand, ALetterInTheSelectionIsRefusedBeforeTheChooser) {
    ComposeFormStandIn form;
    form.Set(ComposeId::Editor, "12a");
    SelectRange(GetDlgItem(form.window(), ComposeId::Editor), 0, 3);
    BoxAnswers boxes;
    // Cancel is pressed only if the chooser does open, so that the command can still return and
    // the check on Seen can fail.
    ModalDriver driver(ConversionId::Value, [](HWND dlg) { Press(dlg, ConversionId::Cancel); }, 1500);
    InsertConversion(form.window());
    EXPECT_FALSE(driver.Seen());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Only numbers and a decimal point are allowed."});
    EXPECT_EQ(form.Text(ComposeId::Editor), "12a");
}

TEST(ConversionCommand, AnEmptyOrBadValueKeepsTheChooserOpenUntilAValueIsTyped) {
    ComposeFormStandIn form;
    form.Set(ComposeId::Editor, "ab");
    // An empty selection behind "ab": the value field has nothing to start with, and the result is
    // inserted there.
    SelectRange(GetDlgItem(form.window(), ComposeId::Editor), 2, 2);
    BoxAnswers boxes;
    std::vector<bool> open;
    ModalDriver driver(ConversionId::Value, [&](HWND dlg) {
        Press(dlg, ButtonOf("M2K"));
        // Read right after each refused press, first with the empty field and then with "5x".
        open.push_back(IsWindowVisible(dlg) != 0);
        SetDlgItemTextA(dlg, ConversionId::Value, "5x");
        Press(dlg, ButtonOf("M2K"));
        open.push_back(IsWindowVisible(dlg) != 0);
        SetDlgItemTextA(dlg, ConversionId::Value, " 5 ");
        Press(dlg, ButtonOf("M2K"));
    });
    InsertConversion(form.window());
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(open, (std::vector<bool>{true, true}));
    // Two refused presses but one message: the empty value is turned down silently.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Only numbers and a decimal point are allowed."});
    // The blanks around " 5 " are dropped, the unit turns plural, and 8.05 kilometers is shown as
    // 8 without a decimal.
    EXPECT_EQ(form.Text(ComposeId::Editor), "ab5 miles (8 kilometers) ");
}

TEST(ConversionCommand, MoneyAndWorldTimeLeaveWithoutPastingEvenWithAnEmptyValue) {
    for (int button : {ConversionId::Money, ConversionId::WorldTime, ConversionId::Cancel}) {
        ComposeFormStandIn form;
        form.Set(ComposeId::Editor, "ab");
        BoxAnswers boxes;
        ModalDriver driver(ConversionId::Value, [&](HWND dlg) { Press(dlg, button); });
        InsertConversion(form.window());
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(form.Text(ComposeId::Editor), "ab");
        // Money and world time each bring up one message box, Cancel none.
        EXPECT_EQ(boxes.Texts().size(), button == ConversionId::Cancel ? 0u : 1u);
    }
}
