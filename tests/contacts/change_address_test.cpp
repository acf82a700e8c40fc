// The change-your-address dialog, driven as a user would: the two boxes typed, Start, Cancel, Esc,
// F10; the address book file read back byte by byte.
#include "contacts/change_address.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "base/paths.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/record_fields.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "toolkit/dialog.h"

namespace {

using testing_support::ClassOf;
using testing_support::TextOf;

// The steps find the controls by these numbers, so they have to match the ids the dialog gives its
// controls.
enum : int { IdFromLabel = 4401, IdToLabel = 4402, IdOld = 4405, IdNewAddress = 4406, IdCancel = 4409, IdStart = 4410 };

using testing_support::Pad;

// A record byte by byte: address, name, own name, signature, own address, greetings, photo.
std::string ChangeRecord(const std::string& to, const std::string& name, const std::string& own) {
    // Eleven fields of 64 bytes and one of 60 make 764; the zero byte, the bar and the line break
    // bring the record to 768. The own address is the sixth field, at offset 320, and the only one
    // the change may touch.
    std::string r = Pad(to, 64) + Pad(name, 64) + Pad("nick", 64) + Pad("Me", 64) + Pad("sig", 64) + Pad(own, 64) +
                    Pad("Dear", 64) + Pad("You wrote", 64) + Pad("Bye", 64) + Pad("ann.jpg", 64) + Pad("[t]", 64) +
                    Pad("Home", 60);
    // The zero is added by count, because the literal "\0" would be taken as an empty string and
    // the record would be a byte short.
    return r + std::string(1, '\0') + "|\r\n";
}

// Atomic because the handler sets it on the dialog's thread while the steps poll it from theirs.
// It stands outside the tests because the handler is a lambda without captures.
std::atomic<HWND> g_captured{nullptr};

class ChangeAddress : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        folder_ = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        ProgramFolder = folder_;
        AppPaths.AddressBookPath = folder_ + "om-abook.dat";
        book_ = ChangeRecord("ann@example.com", "Ann", "Me@Old.example") + ChangeRecord("bob@example.com", "Bob", "work@old.example") +
                ChangeRecord("cy@example.com", "Cy", "  ME@old.example  ");
        other_ = ChangeRecord("dee@example.com", "Dee", "me@old.example");
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.AddressBookPath, book_));
        ASSERT_TRUE(testing_support::WriteBytes(folder_ + "om-abook2.dat", other_));
    }
    void TearDown() override {
        // The F10 test installs a handler that would outlast it, so it is taken out here before
        // another test presses keys in a dialog.
        SetScreenCaptureHandler(nullptr);
        testing_support::DeleteTree(folder_);
    }
    std::string Read(const std::string& name) const {
        std::string bytes;
        testing_support::ReadBytes(folder_ + name, bytes);
        return bytes;
    }
    // Runs the dialog; the steps get it once it is up, from another thread.
    int Run(std::function<void(HWND)> steps) {
        // The driver must exist before the call below, which blocks until the dialog closes. That
        // call returns the number of records changed, 0 when the dialog was canceled.
        ModalDriver driver(IdOld, std::move(steps));
        const int changed = ChangeOwnAddressEverywhere(nullptr);
        EXPECT_TRUE(driver.Seen());
        return changed;
    }
    static void Type(HWND dlg, int id, const std::string& text) {
        // Sent, not posted, so the box holds the text when this returns and the characters stay
        // valid for the whole call.
        SendMessageA(GetDlgItem(dlg, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Start, typed boxes and all; the click is handled when this returns.
    static void Start(HWND dlg, const std::string& oldAddress, const std::string& newAddress) {
        Type(dlg, IdOld, oldAddress);
        Type(dlg, IdNewAddress, newAddress);
        ModalDriver::Click(dlg, IdStart);
    }

    std::string folder_, book_, other_;
};

TEST_F(ChangeAddress, TheOldAddressInAnyCaseAndWithBlanksChangesInEveryRecordOfTheBookInUseOnly) {
    BoxAnswers boxes;
    const int changed = Run([](HWND dlg) { Start(dlg, " me@OLD.Example ", "  New@Example.org "); });
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{" 2 records changed."});
    // Only the own address of the matching records; other fields, the order and the count stay.
    const std::string expected = ChangeRecord("ann@example.com", "Ann", "New@Example.org") +
                                 ChangeRecord("bob@example.com", "Bob", "work@old.example") +
                                 ChangeRecord("cy@example.com", "Cy", "New@Example.org");
    EXPECT_EQ(Read("om-abook.dat"), expected);
    EXPECT_EQ(Read("om-abook2.dat"), other_) << "another address book keeps the old address";
}

TEST_F(ChangeAddress, OneRecordIsStillCountedInThePluralAndNoMatchNamesTheAddressAsTyped) {
    const struct {
        std::string typed;
        int changed;
        std::string text;
    } cases[] = {
        {"WORK@old.example", 1, " 1 records changed."},
        {" Nobody@Old.example", 0, "No  Nobody@Old.example found..."},
    };
    for (const auto& c : cases) {
        // The first case rewrites the file, so each case starts from the full book again.
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.AddressBookPath, book_));
        BoxAnswers boxes;
        HWND seen = nullptr;
        EXPECT_EQ(Run([&](HWND dlg) {
                      seen = dlg;
                      Start(dlg, c.typed, "new@example.org");
                  }),
                  c.changed)
            << c.typed;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_FALSE(IsWindow(seen)) << "the dialog closes after telling: " << c.typed;
        if (c.changed == 0) EXPECT_EQ(Read("om-abook.dat"), book_);
    }
}

// Each box is left blank in turn with the other filled in, so each is tested by itself. Later both
// hold usable addresses when Cancel, Esc or the close box is used, so it is the way of closing
// that keeps the book unchanged and the count at 0.
TEST_F(ChangeAddress, ABlankBoxLeavesTheDialogOpenAndCancelEscAndTheCloseBoxChangeNothing) {
    BoxAnswers boxes;
    bool openAfterBlankOld = false, openAfterBlankNew = false;
    EXPECT_EQ(Run([&](HWND dlg) {
                  Type(dlg, IdOld, "   ");
                  Type(dlg, IdNewAddress, "new@example.org");
                  // SendMessage returns once the dialog has dealt with the click, so the
                  // visibility read next tells whether Start closed it.
                  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IdStart, BN_CLICKED), 0);
                  openAfterBlankOld = IsWindowVisible(dlg) != 0;
                  Type(dlg, IdOld, "me@old.example");
                  Type(dlg, IdNewAddress, "  ");
                  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IdStart, BN_CLICKED), 0);
                  openAfterBlankNew = IsWindowVisible(dlg) != 0;
                  Type(dlg, IdNewAddress, "new@example.org");
                  ModalDriver::Click(dlg, IdCancel);
              }),
              0);
    EXPECT_TRUE(openAfterBlankOld);
    EXPECT_TRUE(openAfterBlankNew);
    // The unary plus turns each lambda into a plain function pointer. Without it the two have
    // different types, and the braced list could not be looped over.
    for (auto close : {+[](HWND dlg) { testing_support::PressKey(GetDlgItem(dlg, IdOld), VK_ESCAPE); },
                       +[](HWND dlg) { PostMessageA(dlg, WM_CLOSE, 0, 0); }}) {
        EXPECT_EQ(Run([&](HWND dlg) {
                      Type(dlg, IdOld, "me@old.example");
                      Type(dlg, IdNewAddress, "new@example.org");
                      close(dlg);
                  }),
                  0);
    }
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(Read("om-abook.dat"), book_);
}

TEST_F(ChangeAddress, TheDialogShowsItsControlsInDialogUnitsAndF10CapturesIt) {
    SetScreenCaptureHandler([](HWND w) { g_captured = w; });
    g_captured = nullptr;
    struct Control {
        int id;
        const char* className;
        const char* text;
        RECT units;  // left, top, right, bottom
    };
    const Control controls[] = {
        {IdFromLabel, "Static", "Change Your E-Mail address from:", {6, 10, 196, 20}},
        {IdOld, "Edit", "", {6, 20, 154, 33}},
        {IdToLabel, "Static", "To:", {6, 35, 196, 45}},
        {IdNewAddress, "Edit", "", {6, 45, 154, 58}},
        {IdCancel, "XPBUTTON", "Cancel", {6, 65, 37, 78}},
        {IdStart, "XPBUTTON", "Start", {123, 65, 154, 78}},
    };
    std::string caption;
    RECT client{}, clientUnits{0, 0, 160, 85};
    std::vector<RECT> places, expected;
    HWND dlg = nullptr;
    Run([&](HWND d) {
        dlg = d;
        caption = TextOf(d);
        GetClientRect(d, &client);
        MapDialogRect(d, &clientUnits);
        for (const Control& c : controls) {
            HWND w = GetDlgItem(d, c.id);
            EXPECT_EQ(ClassOf(w), c.className) << c.id;
            EXPECT_EQ(TextOf(w), c.text) << c.id;
            RECT r;
            GetWindowRect(w, &r);
            MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
            places.push_back(r);
            RECT u = c.units;
            // Mapped while the dialog is open, because its font sets the scale from units to
            // pixels. The actual place was moved from screen to client coordinates above, so the
            // two can be compared edge by edge.
            MapDialogRect(d, &u);
            expected.push_back(u);
        }
        EXPECT_TRUE(testing_support::SaveWindowPicture(d, testing_support::TestProgramFolder() + "change_address.bmp"));
        // The key goes to the edit box, yet the handler has to be given the dialog. The wait
        // stands before Cancel so that the capture can happen while the dialog is still there.
        testing_support::PressKey(GetDlgItem(d, IdOld), VK_F10);
        testing_support::WaitUntil([] { return g_captured != nullptr; }, 5000);
        ModalDriver::Click(d, IdCancel);
    });
    EXPECT_EQ(caption, " Change in all records...");
    EXPECT_EQ(client.right, clientUnits.right);
    EXPECT_EQ(client.bottom, clientUnits.bottom);
    for (size_t k = 0; k < places.size(); ++k) {
        EXPECT_EQ(places[k].left, expected[k].left) << controls[k].id;
        EXPECT_EQ(places[k].top, expected[k].top) << controls[k].id;
        EXPECT_EQ(places[k].right, expected[k].right) << controls[k].id;
        EXPECT_EQ(places[k].bottom, expected[k].bottom) << controls[k].id;
    }
    EXPECT_EQ(g_captured.load(), dlg) << "F10 captures the dialog";
}

// The suite has a name of its own, since a plain TEST can't share one with TEST_F. No fixture runs
// here, so the toolkit is set up again, and no book is prepared because the dialog is only opened
// and canceled.
TEST(ChangeAddressAlone, TheFocusStartsInTheOldAddress) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    HWND focus = nullptr, old = nullptr;
    ModalDriver driver(IdOld, [&](HWND dlg) {
        old = GetDlgItem(dlg, IdOld);
        // GetFocus would answer for the calling thread, and the steps run on a different one from
        // the dialog. GetGUIThreadInfo takes the thread to ask about, and it fails unless the size
        // field is filled in first.
        GUITHREADINFO info{sizeof info};
        GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &info);
        focus = info.hwndFocus;
        ModalDriver::Click(dlg, IdCancel);
    });
    ChangeOwnAddressEverywhere(nullptr);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(focus, old);
}

}  // namespace
