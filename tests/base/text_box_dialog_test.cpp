// The text box properties: the preview's gradient read back pixel by pixel, and the dialog's
// values through OK, Cancel and Esc.
#include <gtest/gtest.h>
#include "base/settings.h"
#include "base/text_box_dialog.h"
#include "toolkit/message_box.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_watch.h"

using namespace TextBoxId;

namespace {

// The preview drawn into a 101 x 101 bitmap; the pixel at (x, y).
struct PreviewPixels {
    HDC dc;
    HBITMAP bitmap;
    // The bitmap the DC came with. It must go back in before ours is deleted, because GDI does not
    // delete a bitmap that is still selected into a DC.
    HGDIOBJ old;
    explicit PreviewPixels(const TextBoxLook& look) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen DC and not from dc: a new memory DC holds a monochrome bitmap, and
        // a bitmap compatible with it would have no colours to read back.
        bitmap = CreateCompatibleBitmap(screen, 101, 101);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        // The right and bottom edges are exclusive, so the pixels run from 0 to 100 and 50 is the
        // exact middle of the gradient.
        RECT area{0, 0, 101, 101};
        DrawTextBoxPreview(dc, area, look);
    }
    ~PreviewPixels() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

}  // namespace

// Each row probes the pixels at both ends of the gradient and one more. Halfway from red to blue
// both channels are at 127.5, given here as 128. In the plain row start and end are equal, so the
// third point can be any corner away from the text.
TEST(TextBoxDialog, ThePreviewRunsFromTheStartColourToTheEndColour) {
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), grey = RGB(90, 90, 90);
    const struct {
        const char* direction;
        COLORREF start, end;
        POINT first, last, middle;
        COLORREF middleColor;
    } cases[] = {
        {"Top - Down", red, blue, {100, 0}, {100, 100}, {100, 50}, RGB(128, 0, 128)},
        {"Left - Right", red, blue, {0, 100}, {100, 100}, {50, 100}, RGB(128, 0, 128)},
        {"Top - Down", grey, grey, {100, 0}, {100, 100}, {0, 100}, grey},  // a plain background
    };
    Settings.Font.TextBoxFace = "Arial";
    Settings.Font.TextBoxSize = 8;
    TextBoxLook look;
    look.TextAlignment = "Left";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        look.GradientDirection = c.direction;
        Settings.Font.TextBoxStartColor = c.start;
        Settings.Font.TextBoxEndColor = c.end;
        Settings.Font.TextBoxColor = c.start;  // the sample text, over the start, does not show
        // The constructor draws at once, so the settings and the direction must be in place before
        // this line.
        PreviewPixels preview(look);
        EXPECT_EQ(preview.At(c.first.x, c.first.y), c.start);
        EXPECT_EQ(preview.At(c.last.x, c.last.y), c.end);
        const COLORREF middle = preview.At(c.middle.x, c.middle.y);
        // The ends must match exactly, but the middle may be off by 3 in a channel, which leaves
        // room for rounding or for a gradient drawn in steps.
        EXPECT_LE(std::abs(GetRValue(middle) - GetRValue(c.middleColor)), 3);
        EXPECT_LE(std::abs(GetBValue(middle) - GetBValue(c.middleColor)), 3);
    }
}

// ShowTextBoxProperties does not return until its dialog closes, so the driver is made first and
// its callback does the user's part while the dialog is open. What the callback reads goes into
// locals that are checked after the call has returned.
TEST(TextBoxDialog, OkAndCancelBothKeepTheTypedValuesAndSetTheResultFlag) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    const struct {
        const char* what;
        int closeWith;  // Ok, Cancel or VK_ESCAPE
        const char* padding;
        int result;
        const char* storedPadding;
    } cases[] = {
        {"OK", TextBoxId::Ok, "15", 1, "15"},
        {"OK, padding 0", TextBoxId::Ok, "0", 1, "0"},
        {"Cancel, empty padding", TextBoxId::Cancel, "", 0, "0"},
        {"Esc", VK_ESCAPE, "7", 0, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextBoxLook look;
        // An empty stored padding makes the dialog open with "20", as checked below.
        Settings.Font.TextBoxPadding = "";
        Settings.Font.TextBoxStartColor = RGB(255, 255, 255);
        std::string title, direction, height, padding;
        std::vector<std::string> reports;
        ModalDriver driver(Preview, [&](HWND dlg) {
            // These are read before anything is typed, so they are the values the dialog opened
            // with.
            title = testing_support::TextOf(GetDlgItem(dlg, Title));
            direction = testing_support::TextOf(GetDlgItem(dlg, Direction));
            height = testing_support::TextOf(GetDlgItem(dlg, MinimumHeight));
            padding = testing_support::TextOf(GetDlgItem(dlg, Padding));
            // Of the two OK rows, "15" starts with '1' and "0" does not, so the picture is saved
            // once.
            if (c.closeWith == TextBoxId::Ok && *c.padding == '1')
                testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "text_box_dialog.bmp");
            // The user types into a field and leaves it; a report is answered with its OK.
            const auto leave = [&](int field, const char* text, bool reported) {
                // Setting the text from code does not move the focus, so the field would not
                // notice being left; the EN_KILLFOCUS notification is therefore sent by hand
                // below.
                SetDlgItemTextA(dlg, field, text);
                // This inner driver must exist before the notification goes out: SendMessage
                // returns only when the field's handler has finished, and that handler may be
                // waiting in the message box.
                ModalDriver box(MessageBoxId::Text, [&](HWND b) {
                    const std::string shown = testing_support::TextOf(GetDlgItem(b, MessageBoxId::Text));
                    // Leading line breaks are dropped. If the text holds nothing else, the search
                    // gives npos, and the min turns that into the text's size so that substr
                    // returns an empty string and does not throw.
                    reports.push_back(shown.substr(std::min(shown.size(), shown.find_first_not_of("\r\n"))));
                    ModalDriver::Click(b, MessageBoxId::Ok);
                }, reported ? 20000 : 0);
                SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(field, EN_KILLFOCUS), 0);
            };
            // The order of these calls is the order of the expected reports. The valid start
            // colour between them adds none.
            leave(MinimumHeight, "0", true);
            leave(Width, "0", true);
            leave(StartColor, "#ff8800", false);
            leave(EndColor, "12345Z", true);
            SetDlgItemTextA(dlg, Padding, c.padding);
            SetDlgItemTextA(dlg, BorderWidth, "3");
            // Selects the second direction, "Left - Right". CB_SETCURSEL sends the dialog no
            // selection notification, so the direction expected below has to come from the box's
            // own state.
            SendMessageA(GetDlgItem(dlg, Direction), CB_SETCURSEL, 1, 0);
            if (c.closeWith == VK_ESCAPE) testing_support::PressKey(GetDlgItem(dlg, TextBoxId::Ok), VK_ESCAPE);
            else ModalDriver::Click(dlg, c.closeWith);
        });
        EXPECT_EQ(ShowTextBoxProperties(nullptr, look), c.result);
        // Without the dialog having been seen, the strings below would still be empty and their
        // failures would mislead.
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(title, "TEXTBOX PROPERTIES");
        EXPECT_EQ(direction, "Top - Down");
        EXPECT_EQ(height, "200");
        EXPECT_EQ(padding, "20");
        EXPECT_EQ(reports, (std::vector<std::string>{"Text Box Height should not be 0.", "Text Box Width should not be 0.",
                                                     "Incorrect Color code..."}));
        // "#ff8800" is red, green, blue from left to right, while a COLORREF keeps red in its
        // lowest byte. The colour is stored on Cancel and Esc as well as on OK.
        EXPECT_EQ(Settings.Font.TextBoxStartColor, static_cast<COLORREF>(RGB(0xFF, 0x88, 0x00)));
        EXPECT_EQ(look.Result, c.result);
        // An empty padding is stored as "0", although an empty setting is shown as "20" when the
        // dialog opens.
        EXPECT_EQ(Settings.Font.TextBoxPadding, c.storedPadding);
        EXPECT_EQ(look.MinimumHeight, "0");  // the text stays as typed
        EXPECT_EQ(look.BorderWidth, "3");
        EXPECT_EQ(look.GradientDirection, "Left - Right");
        EXPECT_EQ(look.BorderStyle, "None");
        EXPECT_EQ(look.WidthUnit, "%");
    }
}

// The answer is 1 after Cancel too, so a caller cannot tell from it whether a colour was picked;
// only the stored colour shows that.
TEST(TextBoxDialog, PickColorStoresOnOkOnlyAndAlwaysAnswersOne) {
    const struct {
        bool ok;
        COLORREF after;
    } cases[] = {{false, RGB(1, 2, 3)}, {true, RGB(10, 20, 30)}};
    for (const auto& c : cases) {
        Settings.Font.TextBoxColor = RGB(1, 2, 3);
        WindowWatch watch("Color", [&](HWND d) {
            // The red, green and blue fields of the standard colour dialog, filled in both rows so
            // that Cancel has a changed colour to discard.
            SetDlgItemTextA(d, 706, "10");
            SetDlgItemTextA(d, 707, "20");
            SetDlgItemTextA(d, 708, "30");
            // Posted and not sent, so the callback does not wait for the dialog to act on it.
            PostMessageA(d, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        });
        EXPECT_EQ(PickColor(nullptr), 1);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(Settings.Font.TextBoxColor, c.after) << c.ok;
    }
}

TEST(TextBoxDialog, PickTextBoxFontStoresWhatTheDialogShowsOnOkOnly) {
    const bool cases[] = {false, true};  // Cancel, OK
    for (const bool ok : cases) {
        // Starting values that Cancel must leave alone; bold is on and italic off, so a mix-up of
        // the two flags would show.
        Settings.Font.TextBoxFace = "Tahoma";
        Settings.Font.TextBoxSize = 14;
        Settings.Font.TextBoxBold = 1;
        Settings.Font.TextBoxItalic = 0;
        std::string face, style, size;
        WindowWatch watch("Font", [&](HWND d) {
            // The dialog shows before it has filled its fields: read them once they are filled.
            testing_support::WaitUntil([&] {
                return !WindowWatch::TextOf(GetDlgItem(d, 1136)).empty() &&
                       !WindowWatch::TextOf(GetDlgItem(d, 1138)).empty();
            }, 10000);
            face = WindowWatch::TextOf(GetDlgItem(d, 1136));  // the face, style and size fields
            style = WindowWatch::TextOf(GetDlgItem(d, 1137));
            size = WindowWatch::TextOf(GetDlgItem(d, 1138));
            PostMessageA(d, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        });
        const int result = PickTextBoxFont(nullptr);
        EXPECT_TRUE(watch.Seen());
        // Here, unlike with the colour, the answer tells OK (above 0) from Cancel.
        EXPECT_EQ(result > 0, ok);
        EXPECT_EQ(Settings.Font.TextBoxFace, ok ? face : "Tahoma");
        // What the dialog showed is what OK stores; Cancel changes nothing.
        EXPECT_EQ(Settings.Font.TextBoxSize, ok ? std::atoi(size.c_str()) : 14) << size;
        // The flags are looked for as words within the style text, so a style such as "Bold
        // Italic" sets both.
        EXPECT_EQ(Settings.Font.TextBoxBold, ok ? (style.find("Bold") != std::string::npos ? 1 : 0) : 1) << style;
        EXPECT_EQ(Settings.Font.TextBoxItalic, ok ? (style.find("Italic") != std::string::npos ? 1 : 0) : 0) << style;
    }
}
