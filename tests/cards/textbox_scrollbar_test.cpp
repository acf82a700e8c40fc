// The text-box scroll-bar colour window, opened for real and driven as a user would: its colour
// fields, the pick buttons, Reset, the transparent row, OK, Cancel and Esc, and the sample it
// draws, read back from the screen.
#include <gtest/gtest.h>
#include "base/settings.h"
#include "cards/textbox_scrollbar.h"
#include "toolkit/color_text.h"
#include "toolkit/message_box.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/window_watch.h"

using namespace TextboxScrollbarId;
using testing_support::TextOf;
using testing_support::TypeAndLeave;

namespace {

// The transparent row comes right after the seven parts, as row 7, so adding the row number to
// FirstField or FirstPick reaches its controls as well.
constexpr int TransparentRow = TextboxScrollbarId::PartRows;
using Part = int ScrollbarPartColors::*;
// Maps a row number to the colour it edits, so that expected.*kParts[3] is the Face. The order has
// to follow the rows of the window; swapping two entries would compare one part's field with
// another part's colour.
constexpr Part kParts[TextboxScrollbarId::PartRows] = {&ScrollbarPartColors::Arrow, &ScrollbarPartColors::Light3D,
                                   &ScrollbarPartColors::HiLight, &ScrollbarPartColors::Face,
                                   &ScrollbarPartColors::Shadow, &ScrollbarPartColors::DarkShadow,
                                   &ScrollbarPartColors::Track};

// A colour of its own for every part, so that each pixel and field tells which part it shows.
TextboxScrollbarColorSet DistinctColors() {
    TextboxScrollbarColorSet c;
    c.Arrow = RGB(0x10, 0x20, 0x30);
    c.Light3D = RGB(0x40, 0x50, 0x60);
    c.HiLight = RGB(0x70, 0x80, 0x90);
    c.Face = RGB(0xA0, 0xB0, 0xC0);
    c.Shadow = RGB(0x11, 0x22, 0x33);
    c.DarkShadow = RGB(0x44, 0x55, 0x66);
    c.Track = RGB(0x77, 0x88, 0x99);
    // The transparent colour is kept as text of six hex digits, red first, while the parts are
    // COLORREF numbers.
    c.TransColor = "00FF00";
    return c;
}

// Covers the part rows only; the transparent field is read separately where a test needs it.
std::vector<std::string> FieldTexts(HWND dlg) {
    std::vector<std::string> texts;
    for (int row = 0; row < TextboxScrollbarId::PartRows; ++row) texts.push_back(TextOf(GetDlgItem(dlg, TextboxScrollbarId::FirstField + row)));
    return texts;
}

// Takes the part colours alone, so TransColor and Transparent need checks of their own. The texts
// come in row order and can be compared directly with those from FieldTexts.
std::vector<std::string> HexOf(const ScrollbarPartColors& c) {
    std::vector<std::string> texts;
    for (Part p : kParts) texts.push_back(ColorToHex(c.*p));
    return texts;
}

// A button pressed; returns once the window has handled it. The check box is clicked as the mouse
// would; a push button reports its click as it does for the mouse.
void Click(HWND dlg, int id) {
    // Only a control of the Button class understands BM_CLICK. For another class the click
    // notification is sent straight to the dialog, with the control's handle, as the control would
    // send it.
    HWND button = GetDlgItem(dlg, id);
    if (testing_support::ClassOf(button) == "Button") SendMessageA(button, BM_CLICK, 0, 0);
    else SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool Checked(HWND dlg) { return SendMessageA(GetDlgItem(dlg, TransparentBox), BM_GETCHECK, 0, 0) == BST_CHECKED; }

class TextboxScrollbarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
    }
};

}  // namespace

TEST_F(TextboxScrollbarWindow, ColourFieldsAreTidiedAndABadCodeKeepsTheColour) {
    // The cases run in order in one open window, so a later case on the same row starts from what
    // the earlier one left. "#a#b#c#" loses its hashes, becomes ABC and is filled up to ABC000.
    // "#12 456" becomes "12 456", which already has six characters and is refused for its blank.
    const struct {
        int row;
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {
        {0, "#ff8800", "FF8800", false},  // "#" dropped, upper case
        {1, "", "000000", false},          // empty is black
        {2, "12345", "123450", false},     // filled with zeros
        {3, "12g45z", "12G45Z", true},     // a letter beyond F: refused, the typed text stays
        {4, "#a#b#c#", "ABC000", false},
        {5, "1234567", "123456", false},   // cut at six
        {6, "#12 456", "12 456", true},
        {TransparentRow, "#00ff7f", "00FF7F", false},
        {TransparentRow, "xyz", "XYZ000", true},
    };
    TextboxScrollbarRequest request;
    request.Colors = DistinctColors();
    request.Colors.Transparent = 1;
    BoxAnswers boxes;
    std::vector<std::string> shown;
    ModalDriver driver(TextboxScrollbarId::Sample, [&](HWND dlg) {
        for (const auto& c : cases) {
            TypeAndLeave(dlg, TextboxScrollbarId::FirstField + c.row, c.typed);
            // Read back straight away, because the transparent row is typed in twice and the
            // second text replaces the first.
            shown.push_back(TextOf(GetDlgItem(dlg, TextboxScrollbarId::FirstField + c.row)));
        }
        ModalDriver::Click(dlg, Ok);
    });
    const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(nullptr, request);
    ASSERT_TRUE(driver.Seen());
    std::vector<std::string> expectedShown, expectedReports;
    for (const auto& c : cases) {
        expectedShown.push_back(c.shown);
        // Three cases are refused, so three messages are expected; a code that can be tidied gives
        // none.
        if (c.refused) expectedReports.push_back("Incorrect Color code...");
    }
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(boxes.Texts(), expectedReports);
    EXPECT_EQ(outcome.Result, 1);
    const TextboxScrollbarColorSet& got = outcome.Colors;
    // The digits are read as red, green and blue. RGB puts red in the lowest byte, so FF8800 is
    // stored as the number 0x0088FF.
    EXPECT_EQ(got.Arrow, RGB(0xFF, 0x88, 0x00));
    EXPECT_EQ(got.Light3D, 0u);
    EXPECT_EQ(got.HiLight, RGB(0x12, 0x34, 0x50));
    // After a refusal the field and the colour differ: the field still shows 12G45Z, while OK
    // returns the colour the row had before.
    EXPECT_EQ(got.Face, request.Colors.Face);  // refused
    EXPECT_EQ(got.Shadow, RGB(0xAB, 0xC0, 0x00));
    EXPECT_EQ(got.DarkShadow, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(got.Track, request.Colors.Track);  // refused
    EXPECT_EQ(got.TransColor, "00FF7F");          // the refused code after it changed nothing
    EXPECT_EQ(got.Transparent, 1);
}

TEST_F(TextboxScrollbarWindow, PickButtonsWorkThroughTheTextBoxColourAndPutItBack) {
    // Each row's chooser starts from the row's colour; OK takes the chosen one, Cancel the start.
    const struct {
        int row;
        bool ok;
        int red, green, blue;
    } cases[] = {
        {0, true, 10, 20, 30},  {1, true, 11, 21, 31},  {2, true, 12, 22, 32},  {3, true, 13, 23, 33},
        {4, true, 14, 24, 34},  {5, true, 15, 25, 35},  {6, true, 16, 26, 36},  {TransparentRow, true, 17, 27, 37},
        {3, false, 99, 99, 99}, {TransparentRow, false, 99, 99, 99},
    };
    // The setting must hold this value again after each pick, so it is a colour that no row starts
    // with and no case chooses.
    const COLORREF sentinel = RGB(1, 2, 3);
    Settings.Font.TextBoxColor = sentinel;
    TextboxScrollbarRequest request;
    request.Colors = DistinctColors();
    request.Colors.Transparent = 1;
    std::vector<std::string> startedFrom, expectedStarts, shown, expectedShown;
    std::vector<COLORREF> settingWhileOpen;
    // Takes over the part colours only and follows each pick, so at the end it is what OK should
    // return. The transparent colour is text and is tracked beside it.
    ScrollbarPartColors expected = request.Colors;
    std::string expectedTrans = request.Colors.TransColor;
    ModalDriver driver(TextboxScrollbarId::Sample, [&](HWND dlg) {
        for (const auto& c : cases) {
            const std::string before = TextOf(GetDlgItem(dlg, TextboxScrollbarId::FirstField + c.row));
            expectedStarts.push_back(before);
            // The watch has to be in place before the click, because the click does not return
            // until the chooser has closed; the callback is what fills it in and closes it
            // meanwhile.
            WindowWatch chooser("Color", [&](HWND d) {
                // The chooser shows before it has filled its fields: read them once they are filled.
                testing_support::WaitUntil([&] { return !TextOf(GetDlgItem(d, 708)).empty(); }, 10000);
                int rgb[3];
                // Controls 706, 707 and 708 hold red, green and blue, the same three that take the
                // new values below. The wait above looks at 708, the last of them.
                for (int i = 0; i < 3; ++i) rgb[i] = static_cast<int>(GetDlgItemInt(d, 706 + i, nullptr, FALSE));
                startedFrom.push_back(ColorToHex(RGB(rgb[0], rgb[1], rgb[2])));
                SetDlgItemInt(d, 706, c.red, FALSE);
                SetDlgItemInt(d, 707, c.green, FALSE);
                SetDlgItemInt(d, 708, c.blue, FALSE);
                // Posted rather than sent, so this callback can finish before the chooser handles
                // the command and closes.
                PostMessageA(d, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
            });
            Click(dlg, TextboxScrollbarId::FirstPick + c.row);  // returns once the chooser has closed
            EXPECT_TRUE(chooser.Seen()) << c.row;
            // OK shows the chosen colour and Cancel the text from before the click. For row 0 the
            // numbers 10, 20, 30 become 0A141E.
            const std::string after = c.ok ? ColorToHex(RGB(c.red, c.green, c.blue)) : before;
            expectedShown.push_back(after);
            shown.push_back(TextOf(GetDlgItem(dlg, TextboxScrollbarId::FirstField + c.row)));
            // The transparent row has no entry in kParts; indexing it with 7 would run past the
            // end.
            if (c.row == TransparentRow) expectedTrans = after;
            else expected.*kParts[c.row] = HexToColor(after);
            // Sampled after each pick, so a setting left changed by one button cannot be covered
            // up by the next.
            settingWhileOpen.push_back(Settings.Font.TextBoxColor);
        }
        ModalDriver::Click(dlg, Ok);
    });
    const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(nullptr, request);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(startedFrom, expectedStarts);
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(HexOf(outcome.Colors), HexOf(expected));
    EXPECT_EQ(outcome.Colors.TransColor, expectedTrans);
    EXPECT_EQ(settingWhileOpen, std::vector<COLORREF>(std::size(cases), sentinel));
    EXPECT_EQ(Settings.Font.TextBoxColor, sentinel);
}

TEST_F(TextboxScrollbarWindow, ResetTwiceGivesBackTheColoursAndTheTransparentBox) {
    // In row order, from Arrow to Track, to match what FieldTexts returns.
    const std::vector<std::string> defaults = {"000000", "D4D2CC", "FFFFFF", "D4D2CC", "848284", "444244", "DCDEDC"};
    TextboxScrollbarRequest request;
    request.Colors = DistinctColors();
    request.Colors.Transparent = 1;
    const std::vector<std::string> own = HexOf(request.Colors);
    struct Look {
        std::vector<std::string> fields;
        bool checked, fieldEnabled;
        std::string trans;
    };
    std::vector<Look> looks;
    std::string tip;
    BoxAnswers boxes;
    ModalDriver driver(TextboxScrollbarId::Sample, [&](HWND dlg) {
        tip = testdlg::AskTooltip(dlg, TextboxScrollbarId::Reset);
        // Takes a snapshot of the fields, the check box and the transparent field, called once
        // before the first Reset and once after each press.
        const auto look = [&] {
            looks.push_back({FieldTexts(dlg), Checked(dlg), IsWindowEnabled(GetDlgItem(dlg, TransparentField)) != FALSE,
                             TextOf(GetDlgItem(dlg, TransparentField))});
        };
        look();
        // Reset switches back and forth: the first press applies the defaults, the second brings
        // back the window's own colours, and the third applies the defaults again. The odd number
        // means that OK is clicked with the defaults showing, which the checks on the outcome rely
        // on.
        for (int press = 0; press < 3; ++press) {
            Click(dlg, TextboxScrollbarId::Reset);
            look();
        }
        ModalDriver::Click(dlg, Ok);
    });
    const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(nullptr, request);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(tip, "Apply Default colors");
    ASSERT_EQ(looks.size(), 4u);
    const struct {
        // A reference to own or defaults, not a copy; both live until the test ends.
        const std::vector<std::string>& fields;
        bool checked;
    } expected[] = {{own, true}, {defaults, false}, {own, true}, {defaults, false}};
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].fields, expected[i].fields);
        EXPECT_EQ(looks[i].checked, expected[i].checked);
        // The transparent field is enabled exactly when its box is checked, also when Reset
        // changes the box.
        EXPECT_EQ(looks[i].fieldEnabled, expected[i].checked);
        EXPECT_EQ(looks[i].trans, "00FF00");  // Reset leaves the transparent colour alone
    }
    // The second press checks the transparent box again, yet no notice appears; a click on the box
    // itself does give one, as the next test shows.
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(outcome.Result, 1);
    EXPECT_EQ(HexOf(outcome.Colors), defaults);
    EXPECT_EQ(outcome.Colors.Transparent, 0);
    EXPECT_EQ(outcome.Colors.TransColor, "00FF00");
}

TEST_F(TextboxScrollbarWindow, TheTransparentRowIsMissingUnderTheCardMakerAndElseTellsWhatItDoes) {
    // Under the card maker the row is missing and Transparent comes back as 0 although it went in
    // as 1. Elsewhere, checking the box with no colour set fills in FF00FF, while a colour already
    // there, such as ABCDEF, is kept. Only the click that checks the box gives the notice, so two
    // clicks produce one message, and the colour survives the unchecking.
    const struct {
        const char* what;
        bool underCardMaker;
        int transparentIn;
        const char* transIn;
        int boxClicks;  // on the transparent box before OK
        bool rowShown;
        const char* transShown;
        std::vector<std::string> notices;
        int transparentOut;
        const char* transOut;
    } cases[] = {
        {"card maker", true, 1, "", 0, false, "", {}, 0, ""},
        {"wizard, left alone", false, 1, "123456", 0, true, "123456", {}, 1, "123456"},
        {"wizard, checked", false, 0, "", 1, true, "FF00FF",
         {"Parts that have color FF00FF will be transparent."}, 1, "FF00FF"},
        {"wizard, checked and unchecked", false, 0, "ABCDEF", 2, true, "ABCDEF",
         {"Parts that have color ABCDEF will be transparent."}, 0, "ABCDEF"},
    };
    // The card maker's window, standing in as the owner.
    HWND cardMaker = CreateWindowExA(0, "Static", "card maker", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                     nullptr, nullptr, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextboxScrollbarRequest request;
        request.Colors = DistinctColors();
        request.Colors.Transparent = c.transparentIn;
        request.Colors.TransColor = c.transIn;
        request.UnderCardMaker = c.underCardMaker;
        bool rowShown = false;
        std::string transShown;
        std::vector<bool> enabledAfterClick;
        BoxAnswers boxes;
        ModalDriver driver(TextboxScrollbarId::Sample, [&](HWND dlg) {
            rowShown = true;
            // The row counts as shown only if all four of its controls exist and, further down,
            // the label has the right text; one missing control is enough to make this false.
            for (int id : {TransparentLabel, TransparentBox, TransparentField, TransparentPick})
                rowShown = rowShown && GetDlgItem(dlg, id) != nullptr;
            transShown = TextOf(GetDlgItem(dlg, TransparentField));
            if (rowShown && TextOf(GetDlgItem(dlg, TransparentLabel)) != "Transparent") rowShown = false;
            for (int click = 0; click < c.boxClicks; ++click) {
                Click(dlg, TransparentBox);
                // Both the field and its pick button have to follow the box, so the two states are
                // joined.
                enabledAfterClick.push_back(IsWindowEnabled(GetDlgItem(dlg, TransparentField)) &&
                                            IsWindowEnabled(GetDlgItem(dlg, TransparentPick)));
            }
            ModalDriver::Click(dlg, Ok);
        });
        const TextboxScrollbarOutcome outcome =
            ShowTextboxScrollbarDialog(c.underCardMaker ? cardMaker : nullptr, request);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(rowShown, c.rowShown);
        EXPECT_EQ(transShown, c.transShown);
        EXPECT_EQ(boxes.Texts(), c.notices);
        // The state after click i follows from the start value and the number of clicks so far.
        // Starting at 0, the first click gives (0 + 1 + 0) % 2 = 1, enabled, and the second gives
        // (0 + 1 + 1) % 2 = 0, disabled.
        for (size_t i = 0; i < enabledAfterClick.size(); ++i)
            EXPECT_EQ(enabledAfterClick[i], (c.transparentIn + 1 + static_cast<int>(i)) % 2 == 1) << i;
        EXPECT_EQ(outcome.Result, 1);
        EXPECT_EQ(outcome.Colors.Transparent, c.transparentOut);
        EXPECT_EQ(outcome.Colors.TransColor, c.transOut);
        // Clicking the transparent box leaves the seven part colours as they were.
        EXPECT_EQ(HexOf(outcome.Colors), HexOf(request.Colors));
    }
    // Destroyed only after the loop, since it has to outlive the dialog it owns.
    DestroyWindow(cardMaker);
}

TEST_F(TextboxScrollbarWindow, CancelAndEscGiveBackTheColoursItOpenedWith) {
    const struct {
        const char* what;
        bool escape;
    } cases[] = {{"Cancel", false}, {"Esc", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextboxScrollbarRequest request;
        request.Colors = DistinctColors();
        // Starts unchecked, so that the single click below checks the box and brings up the
        // notice.
        request.Colors.Transparent = 0;
        BoxAnswers boxes;
        std::vector<std::string> changed;
        ModalDriver driver(TextboxScrollbarId::Sample, [&](HWND dlg) {
            TypeAndLeave(dlg, TextboxScrollbarId::FirstField + 6, "ABCDEF");
            // Typed while the box is still unchecked; the notice after the click names 123456,
            // which shows that the code was taken.
            TypeAndLeave(dlg, TextboxScrollbarId::FirstField + TransparentRow, "123456");
            Click(dlg, TransparentBox);
            // This first Reset puts the defaults over the ABCDEF typed in the last part row. The
            // code typed after it stays, so the fields end as FEDCBA followed by six defaults.
            Click(dlg, TextboxScrollbarId::Reset);
            TypeAndLeave(dlg, TextboxScrollbarId::FirstField, "FEDCBA");
            changed = FieldTexts(dlg);
            // The key goes to the OK button, and Esc must still cancel from there rather than
            // accept.
            if (c.escape) testing_support::PressKey(GetDlgItem(dlg, Ok), VK_ESCAPE);
            else ModalDriver::Click(dlg, TextboxScrollbarId::Cancel);
        });
        const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(nullptr, request);
        ASSERT_TRUE(driver.Seen());
        EXPECT_NE(changed, HexOf(request.Colors));  // the window did take the changes
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Parts that have color 123456 will be transparent."});
        // Result is 0 for Cancel and Esc and 1 for OK. The outcome carries the opening colours in
        // both cancelled cases, so a caller that copies them without looking at Result changes
        // nothing.
        EXPECT_EQ(outcome.Result, 0);
        EXPECT_EQ(HexOf(outcome.Colors), HexOf(request.Colors));
        EXPECT_EQ(outcome.Colors.Transparent, 0);
        EXPECT_EQ(outcome.Colors.TransColor, "00FF00");
    }
}

TEST_F(TextboxScrollbarWindow, TheSampleShowsEachPartInItsColourOnTheScreen) {
    TextboxScrollbarRequest request;
    request.Colors = DistinctColors();
    // Differs from the other colours in use, so a sample that had not been redrawn would show the
    // old Track and fail.
    const COLORREF newTrack = RGB(0x12, 0xEF, 0x34);
    std::string title;
    std::vector<std::string> labels;
    std::string picture;
    POINT sampleAt{};  // the sample's client origin in the window picture
    SIZE windowSize{};
    ModalDriver driver(TextboxScrollbarId::Sample, [&](HWND dlg) {
        title = TextOf(GetDlgItem(dlg, TextboxScrollbarId::Title));
        for (int row = 0; row < TextboxScrollbarId::PartRows; ++row) labels.push_back(TextOf(GetDlgItem(dlg, TextboxScrollbarId::FirstLabel + row)));
        TypeAndLeave(dlg, TextboxScrollbarId::FirstField + 6, ColorToHex(newTrack));  // the sample follows a changed colour
        const std::string path = testing_support::TestProgramFolder() + "textbox_scrollbar.bmp";
        // If the picture cannot be saved, the string stays empty and the size check further down
        // stops the test.
        if (testing_support::SaveWindowPicture(dlg, path)) testing_support::ReadBytes(path, picture);
        RECT frame;
        GetWindowRect(dlg, &frame);
        POINT origin{0, 0};
        // The picture covers the whole window with its frame, while the points below count from
        // the sample's own corner. The distance between the two corners is kept here, as the
        // controls are gone once the window closes.
        ClientToScreen(GetDlgItem(dlg, TextboxScrollbarId::Sample), &origin);
        sampleAt = {origin.x - frame.left, origin.y - frame.top};
        windowSize = {frame.right - frame.left, frame.bottom - frame.top};
        ModalDriver::Click(dlg, Ok);
    });
    const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(nullptr, request);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(title, "Textbox Scroll Bar Colors");
    EXPECT_EQ(labels, (std::vector<std::string>{"Arrow", "3D Light", "Highlight", "Face", "Shadow", "Dark Shadow", "Track"}));
    EXPECT_EQ(outcome.Colors.Track, newTrack);

    // A 24-bit bitmap file: rows bottom first, each padded to four bytes, blue green red.
    const size_t offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // Rounds the row up to a multiple of four: a width of 101 pixels needs 303 bytes, and (303 +
    // 3) & ~3 gives 304.
    const size_t rowBytes = (static_cast<size_t>(windowSize.cx) * 3 + 3) & ~size_t{3};
    // Has to hold before a pixel is read, since the offsets below are worked out from the window's
    // size and are not checked one by one.
    ASSERT_EQ(picture.size(), offset + rowBytes * windowSize.cy);
    const auto pixel = [&](int x, int y) {
        const size_t at = offset + rowBytes * (windowSize.cy - 1 - (sampleAt.y + y)) + 3 * (sampleAt.x + x);
        // A plain char may be signed, and a byte such as 0xC0 would then turn into -64; the cast
        // keeps it at 192.
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(picture[at + i]); };
        return RGB(byte(2), byte(1), byte(0));
    };
    TextboxScrollbarColorSet shown = request.Colors;
    shown.Track = newTrack;
    const COLORREF white = RGB(255, 255, 255);
    // Points are in pixels of the sample's client area. The edges are one pixel wide, so
    // neighbouring points tell the outer line from the inner one: on the thumb, x = 10 is the
    // outer left line and 11 the inner, 38 the inner right and 39 the outer. The thumb thus
    // reaches from 10 to 39 across and from 33 to 73 down, and moving the drawing by one pixel
    // breaks several rows.
    const struct {
        const char* what;
        int x, y;
        COLORREF color;
    } points[] = {
        {"track", 15, 80, shown.Track},
        {"track, lower right", 37, 96, shown.Track},
        {"thumb face", 20, 50, shown.Face},
        {"up button face", 14, 25, shown.Face},
        {"down button face", 33, 115, shown.Face},
        {"up arrow tip", 24, 19, shown.Arrow},
        {"up arrow base", 20, 23, shown.Arrow},
        {"beside the up arrow's tip", 23, 19, shown.Face},
        {"down arrow top row", 28, 107, shown.Arrow},
        {"down arrow tip", 24, 111, shown.Arrow},
        {"thumb outer left", 10, 50, shown.Light3D},
        {"thumb outer top", 20, 33, shown.Light3D},
        {"thumb inner left", 11, 50, shown.HiLight},
        {"thumb inner top", 20, 34, shown.HiLight},
        {"thumb inner right", 38, 50, shown.Shadow},
        {"thumb inner bottom", 20, 72, shown.Shadow},
        {"thumb outer right", 39, 50, shown.DarkShadow},
        {"thumb outer bottom", 20, 73, shown.DarkShadow},
        {"up button outer top", 20, 10, shown.Light3D},
        {"down button outer bottom", 20, 122, shown.DarkShadow},
        {"left of the bar", 5, 60, white},
        {"below the bar", 20, 126, white},
    };
    // Compared as hex text, so a failure shows the two colours in the form the fields use, along
    // with the name of the point.
    for (const auto& p : points) EXPECT_EQ(ColorToHex(pixel(p.x, p.y)), ColorToHex(p.color)) << p.what;
    // Counts exact pure red in the area right of the bar, x from 41 to 89 and y from 14 to 99.
    // Smoothed edges of letters are not pure red and the font decides how many pixels are, so the
    // check asks for more than 100 rather than for an exact number.
    int red = 0;  // the part names and their leader lines
    for (int y = 14; y < 100; ++y)
        for (int x = 41; x < 90; ++x) red += pixel(x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 100);
}
