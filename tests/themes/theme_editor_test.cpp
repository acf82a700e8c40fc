// The theme editor window over an owner, driven on its own thread by timer steps, and its
// commands on a live editor.
#include "themes/theme_editor.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/font_choice.h"
#include "base/paths.h"
#include "base/file_pick.h"
#include "base/settings.h"
#include "base/tag_lines.h"
#include "cards/page_scrollbar.h"
#include "egrid32pro.h"
#include "text/text_util.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/window_steps.h"
#include "support/window_watch.h"
#include "support/window_picture.h"
#include "themes/theme_apply.h"
#include "themes/theme_editor_commands.h"
#include "themes/theme_editor_controls.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"

using namespace ThemeEditorId;
using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::Press;
using testing_support::TypeAndLeave;
using testing_support::WriteBytes;

namespace {

using Step = std::function<void(HWND editor)>;

// Drives the theme editor as a user would and checks what reaches CurrentTheme, Settings and the
// files. The fixture resets these globals and the paths before each test; Run then opens the
// editor, performs one step per timer tick and closes it. A test therefore sets its starting theme
// and queues its answers to message boxes before Run, looks at the controls inside the steps, and
// reads the stored results afterwards. This counter, fed by two follower callbacks, shows when the
// compose window would be refreshed.
int g_composeRefreshes = 0;
// Serves as both the restored and the applied follower, so the count does not tell which of the
// two fired; tests reset it or compare it with an earlier value.
void CountComposeRefresh() { ++g_composeRefreshes; }

std::string Text(HWND w, int id) { return ControlText(w, id); }
bool On(HWND w, int id) { return IsDlgButtonChecked(w, id) == BST_CHECKED; }
// A 1 in the high word and no control handle is how Windows reports an accelerator key. The
// message is sent, not posted, so its effects can be checked on the next line.
void Command(HWND w, int id) { SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, 1), 0); }

// The editor works directly on globals such as CurrentTheme, ThemeEditor and AppPaths, so each
// test starts from freshly set values and a new temporary program folder; otherwise one test's
// theme would leak into the next.
class ThemeEditorTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        REGISTEREGPCLASS("EGRID32");
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath("thedit");
        // Parents stand before their subfolders because CreateDirectoryA creates only the last
        // part of a path.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System",
                                     folder + "OM_Data\\OM_System\\ThemePics", folder + "pics"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        SetPathGroup4(AppPaths, folder);
        ProgramTitle = "Ostra Mail";
        ShowToolTips = 1;
        CurrentThemeName = "Sea";
        // The whole default record goes in first and single fields are changed after it; the other
        // order would lose them.
        PutThemeRecord(DefaultThemeRecord(folder));
        CurrentTheme.Category = "Water";
        CurrentTheme.MailToRandom = 0;
        CurrentTheme.NoAdLine = 0;
        ThemeEditor = ThemeEditorState{};
        ThemeEditor.ThemeEditorUsed = 1;  // later openings show the theme from memory
        g_composeRefreshes = 0;
        SetThemeRestoredFollower(CountComposeRefresh);
        SetThemeAppliedFollower(CountComposeRefresh);
        // The editor needs a real owner window, since a test checks that the owner is enabled
        // again once the editor has closed.
        owner = CreateWindowExA(0, "Static", "compose", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override {
        // A box that no test's own BoxAnswers was waiting for is recorded by strayBoxes and fails
        // the test here.
        EXPECT_EQ(strayBoxes.Texts(), std::vector<std::string>{}) << "boxes nobody expected";
        // These hooks are global and outlive the test, so they are taken out before the next one
        // runs.
        SetThemeRestoredFollower(nullptr);
        SetThemeAppliedFollower(nullptr);
        SetThemeSampleBuilder(nullptr);
        SetThemeSampleShower(nullptr);
        DestroyWindow(owner);
        testing_support::DeleteTree(folder);
    }
    // Opens the editor and runs the steps in it, one per tick; the editor is closed with Escape
    // when they are done, and ended when it stays open too long.
    ThemeEditorOutcome Run(std::vector<Step> steps) {
        std::vector<testing_support::WindowSteps::Step> ticks;
        // Each step is moved into a wrapper that runs it and answers true, so a test's steps need
        // not return anything.
        for (Step& step : steps)
            ticks.push_back([step = std::move(step)](HWND w) {
                step(w);
                return true;
            });
        // This closes an editor that the steps left open. When a step has already pressed OK, the
        // outcome is decided and this tick changes nothing in it.
        ticks.push_back([](HWND w) {
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(CmdClose, 1), 0);
            return true;
        });
        // The window is looked up through the global each time because it does not exist until
        // ShowThemeEditor, started by run.Run below, has created it.
        testing_support::WindowSteps run([] { return ThemeEditor.ThemeEditorWindow; }, 20000);
        ThemeEditorOutcome outcome;
        // ShowThemeEditor returns only when the editor has closed, so outcome is filled by the
        // time Run hands it back.
        run.Run(std::move(ticks), [&] { outcome = ShowThemeEditor(owner, {}); }, 30);
        EXPECT_FALSE(run.Forced()) << "the editor did not close";
        return outcome;
    }
    std::string folder;
    HWND owner = nullptr;
    BoxAnswers strayBoxes;  // closes a box a test did not expect, so that it cannot hang
};

TEST_F(ThemeEditorTest, OpensFromMemoryWithEveryFieldShown) {
    // "7" is no known placement: the editor shows it as Both, and OK then stores "3".
    CurrentTheme.YourPlacement = "7";
    CurrentTheme.Color = HexToColor("102030");
    CurrentTheme.BackGroundColor = HexToColor("FFEEDD");
    CurrentTheme.BorderColor = HexToColor("C0C0C0");
    CurrentTheme.Face = "Arial";
    CurrentTheme.Size = 10;
    CurrentTheme.Bold = 1;
    CurrentTheme.Italic = 0;
    // The picture is not created, so the display shows the bare name without a width and height in
    // front of it.
    CurrentTheme.YourStationery = folder + "pics\\sky.jpg";
    CurrentTheme.YourMidi = folder + "pics\\tune.mid";
    CurrentTheme.ThemeTagFile = folder + "pics\\gone.tag";  // deleted since it was stored
    CurrentTheme.QuotedStationery = folder + "pics\\gone.gif";
    CurrentTheme.YourHomePage = "<a href=\xFFx\xFF>";
    CurrentTheme.MailToPosition = "C";
    CurrentTheme.YourFixed = "1";
    CurrentTheme.MoveVertical = 2;
    CurrentTheme.NoAdLine = 0;
    // The 12 characters include a leading null and a trailing space. The name box shows neither,
    // and OK writes the tidied name back to CurrentThemeName.
    CurrentThemeName = std::string("\0Plain Text ", 12);
    // Emptied so that the opening itself has to supply "Show all".
    ThemeEditor.SelectedThemeCategory.clear();
    Run({[&](HWND w) {
        EXPECT_EQ(testdlg::TextOf(w), "") << "later openings keep the title empty";
        EXPECT_EQ(ThemeEditor.SelectedThemeCategory, "Show all");
        EXPECT_EQ(Text(w, CategoryBox), "Water");
        EXPECT_EQ(Text(w, NameBox), "Plain Text");
        EXPECT_TRUE(On(w, PlaceBoth));
        EXPECT_EQ(Text(w, TextColorBox), "102030");
        EXPECT_EQ(Text(w, BackColorBox), "FFEEDD");
        EXPECT_EQ(Text(w, MessageFontBox), "Arial,  10pt Bold ");
        EXPECT_EQ(Text(w, StationeryDisplay), "sky.jpg");
        EXPECT_EQ(Text(w, MidiBox), "tune.mid");
        EXPECT_EQ(Text(w, TagFileBox), "");
        EXPECT_EQ(CurrentTheme.ThemeTagFile, "") << "a missing tag file is emptied";
        EXPECT_EQ(Text(w, QuotedPictureBox), "gone.gif") << "a missing quotation picture still shows";
        EXPECT_EQ(Text(w, HomePageBox), "<a href=\"x\">");
        EXPECT_EQ(Text(w, MailMePosition), "C");
        EXPECT_TRUE(On(w, Fixed));
        EXPECT_TRUE(On(w, MoveDown));
        EXPECT_FALSE(On(w, MoveUp));
        EXPECT_TRUE(On(w, NoAdCheck)) << "Plain Text keeps No OM Ad";
        EXPECT_EQ(Text(w, PlacementList), "Placement...");
        EXPECT_EQ(Text(w, ScrollBarMode), ThemeScrollbarColors.Quick ? "QUICK Applied" : "DETAILED Applied");

        // The window and its grids in dialog units at this screen's resolution.
        RECT window{0, 0, 370, 0}, gridUnits{265, 0, 265 + 103, 0};
        MapDialogRect(w, &window);
        MapDialogRect(w, &gridUnits);
        RECT client, grid;
        GetClientRect(w, &client);
        GetWindowRect(GetDlgItem(w, CategoryGrid), &grid);
        EXPECT_EQ(client.right, window.right);
        EXPECT_EQ(grid.right - grid.left, gridUnits.right - gridUnits.left);

        // Tooltips: fixed texts, a file box's path, and none with the setting off.
        EXPECT_EQ(testdlg::AskTooltip(w, SaveButton), "Save current setting as a Theme");
        EXPECT_EQ(testdlg::AskTooltip(w, CancelButton), "ESC - Discard changes and Exit");
        EXPECT_EQ(testdlg::AskTooltip(w, StationeryDisplay), folder + "pics\\sky.jpg");
        // The setting is read at each request, so the same button loses its tooltip while the
        // editor stays open. It goes back to 1 for the checks that follow.
        ShowToolTips = 0;
        EXPECT_EQ(testdlg::AskTooltip(w, SaveButton), "");
        ShowToolTips = 1;

        // Entry 20 cannot take "No OM Ad" off a Plain Text theme.
        Command(w, EntryNoAd);
        EXPECT_TRUE(On(w, NoAdCheck));
        EXPECT_EQ(CurrentTheme.NoAdLine, 1);
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "theme_editor.bmp");
    },
         [](HWND w) { Press(w, OkButton); }});
    EXPECT_EQ(CurrentTheme.YourPlacement, "3") << "OK stores Both for an unknown placement";
    EXPECT_EQ(CurrentTheme.Category, "Water");
    EXPECT_EQ(CurrentThemeName, "Plain Text");
}

TEST_F(ThemeEditorTest, PlacementPresetsAndRepeatEntriesSetOptionsAndPercentages) {
    struct Case {
        // The choice goes through the drop-down list when this is set and through a command entry
        // when it is null; both routes must leave the same kind of result.
        const char* entry;  // chosen in the list; null: the command-list entry below
        int command;
        int option;
        const char* placement;
        const char* left;
        const char* top;
        const char* listShows;
    } cases[] = {
        {"Centered", 0, PlaceNone, "4", "50", "50", "Centered"},
        {"repeat Hor-Bottom", 0, PlaceHor, "2", "0", "100", "repeat Hor-Bottom"},
        {"repeat Vert-Right", 0, PlaceVert, "1", "100", "0", "repeat Vert-Right"},
        {"Bottom-Right", 0, PlaceNone, "4", "100", "100", "Bottom-Right"},
        {nullptr, EntryRepeatNone, PlaceNone, "4", "0", "0", "Placement..."},
        {nullptr, EntryRepeatBoth, PlaceBoth, "3", "0", "0", "repeat Hor & Vert"},
        {nullptr, EntryRepeatHor, PlaceHor, "2", "0", "0", "repeat Hor-Top"},
        {nullptr, EntryRepeatVert, PlaceVert, "1", "0", "0", "repeat Vert-Left"},
    };
    Run({[&](HWND w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.listShows);
            // No preset gives 7, so a choice that failed to write a percentage would leave it
            // visible.
            SetDlgItemTextA(w, PercentLeftBox, "7");
            SetDlgItemTextA(w, PercentTopBox, "7");
            if (c.entry) {
                HWND list = GetDlgItem(w, PlacementList);
                // CB_SELECTSTRING selects the first item that begins with the text and sends no
                // notification, so the close-up message the editor reacts to is sent by hand.
                SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.entry));
                SendMessageA(w, WM_COMMAND, MAKEWPARAM(PlacementList, CBN_CLOSEUP), reinterpret_cast<LPARAM>(list));
            } else {
                Command(w, c.command);
            }
            // The loop relies on the placement options having consecutive ids from PlaceVert to
            // PlaceNone; the chosen one must be on and the others off.
            for (int id = PlaceVert; id <= PlaceNone; ++id) EXPECT_EQ(On(w, id), id == c.option) << id;
            EXPECT_EQ(CurrentTheme.YourPlacement, c.placement);
            EXPECT_EQ(Text(w, PercentLeftBox), c.left);
            EXPECT_EQ(Text(w, PercentTopBox), c.top);
            // The theme's fields follow at once, without waiting for OK.
            EXPECT_EQ(CurrentTheme.YourPercentLeft, c.left);
            EXPECT_EQ(CurrentTheme.YourPercentTop, c.top);
            EXPECT_EQ(Text(w, PlacementList), c.listShows);
        }
        // "Placement..." itself changes nothing.
        CurrentTheme.YourPlacement = "2";
        HWND list = GetDlgItem(w, PlacementList);
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(PlacementList, CBN_CLOSEUP), reinterpret_cast<LPARAM>(list));
        // The field was set to "2" behind the controls' back, while the last case left PlaceVert
        // on. Both survive, so the heading neither writes to the theme nor refreshes the options
        // from it.
        EXPECT_EQ(CurrentTheme.YourPlacement, "2");
        EXPECT_TRUE(On(w, PlaceVert));
    },
         [](HWND w) { Press(w, OkButton); }});
}

TEST_F(ThemeEditorTest, ColorBoxesTakeTidyCodesAndRefuseOthers) {
    CurrentTheme.Color = HexToColor("445566");
    BoxAnswers boxes({"OK"});
    Run({[&](HWND w) {
        // The "#" is dropped, the letters are raised and zeros fill the code up to six digits:
        // "#12ab" becomes 12AB00.
        TypeAndLeave(w, TextColorBox, "#12ab");
        EXPECT_EQ(Text(w, TextColorBox), "12AB00");
        EXPECT_EQ(ColorToHex(CurrentTheme.Color), "12AB00");
        // The x is no hex digit: the box keeps what was typed, the theme keeps its last valid
        // colour 12AB00, and one warning appears.
        TypeAndLeave(w, TextColorBox, "12ax");
        EXPECT_EQ(Text(w, TextColorBox), "12ax");
        EXPECT_EQ(ColorToHex(CurrentTheme.Color), "12AB00");
        // An emptied colour box counts as black and raises no warning.
        TypeAndLeave(w, BorderColorBox, "");
        EXPECT_EQ(Text(w, BorderColorBox), "000000");
    },
         [](HWND w) { Press(w, OkButton); }});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Incorrect Color code..."});
}

TEST_F(ThemeEditorTest, StationeryFileNameColorAndClearRows) {
    CurrentTheme.BackGroundColor = HexToColor("FFFFFF");
    CurrentTheme.YourStationery = folder + "pics\\sky.jpg";
    CurrentTheme.ThemeTagFile = folder + "pics\\t.tag";
    WriteBytes(CurrentTheme.ThemeTagFile, "one\r\n");
    BoxAnswers boxes({"OK"});
    Run({[&](HWND w) {
        // Called directly with paths of pictures that are not created, since the colour comes from
        // the text of the name alone.
        TakeStationeryNameColor(w, folder + "pics\\sky#A0C8F0 clouds.jpg");
        EXPECT_EQ(Text(w, BackColorBox), "A0C8F0");
        EXPECT_EQ(ColorToHex(CurrentTheme.BackGroundColor), "A0C8F0");
        TakeStationeryNameColor(w, folder + "pics\\sky#1.jpg");
        EXPECT_EQ(Text(w, BackColorBox), "A0C8F0") << "five characters after the # change nothing";
        // "12.jpg" is six characters long, so it gets as far as the colour box; there it is
        // refused with a warning and the theme's colour stays A0C8F0.
        TakeStationeryNameColor(w, folder + "pics\\sky#12.jpg");
        EXPECT_EQ(Text(w, BackColorBox), "12.jpg");
        EXPECT_EQ(ColorToHex(CurrentTheme.BackGroundColor), "A0C8F0");

        // Reset so that the count below belongs to ClearStationery alone.
        g_composeRefreshes = 0;
        ClearStationery(w);
        // Clearing cuts the path back to its folder without a trailing backslash, and the display
        // treats that as no picture.
        EXPECT_EQ(CurrentTheme.YourStationery, folder + "pics") << "the stationery's folder stays";
        EXPECT_EQ(Text(w, StationeryDisplay), "");
        EXPECT_EQ(g_composeRefreshes, 1);
        // A tag file leaves nothing behind when cleared, not even its folder, unlike the
        // stationery above.
        ClearThemeFile(w, ThemeFileKind::TagFile);
        EXPECT_EQ(CurrentTheme.ThemeTagFile, "");
        EXPECT_EQ(Text(w, TagFileBox), "");
    },
         [](HWND w) { Press(w, OkButton); }});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Incorrect Color code..."});
}

TEST_F(ThemeEditorTest, EscapeAfterManyChangesPutsEverythingBack) {
    CurrentTheme.Color = HexToColor("112233");
    CurrentTheme.BackGroundColor = HexToColor("FFFFFF");
    CurrentTheme.YourStationery = folder + "pics\\sky.jpg";
    CurrentTheme.YourPlacement = "1";
    CurrentTheme.YourPercentLeft = "5";
    CurrentTheme.PushAdDown = 0;
    CurrentTheme.ThemeTagFile.clear();  // a missing tag file would be emptied as the editor opens
    // The theme as one file line lets a single comparison cover the fields that line holds.
    const std::string before = WriteThemeLine(CurrentThemeRecord());
    int refreshesAfterChanges = 0;
    const ThemeEditorOutcome outcome = Run({[&](HWND w) {
        TypeAndLeave(w, TextColorBox, "ABCDEF");
        TypeAndLeave(w, BackColorBox, "000001");
        ClearStationery(w);
        Command(w, EntryRepeatNone);
        Command(w, EntryPushAd);
        Press(w, MoveNone);
        SetWindowTextA(w, "Category: X - Theme: Y");
        // Without this check the test would also pass if none of the changes had reached the
        // theme.
        EXPECT_NE(WriteThemeLine(CurrentThemeRecord()), before);
        // Taken after the last change and just before Escape, so the one extra refresh expected
        // later can only come from restoring the theme.
        refreshesAfterChanges = g_composeRefreshes;
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(CmdClose, 1), 0);  // Escape
    }});
    EXPECT_EQ(outcome.Confirmed, 0);
    EXPECT_EQ(WriteThemeLine(CurrentThemeRecord()), before);
    EXPECT_EQ(g_composeRefreshes, refreshesAfterChanges + 1) << "the compose window shows the restored theme";
    // A closed editor must clear its global handle, through which Run finds the window, and give
    // the owner back to the user.
    EXPECT_EQ(ThemeEditor.ThemeEditorWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ThemeEditorTest, OkRefusesHtmlStationeryAndRandomMailMeWithoutFolder) {
    // Two boxes are expected; the third answer means that an extra one would be closed and then
    // show up in the comparison of texts.
    BoxAnswers boxes({"OK", "OK", "OK"});
    // The extension is in capitals to show that HTML stationery is recognised in any case.
    CurrentTheme.YourStationery = folder + "pics\\page.HTML";
    // The folder "deleted" is not created, whereas "pics" comes from SetUp. OK looks for the
    // folder, so the later me.gif is accepted without existing.
    CurrentTheme.MailToPicture = folder + "deleted\\me.gif";
    CurrentTheme.MailToRandom = 1;
    // Different colours keep the warning about invisible text out of this test.
    CurrentTheme.Color = HexToColor("000000");
    CurrentTheme.BackGroundColor = HexToColor("FFFFFF");
    const ThemeEditorOutcome outcome = Run({
        [](HWND w) { Press(w, OkButton); },
        [&](HWND w) {
            // The refusal left the editor open. Each step mends one problem and presses OK again,
            // so the next check gets its turn; the stationery is reported before the Mail-Me
            // picture.
            EXPECT_TRUE(IsWindow(w));
            CurrentTheme.YourStationery = folder + "pics\\sky.jpg";
            Press(w, OkButton);
        },
        [&](HWND w) {
            EXPECT_TRUE(IsWindow(w));
            CurrentTheme.MailToPicture = folder + "pics\\me.gif";
            Press(w, OkButton);
        },
    });
    EXPECT_EQ(outcome.Confirmed, 1);
    EXPECT_EQ(ThemeEditor.ThemeEditorUsed, 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Please select a .GIF or .JPG background image.",
                                 "Please select a Mail-Me! picture. The next times Ostra Mail will pick from that folder.",
                             }));
}

TEST_F(ThemeEditorTest, EqualColorsWarnAndStillClose) {
    BoxAnswers boxes({"OK", "OK"});
    // Neither field names a picture: the first is a bare folder, as clearing the stationery leaves
    // it, and the second is empty.
    CurrentTheme.YourStationery = folder + "pics";
    CurrentTheme.QuotedStationery = "";
    CurrentTheme.Color = HexToColor("123456");
    CurrentTheme.BackGroundColor = HexToColor("123456");
    CurrentTheme.QuotedColor = HexToColor("000000");
    CurrentTheme.QuotedBackGroundColor = HexToColor("000000");
    const ThemeEditorOutcome outcome = Run({[](HWND w) { Press(w, OkButton); }});
    EXPECT_EQ(outcome.Confirmed, 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Fore- and Background Color are equal... your text will be invisible!.",
                                 "Quoted Fore- and Background Colors are equal... your text will be invisible!.",
                             }));
}

TEST_F(ThemeEditorTest, ViewBuildsTheSampleOnceAtATime) {
    // Statics can be used by lambdas without captures, as those handed to the hooks below are.
    // They outlive the test, so they are emptied before use.
    static std::vector<std::string> built;
    static int shown;
    built.clear();
    shown = 0;
    SetThemeSampleBuilder([](HWND, const std::string& text) {
        built.push_back(text);
        return true;
    });
    SetThemeSampleShower([](HWND) { ++shown; });
    const std::string script = folder + "pics\\s.txt";
    WriteBytes(script, "x");
    CurrentTheme.YourThemeScriptFile = script;
    Run({[&](HWND w) {
        // Setting the flag by hand imitates a View still in progress; the press must return
        // without calling the builder.
        ThemeEditor.ThemePreviewBusy = 1;
        Press(w, ViewButton);
        EXPECT_TRUE(built.empty()) << "a View while one runs does nothing";
        ThemeEditor.ThemePreviewBusy = 0;
        // The key takes the same route as the button, and the busy flag has to be 0 again when it
        // is done, or later Views would be ignored.
        Command(w, ViewKey);  // F2
        EXPECT_EQ(ThemeEditor.ThemePreviewBusy, 0);
    },
         [](HWND w) { Press(w, OkButton); }});
    ASSERT_EQ(built.size(), 1u);
    // The builder gets the fixed sample text followed by the theme's script path in double square
    // brackets.
    EXPECT_EQ(built[0], std::string(ThemeSampleText) + "[[" + script + "]]");
    EXPECT_EQ(shown, 1);
}

TEST_F(ThemeEditorTest, RemoveDropsTheThemeItsBarsAndThumbnailButNoBuiltIn) {
    const std::string themes =
        "\"Default\",\"General\",\"a\"\r\n\"Winter\",\"Seasons\",\"b\"\r\n\"Winter Sun\",\"Seasons\",\"c\"\r\n";
    ScrollbarColorSet winter, standard;
    // Written in lower case while the theme file has Winter, so the scrollbar lines must be
    // matched without regard to case.
    winter.Name = "winter";
    standard.Name = "Default";
    const std::string defaultBars = WriteScrollbarLine(standard, ScrollbarSpares) + "\r\n";
    const std::string bars = WriteScrollbarLine(winter, ScrollbarSpares) + "\r\n" + defaultBars;
    WriteBytes(AppPaths.ThemeFilePath, themes);
    WriteBytes(AppPaths.ThemeScrollbarPath, bars);
    WriteBytes(AppPaths.ThemePicsFolder + "Winter.bmp", "BM");
    // This name only begins with Winter; its thumbnail must survive the removal of the other
    // theme.
    WriteBytes(AppPaths.ThemePicsFolder + "Winter Sun.bmp", "BM");
    // One No and one Yes for the two questions about Winter; the built-in names must not use up an
    // answer.
    BoxAnswers boxes({"No", "Yes"});
    Run({[&](HWND w) {
        // A name of spaces stands for Default, so it is refused like the two names written out.
        for (const char* builtIn : {"default", "PLAIN TEXT", "  "}) {
            SetDlgItemTextA(w, NameBox, builtIn);
            Press(w, RemoveButton);
        }
        // The outer spaces are trimmed before the theme is looked for, and the question shows
        // plain Winter.
        SetDlgItemTextA(w, NameBox, " Winter ");
        Press(w, RemoveButton);  // No
        EXPECT_EQ(FileOrMissing(AppPaths.ThemeFilePath), themes);
        EXPECT_EQ(FileOrMissing(AppPaths.ThemeScrollbarPath), bars);
        // No left the name in the box, so a second press asks the same question again.
        Press(w, RemoveButton);  // Yes
        EXPECT_EQ(FileOrMissing(AppPaths.ThemeFilePath),
                  "\"Default\",\"General\",\"a\"\r\n\"Winter Sun\",\"Seasons\",\"c\"\r\n");
        EXPECT_EQ(FileOrMissing(AppPaths.ThemeScrollbarPath), defaultBars);
        EXPECT_FALSE(PathExists(AppPaths.ThemePicsFolder + "Winter.bmp"));
        EXPECT_TRUE(PathExists(AppPaths.ThemePicsFolder + "Winter Sun.bmp"));
        // After a removal the editor falls back to Default, in the name box and in the title.
        EXPECT_EQ(Text(w, NameBox), "Default");
        EXPECT_EQ(testdlg::TextOf(w), "Category: Show all - Theme: Default");
    },
         [](HWND w) { Press(w, OkButton); }});
    ASSERT_EQ(boxes.Texts().size(), 2u) << "built-in names are refused without a question";
    EXPECT_EQ(boxes.Texts()[0], "Removing Theme...\r\nWinter\r\nAre you sure?");
}


// The file rows: what the picker is asked, what a choice, a cancelled picker and Clear leave in
// the field, its [Folders] setting, the editor's box and the compose window.
FilePick g_asked;
FilePicked g_answer;
// The hook takes a plain function, so the question and the answer travel through globals: a test
// sets g_answer before pressing a button and reads g_asked afterwards.
FilePicked AnswerPick(HWND, const FilePick& pick) {
    g_asked = pick;
    return g_answer;
}

TEST_F(ThemeEditorTest, FileRowsTakeAChoiceAndGiveItUpByTheirOwnRules) {
    const std::string pics = folder + "pics\\";
    // This one has to exist: its 4 by 3 size appears in the display, and its name carries the
    // colour 0A0B0C. The other rows choose paths that are not created.
    WriteBytes(pics + "b#0A0B0C sea.bmp", testing_support::BitmapFileBytes(4, 3, RGB(1, 2, 3), RGB(4, 5, 6)));
    FoldersKeys& f = Settings.Folders;
    CurrentThemeFields& t = CurrentTheme;
    struct Row {
        int file, clear, box;
        std::string* field;
        std::string* setting;  // null: the tag and script rows, started from the field's folder
        const char* filter;
        std::string chosen, shown;
        // Cancelling differs by row. Rows with a setting keep only the folder and empty the box,
        // the tag row keeps field and box, and the script row keeps the field but empties the box.
        std::string fieldAfterCancel, boxAfterCancel;  // the stored field before the cancel: `chosen`
        bool composeFollows;
    } rows[] = {
        {StationeryFile, StationeryClear, StationeryDisplay, &t.YourStationery, &f.Stationery,
         ".png.gif.jpg.jpe.wmf.bmp", pics + "b#0A0B0C sea.bmp", "w:4  h:3 | b#0A0B0C sea.bmp", folder + "pics", "",
         true},
        {QuotedPictureFile, QuotedPictureClear, QuotedPictureBox, &t.QuotedStationery, &f.QStationery,
         ".png.gif.jpg.jpe.wmf.bmp", "C:\\q\\Box.gif", "Box.gif", "C:\\q", "", false},
        {MidiFile, MidiClear, MidiBox, &t.YourMidi, &f.Midi, ".mid", "C:\\m\\Tune.mid", "Tune.mid", "C:\\m", "", true},
        {WavFile, WavClear, WavBox, &t.YourWAV, &f.Wav, ".wav", "C:\\w\\Ding.wav", "Ding.wav", "C:\\w", "", true},
        {MailMeFile, MailMeClear, MailMeBox, &t.MailToPicture, &f.MailMe, ".png.gif.jpg.jpe.wmf.bmp",
         "C:\\me\\Me.jpg", "Me.jpg", "C:\\me", "", true},
        {TagFileFile, TagFileClear, TagFileBox, &t.ThemeTagFile, nullptr, ".tag", "C:\\Tags\\Fun.TAG", "fun.tag",
         "c:\\tags\\fun.tag", "fun.tag", false},
        {ScriptFile, ScriptClear, ScriptBox, &t.YourThemeScriptFile, nullptr, ".txt", "C:\\S\\Snow.TXT", "snow.txt",
         "c:\\s\\snow.txt", "", false},
    };
    BoxAnswers boxes({"OK"});
    SetFilePicker(AnswerPick);
    Run({[&](HWND w) {
        for (Row& row : rows) {
            SCOPED_TRACE(row.filter + std::string(" ") + row.chosen);
            *row.field = "C:\\old\\before.xyz";
            // The field and the setting name different folders, so the path the picker receives
            // shows which of them it started from.
            if (row.setting) *row.setting = "C:\\last\\pick.xyz";
            // A first value of 1 means a file was chosen; the 0 further down means the picker was
            // cancelled.
            g_answer = {1, row.chosen};
            g_composeRefreshes = 0;
            Press(w, row.file);
            // Rows with a setting pass its whole path; the tag and script rows pass only the
            // folder of the field, here "C:\old" without the file name.
            EXPECT_EQ(g_asked.path, row.setting ? "C:\\last\\pick.xyz" : "C:\\old");
            EXPECT_EQ(g_asked.filter, row.filter);
            // Tag and script paths are stored in lower case, the others as chosen, so
            // "C:\S\Snow.TXT" becomes "c:\s\snow.txt".
            EXPECT_EQ(*row.field, row.setting ? row.chosen : ansi::Lower(row.chosen));
            if (row.setting) EXPECT_EQ(*row.setting, row.chosen);
            EXPECT_EQ(Text(w, row.box), row.shown);
            if (row.composeFollows) EXPECT_GE(g_composeRefreshes, 1);

            g_answer = {0, ""};
            Press(w, row.file);
            EXPECT_EQ(*row.field, row.fieldAfterCancel);
            EXPECT_EQ(Text(w, row.box), row.boxAfterCancel);
            if (row.setting) EXPECT_EQ(*row.setting, row.chosen) << "the setting still names the file";

            *row.field = row.setting ? row.chosen : ansi::Lower(row.chosen);
            // Cancelling has already emptied the box in some rows, so a mark is put in to prove
            // that Clear empties it.
            SetDlgItemTextA(w, row.box, "x");
            Press(w, row.clear);
            EXPECT_EQ(*row.field, row.setting ? row.fieldAfterCancel : "");
            EXPECT_EQ(Text(w, row.box), "");
        }
        // A tag or script field that is no full path starts the picker in its data folder.
        t.ThemeTagFile.clear();
        t.YourThemeScriptFile = "snow.txt";
        // g_answer still holds the cancelled pick, so these two presses only record where the
        // picker would start.
        Press(w, TagFileFile);
        EXPECT_EQ(g_asked.path, folder + "om_Data\\om_Taglines");
        Press(w, ScriptFile);
        EXPECT_EQ(g_asked.path, folder + "OM_Data\\OM_ThemeScripts");
    },
         [](HWND w) { Press(w, OkButton); }});
    // TearDown does not reset the picker hook, so the test has to do it itself.
    SetFilePicker(nullptr);
    EXPECT_EQ(ColorToHex(CurrentTheme.BackGroundColor), "0A0B0C") << "the stationery's name gave the colour";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{}) << "OK found nothing to warn about";
}

// The tag line OK keeps, by its mode.
TEST_F(ThemeEditorTest, OkFramesTheTagLineByItsMode) {
    // The file holds a single line, so mode 1, which takes its line from the file, has one
    // possible result; the line's own pluses and spaces show that it is tidied as well.
    const std::string tags = folder + "pics\\one.tag";
    WriteBytes(tags, "  ++ only line ++\r\n");
    struct Case {
        // Mode 2 frames the typed line, 3 empties it and 1 takes one from the tag file; an unknown
        // mode such as 9 leaves the line as it was.
        const char* option;
        const char* line;
        const char* kept;
    } cases[] = {
        {"2", "++ Hello ++", "+++ Hello +++"},
        {"2", "+++", ""},
        {"2", "  plain  ", "+++ plain +++"},
        {"3", "+++ gone +++", ""},
        {"1", "", "+++ only line +++"},
        {"9", "as it was", "as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.line);
        Settings.Name.YourTagOption = c.option;
        Settings.Name.YourTagLine = c.line;
        Settings.Name.YourTagFile = tags;
        CurrentTagFile = tags;
        // Emptied so that the check for mode 1 can tell that OK filled it in.
        CurrentTheme.ThemeTagFile.clear();
        EXPECT_EQ(Run({[](HWND w) { Press(w, OkButton); }}).Confirmed, 1);
        EXPECT_EQ(Settings.Name.YourTagLine, c.kept);
        if (c.option[0] == '1') EXPECT_EQ(CurrentTheme.ThemeTagFile, tags) << "a missing tag file gives the saved one";
    }
}

// The command-list entries that set options and toggles: OK takes what they show into the theme.
TEST_F(ThemeEditorTest, CommandListEntriesSetWhatOkStores) {
    // The first case must change each of these six values, so an entry that did nothing would be
    // noticed.
    CurrentTheme.YourFixed = "0";
    CurrentTheme.MoveVertical = 1;
    CurrentTheme.MoveHorizontal = 2;
    CurrentTheme.ViewScrollBar = "1";
    CurrentTheme.PushAdDown = 0;
    CurrentTheme.YourVCard = 1;
    struct Case {
        // The cases build on each other, as the theme is not reset between them. The third sets no
        // scrollbar, ad or card entry and so expects the second's 1, 0 and 1; EntryPushAd and
        // EntryVCard flip the value they find.
        std::vector<int> entries;
        std::string fixed, scrollBar;
        int vertical, horizontal, pushAd, vcard;
    } cases[] = {
        {{EntryFixed, EntryMoveDown, EntryMoveLeft, EntryScrollBarNo, EntryPushAd, EntryVCard}, "1", "0", 2, 1, 1, 0},
        {{EntryScroll, EntryMoveUp, EntryMoveRight, EntryScrollBarYes, EntryPushAd, EntryVCard}, "0", "1", 1, 2, 0, 1},
        {{EntryFixed, MoveNone}, "1", "1", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Run({[&](HWND w) {
            for (int entry : c.entries) Command(w, entry);
            Press(w, OkButton);
        }});
        EXPECT_EQ(CurrentTheme.YourFixed, c.fixed);
        EXPECT_EQ(CurrentTheme.ViewScrollBar, c.scrollBar);
        EXPECT_EQ(CurrentTheme.MoveVertical, c.vertical);
        EXPECT_EQ(CurrentTheme.MoveHorizontal, c.horizontal);
        EXPECT_EQ(CurrentTheme.PushAdDown, c.pushAd);
        EXPECT_EQ(CurrentTheme.YourVCard, c.vcard);
    }
}

// The font and colour buttons open the system's dialogs from the theme's values; the theme
// changes only on OK, and the box beside a colour button shows the field after either.
TEST_F(ThemeEditorTest, TheSystemDialogsStartFromTheThemeAndChangeItOnlyOnOk) {
    if (ScreenPixelsPerInch() != 96) GTEST_SKIP() << "the heights below are those of 96 pixels per inch";
    CurrentTheme.Face = "Arial";
    CurrentTheme.Size = 11;
    CurrentTheme.Bold = 0;
    CurrentTheme.Italic = 0;
    CurrentTheme.Color = RGB(1, 2, 3);
    constexpr int kFaceList = 0x470, kSizeList = 0x472;  // the font dialog's face and size lists
    // Selecting an item by message tells the dialog nothing, so the change notification follows by
    // hand; without it the dialog would not take up the new item.
    auto choose = [](HWND d, int id, const char* item) {
        HWND list = GetDlgItem(d, id);
        SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    Run({[&](HWND w) {
        LONG startHeight = 0;
        std::string shownFace;  // the face the dialog shows: this system may lack the theme's
        g_composeRefreshes = 0;
        // OK comes first and Cancel second, so the second round starts from the stored 12 points
        // and must leave them alone.
        for (const bool ok : {true, false}) {
            // The watch must be in place before the button is pressed, because Press returns only
            // after the modal dialog has closed.
            WindowWatch watch("Font", [&](HWND d) {
                // Read while the dialog is open and before a size is chosen, so it is the height
                // the dialog was started with.
                startHeight = SharedFontRecord.lfHeight;
                choose(d, kSizeList, ok ? "12" : "20");
                if (ok) shownFace = ControlText(d, kFaceList);
                PostMessageA(d, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            });
            Press(w, MessageFontButton);
            EXPECT_TRUE(watch.Seen());
            // Points times 96 over 72 give pixels: 11 points are 14.67, cut to 14, and 12 points
            // are exactly 16. The minus sign asks for character height instead of cell height.
            EXPECT_EQ(startHeight, ok ? -14 : -16) << "the whole part of the points at 96 pixels per inch";
            EXPECT_EQ(CurrentTheme.Size, 12) << "a height of -16 reads back as 12 points; Cancel keeps it";
            EXPECT_EQ(Text(w, MessageFontBox), shownFace + ",  12pt Normal ");
        }
        EXPECT_GE(g_composeRefreshes, 1) << "the compose window's font field follows";

        for (const bool ok : {true, false}) {
            WindowWatch watch("Color", [&](HWND d) {
                const int fields[] = {706, 707, 708};  // red, green and blue
                // The cancelled round types 99 for blue, so a Cancel that still stored its values
                // would give RGB(10, 20, 99).
                const char* values[] = {"10", "20", ok ? "30" : "99"};
                for (int i = 0; i < 3; ++i) SetDlgItemTextA(d, fields[i], values[i]);
                PostMessageA(d, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            });
            // This text is no colour, so the box can show 0A141E, that is 10, 20 and 30 in hex,
            // only if it is rewritten from the theme after OK and after Cancel.
            SetDlgItemTextA(w, TextColorBox, "zz");
            Press(w, TextColorButton);
            EXPECT_TRUE(watch.Seen());
            EXPECT_EQ(CurrentTheme.Color, RGB(10, 20, 30));
            EXPECT_EQ(Text(w, TextColorBox), "0A141E");
        }
    },
         [](HWND w) { Press(w, OkButton); }});
}

// Remove's safety: a typed name cannot reach a file outside the thumbnails' folder, and a theme
// file that cannot be read is reported with nothing changed.
TEST_F(ThemeEditorTest, RemoveReachesNoOtherFileAndChangesNothingWithoutTheThemeFile) {
    ScrollbarColorSet winter;
    winter.Name = "Winter";
    const std::string bars = WriteScrollbarLine(winter, ScrollbarSpares) + "\r\n";
    WriteBytes(AppPaths.ThemeScrollbarPath, bars);
    WriteBytes(AppPaths.ThemeFilePath, "\"Default\",\"General\",\"a\"\r\n");
    // Seen from the ThemePics folder, "..\x" with .bmp added is exactly this file, so a name used
    // as a path would delete it.
    const std::string outside = folder + "OM_Data\\OM_System\\x.bmp";
    WriteBytes(outside, "BM");
    WriteBytes(AppPaths.ThemePicsFolder + "Winter.bmp", "BM");
    // Yes answers the question of each removal, and OK closes the report about the unreadable
    // theme file.
    BoxAnswers boxes({"Yes", "Yes", "OK"});
    Run({[&](HWND w) {
        SetDlgItemTextA(w, NameBox, "..\\x");
        Press(w, RemoveButton);
        EXPECT_TRUE(PathExists(outside)) << "the name's path parts are not followed";

        DeleteFileA(AppPaths.ThemeFilePath.c_str());
        // Read again here because the first removal has already run; the comparison below should
        // cover the second one alone.
        const std::string barsBefore = FileOrMissing(AppPaths.ThemeScrollbarPath);
        // Without the Winter line there would be nothing to lose and the comparison would prove
        // little. A failed ASSERT leaves only this lambda, so the next step still closes the
        // editor.
        ASSERT_NE(barsBefore.find("\"Winter\""), std::string::npos);
        SetDlgItemTextA(w, NameBox, "Winter");
        Press(w, RemoveButton);
        EXPECT_EQ(FileOrMissing(AppPaths.ThemeScrollbarPath), barsBefore);
        EXPECT_TRUE(PathExists(AppPaths.ThemePicsFolder + "Winter.bmp"));
        // The name stays in the box after a failure, whereas a completed removal puts Default
        // there.
        EXPECT_EQ(Text(w, NameBox), "Winter");
    },
         [](HWND w) { Press(w, OkButton); }});
    // The count is asserted because the third text is read next.
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[2], "Cannot read " + AppPaths.ThemeFilePath + ".");
}

}  // namespace
