// The "Done!" box and the tip window, opened for real, read back and closed as a user would.
#include <gtest/gtest.h>
#include "base/settings.h"
#include "base/tip_window.h"
#include <cstdlib>
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "base/done_box.h"
#include "toolkit/speech.h"

using testing_support::PressKey;
using testing_support::TextOf;
using testing_support::WaitUntil;

namespace {

// Handles nothing itself. TRUE for WM_INITDIALOG lets the dialog manager choose the first focus,
// and FALSE for the rest leaves those messages to its default handling.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Integer halves lose the odd pixel: edges 40 and 541 give 290, not 290.5. That is why the
// centring checks allow a difference of one pixel.
POINT Centre(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A control's rectangle in the dialog's client area, and the same in dialog units mapped.
RECT ClientRectOf(HWND dlg, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // The RECT is passed as two POINTs, its top-left and bottom-right corners, hence the count of
    // 2. A null source window means screen coordinates, which is what GetWindowRect returned.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
// Turns an expected place in dialog units into pixels with the dialog's own font metrics, so the
// layout checks hold at whatever font size or resolution the test runs. The right and bottom edges
// are added up before the mapping, so edges are rounded rather than widths and heights.
RECT Units(HWND dlg, int x, int y, int w, int h) {
    RECT r{x, y, x + w, y + h};
    MapDialogRect(dlg, &r);
    return r;
}
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A stand-in main window away from the screen's centre, so that centring over it shows.
class NoticeBoxTest : public testing::Test {
protected:
    // Builds the state the boxes read from globals: the toolkit, MainWindow, Speech and the
    // reading handler. If the window can't be made, the fatal assertion skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        testdlg::InitToolkit();
        // With the automatic cursor on, a dialog moves the real mouse pointer to its OK button,
        // which these tests neither need nor check.
        SetAutoCursorEnabled(false);
        DialogFrame frame{"Main", 40, 30, 500, 400, WS_POPUP | WS_VISIBLE, 0};
        MainWindow = CreateModelessDialog(nullptr, frame, PlainProc, 0);
        ASSERT_NE(MainWindow, nullptr);
        // Speech is shared by all tests in the program. A busy flag or stop request left from an
        // earlier test would change how the tip window answers F12 and Esc.
        Speech = {};
        SetReadAloudHandler(nullptr);
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        SetReadAloudHandler(nullptr);
    }
};

// The fixture doesn't empty this list, so a test that counts readings clears it before opening its
// tip.
std::vector<std::string> g_read;  // texts handed to the reader
void RecordingReader(std::string& text) { g_read.push_back(text); }
// A reader that, as the installed one may, leaves its own form of the text behind.
void RewritingReader(std::string& text) {
    g_read.push_back(text);
    // The parameter is a reference, so this changes the caller's string. A caller that passed its
    // stored text would hand out "<spoken>" at the next reading.
    text = "<spoken>";
}

}  // namespace

// Opens the box once for each of two editor sizes, so a fixed font height can't pass. The values
// are gathered while the box is open and compared after ShowDoneBox has returned, when its
// controls no longer exist.
TEST_F(NoticeBoxTest, DoneBoxShowsItsTextInTheEditorSizeCentredOverTheMainWindow) {
    HDC screen = GetDC(nullptr);
    // Needed for the expected font height, which is points times dots per inch over 72. At 96 dpi
    // size 11 gives 1056 / 72 = 14 after truncation, and size 24 gives 32.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int sizes[] = {11, 24};
    for (int size : sizes) {
        SCOPED_TRACE(size);
        Settings.Font.EditorSize = size;
        struct {
            std::string text, ok;
            LOGFONTA font{};
            POINT centre{};
            bool placed = false;
        } seen;
        // Must exist before ShowDoneBox is called, because that call blocks until the box closes,
        // and it is the click at the end of these steps that closes it.
        ModalDriver driver(DoneBoxId::Text, [&](HWND box) {
            HWND text = GetDlgItem(box, DoneBoxId::Text);
            seen.text = TextOf(text);
            seen.ok = TextOf(GetDlgItem(box, DoneBoxId::Ok));
            // WM_GETFONT returns just a handle. GetObjectA copies the font's description out, so
            // it can still be compared after the box is gone.
            GetObjectA(reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)), sizeof seen.font, &seen.font);
            seen.centre = Centre(box);
            seen.placed = SameRect(ClientRectOf(box, DoneBoxId::Text), Units(box, 10, 12, 60, 18)) &&
                          SameRect(ClientRectOf(box, DoneBoxId::Ok), Units(box, 25, 36, 31, 13)) &&
                          SameRect(ClientRectOf(box, DoneBoxId::Frame), Units(box, 3, 0, 74, 57));
            testing_support::SaveWindowPicture(box, testing_support::TestProgramFolder() + "done_box.bmp");
            ModalDriver::Click(box, DoneBoxId::Ok);
        });
        ShowDoneBox(nullptr);  // no owner: still over the main window
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(seen.text, "Done!");
        EXPECT_EQ(seen.ok, "OK");
        EXPECT_TRUE(seen.placed);
        // A negative lfHeight asks for a character height without the internal leading, the usual
        // form for a size given in points.
        EXPECT_EQ(seen.font.lfHeight, -(size * dpi / 72));
        EXPECT_STREQ(seen.font.lfFaceName, "Arial");
        EXPECT_EQ(seen.font.lfWeight, 800);
        EXPECT_TRUE(seen.font.lfItalic);
        const POINT main = Centre(MainWindow);
        EXPECT_LE(std::abs(seen.centre.x - main.x), 1);
        EXPECT_LE(std::abs(seen.centre.y - main.y), 1);
    }
}

// Runs four tips through title, check box, layout, closing key and the stored setting. The check
// box appears just for the mail title while its warning is still on. Ticking it counts when the
// tip is closed with OK, not with Esc.
TEST_F(NoticeBoxTest, TipWindowShowsTitleAndTextAndOnlyTheWarningOffersItsCheckBox) {
    using namespace TipId;
    const struct {
        const char* title;
        int noWarning;
        bool checkBox;
        bool pressOk;  // else Esc
        int noWarningAfter;
    } cases[] = {
        {"GMAIL MESSAGES", 0, true, true, 1},    // checked and OK: stored
        {"GMAIL MESSAGES", 0, true, false, 0},   // checked and Esc: not stored
        {"GMAIL MESSAGES", 1, false, true, 1},   // switched off already: no box
        {"ACCOUNTS", 0, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.pressOk ? " OK" : " Esc"));
        // Set afresh for each row, because the first row ends with the warning switched off and
        // the second needs it on again.
        Settings.Save.NoGMailWarning = c.noWarning;
        struct {
            std::string title, text, label;
            bool check = false, tall = false, placed = false;
            POINT centre{};
        } seen;
        ModalDriver driver(Text, [&](HWND tip) {
            seen.title = TextOf(GetDlgItem(tip, Title));
            seen.text = TextOf(GetDlgItem(tip, Text));
            // GetDlgItem returns null for a control that was never created, so this tells a
            // missing check box from an unticked one.
            seen.check = GetDlgItem(tip, Check) != nullptr;
            seen.label = seen.check ? TextOf(GetDlgItem(tip, CheckLabel)) : "";
            // Measured in every row, also where the check box takes up room. There the two
            // rectangles must not both match, which is why the expectation below is the opposite
            // of checkBox.
            seen.tall = SameRect(ClientRectOf(tip, Text), Units(tip, 10, 23, 280, 140)) &&
                        SameRect(ClientRectOf(tip, Frame), Units(tip, 5, 13, 290, 155));
            seen.placed = SameRect(ClientRectOf(tip, Ok), Units(tip, 135, 174, 31, 12)) &&
                          SameRect(ClientRectOf(tip, Title), Units(tip, 5, 5, 290, 12));
            seen.centre = Centre(tip);
            testing_support::SaveWindowPicture(tip, testing_support::TestProgramFolder() +
                                                        (seen.check ? "tip_window_check.bmp" : "tip_window.bmp"));
            // BM_SETCHECK changes the state without sending a click notification, so the tip has
            // to read the box's state when it closes rather than count clicks.
            if (seen.check) SendMessageA(GetDlgItem(tip, Check), BM_SETCHECK, BST_CHECKED, 0);
            if (c.pressOk) ModalDriver::Click(tip, Ok);
            else PressKey(GetDlgItem(tip, Ok), VK_ESCAPE);
        });
        ShowTipWindow(MainWindow, c.title, "Line one.\r\nLine two.");
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(seen.title, std::string(c.title) + " - Press F12 to listen.");
        EXPECT_EQ(seen.text, "Line one.\r\nLine two.");
        EXPECT_EQ(seen.check, c.checkBox);
        EXPECT_EQ(seen.tall, !c.checkBox);  // the taller frame and text without the check box
        EXPECT_TRUE(seen.placed);
        if (c.checkBox) {
            EXPECT_EQ(seen.label, "  Do not show this warning again... ");
        }
        EXPECT_EQ(Settings.Save.NoGMailWarning, c.noWarningAfter);
        const POINT main = Centre(MainWindow);
        EXPECT_LE(std::abs(seen.centre.x - main.x), 1);
        EXPECT_LE(std::abs(seen.centre.y - main.y), 1);
    }
}

// Plays two situations on one open tip: idle, where F12 reads and Esc closes, and busy, where F12
// does nothing and Esc asks the reading to stop but leaves the tip open.
TEST_F(NoticeBoxTest, F12ReadsTheTipOnlyWhileNothingIsBeingReadAndEscStopsAReadingFirst) {
    using namespace TipId;
    g_read.clear();
    SetReadAloudHandler(RecordingReader);
    struct {
        size_t readWhileIdle = 0, readWhileBusy = 0;
        int stopAfterEsc = 0;
        bool openAfterEsc = false;
    } seen;
    ModalDriver driver(Text, [&](HWND tip) {
        HWND ok = GetDlgItem(tip, Ok);
        auto settled = [&] { SendMessageA(tip, WM_NULL, 0, 0); };  // posted keys before it are handled
        PressKey(ok, VK_F12);
        // The result of the wait is not looked at here. If no reading comes within ten seconds,
        // the count stored next is 0 and the expectation after the tip closes fails.
        WaitUntil([&] { return g_read.size() == 1; }, 10000);
        seen.readWhileIdle = g_read.size();
        // RecordingReader returns at once and never sets this flag, so a reading in progress is
        // played by setting it by hand.
        Speech.SpeechBusy = 1;
        PressKey(ok, VK_F12);
        // Esc goes after F12 on purpose. Once its stop request is seen, the earlier F12 has been
        // dealt with too, so a count still at 1 means that it was ignored and not merely late.
        PressKey(ok, VK_ESCAPE);
        WaitUntil([&] { return Speech.SpeechStopRequest == 1; }, 10000);
        settled();
        seen.readWhileBusy = g_read.size();
        seen.stopAfterEsc = Speech.SpeechStopRequest;
        seen.openAfterEsc = IsWindowVisible(tip) != FALSE;
        Speech.SpeechBusy = 0;
        // Cleared so that the 1 expected after the tip has closed must come from the close itself
        // and not from the first Esc.
        Speech.SpeechStopRequest = 0;
        PressKey(ok, VK_ESCAPE);
        ModalDriver::WaitClosed(tip);
    });
    ShowTipWindow(MainWindow, "HELP", "Read me.");
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(seen.readWhileIdle, 1u);
    EXPECT_EQ(seen.readWhileBusy, 1u);
    // Fatal, because the next line indexes the first element and would read past an empty list.
    ASSERT_FALSE(g_read.empty());
    EXPECT_EQ(g_read[0], "Read me.");
    EXPECT_EQ(seen.stopAfterEsc, 1);
    EXPECT_TRUE(seen.openAfterEsc);
    EXPECT_EQ(Speech.SpeechStopRequest, 1);  // closing stops any reading
}

// The tip must keep its own text through a reading that alters the string it was given, and
// through a refused close. Both readers must therefore receive "Read me." twice.
TEST_F(NoticeBoxTest, F12ReadsTheTipsOwnTextAfterAReadingAndAfterACloseTheReadingHeldOff) {
    using namespace TipId;
    const ReadAloudHandler readers[] = {RecordingReader, RewritingReader};
    for (ReadAloudHandler reader : readers) {
        SCOPED_TRACE(reader == RecordingReader ? "plain reader" : "rewriting reader");
        g_read.clear();
        // The close at the end of the first pass leaves the stop request at 1. Without this reset
        // the second pass would take that old value for the answer to its own WM_CLOSE.
        Speech = {};
        SetReadAloudHandler(reader);
        bool openAfterClose = false;
        ModalDriver driver(Text, [&](HWND tip) {
            HWND ok = GetDlgItem(tip, Ok);
            PressKey(ok, VK_F12);
            WaitUntil([&] { return g_read.size() == 1; }, 10000);
            // The close box while a reading goes on only stops the reading.
            Speech.SpeechBusy = 1;
            PostMessageA(tip, WM_CLOSE, 0, 0);
            WaitUntil([&] { return Speech.SpeechStopRequest == 1; }, 10000);
            SendMessageA(tip, WM_NULL, 0, 0);
            openAfterClose = IsWindowVisible(tip) != FALSE;
            // Ends the played reading and withdraws the stop request together, so that the next
            // F12 finds the tip idle and the Esc after it really closes.
            Speech = {};
            PressKey(ok, VK_F12);
            WaitUntil([&] { return g_read.size() == 2; }, 10000);
            PressKey(ok, VK_ESCAPE);
            ModalDriver::WaitClosed(tip);
        });
        ShowTipWindow(MainWindow, "HELP", "Read me.");
        ASSERT_TRUE(driver.Seen());
        EXPECT_TRUE(openAfterClose);
        // Comparing the whole list also catches a third reading, or an altered second one such as
        // "<spoken>".
        EXPECT_EQ(g_read, (std::vector<std::string>{"Read me.", "Read me."}));
    }
}
