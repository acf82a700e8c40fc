// The page scroll-bar colour window, opened for real and driven as a user would: Copy, Cancel,
// both Resets, both OKs, a refused colour code, the indicator and the preview page it writes.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "cards/page_scrollbar_preview.h"
#include "cards/page_scrollbar_window.h"
#include "cards/scrollbar_parts.h"
#include "toolkit/color_text.h"
#include "toolkit/message_box.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_steps.h"

using namespace PageScrollbarId;
using testing_support::FileOrMissing;
using testing_support::Press;
using testing_support::TextOf;
using testing_support::TypeAndLeave;

namespace {

// Kept at file scope so that a plain function can record into it; SetUp empties it, or counts
// would carry over between tests.
std::vector<std::string> shownPages;
void RecordShown(HWND, const std::string& path) { shownPages.push_back(path); }

ScrollbarColorSet ThemeColors() {
    ScrollbarColorSet t;
    t.QuickBase = 0x010203;
    t.QuickFace = 0x040506;
    return t;
}

// A colour of its own for every field.
ScrollbarColorSet Distinct() {
    ScrollbarColorSet c;
    c.Name = "Test";
    // Quick 0 means the seven detailed colours apply, and 1 means the quick pair does.
    c.Quick = 0;
    c.QuickBase = 0x111111, c.QuickFace = 0x222222;
    c.Arrow = 0x102030, c.Light3D = 0x405060, c.HiLight = 0x708090, c.Face = 0xA0B0C0;
    c.Shadow = 0x112233, c.DarkShadow = 0x445566, c.Track = 0x778899;
    return c;
}

// Relies on the field ids running without a gap from FirstField to the quick base row.
std::vector<std::string> Fields(HWND dlg) {
    std::vector<std::string> texts;
    for (int row = 0; row <= QuickBaseRow; ++row) texts.push_back(TextOf(GetDlgItem(dlg, FirstField + row)));
    return texts;
}

std::vector<std::string> HexOf(const ScrollbarColorSet& c) {
    std::vector<std::string> texts;
    // This order must match the rows on screen: the seven parts, then quick face, then quick base.
    // Fields and HexOf are compared item by item.
    for (int v : {c.Arrow, c.Light3D, c.HiLight, c.Face, c.Shadow, c.DarkShadow, c.Track, c.QuickFace, c.QuickBase})
        texts.push_back(ColorToHex(static_cast<uint32_t>(v)));
    return texts;
}

class PageScrollbarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath("pagebar");
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        PageScrollbarColors = Distinct();
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
        // The cast to a reference of the base type assigns just the seven inherited part colours
        // and leaves the text box's other members alone. Casting to a value would change a
        // temporary instead.
        static_cast<ScrollbarPartColors&>(TextboxScrollbarColors) = {1, 2, 3, 4, 5, 6, 7};
        ScrollbarSpares = ScrollbarSpareValues{{7, 8, 9}, {"a", "b", "c"}};
        SetThemeScrollbarSource(ThemeColors);
        SetPageScrollbarPreviewShower(RecordShown);
        shownPages.clear();
    }
    void TearDown() override {
        SetThemeScrollbarSource(nullptr);
        SetPageScrollbarPreviewShower(nullptr);
        PageScrollbarColors = ScrollbarColorSet{};
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
        ScrollbarSpares = ScrollbarSpareValues{};
        testing_support::DeleteTree(folder);
    }
    std::string folder;
};

}  // namespace

TEST_F(PageScrollbarWindow, CopyTakesTheThemeAndTextBoxColoursAndCancelPutsAllBack) {
    std::vector<std::string> opened, copied;
    std::string previewAtOpen, previewAfterCopy;
    size_t shownAtOpen = 0;
    // The driver must exist before the dialog opens, because ShowPageScrollbarDialog does not
    // return until the window closes. The callback works the window meanwhile, stores what it sees
    // in locals and has to end with a click that closes it.
    ModalDriver driver(Sample, [&](HWND dlg) {
        opened = Fields(dlg);
        shownAtOpen = shownPages.size();
        previewAtOpen = FileOrMissing(AppPaths.ScrollbarPreviewPath);
        Press(dlg, Copy);
        copied = Fields(dlg);
        previewAfterCopy = FileOrMissing(AppPaths.ScrollbarPreviewPath);
        ModalDriver::Click(dlg, PageScrollbarId::Cancel);
    });
    const PageScrollbarOutcome outcome = ShowPageScrollbarDialog(nullptr);
    // If the callback never ran, the locals would still be empty and the comparisons below would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(opened, HexOf(Distinct()));
    EXPECT_EQ(shownAtOpen, 1u);
    EXPECT_EQ(previewAtOpen, PageScrollbarPreviewText(0x222222, 0x111111));
    // The text box's parts 1 to 7 (red in the low byte), then the theme's face and base.
    EXPECT_EQ(copied, (std::vector<std::string>{"010000", "020000", "030000", "040000", "050000", "060000",
                                                "070000", "060504", "030201"}));
    EXPECT_EQ(previewAfterCopy, PageScrollbarPreviewText(0x040506, 0x010203));
    // One showing came from opening the window and one from Copy; Cancel adds none.
    EXPECT_EQ(shownPages, std::vector<std::string>(2, AppPaths.ScrollbarPreviewPath));
    EXPECT_EQ(outcome.Result, 0);
    // Copy had already changed the fields, so equality here shows that Cancel restores the colours
    // held at opening.
    EXPECT_EQ(HexOf(PageScrollbarColors), HexOf(Distinct()));
    EXPECT_EQ(PageScrollbarColors.Quick, 0);
    EXPECT_EQ(PageScrollbarColors.Name, "Test");
    EXPECT_EQ(ScrollbarSpares.Spare[2], 9);
    EXPECT_EQ(ScrollbarSpares.SpareText[0], "a");
}

TEST_F(PageScrollbarWindow, DetailedResetTogglesAndCopyStartsItAgain) {
    const std::vector<std::string> defaults = {"000000", "D4D2CC", "FFFFFF", "D4D2CC", "848284", "444244", "DCDEDC"};
    const std::vector<std::string> own = HexOf(Distinct());
    std::vector<std::vector<std::string>> looks;
    ModalDriver driver(Sample, [&](HWND dlg) {
        Press(dlg, DetailedReset);
        looks.push_back(Fields(dlg));
        Press(dlg, DetailedReset);
        looks.push_back(Fields(dlg));
        // This third press leaves the defaults applied, so without the Copy that follows, the next
        // Reset would bring back the opening colours.
        Press(dlg, DetailedReset);
        Press(dlg, Copy);  // the toggle starts again: the next Reset applies the defaults
        Press(dlg, DetailedReset);
        looks.push_back(Fields(dlg));
        ModalDriver::Click(dlg, DetailedOk);
    });
    const PageScrollbarOutcome outcome = ShowPageScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    ASSERT_EQ(looks.size(), 3u);
    // The quick pair sits in the last two rows, so the first seven are the detailed parts that
    // this Reset touches.
    auto parts = [](const std::vector<std::string>& f) { return std::vector<std::string>(f.begin(), f.begin() + 7); };
    EXPECT_EQ(parts(looks[0]), defaults);
    EXPECT_EQ(looks[0][QuickFaceRow], own[QuickFaceRow]);  // quick colours untouched
    EXPECT_EQ(looks[1], own);
    EXPECT_EQ(parts(looks[2]), defaults);
    EXPECT_EQ(outcome.Result, 1);
    EXPECT_EQ(PageScrollbarColors.Quick, 0);
    // Index 3 is the face, which shows that OK kept the default applied by the last Reset.
    EXPECT_EQ(HexOf(PageScrollbarColors)[3], "D4D2CC");
}

TEST_F(PageScrollbarWindow, QuickResetAndCodesTypedIntoTheFields) {
    std::vector<std::string> afterReset;
    std::string preview;
    BoxAnswers boxes;
    ModalDriver driver(Sample, [&](HWND dlg) {
        Press(dlg, QuickReset);
        afterReset = Fields(dlg);
        preview = FileOrMissing(AppPaths.ScrollbarPreviewPath);
        // Codes are typed red first, and a leading "#" and small letters are accepted: ff8800 is
        // stored as RGB(0xFF, 0x88, 0x00).
        TypeAndLeave(dlg, FirstField, "#ff8800");
        TypeAndLeave(dlg, FirstField + 1, "red");     // refused: the colour stays
        // A short code is filled up with zeros on the right, so "f8" means F80000: red 0xF8, with
        // green and blue 0.
        TypeAndLeave(dlg, FirstField + QuickBaseRow, "f8");
        ModalDriver::Click(dlg, QuickOk);
    });
    PageScrollbarColors.Quick = 0;
    const PageScrollbarOutcome outcome = ShowPageScrollbarDialog(nullptr);
    ASSERT_TRUE(driver.Seen());
    std::vector<std::string> expected = HexOf(Distinct());
    expected[QuickFaceRow] = expected[QuickBaseRow] = "C0C0C0";
    EXPECT_EQ(afterReset, expected);
    EXPECT_EQ(preview, PageScrollbarPreviewText(12632256, 12632256));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Incorrect Color code..."});
    EXPECT_EQ(outcome.Result, 1);
    EXPECT_EQ(PageScrollbarColors.Quick, 1);
    EXPECT_EQ(PageScrollbarColors.Arrow, static_cast<int>(RGB(0xFF, 0x88, 0x00)));
    EXPECT_EQ(PageScrollbarColors.Light3D, Distinct().Light3D);
    EXPECT_EQ(PageScrollbarColors.QuickBase, static_cast<int>(RGB(0xF8, 0, 0)));
    // Leaving the base field rewrote the preview: the face is still the grey from Reset, and the
    // base is the new red, 0xF8 as an integer.
    EXPECT_EQ(FileOrMissing(AppPaths.ScrollbarPreviewPath), PageScrollbarPreviewText(12632256, 0xF8));
}

TEST_F(PageScrollbarWindow, IndicatorStandsBesideTheSettingsThatApply) {
    for (int quick : {0, 1}) {
        bool detailed = false, quickShown = false;
        ModalDriver driver(Sample, [&](HWND dlg) {
            // The test asks whether the indicator control exists at all, not whether it is
            // visible; the one for the settings not in use is absent.
            detailed = GetDlgItem(dlg, DetailedIndicator) != nullptr;
            quickShown = GetDlgItem(dlg, QuickIndicator) != nullptr;
            ModalDriver::Click(dlg, PageScrollbarId::Cancel);
        });
        PageScrollbarColors.Quick = quick;
        ShowPageScrollbarDialog(nullptr);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(detailed, quick == 0);
        EXPECT_EQ(quickShown, quick == 1);
        // Opening the window and cancelling must not switch which set of colours applies.
        EXPECT_EQ(PageScrollbarColors.Quick, quick);
    }
}
