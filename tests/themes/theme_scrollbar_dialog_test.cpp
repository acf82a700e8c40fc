// The theme's page scroll-bar colour dialog, opened for real and driven as a user would: both
// Resets, Cancel, both OKs, typed colour codes, the colour dialog, the mode mark, the preview page
// and the diagram on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "base/settings.h"
#include "cards/page_scrollbar_preview.h"
#include "themes/theme_scrollbar_dialog.h"
#include "themes/theme_state.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/window_watch.h"

using namespace ThemeScrollbarId;
using testing_support::FileOrMissing;
using testing_support::Press;
using testing_support::TextOf;
using testing_support::TypeAndLeave;

namespace {

// The boxes in the order of the ten values after the mode: the seven parts, quick face, base.
constexpr int kBoxes[] = {ArrowBox, LightBox, HighlightBox, FaceBox, ShadowBox, DarkShadowBox, TrackBox,
                          QuickFaceBox, QuickBaseBox};

// A colour of its own for every value.
ScrollbarColorSet Distinct() {
    // The numbers are Windows colours with red in the lowest byte, so Arrow 0x102030 appears in
    // its box as "302010". The set's Name differs from CurrentThemeName, which lets a test tell
    // which of them the dialog shows.
    ScrollbarColorSet c;
    c.Name = "Sky";
    c.Quick = 0;
    c.QuickBase = 0x111111, c.QuickFace = 0x222222;
    c.Arrow = 0x102030, c.Light3D = 0x405060, c.HiLight = 0x708090, c.Face = 0xA0B0C0;
    c.Shadow = 0x112233, c.DarkShadow = 0x445566, c.Track = 0x778899;
    return c;
}

// Keeps the order of kBoxes, so the result can be compared directly with what Boxes reads: 0 to 6
// are the parts, 7 the quick face and 8 the quick base. The mode and the name are left out, and
// tests that care about them check them separately.
std::vector<std::string> HexOf(const ScrollbarColorSet& c) {
    std::vector<std::string> texts;
    for (int v : {c.Arrow, c.Light3D, c.HiLight, c.Face, c.Shadow, c.DarkShadow, c.Track, c.QuickFace, c.QuickBase})
        texts.push_back(ColorToHex(static_cast<uint32_t>(v)));
    return texts;
}

// Reads the texts as they stand on the screen. A refused code therefore shows up here although the
// colour behind it has not changed.
std::vector<std::string> Boxes(HWND dlg) {
    std::vector<std::string> texts;
    for (int id : kBoxes) texts.push_back(TextOf(GetDlgItem(dlg, id)));
    return texts;
}

// The dialog works on program-wide variables, so each test starts from the Distinct colours and a
// folder of its own, and TearDown sets the colours, the theme name and the tooltip switch again
// for whatever runs next.
class ThemeScrollbarDialog : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath("themebar");
        // CreateDirectoryA makes one level at a time, so the parents have to come first.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        // Emptied first, so that no path from an earlier test's folder is left over.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        ThemeScrollbarColors = Distinct();
        CurrentThemeName = "Sky Blue";
    }
    void TearDown() override {
        ThemeScrollbarColors = ScrollbarColorSet{};
        CurrentThemeName = "Default";
        // One of the tests switches tooltips off.
        ShowToolTips = 1;
        testing_support::DeleteTree(folder);
    }
    std::string folder;
};

}  // namespace

TEST_F(ThemeScrollbarDialog, DetailedResetTogglesAndCancelPutsTheTenValuesAndTheModeBack) {
    const std::vector<std::string> defaults = {"000000", "D4D2CC", "FFFFFF", "D4D2CC", "848284", "444244", "DCDEDC"};
    const std::vector<std::string> own = HexOf(Distinct());
    std::vector<std::vector<std::string>> looks;
    std::string title, previewAfterQuickReset;
    ModalDriver driver(Diagram, [&](HWND dlg) {
        title = TextOf(GetDlgItem(dlg, ThemeName));
        // Each press of this Reset swaps the seven part colours between the defaults and the
        // user's own. The looks are taken after the first press, after the second, and after the
        // third together with the quick changes.
        Press(dlg, DetailedReset);
        looks.push_back(Boxes(dlg));
        Press(dlg, DetailedReset);
        looks.push_back(Boxes(dlg));
        Press(dlg, DetailedReset);  // defaults again, then a quick change, then Cancel
        Press(dlg, QuickReset);
        TypeAndLeave(dlg, QuickBaseBox, "123456");
        looks.push_back(Boxes(dlg));
        // Read while the dialog is open, to show that the page is rewritten as soon as a quick
        // colour changes and not only on OK.
        previewAfterQuickReset = FileOrMissing(AppPaths.ScrollbarPreviewPath);
        ModalDriver::Click(dlg, Cancel);
    });
    const ThemeScrollbarOutcome outcome = ShowThemeScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(title, "Sky Blue");
    ASSERT_EQ(looks.size(), 3u);
    // Cuts off the two quick colours, because the detailed Reset covers only the seven parts
    // before them.
    auto parts = [](const std::vector<std::string>& f) { return std::vector<std::string>(f.begin(), f.begin() + 7); };
    EXPECT_EQ(parts(looks[0]), defaults);
    EXPECT_EQ(looks[0][7], own[7]);  // the quick colours stay
    EXPECT_EQ(looks[1], own);         // the second press brings the seven back
    EXPECT_EQ(parts(looks[2]), defaults);
    EXPECT_EQ(looks[2][7], "C0C0C0");
    EXPECT_EQ(looks[2][8], "123456");
    // 12632256 is 0xC0C0C0, the quick face that Reset has just put in. The base is the typed one,
    // so the page has to combine both changes.
    EXPECT_EQ(previewAfterQuickReset, PageScrollbarPreviewText(12632256, HexToColor("123456")));
    EXPECT_EQ(outcome.Confirmed, 0);
    // Cancel has to undo the resets and the typed base alike. HexOf covers the nine colours, and
    // the mode and the name are checked after it.
    EXPECT_EQ(HexOf(ThemeScrollbarColors), own);
    EXPECT_EQ(ThemeScrollbarColors.Quick, 0);
    EXPECT_EQ(ThemeScrollbarColors.Name, "Sky");
}

TEST_F(ThemeScrollbarDialog, EscapeCancelsLikeTheCancelButton) {
    ModalDriver driver(Diagram, [&](HWND dlg) {
        // Something has to change first, otherwise a cancel that restores nothing would pass as
        // well.
        TypeAndLeave(dlg, ArrowBox, "ABCDEF");
        // The key goes to the edit box and not to the dialog, since that is where the focus is
        // while a user types.
        testing_support::PressKey(GetDlgItem(dlg, ArrowBox), VK_ESCAPE);
    });
    const ThemeScrollbarOutcome outcome = ShowThemeScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(outcome.Confirmed, 0);
    EXPECT_EQ(HexOf(ThemeScrollbarColors), HexOf(Distinct()));
}

TEST_F(ThemeScrollbarDialog, TypedCodesAreTidiedAndOnlyHexadecimalOnesTaken) {
    // The rules show in the cases: every # is dropped, letters become capitals, a short code is
    // filled with zeros on the right and a long one is cut to six. "1a" thus becomes "1A0000", a
    // dark red. "red" is tidied to "RED000" before it is refused, and that text stays in the box.
    const struct {
        int box;
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {
        {ArrowBox, "#ff0000", "FF0000", false},
        {LightBox, "red", "RED000", true},
        {TrackBox, "1a", "1A0000", false},
        {ShadowBox, "12345678", "123456", false},
        {QuickFaceBox, "#00#ff00", "00FF00", false},
        {QuickBaseBox, "zz", "ZZ0000", true},
    };
    std::vector<std::string> shown;
    std::string preview;
    BoxAnswers boxes;
    ModalDriver driver(Diagram, [&](HWND dlg) {
        for (const auto& c : cases) {
            TypeAndLeave(dlg, c.box, c.typed);
            shown.push_back(TextOf(GetDlgItem(dlg, c.box)));
        }
        // Read after all six codes. The last one was refused, so the page must have the new quick
        // face with the old base 0x111111.
        preview = FileOrMissing(AppPaths.ScrollbarPreviewPath);
        ModalDriver::Click(dlg, DetailedOk);
    });
    const ThemeScrollbarOutcome outcome = ShowThemeScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shown[i], cases[i].shown) << cases[i].typed;
    // One message for each refused code, and none for those that only needed tidying.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, "Incorrect Color code..."));
    ScrollbarColorSet expected = Distinct();
    expected.Arrow = static_cast<int>(RGB(0xFF, 0, 0));
    expected.Track = static_cast<int>(RGB(0x1A, 0, 0));
    expected.Shadow = static_cast<int>(RGB(0x12, 0x34, 0x56));
    // The detailed OK keeps the quick colours as well; the two buttons differ in the mode they
    // set, not in what they save.
    expected.QuickFace = static_cast<int>(RGB(0, 0xFF, 0));
    EXPECT_EQ(HexOf(ThemeScrollbarColors), HexOf(expected));  // refused codes keep the colour
    EXPECT_EQ(preview, PageScrollbarPreviewText(RGB(0, 0xFF, 0), 0x111111));
    EXPECT_EQ(outcome.Confirmed, 1);
}

TEST_F(ThemeScrollbarDialog, TheMarkStandsBesideTheModeInForceAndEachOkSetsItsMode) {
    // Two cases change the mode and the last confirms the one already in force. The detailed OK is
    // thus seen to switch the quick mode off, and the quick OK to leave it on.
    const struct {
        int quickAtOpen;
        int ok;
        int quickAfter;
    } cases[] = {{0, QuickOk, 1}, {1, DetailedOk, 0}, {1, QuickOk, 1}};
    for (const auto& c : cases) {
        bool detailedMark = false, quickMark = false;
        ModalDriver driver(Diagram, [&](HWND dlg) {
            // The mark of the other mode is not merely hidden but does not exist, so looking for
            // the control is enough.
            detailedMark = GetDlgItem(dlg, DetailedMark) != nullptr;
            quickMark = GetDlgItem(dlg, QuickMark) != nullptr;
            Press(dlg, detailedMark ? DetailedMark : QuickMark);  // a mark does nothing
            ModalDriver::Click(dlg, c.ok);
        });
        // The mode has to be set before each opening, because the case before has left its own
        // result in the shared colours.
        ThemeScrollbarColors.Quick = c.quickAtOpen;
        const ThemeScrollbarOutcome outcome = ShowThemeScrollbarDialog(nullptr);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(detailedMark, c.quickAtOpen == 0);
        EXPECT_EQ(quickMark, c.quickAtOpen == 1);
        EXPECT_EQ(outcome.Confirmed, 1);
        EXPECT_EQ(ThemeScrollbarColors.Quick, c.quickAfter);
        // Neither OK may alter a colour nobody touched, and a press on the mark must not either.
        EXPECT_EQ(HexOf(ThemeScrollbarColors), HexOf(Distinct()));
    }
}

TEST_F(ThemeScrollbarDialog, TheResetButtonsExplainThemselvesEvenWithoutTooltips) {
    std::vector<std::string> tips;
    ModalDriver driver(Diagram, [&](HWND dlg) {
        for (int id : {DetailedReset, QuickReset, DetailedOk}) {
            // Asks for the tip text as the tooltip window would, so no mouse has to rest on a
            // button. The flag TTF_IDISHWND says that idFrom holds the button's window handle
            // instead of its number.
            NMTTDISPINFOA info{};
            info.hdr.hwndFrom = DialogTooltipWindow(dlg);
            info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(dlg, id));
            info.hdr.code = TTN_NEEDTEXTA;
            info.uFlags = TTF_IDISHWND;
            SendMessageA(dlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
            // A handler may answer with a pointer or fill the small buffer. As info starts out
            // zeroed, a missing answer gives an empty text.
            tips.push_back(info.lpszText ? info.lpszText : info.szText);
        }
        ModalDriver::Click(dlg, Cancel);
    });
    ShowToolTips = 0;
    ShowThemeScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    // With tooltips off the ordinary OK button stays silent, which proves that the switch works
    // and that the two Resets are exceptions to it.
    EXPECT_EQ(tips, (std::vector<std::string>{"Apply Default colors", "Apply Default colors", ""}));
}

// The colour dialog starts from the box's colour and leaves the text box colour setting as it was.
TEST_F(ThemeScrollbarDialog, ColourButtonsGoThroughTheColourDialog) {
    // An unlikely colour, so that a value left behind by the colour dialog would be noticed.
    const COLORREF sentinel = RGB(1, 2, 3);
    Settings.Font.TextBoxColor = sentinel;
    std::string startedFrom, shownArrow, shownBase, preview;
    COLORREF settingAfter = 0;
    ModalDriver driver(Diagram, [&](HWND dlg) {
        const struct {
            int pick, box, red, green, blue;
        } picks[] = {{ArrowPick, ArrowBox, 10, 20, 30}, {QuickBasePick, QuickBaseBox, 40, 50, 60}};
        for (const auto& p : picks) {
            // Has to be in place before the button is pressed, because Press does not get past the
            // colour dialog until someone answers it.
            WindowWatch chooser("Color", [&](HWND d) {
                // The dialog's window can be found before its fields are filled. Waiting for the
                // last of the three keeps the steps from reading blanks, or from having their own
                // numbers overwritten.
                testing_support::WaitUntil([&] { return !TextOf(GetDlgItem(d, 708)).empty(); }, 10000);
                if (p.pick == ArrowPick) {
                    int rgb[3];
                    for (int i = 0; i < 3; ++i) rgb[i] = static_cast<int>(GetDlgItemInt(d, 706 + i, nullptr, FALSE));
                    startedFrom = ColorToHex(RGB(rgb[0], rgb[1], rgb[2]));
                }
                SetDlgItemInt(d, 706, p.red, FALSE);
                SetDlgItemInt(d, 707, p.green, FALSE);
                SetDlgItemInt(d, 708, p.blue, FALSE);
                // Posted, so that these steps are over before the colour dialog closes.
                PostMessageA(d, WM_COMMAND, IDOK, 0);
            });
            Press(dlg, p.pick);
            EXPECT_TRUE(chooser.Seen());
        }
        shownArrow = TextOf(GetDlgItem(dlg, ArrowBox));
        shownBase = TextOf(GetDlgItem(dlg, QuickBaseBox));
        settingAfter = Settings.Font.TextBoxColor;
        preview = FileOrMissing(AppPaths.ScrollbarPreviewPath);
        ModalDriver::Click(dlg, QuickOk);
    });
    ShowThemeScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    // The start colour is read from the dialog's fields as red 48, green 32, blue 16, which is
    // 0x102030 with red in the lowest byte.
    EXPECT_EQ(startedFrom, ColorToHex(0x102030));
    // 10, 20 and 30 are 0A, 14 and 1E, in the order red, green, blue.
    EXPECT_EQ(shownArrow, "0A141E");
    EXPECT_EQ(shownBase, "28323C");
    EXPECT_EQ(settingAfter, sentinel);
    // The quick OK saves the detailed arrow colour too.
    EXPECT_EQ(ThemeScrollbarColors.Arrow, static_cast<int>(RGB(10, 20, 30)));
    EXPECT_EQ(ThemeScrollbarColors.QuickBase, static_cast<int>(RGB(40, 50, 60)));
    // Only the base was picked, so the quick face in the page is still the one from Distinct.
    EXPECT_EQ(preview, PageScrollbarPreviewText(0x222222, RGB(40, 50, 60)));
}

// The screenshot: the diagram's parts in their colours, and the preview page's scroll bar drawn
// in the quick colours where the browser cannot show the page.
TEST_F(ThemeScrollbarDialog, TheScreenShowsTheDiagramInTheColoursAndTheQuickPreview) {
    const COLORREF newArrow = RGB(0xFF, 0, 0);
    testing_support::ClientPixels diagram, preview;
    bool browserShown = false;
    ModalDriver driver(Diagram, [&](HWND dlg) {
        // The new colour must reach the diagram at once, without any OK.
        TypeAndLeave(dlg, ArrowBox, "#ff0000");
        testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "theme_scrollbar.bmp");
        diagram = testing_support::ReadClientPixels(GetDlgItem(dlg, Diagram));
        // The drawn preview is a control that exists only when the browser does not show the page,
        // so its absence tells which of the two is on the screen.
        browserShown = GetDlgItem(dlg, DrawnPreview) == nullptr;
        if (!browserShown) preview = testing_support::ReadClientPixels(GetDlgItem(dlg, DrawnPreview));
        ModalDriver::Click(dlg, Cancel);
    });
    ShowThemeScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    ScrollbarColorSet c = Distinct();
    c.Arrow = static_cast<int>(newArrow);
    // Columns 10 and 11 are neighbours with different colours, and so are 38 and 39. A bevel
    // shifted by one pixel can therefore fail here, while the points in the face and the track
    // have more room.
    const struct {
        const char* part;
        int x, y;
        int color;
    } points[] = {
        {"face of the thumb", 25, 50, c.Face},  {"track", 25, 85, c.Track},
        {"arrow", 24, 23, c.Arrow},             {"3D light", 10, 50, c.Light3D},
        {"highlight", 11, 50, c.HiLight},       {"shadow", 38, 50, c.Shadow},
        {"dark shadow", 39, 50, c.DarkShadow},  {"white ground", 5, 5, 0xFFFFFF},
    };
    for (const auto& p : points)
        EXPECT_EQ(ColorToHex(diagram.At(p.x, p.y)), ColorToHex(static_cast<uint32_t>(p.color))) << p.part;
    // A red name to the right of the bar.
    bool red = false;
    // Letters may be smoothed at their edges, so the exact place of a pure red pixel is not fixed.
    // One anywhere in the area is enough, and the search stops there.
    for (int y = 16; y < 30 && !red; ++y)
        for (int x = 50; x < 90 && !red; ++x) red = diagram.At(x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
    // Stands after the diagram's checks so that they count on every machine. Only the drawn
    // preview is left out.
    if (browserShown) GTEST_SKIP() << "the browser shows the preview page";
    const ScrollbarPartColors quick = QuickScrollbarParts(c.QuickFace, c.QuickBase);
    // The middle of the vertical scroll bar at the right edge. With a bar 17 wide in a preview 200
    // wide this is 200 - 1 - 8 = 191, the centre of columns 183 to 199.
    const int right = preview.width - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    EXPECT_EQ(ColorToHex(preview.At(right, preview.height / 2 + 5)), ColorToHex(quick.Track));
    EXPECT_EQ(ColorToHex(preview.At(5, preview.height - 5)), "FFFFFF");
}
