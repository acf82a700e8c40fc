// The theme editor's category and theme grids filled from a real theme file, and the Save
// dialog: its copy of the categories, its refusals and the category rename.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/theme_editor_stand_in.h"
#include "themes/theme_lists.h"

using testing_support::FileOrMissing;
using testing_support::WriteBytes;
namespace Id = ThemeEditorId;

namespace {

using theme_stand_in::Line;
class ThemeListsTest : public theme_stand_in::ThemeEditorStandIn {
protected:
    // Rows count from 1 up to and including GridRowCount, and only column 1 is read. A grid
    // without entries is expected to give one empty text, not an empty list.
    std::vector<std::string> Rows(HWND window, int id) const {
        HWND grid = GetDlgItem(window, id);
        std::vector<std::string> rows;
        for (int row = 1; row <= GridRowCount(grid); ++row) rows.push_back(GridGetText(grid, 1, row));
        return rows;
    }
};

TEST_F(ThemeListsTest, GridsShowTheFileAndOneEmptyRowWithoutThemes) {
    // The same category is spelled " Seasons" and "seasons". The category grid has to merge the
    // two into one trimmed row and put "fun" before "Seasons", which a plain byte comparison would
    // reverse.
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, Line(Theme("Winter", " Seasons")) + Line(Theme("Dots", "fun")) +
                                                       Line(Theme("Autumn", "seasons"))));
    ThemeEditor.SelectedThemeCategory = "Seasons";
    FillThemeCategoryList(editor);
    FillThemeList(editor);
    EXPECT_EQ(Rows(editor, Id::CategoryGrid), (std::vector<std::string>{"fun", "Seasons"}));
    // " Seasons" is no exact match for the category chosen: only "Autumn" is
    EXPECT_EQ(Rows(editor, Id::ThemeGrid), (std::vector<std::string>{"Autumn"}));

    // The empty text stands for a file of no bytes and nullptr for a file that is gone. Both have
    // to leave one blank row in each grid, and the rows of the first half must not linger.
    for (const char* bytes : std::initializer_list<const char*>{"", nullptr}) {
        if (bytes) ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, bytes));
        else DeleteFileA(AppPaths.ThemeFilePath.c_str());
        FillThemeCategoryList(editor);
        FillThemeList(editor);
        EXPECT_EQ(Rows(editor, Id::CategoryGrid), (std::vector<std::string>{""}));
        EXPECT_EQ(Rows(editor, Id::ThemeGrid), (std::vector<std::string>{""}));
    }
}

TEST_F(ThemeListsTest, SaveDialogRefusesShowAllAndAnEmptyNameThenTakesTheNameWithoutQuotes) {
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, Line(Theme("Winter", "Seasons"))));
    FillThemeCategoryList(editor);
    std::vector<std::string> dialogRows;
    std::vector<bool> openAfter;
    // The steps are handed over before ShowSaveThemeAs is called, because the results are read
    // only once that call has returned. They work on the dialog while it is open.
    ModalDriver driver(SaveThemeAsId::ThemeField, [&](HWND dlg) {
        dialogRows = Rows(dlg, SaveThemeAsId::CategoryGrid);
        // Sends the click rather than posting it, so the dialog has dealt with OK by the time its
        // visibility is noted. A refusal leaves true in openAfter, an accepted name leaves false.
        auto press = [&](const char* name, const char* category) {
            SendDlgItemMessageA(dlg, SaveThemeAsId::ThemeField, WM_SETTEXT, 0, (LPARAM)name);
            SendDlgItemMessageA(dlg, SaveThemeAsId::CategoryField, WM_SETTEXT, 0, (LPARAM)category);
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(SaveThemeAsId::Ok, BN_CLICKED),
                         (LPARAM)GetDlgItem(dlg, SaveThemeAsId::Ok));
            openAfter.push_back(IsWindowVisible(dlg) != 0);
        };
        // The accepted press comes last because it closes the dialog. The first is refused for its
        // category in whatever case, the second because nothing but quotes and blanks is left of
        // the name.
        press("Sky", "Show ALL");
        press(" \" \" ", "Seasons");
        press("My \"Sky\"", "Nature");
    });
    SaveThemeAs.SaveThemeAsName = "Winter";
    ShowSaveThemeAs(editor);
    EXPECT_EQ(dialogRows, (std::vector<std::string>{"Seasons"}));
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(SaveThemeAs.SaveThemeAsConfirmed, 1);
    EXPECT_EQ(SaveThemeAs.SaveThemeAsName, "My Sky");
    // "Nature" is in no line of the file, so a category typed for the first time is taken too.
    EXPECT_EQ(CurrentTheme.Category, "Nature");
}

TEST_F(ThemeListsTest, RenameRewritesTheCategoriesAndRefillsEveryGrid) {
    // This category differs from Winter's only in case, yet the line is compared byte for byte
    // afterwards and "General" is expected to stay in both category grids.
    const std::string untouched = Line(Theme("Sea, General", "General"));
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, Line(Theme("Winter", "GENERAL")) + untouched +
                                                       Line(Theme("Dots", "Fun"))));
    FillThemeCategoryList(editor);
    std::vector<std::string> dialogRows;
    BoxAnswers boxes;
    ModalDriver driver(SaveThemeAsId::ThemeField, [&](HWND dlg) {
        // The blank after "general" and the one before "Every Day" test the trimming: the first
        // must still find "GENERAL", and the second must not reach the file.
        SendDlgItemMessageA(dlg, SaveThemeAsId::CurrentNameField, WM_SETTEXT, 0, (LPARAM) "general ");
        SendDlgItemMessageA(dlg, SaveThemeAsId::NewNameField, WM_SETTEXT, 0, (LPARAM) " Every Day");
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(SaveThemeAsId::RenameOk, BN_CLICKED),
                     (LPARAM)GetDlgItem(dlg, SaveThemeAsId::RenameOk));
        dialogRows = Rows(dlg, SaveThemeAsId::CategoryGrid);
        // Close is posted, so these steps can finish before the dialog handles it. The dialog's
        // rows have to be read before that.
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(SaveThemeAsId::Close, BN_CLICKED),
                     (LPARAM)GetDlgItem(dlg, SaveThemeAsId::Close));
    });
    ShowSaveThemeAs(editor);
    // The dialog ends unconfirmed, but the rename stays: it is written to the file on its own
    // button, independent of OK.
    EXPECT_EQ(SaveThemeAs.SaveThemeAsConfirmed, 0);
    ThemeRecord renamed = Theme("Winter", "Every Day");
    EXPECT_EQ(FileOrMissing(AppPaths.ThemeFilePath), Line(renamed) + untouched + Line(Theme("Dots", "Fun")));
    EXPECT_EQ(ThemeEditor.SelectedThemeCategory, "Every Day");
    EXPECT_EQ(Rows(editor, Id::CategoryGrid), (std::vector<std::string>{"Every Day", "Fun", "General"}));
    EXPECT_EQ(dialogRows, (std::vector<std::string>{"Every Day", "Fun", "General"}));
    // The theme list was not filled by this test, so the row proves that the rename refilled it
    // for the category now selected.
    EXPECT_EQ(Rows(editor, Id::ThemeGrid), (std::vector<std::string>{"Winter"}));
    EXPECT_EQ(boxes.DoneNotices(), 1);
}

}  // namespace
