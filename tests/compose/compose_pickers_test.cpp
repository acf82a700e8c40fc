// The compose window's choosers: the four media choosers through the file picker, the plain-text
// question, the message font, the blind-copy list, the random Mail-Me picture and the editor font.
#include "compose/compose_pickers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/file_pick.h"
#include "base/font_choice.h"
#include "base/font_text.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/editor_font.h"
#include "compose/compose_window.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "support/address_book_answers.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/file_pick_answers.h"
#include "themes/theme_state.h"
#include "toolkit/message_box.h"
#include "toolkit/path_parts.h"

namespace {

using Step = std::function<void(HWND)>;

// A step that finds what it waits for not there yet (a chooser still open) asks to run again at
// the next tick.
bool g_retry = false;
// Called from within a step; Compose reads the flag once the step returns, so a step should
// collect nothing after asking to run again.
void Retry() { g_retry = true; }

using testing_support::PostPress;

// The file picker as the choosers reach it: records what it was asked and gives the set answer.
using testing_support::AnswerPick;
using testing_support::g_answer;
using testing_support::g_asked;

// Opens the real compose window over a temporary program folder and drives it by steps, with the
// file picker replaced by a recorder. The settings, theme and message are globals, so SetUp gives
// the ones these tests depend on a known value.
class ComposePickersTest : public testing::Test {
protected:
    testing_support::AddressBookAnswers addressBook;  // cancels every opening
    void SetUp() override {
        testdlg::InitToolkit();
        REGISTEREGPCLASS("EGRID32");
        // The rich edit class exists only once its library is loaded; without it a window holding
        // such a control can't be created.
        LoadLibraryA("riched32.dll");
        SetAutoCursorEnabled(false);
        ProgramFolder = program.Path();
        AppPaths = AppPathSet{};
        AppPaths.AddressBookPath = program.Path() + "om-abook.dat";
        AppPaths.WorkingThemePath = program.Path() + "om-theme.tmp";
        AccountFilePath = program.Path() + "om-srv50.dat";
        Settings = SettingsValues{};
        Settings.Font.EditorBackGroundColor = RGB(255, 255, 255);
        Settings.Name.YourTagOption = "3";
        OutgoingMessage.Subject.clear();
        OutgoingMessage.Body.clear();
        CurrentThemeName = "Default";
        // The compose window opens as a reply, so there has to be a message to answer.
        SetCurrentMessageText("From: Ann <ann@example.com>\r\nSubject: Lunch\r\n\r\nHi\r\n");
        SetComposeWindowStandIn(nullptr);
        // The recorder's list and answer are globals too, and would otherwise carry over from the
        // test before.
        g_asked.clear();
        g_answer = {};
        SetFilePicker(AnswerPick);
        MainWindow = CreateWindowExA(0, "Static", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 740, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    }
    // The picker is taken out before the window goes, and MainWindow is cleared so that no later
    // code uses a dead handle. The pump then works off messages still waiting.
    void TearDown() override {
        SetFilePicker(nullptr);
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        testdlg::Pump(nullptr);
    }
    // Opens a reply window, runs the steps in it, then closes it.
    void Compose(std::vector<Step> steps) {
        // Wraps the steps in the form WindowSteps wants, where the return value tells whether a
        // step is finished.
        std::vector<testing_support::WindowSteps::Step> run;
        for (Step& step : steps)
            run.push_back([step = std::move(step)](HWND d) {
                // Cleared before every run; otherwise one request to wait would keep the step
                // repeating for ever.
                g_retry = false;
                step(d);
                return !g_retry;
            });
        // The closing press is the last step, because the call that opens the window has to come
        // back before the test can check anything.
        run.push_back([](HWND d) { PostPress(d, ComposeId::Done); return true; });
        testing_support::WindowSteps steps_([] { return ComposeShown.window; }, 15000);
        steps_.Run(std::move(run), [] { OpenComposeWindow(MainWindow, ComposeOpening{}); });
        // A step that never got its turn would leave its captured strings empty, so this is
        // checked before the caller compares them.
        EXPECT_TRUE(steps_.AllRan());
        EXPECT_FALSE(steps_.Forced());
    }

    TempFolder program;
};

// One medium with its controls and the two places its file name lives: the setting, which
// remembers the last choice, and the theme field, which puts the medium in the message.
struct MediaRow {
    const char* name;
    int button, field;
    // Points into the global settings, so the test can preset and read the value through the row.
    std::string* setting;
    std::string* themeField;
    const char* filter;
    const char* chosen;
};

std::vector<MediaRow> MediaRows() {
    return {
        {"stationery", ComposeId::StationeryButton, ComposeId::StationeryField, &Settings.Folders.Stationery,
         &CurrentTheme.YourStationery, ".png.gif.jpg.jpe.wmf.bmp", "C:\\pics\\sea.jpg"},
        // The music chooser takes a .wav as well.
        {"music", ComposeId::MidiButton, ComposeId::MidiField, &Settings.Folders.Midi, &CurrentTheme.YourMidi,
         ".mid.wav", "C:\\tunes\\bell.wav"},
        {"sound", ComposeId::WavButton, ComposeId::WavField, &Settings.Folders.Wav, &CurrentTheme.YourWAV, ".wav",
         "C:\\sounds\\ding.wav"},
        {"mail-me", ComposeId::MailMeButton, ComposeId::MailMeField, &Settings.Folders.MailMe,
         &CurrentTheme.MailToPicture, ".png.gif.jpg.jpe.wmf.bmp", "C:\\me\\wave.gif"},
    };
}

TEST_F(ComposePickersTest, EachMediaChooserStoresTheChoiceAndCancelTakesItOutOfTheMessageOnly) {
    for (const MediaRow& row : MediaRows()) {
        SCOPED_TRACE(row.name);
        *row.setting = "C:\\start\\old.file";
        *row.themeField = "C:\\start\\old.file";
        // Emptied for each medium, since the checks below count and index the requests from zero.
        g_asked.clear();
        std::string shown, afterCancel;
        Compose({
            [&](HWND d) {
                // The answer is set before the press is posted, because the picker runs later,
                // when the window handles the message. The 1 stands for a choice made, the 0
                // further down for Cancel.
                g_answer = {1, row.chosen};
                PostPress(d, row.button);
            },
            [&](HWND d) {
                // Read one step after the press, when the posted message has been handled.
                shown = ControlText(d, row.field);
                // A cancelled picker can still hand back the path last looked at. This one must
                // turn up in neither the setting nor the theme.
                g_answer = {0, "C:\\elsewhere\\browsed.file"};
                PostPress(d, row.button);
            },
            [&](HWND d) { afterCancel = ControlText(d, row.field) + "|"; },
        });
        // Both presses must have reached the picker, and the lines below would index past the end
        // if they hadn't.
        ASSERT_EQ(g_asked.size(), 2u);
        EXPECT_EQ(g_asked[0].path, "C:\\start\\old.file");
        EXPECT_EQ(g_asked[0].filter, row.filter);
        EXPECT_EQ(g_asked[1].path, row.chosen);  // the chooser opens at the last choice
        // The field shows the file name without its folder, "sea.jpg" for the stationery.
        EXPECT_EQ(shown, FileNameFromPath(row.chosen));
        // Cancel: the medium leaves the message, the setting still names the file.
        EXPECT_EQ(afterCancel, "|");
        EXPECT_EQ(*row.themeField, "");
        EXPECT_EQ(*row.setting, row.chosen);
    }
}

// Checks that the question comes before the picker: after No the picker isn't opened at all, after
// Yes it is opened once.
TEST_F(ComposePickersTest, ThePlainTextThemeAsksFirstAndNoLeavesEverythingAsItWas) {
    struct Case {
        int button;
        const char* answer;
        const char* question;
        size_t picks;
    };
    const std::vector<Case> cases = {
        {ComposeId::StationeryButton, "No", "Are you sure you want to insert a picture?", 0},
        {ComposeId::MailMeButton, "No", "Are you sure you want to insert a picture?", 0},
        {ComposeId::MidiButton, "No", "embedded music/sound in a message.", 0},
        {ComposeId::WavButton, "Yes", "Are you sure you want to insert music?", 1},
    };
    for (const Case& c : cases) {
        // The odd capitals show that the theme name is recognised without regard to case.
        CurrentThemeName = "plain Text";
        Settings.Folders = FoldersKeys{};
        // A marker in all four fields, so that a field cleared or overwritten after No shows up.
        CurrentTheme.YourStationery = CurrentTheme.MailToPicture = CurrentTheme.YourMidi = CurrentTheme.YourWAV = "kept";
        g_asked.clear();
        g_answer = {1, "C:\\x\\new.wav"};
        // Made before the window opens, so that it is ready to answer the question when it
        // appears.
        BoxAnswers boxes({c.answer});
        Compose({[&](HWND d) { PostPress(d, c.button); },
                 [&](HWND) {
                     // The press is only posted, so the question may not have come up yet. Without
                     // the wait, the closing step could run ahead of it.
                     if (boxes.Texts().empty()) Retry();
                 }});
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(c.question), std::string::npos) << boxes.Texts()[0];
        EXPECT_NE(boxes.Texts()[0].find("The PLAIN TEXT THEME was designed for times when it IS important TO NOT have"),
                  std::string::npos);
        EXPECT_EQ(g_asked.size(), c.picks);
        if (c.picks == 0) {
            EXPECT_EQ(CurrentTheme.YourStationery + CurrentTheme.MailToPicture + CurrentTheme.YourMidi, "keptkeptkept");
        }
    }
}

// Cancels the system's font dialog of this process as soon as it shows; counts the dialogs.
class FontDialogCanceller {
public:
    // The thread starts at once and polls until the destructor, so one object covers one run of
    // the window. It has to be a second thread because the test's own is held inside the modal
    // font dialog.
    FontDialogCanceller() : worker_([this] { Work(); }) {}
    // The flag must be set before the join, or the loop would never end. Destroying a thread that
    // hasn't been joined would end the program.
    ~FontDialogCanceller() {
        stop_ = true;
        worker_.join();
    }
    int Seen() const { return seen_; }

private:
    void Work() {
        while (!stop_) {
            HWND found = nullptr;
            // A callback for Windows can't capture anything, so the address of the result travels
            // through the LPARAM.
            EnumWindows([](HWND w, LPARAM p) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                char cls[32] = {};
                GetClassNameA(w, cls, sizeof cls);
                // The class name alone would fit any standard dialog, so the process, visibility
                // and a control of the font dialog are checked as well.
                if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(cls) == "#32770" &&
                    GetDlgItem(w, 1136)) {  // the face list of the font dialog
                    *reinterpret_cast<HWND*>(p) = w;
                    // Stops the enumeration at the first match.
                    return FALSE;
                }
                return TRUE;
            }, reinterpret_cast<LPARAM>(&found));
            // A dialog may still be visible on the next round after its Cancel. Remembering the
            // handle keeps it from being counted and cancelled twice.
            if (found && found != last_) {
                last_ = found;
                ++seen_;
                // Posted rather than sent, so the worker doesn't wait on the thread that owns the
                // dialog.
                PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(20);
        }
    }
    HWND last_ = nullptr;
    // Atomic because the test thread reads it while the worker runs; last_ belongs to the worker
    // alone and needs no such care.
    std::atomic<int> seen_{0};
    std::atomic<bool> stop_{false};
    // Declared last because members are set up in this order: the thread uses the ones above as
    // soon as it starts.
    std::thread worker_;
};

TEST_F(ComposePickersTest, ACancelledFontDialogRebuildsTheDescriptionFromTheUnchangedFont) {
    CurrentTheme.Face = "Arial";
    CurrentTheme.Size = 12;
    struct Case {
        int bold, italic;
        const char* description;
    };
    for (const Case& c : std::vector<Case>{{1, 1, "Arial,  12pt Bold Italic "}, {0, 0, "Arial,  12pt Normal "}}) {
        CurrentTheme.Bold = c.bold;
        CurrentTheme.Italic = c.italic;
        FontDialogCanceller canceller;
        // Stays outside the steps so that the last one can fill it and the check after the window
        // has closed can read it.
        std::string description;
        Compose({
            [](HWND d) { SetDlgItemTextA(d, ComposeId::FontField, "stale"); PostPress(d, ComposeId::FontButton); },
            [&](HWND d) {
                description = ControlText(d, ComposeId::FontField);
                // "stale" is a mark no real description equals; while it stands, the font command
                // hasn't finished.
                if (description == "stale") Retry();  // the dialog is still open
            },
        });
        // Exactly one dialog was opened, so the description came from the cancelled dialog and not
        // from some other route.
        EXPECT_EQ(canceller.Seen(), 1);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(CurrentTheme.Face, "Arial");
        EXPECT_EQ(CurrentTheme.Size, 12);
    }
}

TEST_F(ComposePickersTest, CancellingTheBlindCopyChooserKeepsWhatWasTyped) {
    std::string after;
    // The count is compared with its value before the window opens, so earlier openings don't
    // matter.
    const int before = addressBook.Openings();
    Compose({
        [](HWND d) { SetDlgItemTextA(d, ComposeId::Bcc, "ann@example.com;bob@example.com"); },
        [](HWND d) { PostPress(d, ComposeId::BccButton); },
        [&](HWND d) {
            // Until the address book has come and gone.
            if (addressBook.Openings() == before || testing_support::ThreadWindowWith(addressBook.Cancel)) return Retry();
            // Read only once the count has risen and the address book's window is gone, so the
            // text is what the cancelled chooser left.
            after = ControlText(d, ComposeId::Bcc);
        },
    });
    EXPECT_EQ(addressBook.Openings(), before + 1);
    EXPECT_EQ(after, "ann@example.com;bob@example.com");
    // The typed list also reaches the outgoing message, not just the field.
    EXPECT_EQ(OutgoingMessage.Bcc, "ann@example.com;bob@example.com");
}

TEST(MailMePictureAtRandom, EveryGifJpgAndBmpComesUpAndNothingElse) {
    TempFolder folder;
    for (const char* name : {"one.gif", "two.gif", "three.jpg", "four.bmp", "five.png", "six.wmf"}) folder.Write(name, "x");
    // The setting names a file, but it is that file's folder the pick is made from.
    Settings.Folders.MailMe = folder.Path() + "one.gif";
    std::set<std::string> seen;
    // With four candidates picked evenly, the chance that one stays out of 400 draws is far below
    // anything that could happen in practice.
    for (int k = 0; k < 400; ++k) seen.insert(PickMailMePictureAtRandom());
    const std::set<std::string> expected = {folder.Path() + "one.gif", folder.Path() + "two.gif",
                                            folder.Path() + "three.jpg", folder.Path() + "four.bmp"};
    // Comparing whole sets checks both halves: every wanted file came up, and the .png and .wmf
    // never did.
    EXPECT_EQ(seen, expected);

    TempFolder empty;
    empty.Write("only.png", "x");
    Settings.Folders.MailMe = empty.Path() + "only.png";
    // The folder has a picture, but none of a wanted type, so the result is empty and not the file
    // the setting names.
    EXPECT_EQ(PickMailMePictureAtRandom(), "");
}

TEST(EditorFont, HeightFromPointsAtTheScreensResolutionAndTheOtherSettings) {
    // 10 points at 96 pixels per inch are 10 x 96 / 72 = 13.3 pixels, rounded to 13. The minus
    // sign tells Windows to match the character height instead of the cell height.
    EXPECT_EQ(FontHeightForPoints(10, 96), -13);
    Settings.Font.EditorFace = "Courier New";
    Settings.Font.EditorSize = 10;
    Settings.Font.EditorBold = 1;
    Settings.Font.EditorItalic = 0x101;  // only the low byte counts
    HFONT font = CreateEditorFont();
    ASSERT_NE(font, nullptr);
    LOGFONTA f{};
    GetObjectA(font, sizeof f, &f);
    // GetObjectA has copied the description, so the font can be freed before the checks.
    DeleteObject(font);
    // Uses the screen's own resolution, so the test holds on displays that aren't set to 96.
    EXPECT_EQ(f.lfHeight, FontHeightForPoints(10, ScreenPixelsPerInch()));
    // The bold setting of 1 becomes a weight of 800, not the usual 700 of FW_BOLD.
    EXPECT_EQ(f.lfWeight, 800);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_STREQ(f.lfFaceName, "Courier New");
}

}  // namespace
