// The colours and fonts window over a main window of the test's own that holds the program's
// three grids as the program builds them, and once over the real program: presets, the
// colour-code fields, Store and Retrieve, the font and colour dialogs, and the colours that reach
// the grids.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/colors_window.h"
#include "base/color_schemes.h"
#include "base/font_text.h"
#include "base/font_choice.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/tip_window.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "support/account_bytes.h"
#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/stand_in_main_window.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/window_watch.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

using namespace ColorsId;
using testing_support::Press;
using testing_support::ReadBytes;
using testing_support::TypeAndLeave;
using testing_support::WriteBytes;

namespace {

std::string Text(HWND dlg, int id) { return testing_support::TextOf(GetDlgItem(dlg, id)); }

// The nine colours as RRGGBB, each with its field and slot, in the order of the preset table.
struct SchemePlace {
    // The field is a control id in the colours window, the slot an index into ColorTable.
    int field, slot;
};
// The index ties this table to SettingsScheme and to the preset rows: entry 2 is MainBorderField
// with slot 25, and SettingsScheme()[2] is MainBorderColor. A change of order in one needs the
// same change in the others, or the tests compare different colours.
constexpr SchemePlace kPlaces[9] = {{MainColorField, 26}, {MainBackField, 27},   {MainBorderField, 25},
                                    {OtherColorField, 28}, {OtherBackField, 29},  {FieldsColorField, 23},
                                    {FieldsBackField, 24}, {EditorColorField, 30}, {EditorBackField, 31}};

// Reads the global Settings at the moment of the call and returns copies, so a result taken before
// a step can be compared with one taken after it. The two editor colours come from Settings.Font,
// the other seven from Settings.Colors.
std::vector<std::string> SettingsScheme() {
    const ColorsKeys& c = Settings.Colors;
    std::vector<std::string> hex;
    for (COLORREF v : {c.MainColor, c.MainBkgColor, c.MainBorderColor, c.OtherColor, c.OtherBkgColor, c.FieldsColor,
                       c.FieldsBkgColor, Settings.Font.EditorColor, Settings.Font.EditorBackGroundColor})
        hex.push_back(ColorToHex(v));
    return hex;
}

// Gives the bytes of one account record with only the title set. Records joined end to end make up
// an accounts file.
std::string AccountNamed(const std::string& title) { return testing_support::AccountRecordBytes({.title = title}); }

// A point in the middle of a grid cell: the widths of the columns before it, rows of one height
// from the title row down.
POINT CellPoint(HWND grid, int column, int row, int rowHeight) {
    // Columns count from 0 and row 0 is the title row, so the first data row is row 1. With rows
    // 25 high, row 2 gives y = 25 * 2 + 12 = 62. Nothing is taken off for scrolling, so the grid
    // has to stand at its start.
    int x = 0;
    for (int c = 0; c < column; ++c) x += static_cast<int>(SendMessageA(grid, GM_GET_COLUMN_WIDTH, c, 0));
    x += static_cast<int>(SendMessageA(grid, GM_GET_COLUMN_WIDTH, column, 0)) / 2;
    return {x, rowHeight * row + rowHeight / 2};
}

// Has the grid redraw first, so that the pixels read show the current colours. The answer is a
// single pixel from the middle of the cell; it is the background only where no text or highlight
// covers that point.
COLORREF CellColor(HWND grid, int column, int row, int rowHeight) {
    SendMessageA(grid, GM_REDRAW, 0, 0);
    const testing_support::ClientPixels pixels = testing_support::ReadClientPixels(grid);
    const POINT p = CellPoint(grid, column, row, rowHeight);
    return pixels.At(p.x, p.y);
}

class ColorsWindowTest : public testing::Test {
protected:
    // Sets the globals that the window works on before each test, so that colours and paths left
    // by an earlier test do not count. The control classes are registered and the measures set
    // before the dialog that uses them is opened.
    void SetUp() override {
        ASSERT_NE(stand_in::RegisterControls(), 0);
        SetAutoCursorEnabled(false);
        Settings = SettingsValues{};
        Settings.Colors.MainBkgColor = RGB(0xFA, 0xFA, 0xFF);
        ProgramTitle = "Ostra Mail VOVU";
        AppPaths = AppPathSet{};
        // Both files lie in the test's own temporary folder, so storing a scheme touches no real
        // one and each test starts with none stored.
        AppPaths.StoredColorSchemePath = folder.Path() + "om-color.txt";
        AccountFilePath = folder.Path() + "om-srv50.dat";
        stand_in::SetMainMeasures();
        main = stand_in::OpenDialog("Ostra Mail VOVU");
        ASSERT_NE(main, nullptr);
        MainWindow = main;
    }
    // Runs even when SetUp stopped at a failed ASSERT, so main can still be null here. The global
    // handles are cleared before the window goes, which leaves none of them pointing at a
    // destroyed window or grid for the next test.
    void TearDown() override {
        MainWindow = nullptr;
        AccountsList.AccountsGrid = nullptr;
        HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
        if (main) DestroyWindow(main);
        SetAutoCursorEnabled(true);
    }
    // The main window's three grids as the program builds them, for `accounts` accounts.
    void AddGrids(int accounts) {
        std::string file;
        for (int n = 1; n <= accounts; ++n) file += AccountNamed("Account " + std::to_string(n));
        ASSERT_TRUE(WriteBytes(AccountFilePath, file));
        stand_in::AddAccountsGrid(main, 200);
        stand_in::AddHeaderGrids(main);
        CountAccountRecords();
        BuildAccountsGrid(main, MainId::AccountsGrid);
        stand_in::BuildHeaderGrids(main);
    }
    // Opens the window, runs the steps on it, then presses OK; true when it was seen.
    bool WithWindow(const std::function<void(HWND)>& steps) {
        // The driver has to exist before ShowColorSettings, because that call returns only after
        // the window has closed and the steps run while it is open. The steps must therefore leave
        // the window open for the OK press that ends it. Callers check the result, since
        // expectations inside steps that never ran could not fail.
        ModalDriver driver(Ok, [&](HWND w) {
            steps(w);
            Press(w, Ok);
        });
        ShowColorSettings(main);
        return driver.Seen();
    }
    TempFolder folder;
    HWND main = nullptr;
};

}  // namespace

// Presses all the presets in one window, one after the other, so each has to replace the colours
// left by the one before. After each press the nine colours are compared in three places:
// Settings, ColorTable and the text of the fields.
TEST_F(ColorsWindowTest, EachPresetPutsItsNineColoursIntoSettingsSlotsAndFields) {
    // Main, main background, main border, other, other background, fields, fields background,
    // editor, editor background.
    const struct {
        const char* name;
        const char* colors[9];
    } presets[] = {
        {"Spring", {"000000", "E1FFFF", "00AAAA", "000000", "E1FFFF", "000000", "FFFFFF", "107378", "E9FEFE"}},
        {"Summer", {"000000", "E8F3FF", "F7E87D", "4F2700", "E2DAC5", "933000", "FDFAE1", "000000", "E9E4DC"}},
        {"Autumn", {"000000", "FFFFCA", "CB5827", "FFFF00", "CB5827", "522814", "FFFFA8", "0F0000", "FDF3EA"}},
        {"Winter", {"000000", "E8FFFF", "44606C", "232638", "97AFBD", "4F0027", "E6E6E6", "00000F", "F0F8FF"}},
        {"Skyblue", {"004080", "FFFFFF", "87CEFA", "000000", "FFFFDD", "0000FF", "FFFFFF", "00000F", "FFFFFF"}},
        {"All Blue", {"00468C", "D5EAFF", "004891", "00468C", "D5EAFF", "00468C", "D5EAFF", "000000", "D5EAFF"}},
        {"Muddy", {"C0C0C0", "7D3F00", "FFF69D", "003E1F", "B3FFB3", "AA55A8", "C0C0C0", "3E95C0", "800040"}},
        {"Misty", {"000000", "E2E2E2", "515151", "000000", "E2E2E2", "000000", "E2E2E2", "3B3B3B", "E2E2E2"}},
        {"Rainbow", {"000000", "EAFFEF", "FF6F6F", "002200", "D9E7FD", "000000", "FFFFB7", "000000", "F2FFF2"}},
        {"Pumpkin", {"933000", "FFCA95", "CA6500", "933000", "FFCA95", "933000", "FFE6CC", "000000", "FFFFFF"}},
        {"Surfing", {"12ADAD", "E1FFFF", "00AAAA", "7EF1F1", "175E5B", "BFF0F2", "098A8A", "107378", "E9FEFE"}},
        {"Goldie", {"FFD700", "000000", "FFD700", "FFD700", "000000", "FFD700", "000000", "FFD700", "000000"}},
        {"Pink", {"000000", "FFC0C0", "AE6A6A", "000000", "FFC0C0", "000000", "FFC0C0", "000000", "FFC0C0"}},
        {"Ebony", {"C0C0C0", "000000", "FFFFFF", "000000", "9F9F9F", "000000", "9F9F9F", "000000", "C0C0C0"}},
        {"Sand", {"000000", "D3B3A4", "AF7558", "000000", "D3B3A4", "000000", "D3B3A4", "FFFFFF", "D3B3A4"}},
        {"Cherokee", {"F00255", "000000", "CE0000", "F00255", "400040", "000000", "FFF4D5", "000000", "FFF4D5"}},
        {"Adobe", {"2F221C", "F0E6DD", "AD6652", "4D3022", "E9CCA0", "301A16", "EDDFD3", "000000", "F2E7D9"}},
        {"Silver", {"000000", "FDFDFF", "E5E5E5", "000000", "EBEBEB", "000000", "FFFFFF", "00000F", "FFFFFF"}},
        {"Pansy", {"400080", "E9D2FF", "400080", "400080", "E9D2FF", "400080", "CB97FF", "400080", "E9D2FF"}},
        {"Brick", {"6C0036", "F7F1E9", "6C0036", "6C0036", "F7F1E9", "6C0036", "F7F1E9", "6C0036", "F7F1E9"}},
        {"Maroon", {"800000", "FBF7D7", "800000", "800000", "F9F2C6", "800000", "FFFFFF", "800000", "FFFFFF"}},
        {"Lavender", {"5B3568", "FFFFFF", "B082BF", "5B3568", "F4F4F4", "5B3568", "DEF7DB", "714280", "FFFFFF"}},
        {"Grass", {"2F5B3A", "C6E1CD", "2F5B3A", "2F5B3A", "C6E1CD", "2F5B3A", "E3F0E7", "000000", "FFFFFF"}},
        {"Sage", {"3D5855", "A9C2BE", "567C77", "3D5855", "A9C2BE", "3D5855", "D5E1DF", "000000", "FFFFFF"}},
        {"Strawy", {"000000", "FFFFC4", "282800", "000000", "FFFFC4", "000000", "FFFFC4", "000000", "FFFFC4"}},
        {"Default", {"000000", "FAFAFF", "2359D6", "000000", "FFFFDC", "000000", "FFFFFF", "00000F", "FFFFFF"}},
    };
    // Row i belongs to the button FirstPreset + i, so the rows must stand in button order and
    // match the buttons in number. Goldie, for instance, is row 11, which other tests press as
    // FirstPreset + 11.
    static_assert(std::size(presets) == ColorPresetCount);
    // Starts at 0 so that the 1 seen in the first step can come only from opening the window.
    Settings.Font.EditorUseFont = 0;
    int presetsChecked = 0;
    EXPECT_TRUE(WithWindow([&](HWND w) {
        EXPECT_EQ(Settings.Font.EditorUseFont, 1) << "set as the window opens";
        for (int i = 0; i < ColorPresetCount; ++i) {
            const auto& p = presets[i];
            EXPECT_EQ(Text(w, FirstPreset + i), p.name);
            Press(w, FirstPreset + i);
            EXPECT_EQ(SettingsScheme(), std::vector<std::string>(std::begin(p.colors), std::end(p.colors))) << p.name;
            for (int k = 0; k < 9; ++k) {
                EXPECT_EQ(ColorToHex(ColorTable[kPlaces[k].slot]), p.colors[k]) << p.name << " slot " << kPlaces[k].slot;
                EXPECT_EQ(Text(w, kPlaces[k].field), p.colors[k]) << p.name << " field " << kPlaces[k].field;
            }
            // The stripe colour is derived from the main background, so it has to follow every
            // preset and not just the first.
            EXPECT_EQ(StripeColor, StripeColorFor(Settings.Colors.MainBkgColor)) << p.name;
            ++presetsChecked;
        }
    }));
    // Shows that the loop reached its end, which the expectations inside it cannot show by
    // themselves.
    EXPECT_EQ(presetsChecked, ColorPresetCount);
    // Default is the last preset pressed, so its border colour must still be in Settings after OK
    // has closed the window.
    EXPECT_EQ(ColorToHex(Settings.Colors.MainBorderColor), "2359D6") << "Default, not the palette's 245EDC";
}

// Each case types one code into one field. A leading # is dropped and letters become capitals; a
// short code is filled with zeros on the right, so "abc" gives ABC000; a long one is cut to six
// digits, and an empty one gives black. A character that is no hex digit, such as G, has the code
// refused.
TEST_F(ColorsWindowTest, AColourCodeIsTidiedAndTakenWhenLeftOrRefusedAndKept) {
    const struct {
        int field;
        const char* typed;
        const char* shown;  // the field afterwards
        bool taken;
    } cases[] = {
        {MainBackField, "#ff8800", "FF8800", true}, {OtherBackField, "abc", "ABC000", true},
        {FieldsColorField, "1234567", "123456", true}, {EditorBackField, "", "000000", true},
        {MainBorderField, "12G456", "12G456", false},
    };
    for (const auto& c : cases) {
        // Each case starts from the same colours. The editor background is set to something other
        // than black so that the empty code makes a visible change, and the border gets its own
        // value so that the refused code can be seen to leave it alone.
        Settings.Colors = ColorsKeys{};
        Settings.Font.EditorBackGroundColor = RGB(1, 2, 3);
        Settings.Colors.MainBorderColor = RGB(4, 5, 6);
        const std::vector<std::string> before = SettingsScheme();
        // Made anew for each case, so the texts collected belong to that case alone.
        BoxAnswers boxes{"OK"};
        std::string shown;
        EXPECT_TRUE(WithWindow([&](HWND w) {
            TypeAndLeave(w, c.field, c.typed);
            shown = Text(w, c.field);
        }));
        EXPECT_EQ(shown, c.shown) << c.typed;
        if (c.taken) {
            EXPECT_TRUE(boxes.Texts().empty()) << c.typed;
            // Finds the place of the field in kPlaces; the same index then picks the colour in
            // SettingsScheme and the slot in ColorTable. The search has no end check and relies on
            // each field in the cases being in the table, as OtherBackField is at index 4.
            int k = 0;
            while (kPlaces[k].field != c.field) ++k;
            EXPECT_EQ(SettingsScheme()[static_cast<size_t>(k)], c.shown) << c.typed;
            EXPECT_EQ(ColorToHex(ColorTable[kPlaces[k].slot]), c.shown) << c.typed;
        } else {
            // Exactly one box is expected although OK is pressed with the bad code still in the
            // field: closing the window must not complain a second time.
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Incorrect Color code..."});
            EXPECT_EQ(SettingsScheme(), before);
        }
    }
    // Red first: FF8800 is red FF, green 88, blue 00.
    Settings.Colors = ColorsKeys{};
    EXPECT_TRUE(WithWindow([](HWND w) { TypeAndLeave(w, MainBackField, "#ff8800"); }));
    // Compares the number itself. The checks above go through ColorToHex, so red and blue swapped
    // both in reading and in writing would go unnoticed there.
    EXPECT_EQ(Settings.Colors.MainBkgColor, static_cast<COLORREF>(RGB(0xFF, 0x88, 0x00)));
}

TEST_F(ColorsWindowTest, StoreAndRetrieveKeepOneSchemeInOmColorTxt) {
    const std::string& file = AppPaths.StoredColorSchemePath;
    // The file holds the nine colours as decimal COLORREF values, with blue in the high byte.
    // FAFAFF is therefore 0xFFFAFA, or 16775930, and 2359D6 is 0xD65923, or 14047523. Goldie's
    // FFD700 becomes 0x00D7FF, or 55295.
    const std::string defaultLine = "0,16775930,14047523,0,14483455,0,16777215,983040,16777215\r\n";
    const std::string goldieLine = "55295,0,55295,55295,0,55295,0,55295,0\r\n";
    const int goldie = FirstPreset + 11, pink = FirstPreset + 12, standard = LastPreset;
    std::string afterFirst, afterSecond;
    const std::vector<std::string> before = SettingsScheme();
    std::vector<std::string> retrieved, missing;
    // A function answers the boxes here, so that any number of them gets OK.
    BoxAnswers boxes([](const std::string&) { return std::string("OK"); });
    EXPECT_TRUE(WithWindow([&](HWND w) {
        Press(w, Retrieve);  // nothing stored yet
        missing = SettingsScheme();
        Press(w, standard);
        Press(w, Store);
        ReadBytes(file, afterFirst);
        // Another preset comes between Store and Retrieve; without it the retrieved colours could
        // simply be those that were never changed.
        Press(w, pink);
        Press(w, Retrieve);
        retrieved = SettingsScheme();
        Press(w, goldie);
        Press(w, Store);  // replaces the first
        // Read while the window is still open, so the file must be complete as soon as the button
        // has been handled. The whole content is compared later, which also shows that the second
        // scheme was not appended to the first.
        ReadBytes(file, afterSecond);
    }));
    EXPECT_EQ(missing, before) << "the scheme it started with";
    EXPECT_EQ(afterFirst, defaultLine);
    EXPECT_EQ(retrieved, (std::vector<std::string>{"000000", "FAFAFF", "2359D6", "000000", "FFFFDC", "000000", "FFFFFF",
                                                    "00000F", "FFFFFF"}));
    EXPECT_EQ(afterSecond, goldieLine);
    const std::string stored =
        "This color scheme is stored now.\r\n\r\nYou can retrieve it later by clicking on the RETRIEVE button.";
    // There are three boxes for four presses, because a Retrieve that succeeds says nothing.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No color scheme stored yet.", stored, stored}));
}

TEST_F(ColorsWindowTest, AShortOrUnwritableStoreChangesNothingAndSaysSo) {
    const std::string& file = AppPaths.StoredColorSchemePath;
    // Eight numbers are one short of a scheme. None of them may be taken over, not even those that
    // could be read.
    ASSERT_TRUE(WriteBytes(file, "1,2,3,4,5,6,7,8\r\n"));
    // A colour that occurs neither in the file nor in the defaults SetUp leaves, so a partial
    // retrieve would show in the comparison.
    Settings.Colors.MainBorderColor = RGB(9, 9, 9);
    const std::vector<std::string> before = SettingsScheme();
    std::vector<std::string> afterRetrieve;
    std::string kept;
    {
        BoxAnswers boxes([](const std::string&) { return std::string("OK"); });
        EXPECT_TRUE(WithWindow([&](HWND w) {
            Press(w, Retrieve);
            afterRetrieve = SettingsScheme();
            // A full disk: the stored file stays as it was, and the user is told.
            SetFileWriteCall([](void*, const char*, unsigned long, unsigned long& written) {
                written = 0;
                return false;
            });
            Press(w, Store);
            // Ends the simulated failure before the window closes, so that it reaches no other
            // write in this test or a later one.
            SetFileWriteCall(nullptr);
            ReadBytes(file, kept);
        }));
        EXPECT_EQ(afterRetrieve, before);
        // An ASSERT, because the checks after it index the two texts.
        ASSERT_EQ(boxes.Texts().size(), 2u);
        EXPECT_EQ(boxes.Texts()[0], "om-color.txt holds no complete color scheme.");
        EXPECT_NE(boxes.Texts()[1].find("could not be stored"), std::string::npos) << boxes.Texts()[1];
        EXPECT_NE(boxes.Texts()[1].find(file), std::string::npos) << boxes.Texts()[1];
    }
    EXPECT_EQ(kept, "1,2,3,4,5,6,7,8\r\n");
}

// The Windows colour and font dialogs are worked through their own controls. Each watch is set up
// before the press that opens its dialog, since the press does not return until the dialog is
// closed.
TEST_F(ColorsWindowTest, TheColourAndFontDialogsAnswerOnceAsAUserWould) {
    Settings.Font.EditorFace = "Tahoma";
    Settings.Font.EditorSize = 10;
    Settings.Font.EditorBold = 1;
    Settings.Font.EditorItalic = 0;
    Settings.Colors.MainBkgColor = RGB(1, 2, 3);
    std::string before, face, style, after, field;
    EXPECT_TRUE(WithWindow([&](HWND w) {
        before = Text(w, FontText);
        {
            WindowWatch watch("Color", [](HWND d) {
                SetDlgItemTextA(d, 706, "10");  // red, green, blue
                SetDlgItemTextA(d, 707, "20");
                SetDlgItemTextA(d, 708, "30");
                // Posted rather than sent, so that this handler returns before the dialog acts on
                // OK and closes.
                PostMessageA(d, WM_COMMAND, IDOK, 0);
            });
            Press(w, 7136);  // the main windows' background
            EXPECT_TRUE(watch.Seen());
        }
        field = Text(w, MainBackField);
        {
            WindowWatch watch("Font", [&](HWND d) {
                // The dialog may be found before its lists are filled. Reading is held back until
                // both face and size have text, or the face would come out empty.
                testing_support::WaitUntil([&] {
                    return !WindowWatch::TextOf(GetDlgItem(d, 1136)).empty() &&
                           !WindowWatch::TextOf(GetDlgItem(d, 1138)).empty();
                }, 10000);
                // Face and style are taken from the dialog instead of being assumed, since what it
                // offers depends on the fonts installed. The checks at the end compare the
                // settings with these texts.
                face = WindowWatch::TextOf(GetDlgItem(d, 1136));
                style = WindowWatch::TextOf(GetDlgItem(d, 1137));
                // Size 14 chosen from the size list.
                HWND size = GetDlgItem(d, 1138);
                // The -1 makes the search begin at the top of the list. Choosing an item by
                // message does not notify the dialog, so the CBN_SELCHANGE that a user's choice
                // would cause is sent separately; without it the dialog would not learn of the new
                // size.
                SendMessageA(size, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("14"));
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(1138, CBN_SELCHANGE), reinterpret_cast<LPARAM>(size));
                PostMessageA(d, WM_COMMAND, IDOK, 0);
            });
            Press(w, PickFont);
            EXPECT_TRUE(watch.Seen());
        }
        after = Text(w, FontText);
    }));
    // The description is compared exactly, with its two spaces after the comma and the space at
    // its end.
    EXPECT_EQ(before, "Tahoma,  10pt Bold ");
    EXPECT_EQ(Settings.Colors.MainBkgColor, static_cast<COLORREF>(RGB(10, 20, 30)));
    // Decimal 10, 20 and 30 are 0A, 14 and 1E in hex, with red first.
    EXPECT_EQ(field, "0A141E");
    EXPECT_EQ(ColorTable[27], static_cast<COLORREF>(RGB(10, 20, 30)));
    EXPECT_EQ(Settings.Font.EditorFace, face);
    EXPECT_EQ(Settings.Font.EditorSize, 14);
    EXPECT_EQ(Settings.Font.EditorBold, style.find("Bold") != std::string::npos ? 1 : 0) << style;
    EXPECT_EQ(after, FontDescription(face, 14, Settings.Font.EditorBold, Settings.Font.EditorItalic));
    // The record the text-box font dialog starts from next time.
    EXPECT_EQ(std::string(SharedFontRecord.lfFaceName), face);
    // The record holds a height in device units and not in points, so it is converted with the
    // screen's resolution before the comparison.
    EXPECT_EQ(PointsForFontHeight(SharedFontRecord.lfHeight, ScreenPixelsPerInch()), 14);
}

TEST_F(ColorsWindowTest, OkLeavesTheEditorColoursOnEvenWithoutAChangeAndTheTipSaysWhatItShould) {
    Settings.Font.EditorUseFont = 0;
    std::string title, text;
    EXPECT_TRUE(WithWindow([&](HWND w) {
        // A second driver inside the steps of the first: the tip is modal over the colours window,
        // so its driver must be waiting before Tip is pressed and must close it for the steps to
        // go on.
        ModalDriver tip(TipId::Text, [&](HWND t) {
            title = Text(t, TipId::Title);
            text = Text(t, TipId::Text);
            ModalDriver::Click(t, TipId::Ok);
        });
        Press(w, Tip);
        EXPECT_TRUE(tip.Seen());
        Settings.Font.EditorUseFont = 0;  // only OK is left to set it
    }));
    EXPECT_EQ(Settings.Font.EditorUseFont, 1);
    // A search with rfind from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with these words.
    EXPECT_EQ(title.rfind("OM COLOR SCHEMES", 0), 0u) << title;
    EXPECT_EQ(text.rfind("When setting the font for the Editor, it is best advised to use a non-proportional font such "
                         "as FixedSys, Courier New, or Terminal. In these fonts, all letters have the same width which "
                         "makes it easier to read",
                         0),
              0u)
        << text;
    // This fragment and the next run across a blank line, so they check the paragraph breaks
    // together with the words around them.
    EXPECT_NE(text.find("*NOTE* when you click on VIEW you WILL see the font you have chosen for your message.\r\n\r\n"
                        "Ostra Mail's Background Windows and Font colors can be set to whatever you want."),
              std::string::npos);
    EXPECT_NE(text.find("after you click 'OK'. Included are many pre-set color choices already prepared.\r\n\r\nThe "
                        "STORE and RETRIEVE buttons are exactly that."),
              std::string::npos);
    EXPECT_NE(text.find("RETRIEVE it. *NOTE* Only one choice can be stored. The next time you click STORE, it will "
                        "replace what was there prior."),
              std::string::npos);
}

// Reads the background of single cells after Goldie has been applied. In the accounts grid an even
// row is striped only if it belongs to a counted account; in the two header grids every even row
// is striped.
TEST_F(ColorsWindowTest, TheSchemeReachesTheGridsWithStripesOnEveryOtherAccount) {
    const struct {
        int accounts;
        bool extraRow;  // a row the count does not reach
    } cases[] = {{4, false}, {1, true}};
    for (const auto& c : cases) {
        AddGrids(c.accounts);
        HWND accounts = GetDlgItem(main, MainId::AccountsGrid);
        if (c.extraRow) {
            // Two rows for one account: row 2 is even but lies beyond the count, so it has to stay
            // black.
            GridResetRows(accounts, 2);
            SendMessageA(accounts, GM_SET_FOCUS_CELL, 0, 0);  // no highlight over the cells read
        }
        // The header grids are given rows of their own, enough to show both colours: rows 2 and 4
        // are striped in one, row 2 in the other.
        GridResetRows(HeaderLists.MainHeaderGrid, 4);
        GridResetRows(HeaderLists.KnownHeaderGrid, 3);
        std::string picture;
        EXPECT_TRUE(WithWindow([&](HWND w) {
            Press(w, FirstPreset + 11);  // Goldie: black background, stripes 303030
        }));
        const COLORREF back = RGB(0, 0, 0), stripe = RGB(0x30, 0x30, 0x30);
        // Stops here if the stripe colour is wrong, as the cell comparisons would then all fail
        // for the same reason.
        ASSERT_EQ(StripeColor, stripe);
        const int rows = GridRowCount(accounts);
        // With four accounts, rows 2 and 4 are 303030 and rows 1 and 3 are black. With one account
        // and the extra row, both rows are black.
        for (int row = 1; row <= rows; ++row)
            for (int column : {2, 3})
                EXPECT_EQ(CellColor(accounts, column, row, 25), row % 2 == 0 && row <= c.accounts ? stripe : back)
                    << c.accounts << " accounts, row " << row << " column " << column;
        // Accounts rows are read at a height of 25, but the height of header rows comes from the
        // main window's measures and has to be worked out for CellPoint to land in the right row.
        const int height = HeaderRowHeight(MainGeometry.ButtonAreaHeight, ScreenMetrics.ScreenWidth);
        for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid})
            for (int row = 1; row <= GridRowCount(grid); ++row)
                EXPECT_EQ(CellColor(grid, 9, row, height), row % 2 == 0 ? stripe : back) << row;
        // The next case creates grids under the same ids. If the old ones stayed, GetDlgItem could
        // return one of those.
        for (int id : {MainId::AccountsGrid, MainId::MainGrid, MainId::KnownGrid}) DestroyWindow(GetDlgItem(main, id));
    }
    // Without the main window's grids the scheme still reaches the slots.
    Settings.Colors.FieldsBkgColor = RGB(7, 8, 9);
    ApplyColorScheme();
    EXPECT_EQ(ColorTable[24], static_cast<COLORREF>(RGB(7, 8, 9)));
}

// The real program: Colors opens the window over the main window, a preset recolours the main
// window at once, and the scheme and EditorUseFont reach om-data.ini when the program ends.
TEST(ColorsWindowProgram, APresetRecoloursTheMainWindowAndIsSavedAtExit) {
    testing_support::TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    // Three accounts, so that row 2 exists and is one of the striped rows.
    ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), AccountNamed("Home") + AccountNamed("Work") + AccountNamed("Club")));
    ASSERT_TRUE(folder.Start());
    HWND main = folder.WaitForWindow("Ostra Mail VOVU", 30000);
    ASSERT_NE(main, nullptr) << folder.AllTexts();
    ASSERT_TRUE(folder.PressButton("Colors", 30000));
    HWND colors = folder.WaitForWindow("OM Colors", 30000);
    ASSERT_NE(colors, nullptr) << folder.AllTexts();
    // A point of the main window's own background, in the border colour it starts with.
    const COLORREF startBorder = RGB(0x24, 0x5E, 0xDC);
    const testing_support::ClientPixels start = testing_support::ReadClientPixels(main);
    POINT border{-1, -1};
    // Searches from the bottom row upwards and from left to right within a row, and keeps the
    // first match. A negative border.x means nothing found yet; both loops test it, so they stop
    // together.
    for (int y = start.height - 1; y >= 0 && border.x < 0; --y)
        for (int x = 0; x < start.width && border.x < 0; ++x)
            if (start.At(x, y) == startBorder) border = {x, y};
    ASSERT_GE(border.x, 0) << "no pixel in the border colour";
    EXPECT_TRUE(testing_support::SaveWindowPicture(colors, testing_support::TestProgramFolder() + "colors_window.bmp"));
    ModalDriver::Click(colors, FirstPreset + 11);  // Goldie
    // Another process's control: its text comes by WM_GETTEXT.
    const auto field = [&](int id) { return testing_support::TempProgramFolder::TextOf(GetDlgItem(colors, id)); };
    // The program runs in another process, so the result of the click is polled for. The field
    // text shows that the preset has been handled.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return field(MainBorderField) == "FFD700"; }, 10000))
        << folder.AllTexts();
    HWND accounts = GetDlgItem(main, MainId::AccountsGrid);
    // Painting can come later than the field text, so the pixels are read again on each try. Row 2
    // must take Goldie's stripe colour, 303030.
    EXPECT_TRUE(testing_support::WaitUntil([&] {
        const testing_support::ClientPixels pixels = testing_support::ReadClientPixels(accounts);
        const POINT p = CellPoint(accounts, 3, 2, 25);
        return pixels.At(p.x, p.y) == RGB(0x30, 0x30, 0x30);
    }, 10000));
    // A new reading is needed, as the one in start keeps the pixels from before the preset. The
    // same point must now show Goldie's border colour, although OK has not been pressed yet.
    const testing_support::ClientPixels mainPixels = testing_support::ReadClientPixels(main);
    EXPECT_EQ(mainPixels.At(border.x, border.y), RGB(0xFF, 0xD7, 0x00)) << border.x << "," << border.y;
    ModalDriver::Click(colors, Ok);
    // Exit is pressed only after the colours window has gone, since a modal window has to end
    // before the main one can be used again.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !IsWindow(colors); }));
    ASSERT_TRUE(folder.PressButton("Exit", 30000));
    // The settings are saved as the program ends, so the file is read only after the process has
    // finished.
    ASSERT_TRUE(folder.WaitForExit(30000));
    std::string ini;
    ASSERT_TRUE(ReadBytes(folder.File("om-data.ini"), ini));
    // FFD700 is stored as 0x00D7FF, or 55295. The line end is part of each search, so a longer
    // number that begins with the same digits does not match.
    EXPECT_NE(ini.find("MainBorderColor=55295\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MainBkgColor=0\r\n"), std::string::npos);
    EXPECT_NE(ini.find("EditorUseFont=1\r\n"), std::string::npos);
}
