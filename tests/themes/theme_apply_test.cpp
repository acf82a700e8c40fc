// Applying a theme from the theme file into the theme editor's controls, and saving the theme in
// use through the Save dialog, against real theme files in a temporary program folder.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "base/record_line.h"
#include "base/settings.h"
#include "support/box_answers.h"
#include "support/theme_editor_stand_in.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "text/text_util.h"
#include "themes/theme_apply.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_file.h"
#include "themes/theme_lists.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"

using testing_support::FileOrMissing;
using testing_support::WriteBytes;
namespace Id = ThemeEditorId;

namespace {

using theme_stand_in::Line;
// Checks the two calls that carry a theme between the theme file and the editor: ApplyTheme, which
// finds a record by name and puts it into CurrentTheme and the controls, and SaveTheme, which
// takes a name and category from a modal dialog and rewrites the file. Each test writes its own
// theme file first, then compares the controls, the globals and the files left behind. SaveTheme
// blocks until its dialog closes, so SaveWith sets up the answers to the boxes and the steps in
// the dialog before calling it.
class ThemeApplyTest : public theme_stand_in::ThemeEditorStandIn {};

TEST_F(ThemeApplyTest, FillsTheEditorFromTheRecordOfTheName) {
    // The file name carries a colour code after "#" and a space, so one picture tests both the
    // colour taken from a name and the text displayed for it.
    const std::string stationery = folder + "#A0C8F0 clouds.bmp";
    // a 4 x 3 bitmap header is enough for its size
    std::string bmp(54, '\0');
    // A BMP header has its own size at offset 14, the width at 18 and the height at 22, all
    // little-endian, so setting the low byte is enough for values this small.
    bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 4, bmp[22] = 3;
    ASSERT_TRUE(WriteBytes(stationery, bmp));
    ASSERT_TRUE(WriteBytes(folder + "tags.txt", "x"));
    // The stored name has two leading spaces and a trailing one, while the lookup uses "sky blue":
    // the match has to ignore both case and outer spaces.
    ThemeRecord sky = Theme("  Sky Blue ", "Nature");
    sky[TfStationery] = stationery;
    sky[TfPlacement] = "2";
    sky[TfColor] = "255";             // red
    sky[TfBackGroundColor] = "65280";  // green, replaced by the stationery's colour code
    sky[TfBorderWidth] = "";
    sky[TfMoveVertical] = "2";
    sky[TfMoveHorizontal] = "1";
    sky[TfFixed] = "1";
    sky[TfViewScrollBar] = "";
    sky[TfFace] = "Verdana";
    // A size of 0 leaves CurrentTheme.Size alone, so the 13 set before the call survives and the
    // message font box reads 13pt.
    sky[TfSize] = "0";
    sky[TfFontStyle] = "3";
    sky[TfQuotedFace] = "Courier New";
    sky[TfQuotedSize] = "10";
    sky[TfQuotedFontStyle] = "5";
    ASSERT_TRUE(WriteBytes(folder + "tune.mid", "MThd"));
    sky[TfMidi] = folder + "tune.mid";
    sky[TfMailToPosition] = "C";
    // A stored field holds a double quote as the byte 0xFF, because real quotes delimit the fields
    // of a line; applying the theme turns it back into a quote.
    sky[TfHomePage] = "<a href=\xFFhttp://x.org\xFF>";
    sky[TfTagFile] = folder + "tags.txt";
    // This file is not created, so both the box and the theme's field must end up empty, while the
    // tag file above exists and keeps its name.
    sky[TfScriptFile] = folder + "missing.js";
    sky[TfMailToRandom] = "1";
    sky[TfNoAdLine] = "0";
    // Default comes first, so taking the first record instead of searching by name would fail the
    // test.
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, Line(Theme("Default")) + Line(sky)));
    CurrentTheme.Size = 13;

    ASSERT_EQ(ApplyTheme("sky blue"), 1);
    EXPECT_EQ(CurrentThemeName, "  Sky Blue ");
    EXPECT_EQ(CurrentTheme.Size, 13);
    const std::pair<int, std::string> shown[] = {
        {Id::CategoryBox, "Nature"},
        {Id::NameBox, "sky blue"},
        {Id::TextColorBox, "FF0000"},
        {Id::BackColorBox, "A0C8F0"},
        {Id::StationeryDisplay, "w:4  h:3 | #A0C8F0 clouds.bmp"},
        {Id::BorderWidthBox, "0"},
        {Id::MessageFontBox, "Verdana,  13pt Bold Italic "},
        {Id::QuotedFontBox, "Courier New,  10pt Normal "},
        {Id::MidiBox, "tune.mid"},
        {Id::HomePageBox, "<a href=\"http://x.org\">"},
        {Id::TagFileBox, "tags.txt"},
        {Id::ScriptBox, ""},
    };
    for (const auto& [id, text] : shown) EXPECT_EQ(Text(id), text) << id;
    // A COLORREF keeps red in its low byte, so the code A0C8F0 from the file name becomes
    // 0xF0C8A0; the record's 65280 is gone.
    EXPECT_EQ(CurrentTheme.BackGroundColor, 0xF0C8A0u);
    EXPECT_EQ(CurrentTheme.YourThemeScriptFile, "");
    EXPECT_EQ(CurrentTheme.YourHomePage, "<a href=\"http://x.org\">");
    EXPECT_EQ(SendDlgItemMessageA(editor, Id::MailMePosition, CB_GETCURSEL, 0, 0), 1);
    const std::pair<int, bool> checks[] = {
        {Id::PlaceVert, false}, {Id::PlaceHor, true},  {Id::PlaceBoth, false},   {Id::PlaceNone, false},
        {Id::MoveUp, false},    {Id::MoveDown, true},  {Id::MoveLeft, true},     {Id::MoveRight, false},
        {Id::Fixed, true},      {Id::Scroll, false},   {Id::ScrollBarYes, true}, {Id::ScrollBarNo, false},
        {Id::MailMeRandom, true}, {Id::NoAdCheck, false},
    };
    for (const auto& [id, on] : checks) EXPECT_EQ(Checked(id), on) << id;
    char title[200] = {};
    GetWindowTextA(editor, title, sizeof title);
    // The title takes the record's untrimmed name, hence three spaces after the colon, while the
    // name box shows the text passed to ApplyTheme.
    EXPECT_STREQ(title, "Category: show all - Theme:   Sky Blue ");
}

TEST_F(ThemeApplyTest, PlainTextAlwaysKeepsNoAdAndUnknownNamesChangeNothing) {
    ThemeRecord plain = PlainTextThemeRecord(folder);
    // The record says 0, but applying Plain Text has to force the value to 1 and check the box.
    plain[TfNoAdLine] = "0";
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, Line(Theme("Default")) + Line(plain)));
    ASSERT_EQ(ApplyTheme("PLAIN text"), 1);
    EXPECT_EQ(CurrentTheme.NoAdLine, 1);
    EXPECT_TRUE(Checked(Id::NoAdCheck));

    const ThemeRecord before = CurrentThemeRecord();
    // An unknown name returns 1, just like a success, so the test compares the whole record to
    // show that nothing was applied.
    EXPECT_EQ(ApplyTheme("Nowhere"), 1);
    EXPECT_EQ(CurrentThemeRecord().field, before.field);
    EXPECT_EQ(CurrentThemeName, "Plain Text");

    // The result is 0 for a blank name, an empty theme file and a deleted one; the current name
    // stays in all three cases.
    EXPECT_EQ(ApplyTheme("   "), 0);
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, ""));
    EXPECT_EQ(ApplyTheme("Default"), 0);
    DeleteFileA(AppPaths.ThemeFilePath.c_str());
    EXPECT_EQ(ApplyTheme("Default"), 0);
    EXPECT_EQ(CurrentThemeName, "Plain Text");
}

// Runs the Save with the Save dialog filled in as a user would and the boxes answered.
struct SaveRun {
    // What SaveTheme returned: 1 when the dialog was closed or a question got No, 0 after a
    // completed save.
    int result;
    std::vector<std::string> boxes;
    int done;
};
SaveRun SaveWith(const std::string& name, const std::string& category, std::initializer_list<BoxAnswers::Answer> answers,
                 bool close = false) {
    BoxAnswers boxes(answers);
    // The driver must exist before SaveTheme runs its modal dialog. Its callback refers to this
    // function's arguments, which stay alive because SaveTheme returns before they go out of
    // scope.
    ModalDriver dialog(SaveThemeAsId::ThemeField, [&](HWND dlg) {
        SendDlgItemMessageA(dlg, SaveThemeAsId::ThemeField, WM_SETTEXT, 0, (LPARAM)name.c_str());
        SendDlgItemMessageA(dlg, SaveThemeAsId::CategoryField, WM_SETTEXT, 0, (LPARAM)category.c_str());
        const int button = close ? SaveThemeAsId::Close : SaveThemeAsId::Ok;
        // Posting the click lets the callback return before the dialog handles the button and
        // ends.
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
    });
    const int result = SaveTheme();
    return {result, boxes.Texts(), boxes.DoneNotices()};
}

TEST_F(ThemeApplyTest, EveryNoLeavesTheFilesByteForByte) {
    // The file holds winter and WINTER, both matching the name to be saved, so a rewrite begun
    // before the last answer would show in the final comparison.
    const std::string themes = Line(Theme("Default")) + Line(Theme("winter", "Seasons")) + Line(Theme("Dots", "Fun")) +
                               Line(Theme("WINTER", "Seasons"));
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, themes));
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeScrollbarPath, "kept"));
    FillThemeCategoryList(editor);

    SaveRun closed = SaveWith("Winter", "Seasons", {}, true);
    EXPECT_EQ(closed.result, 1);
    EXPECT_TRUE(closed.boxes.empty());

    SaveRun newCategory = SaveWith("Winter", " brand new ", {"No"});
    EXPECT_EQ(newCategory.result, 1);
    ASSERT_EQ(newCategory.boxes.size(), 1u);
    EXPECT_EQ(newCategory.boxes[0], "Do you want to create this new Category?\r\n brand new ");

    SaveRun replace = SaveWith("Winter", "  SEASONS ", {"Yes", "No"});
    EXPECT_EQ(replace.result, 1);
    EXPECT_EQ(replace.boxes.size(), 2u);

    EXPECT_EQ(FileOrMissing(AppPaths.ThemeFilePath), themes);
    EXPECT_EQ(FileOrMissing(AppPaths.ThemeScrollbarPath), "kept");
}

TEST_F(ThemeApplyTest, SavingAgainLeavesOneLineAtTheEndNamedAsTyped) {
    // The lines winter and WINTER match the saved name and must go; Winter Sun only begins with it
    // and must stay. Two old records and the new one make three.
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeFilePath, Line(Theme("winter", "Seasons")) + Line(Theme("Default")) +
                                                       Line(Theme("Winter Sun", "Seasons")) + Line(Theme("WINTER"))));
    ASSERT_TRUE(WriteBytes(AppPaths.ThemeScrollbarPath, ""));
    FillThemeCategoryList(editor);
    ThemeScrollbarColors.Face = 0x123456;

    // The quote typed inside the name is dropped, so Win"ter is saved as Winter and cannot break
    // the quoted field it is written into.
    SaveRun run = SaveWith("Win\"ter", "seasons", {"Yes", "Yes"});
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.boxes.size(), 2u) << (run.boxes.empty() ? "" : run.boxes[0]);
    EXPECT_EQ(run.boxes[0],
              "This Theme exists. Do you want to replace it?\r\n\r\nNOTE: When saved, a Thumbnail Image will be "
              "created.\r\nPlease be patient...");
    EXPECT_EQ(run.done, 1);

    const std::vector<ThemeRecord> records = ReadThemeFileText(FileOrMissing(AppPaths.ThemeFilePath));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0][TfName], "Default");
    EXPECT_EQ(records[1][TfName], "Winter Sun");
    EXPECT_EQ(records[2][TfName], "Winter");
    EXPECT_EQ(records[2][TfCategory], "seasons");
    EXPECT_EQ(CurrentThemeName, "Winter");
    const std::vector<std::string> bars = RecordLines(FileOrMissing(AppPaths.ThemeScrollbarPath));
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(ansi::StartsWithNoCase(bars[0], "\"Winter\"")) << bars[0];
    // the theme grid lists the saved theme once
    HWND grid = GetDlgItem(editor, Id::ThemeGrid);
    int winters = 0;
    // Grid rows are numbered from 1 up to and including the row count, and the theme's name stands
    // in column 1.
    for (int row = 1; row <= GridRowCount(grid); ++row) winters += GridGetText(grid, 1, row) == "Winter";
    EXPECT_EQ(winters, 1);
}

}  // namespace
