// The command search popup, opened for real and driven as a user would: typing into the filter,
// moving in the grid, OK, Enter and Esc.
#include "toolkit/command_search.h"
#include <gtest/gtest.h>
#include "egrid32pro.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "toolkit/grid.h"

using namespace CommandSearchId;

namespace {

struct Shown {
    std::vector<std::string> names, keys;
};

// The rows the grid shows: column 1 and column 2 of each.
Shown Rows(HWND dlg) {
    HWND grid = GetDlgItem(dlg, Grid);
    Shown s;
    for (int row = 1; row <= GridRowCount(grid); ++row) {
        s.names.push_back(GridGetText(grid, 1, row));
        s.keys.push_back(GridGetText(grid, 2, row));
    }
    return s;
}

// Characters typed into the filter (a backspace as '\b'), posted as the keyboard would; returns
// once the filter shows `shown`, by when the grid has been refilled.
void Type(HWND dlg, const std::string& keys, const std::string& shown) {
    HWND filter = GetDlgItem(dlg, Filter);
    for (char c : keys) PostMessageA(filter, WM_CHAR, static_cast<unsigned char>(c), 1);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return testing_support::TextOf(filter) == shown; }, 10000));
}

CommandSearchRequest Request() {
    CommandSearchRequest r;
    r.CommandNames = {"15 - New message", "21 - RUN", "23 - Screen shot", "24 - Show All"};
    r.CommandKeys = {"F5", "", "F10", ""};
    return r;
}

class CommandSearchTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        SetAutoCursorEnabled(false);
    }
};

}  // namespace

TEST_F(CommandSearchTest, TheFilterKeepsTheNamesHoldingItAndOkTakesTheFirstRow) {
    const struct {
        const char* filter;
        std::vector<std::string> names;
        std::vector<std::string> keys;
    } cases[] = {
        {"", {"15 - New message", "21 - RUN", "23 - Screen shot", "24 - Show All"}, {"F5", "", "F10", ""}},
        {"sh", {"23 - Screen shot", "24 - Show All"}, {"F10", ""}},
        {"SH", {"23 - Screen shot", "24 - Show All"}, {"F10", ""}},
        {"F5", {""}, {""}},  // keys are not searched: one empty row
        {"zzz", {""}, {""}},
        {"new", {"15 - New message"}, {"F5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        CommandSearchRequest request = Request();
        Shown shown;
        ModalDriver driver(Grid, [&](HWND dlg) {
            Type(dlg, c.filter, c.filter);
            shown = Rows(dlg);
            testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "command_search.bmp");
            ModalDriver::Click(dlg, Ok);
        });
        ShowCommandSearch(nullptr, request);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(shown.names, c.names);
        EXPECT_EQ(shown.keys, c.keys);
        // OK takes the first row: its number, or 0 for the empty row.
        EXPECT_EQ(request.CommandSearchChoice, std::stoi("0" + c.names[0].substr(0, 2)));
    }
}

TEST_F(CommandSearchTest, EveryChangeOfTheFilterPutsTheCurrentRowBackToTheFirst) {
    const struct {
        const char* what;
        bool changeAfterMoving;
        WPARAM closingKey;  // 0: the OK button
        int choice;
    } cases[] = {
        {"moved down, OK", false, 0, 24},
        {"moved down, Enter", false, VK_RETURN, 24},
        {"moved down, then typed", true, 0, 23},
        {"moved down, Esc", false, VK_ESCAPE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommandSearchRequest request = Request();
        ModalDriver driver(Grid, [&](HWND dlg) {
            Type(dlg, "sh", "sh");  // "23 - Screen shot", "24 - Show All"
            // Posted in order: the move, any typing, then the closing key or click.
            testing_support::PressKey(GetDlgItem(dlg, Grid), VK_DOWN);
            if (c.changeAfterMoving) {
                HWND filter = GetDlgItem(dlg, Filter);
                PostMessageA(filter, WM_CHAR, 'o', 1);
                PostMessageA(filter, WM_CHAR, '\b', 1);
            }
            if (c.closingKey) testing_support::PressKey(GetDlgItem(dlg, Filter), c.closingKey);
            else ModalDriver::Click(dlg, Ok);
        });
        request.CommandSearchChoice = 99;
        EXPECT_EQ(ShowCommandSearch(nullptr, request), c.choice);
        EXPECT_EQ(request.CommandSearchChoice, c.choice);
    }
}
