// The table wizard opened for real in a temporary program folder and driven as a user would: the
// file picker, folder chooser and page viewer answered through their seams, the file-name prompt
// and the message boxes answered on screen; om-wizard.ini, the web folder and om.htm read back.
#include "cards/wizard_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shell.h"
#include "cards/page_scrollbar.h"
#include "cards/slides_file.h"
#include "cards/wizard_options.h"
#include "cards/wizard_settings.h"
#include "support/box_answers.h"
#include "support/chromium_page.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "toolkit/choosers.h"
#include "toolkit/palette.h"

using namespace WizardId;
using testing_support::FileOrMissing;
using testing_support::Press;
using testing_support::TextOf;
using testing_support::TypeAndLeave;
using testing_support::WaitUntil;

namespace {

// Each pick takes one entry from the front, so a test queues its answers in the order the window
// will ask. Once the queue is empty the picker acts as if cancelled.
std::deque<std::string> g_nextPicks;    // the picker's next choices; "" cancels
std::deque<std::string> g_folders;  // the folder chooser's next answers
std::vector<std::string> g_folderStarts;
std::vector<std::string> g_pagesShown;  // page|contents of every page shown

FilePicked AnswerWizardPicker(HWND, const FilePick&) {
    FilePicked picked;
    if (!g_nextPicks.empty()) {
        picked.path = g_nextPicks.front();
        picked.selected = !picked.path.empty();
        g_nextPicks.pop_front();
    }
    return picked;
}
// The start folder is noted even when there is no answer to give, so a test can also check where a
// cancelled chooser began.
std::string AnswerFolder(HWND, const std::string&, const std::string& start) {
    g_folderStarts.push_back(start);
    if (g_folders.empty()) return "";
    const std::string answer = g_folders.front();
    g_folders.pop_front();
    return answer;
}
// The contents are read at the moment the page is shown, because a later page may be written to
// the same file.
void RecordPageShown(HWND, const std::string& page, PageSource) { g_pagesShown.push_back(page + "|" + FileOrMissing(page)); }

std::string Text(HWND dlg, int id) { return TextOf(GetDlgItem(dlg, id)); }

// Only sets the text and does not leave the field, so the checks that run on leaving are not
// triggered. TypeAndLeave is there for those.
void Type(HWND dlg, int id, const std::string& text) { SetWindowTextA(GetDlgItem(dlg, id), text.c_str()); }
void ChooseMode(HWND dlg, int id) {
    // Moves the mark between the two buttons but does not notify the window. The press that
    // follows does that, and the window then swaps its transition lists.
    CheckRadioButton(dlg, OneImage, SlideShow, id);
    Press(dlg, id);
}
// CB_SETCURSEL sends no selection notice to the window, so a test that uses this relies on the
// choice being read from the list later.
void SelectEntry(HWND dlg, int id, int index) { SendMessageA(GetDlgItem(dlg, id), CB_SETCURSEL, index, 0); }

// Every field and list of the window by id, as it shows it.
std::map<int, std::string> FieldsById(HWND dlg) {
    std::map<int, std::string> fields;
    // Ids in the range without a control are left out of the map. Looking one up later with []
    // gives an empty text, not an error.
    for (int id = 9459; id <= 9537; ++id)
        if (HWND c = GetDlgItem(dlg, id)) fields[id] = TextOf(c);
    return fields;
}

// Waits, bounded, for a window holding the control; null when none came.
HWND WaitForWindowWith(int id) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = ModalDriver::Find(id)) != nullptr; }, 10000, 20);
    return found;
}

// Opens the real window against a temporary program folder. Global settings, paths and seams are
// set up before each test, and a test then writes the files the window will load, passes its steps
// to Run and checks what was saved or shown after the window has closed.
class WizardWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        // Switched off for the tests and on again in TearDown.
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        ProgramTitle = "Ostra Mail VOVU";
        HexColorChars = "0123456789ABCDEFabcdef#";
        ScreenMetrics.ScreenWidth = 1280;
        folder = testing_support::NewTempFolderPath("wizard");
        // Parents first again: "pics" has to exist before "pics\a" and "pics\b" can be made.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System", folder + "pics",
                                     folder + "pics\\a", folder + "pics\\b", folder + "web"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        Settings = SettingsValues{};
        Settings.Font.TextBoxFace = "Arial";
        Settings.Font.TextBoxSize = 12;
        WizardSettings = WizardSettingsValues{};
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
        PageScrollbarColors = ScrollbarColorSet{};
        // The queues and records are globals, so answers left unused by one test would otherwise
        // be given in the next.
        g_nextPicks.clear(), g_folders.clear(), g_folderStarts.clear(), g_pagesShown.clear();
        SetFilePicker(AnswerWizardPicker);
        SetFolderChooser(AnswerFolder);
        SetPageViewer(RecordPageShown);
    }
    void TearDown() override {
        SetFilePicker(nullptr);
        SetFolderChooser(nullptr);
        SetPageViewer(nullptr);
        SetAutoCursorEnabled(true);
        WizardSettings = WizardSettingsValues{};
        testing_support::DeleteTree(folder);
    }
    // Writes a small bitmap below the temporary folder and returns its full path. Different sizes
    // or colours give different bytes, which lets a test tell whose copy lies in the web folder.
    std::string Picture(const std::string& relative, int w, int h, COLORREF fill = RGB(0, 0, 200)) {
        const std::string path = folder + relative;
        EXPECT_TRUE(testing_support::WriteBytes(path, testing_support::BitmapFileBytes(w, h, fill, RGB(200, 0, 0))));
        return path;
    }
    // Writes the file the window will load, with default scrollbar colours. A failed assertion in
    // here leaves only this helper, so the calling test goes on.
    void WriteSettings(const WizardSettingsValues& w) {
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.WizardSettingsPath, WriteWizardText(w, TextboxScrollbarColorSet{})));
    }
    // Replaces the whole slide list, so a second call does not add to the first.
    void WriteSlides(const std::vector<std::string>& paths) {
        std::string bytes;
        for (const std::string& p : paths) bytes += SlideRecordText(p);
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.SlideListPath, bytes));
    }
    // The settings file as read back.
    WizardSettingsValues Saved() const {
        // Goes through the reader, so what a test sees has already lost the blanks around values,
        // and empty times show as their defaults. To check the exact text, a test looks at
        // WizardSettings instead.
        WizardSettingsValues w;
        TextboxScrollbarColorSet colors;
        ReadWizardText(FileOrMissing(AppPaths.WizardSettingsPath), w, colors);
        return w;
    }
    // Runs the wizard with the steps; Cancel closes it when they left it open.
    TableWizardOutcome Run(const std::function<void(HWND)>& steps) {
        // Has to exist before the window opens, because ShowTableWizard does not return until the
        // window is closed. The driver waits for a window holding the Message control and runs the
        // steps while it is open.
        ModalDriver driver(Message, [&](HWND dlg) {
            steps(dlg);
            // Closing by Cancel also saves, which is why tests can look at Saved() after steps
            // that never close the window themselves.
            if (IsWindow(dlg)) ModalDriver::Click(dlg, WizardId::Cancel);
        });
        const TableWizardOutcome outcome = ShowTableWizard(nullptr);
        // Fails when the window never came up. Otherwise the steps would not have run and a test
        // could pass on its starting values.
        EXPECT_TRUE(driver.Seen());
        return outcome;
    }
    std::string folder;
};

}  // namespace

TEST_F(WizardWindowTest, WithoutASettingsFileEveryListShowsItsFirstEntry) {
    std::map<int, std::string> fields;
    bool oneImage = false, slideListShown = true, revealShown = false;
    // The values are copied out while the window is open, since its controls no longer exist once
    // Run returns.
    Run([&](HWND dlg) {
        fields = FieldsById(dlg);
        oneImage = IsDlgButtonChecked(dlg, OneImage) == BST_CHECKED;
        slideListShown = IsWindowVisible(GetDlgItem(dlg, SlideTransitions));
        revealShown = IsWindowVisible(GetDlgItem(dlg, RevealTransitions));
    });
    EXPECT_TRUE(oneImage);
    EXPECT_FALSE(slideListShown);
    EXPECT_TRUE(revealShown);
    EXPECT_EQ(fields[Placement], "Vertical - Image Top");
    EXPECT_EQ(fields[RevealTransitions], "    No Transition");
    EXPECT_EQ(fields[FontText], "Arial,  12pt Normal ");
    // Slots 0 to 10 have a colour, a style and a scroll list. Slots 11 and 12, the sound and the
    // main picture, have only a name box among these, hence the separate loop to 13.
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(fields[StyleList(k)], "none");
        EXPECT_EQ(fields[ScrollList(k)], "No scroll");
        EXPECT_EQ(fields[ColorCode(k)], "000000");
    }
    for (int k = 0; k < 13; ++k) EXPECT_EQ(fields[NameBox(k)], "") << k;
}

// Both rounds store the same text. The slide list ignores the blanks and finds "  Fade", while the
// reveal list has no such entry and shows its first one.
TEST_F(WizardWindowTest, TheStoredTransitionIsShownInTheListOfItsMode) {
    const struct {
        const char* slideShow;
        int visible;
        const char* shown;
    } cases[] = {{"1", SlideTransitions, "  Fade"}, {"0", RevealTransitions, "    No Transition"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slideShow);
        WizardSettingsValues w;
        w.SlideShow = c.slideShow;
        w.Style[12] = "Fade";  // blanks dropped: only the slide list still finds it
        WriteSettings(w);
        std::string shown;
        bool visible = false, slideShowChecked = false;
        Run([&](HWND dlg) {
            shown = Text(dlg, c.visible);
            visible = IsWindowVisible(GetDlgItem(dlg, c.visible));
            slideShowChecked = IsDlgButtonChecked(dlg, SlideShow) == BST_CHECKED;
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(visible);
        EXPECT_EQ(slideShowChecked, std::string(c.slideShow) == "1");
    }
}

// Leaving a field drops a leading "#" and fills a short code with zeros at the end, so "f8"
// becomes F80000, and empty text becomes 000000. "red" brings up the message box but stays in the
// field in capitals, where the user can correct it.
TEST_F(WizardWindowTest, ColourCodesAreTidiedOrRefusedWhenLeft) {
    WizardSettingsValues w;
    w.Color[3] = 0x123456;
    WriteSettings(w);
    BoxAnswers boxes;
    std::vector<std::string> shown;
    Run([&](HWND dlg) {
        TypeAndLeave(dlg, ColorCode(3), "#ff8800");
        shown.push_back(Text(dlg, ColorCode(3)));
        TypeAndLeave(dlg, ColorCode(3), "red");
        shown.push_back(Text(dlg, ColorCode(3)));
        TypeAndLeave(dlg, ColorCode(10), "f8");
        shown.push_back(Text(dlg, ColorCode(10)));
        TypeAndLeave(dlg, MessageColor, "");
        shown.push_back(Text(dlg, MessageColor));
        Type(dlg, ColorCode(3), "FF8800");  // put right again before Cancel collects it
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"FF8800", "RED", "F80000", "000000"}));  // shown in capitals
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Incorrect Color code..."});
    // Windows colours hold red in the lowest byte, so the code FF8800 is stored as 0x0088FF, which
    // is 35071.
    EXPECT_EQ(WizardSettings.Color[3], static_cast<int>(RGB(0xFF, 0x88, 0)));
    EXPECT_EQ(Saved().Color[10], static_cast<int>(RGB(0xF8, 0, 0)));
    // The message colour belongs to the text box font settings. The emptied code became 000000, so
    // it is 0 here.
    EXPECT_EQ(Settings.Font.TextBoxColor, 0u);
}

// Each press looks for the last filled frame and copies its picture into the next one. Two presses
// therefore fill two frames, since the first copy is the last picture for the second press.
TEST_F(WizardWindowTest, RepeatCopiesTheLastFramePictureOneFrameFurther) {
    const std::string one = Picture("pics\\one.bmp", 4, 4), two = Picture("pics\\two.bmp", 4, 4);
    struct Case {
        std::map<int, std::string> files;
        int presses;
        std::map<int, std::string> expected;  // slot -> name box after the presses
    };
    // In the first case the file in slot 5 does not exist, so that slot does not count as filled
    // and the copy goes to slot 3. The last case reaches slot 10, the last frame.
    const Case cases[] = {
        {{{1, one}, {2, two}, {5, folder + "pics\\gone.bmp"}}, 1, {{3, "two.bmp"}, {4, ""}, {5, ""}}},
        {{{1, one}, {2, two}}, 2, {{3, "two.bmp"}, {4, "two.bmp"}, {5, ""}}},
        {{{9, one}}, 1, {{10, "one.bmp"}}},
    };
    for (const Case& c : cases) {
        WizardSettingsValues w;
        for (const auto& [slot, path] : c.files) w.File[slot] = path;
        WriteSettings(w);
        // Clears what the round before left in memory, so the pictures of this round come from the
        // file just written.
        WizardSettings = WizardSettingsValues{};
        std::map<int, std::string> names;
        Run([&](HWND dlg) {
            for (int i = 0; i < c.presses; ++i) Press(dlg, Repeat);
            for (const auto& [slot, name] : c.expected) names[slot] = Text(dlg, NameBox(slot));
        });
        EXPECT_EQ(names, c.expected);
        // Checks the full paths as saved by Cancel, since the name box shows only the last part.
        // The path of the missing file must not be saved again.
        for (const auto& [slot, name] : c.expected)
            EXPECT_EQ(Saved().File[slot], name.empty() ? "" : folder + "pics\\" + name) << slot;
    }
}

TEST_F(WizardWindowTest, ResetClearsEveryFieldAndPressedAgainBringsEachBack) {
    const std::string pic = Picture("pics\\p.bmp", 4, 4), song = folder + "pics\\song.wav";
    // Only the existence of the sound file matters here, so four bytes are enough.
    ASSERT_TRUE(testing_support::WriteBytes(song, "RIFF"));
    WizardSettingsValues w;
    for (int k = 0; k <= 10; ++k) {
        w.File[k] = pic;
        // A different grey for each slot, from 0x010101 up to 0x0B0B0B. With different widths and
        // paddings too, a value brought back into the wrong slot would show.
        w.Color[k] = 0x010101 * (k + 1);
        w.Width[k] = std::to_string(k + 1);
        w.Padding[k] = std::to_string(k + 20);
        // Slot 0 uses the short outer list. It has "Solid", whereas a style it lacks would show as
        // "none" and the test would prove nothing about bringing it back.
        w.Style[k] = k == 0 ? "Solid" : "Double";
        w.Scroll[k] = "Down-Right";
    }
    w.File[11] = song;
    w.File[12] = pic;
    w.Style[12] = "23  Completely Random";
    w.Placement = "Horizontal - Image Right";
    w.Message = "Two\r\nlines";
    w.MessageColor = "FF8800";
    w.Opacity = "50";
    w.SlideShow = "0";
    WriteSettings(w);
    std::map<int, std::string> opened, cleared, restored;
    Run([&](HWND dlg) {
        opened = FieldsById(dlg);
        Press(dlg, WizardId::Reset);
        cleared = FieldsById(dlg);
        Press(dlg, WizardId::Reset);
        restored = FieldsById(dlg);
    });
    // Compares every control in the id range, so a field that Reset clears but does not bring back
    // is noticed even without a check of its own.
    EXPECT_EQ(restored, opened);
    ASSERT_EQ(opened[StyleList(0)], "Solid");  // the fixture shows what it means to
    EXPECT_EQ(opened[RevealTransitions], "23  Completely Random");
    for (int k = 0; k < 13; ++k) EXPECT_EQ(cleared[NameBox(k)], "") << k;
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cleared[ColorCode(k)], "000000");
        EXPECT_EQ(cleared[WidthBox(k)], "");
        EXPECT_EQ(cleared[MattingBox(k)], "");
        EXPECT_EQ(cleared[StyleList(k)], "none");
        EXPECT_EQ(cleared[ScrollList(k)], "No scroll");
    }
    EXPECT_EQ(cleared[WizardId::Opacity], "100");
    EXPECT_EQ(cleared[Message], "");
    EXPECT_EQ(cleared[Placement], "Vertical - Image Top");
    EXPECT_EQ(cleared[RevealTransitions], "    No Transition");
    // Cancel after the second Reset keeps everything as it was.
    const WizardSettingsValues saved = Saved();
    EXPECT_EQ(static_cast<const WizardSlotArrays&>(saved).File, w.File);
    EXPECT_EQ(saved.Style, w.Style);
    EXPECT_EQ(saved.Message, w.Message);
}

// A new opening starts the toggle afresh: its first Reset clears, whatever the last opening left.
TEST_F(WizardWindowTest, ResetStartsAfreshAtEveryOpening) {
    const std::string pic = Picture("pics\\p.bmp", 4, 4);
    WizardSettingsValues w;
    w.File[4] = pic;
    WriteSettings(w);
    Run([&](HWND dlg) { Press(dlg, WizardId::Reset); });  // cleared, then Cancel saves the empty slots
    w.File[4] = pic;
    WriteSettings(w);
    // Starts with a text no name box shows, so an empty result proves that the step ran.
    std::string afterReset = "unset";
    Run([&](HWND dlg) {
        Press(dlg, WizardId::Reset);
        afterReset = Text(dlg, NameBox(4));
    });
    EXPECT_EQ(afterReset, "");
}

// Cancel gives up the page but not the edits: they are written to the file, and the outcome stays
// empty.
TEST_F(WizardWindowTest, CancelSavesTheEditsAndBuildsNoPage) {
    WizardSettingsValues w;
    w.SlideShow = "0";
    WriteSettings(w);
    const TableWizardOutcome outcome = Run([&](HWND dlg) {
        Type(dlg, WizardId::Opacity, "70");
        Type(dlg, Message, "Hello\r\nthere");
        // An empty show time and a zero below it are both unusable, and read back as 5 and 4.
        Type(dlg, TTime, "");
        Type(dlg, VTime, "0");
        // Chosen in the list that is hidden by the change of mode just after. Only the choice in
        // the slide list may be saved.
        SelectEntry(dlg, RevealTransitions, 3);
        ChooseMode(dlg, SlideShow);
        SelectEntry(dlg, SlideTransitions, 2);
        ModalDriver::Click(dlg, WizardId::Cancel);
    });
    EXPECT_EQ(outcome.WizardResult, 0);
    EXPECT_TRUE(outcome.WizardPageText.empty());
    EXPECT_TRUE(g_pagesShown.empty());
    const WizardSettingsValues saved = Saved();
    EXPECT_EQ(saved.Opacity, "70");
    EXPECT_EQ(saved.Message, "Hello\r\nthere");
    EXPECT_EQ(saved.TTime, "5");
    EXPECT_EQ(saved.VTime, "4");
    EXPECT_EQ(saved.SlideShow, "1");
    // The transition of the list the buttons show now.
    const std::string_view slide = WizardOptions(WizardOptionGroup::SlideTransitions)[2];
    // Memory keeps the entry with its blanks and the file returns it without them, so the same
    // choice is checked in both forms.
    EXPECT_EQ(WizardSettings.Style[12], slide);
    EXPECT_EQ(saved.Style[12], slide.substr(2));  // the profile reader drops the leading blanks
    // Cleared first, so that "Test" can only come from the file loaded next. The set must
    // therefore have been saved under that name while the wizard was open.
    PageScrollbarColors.Name.clear();
    ASSERT_EQ(LoadPageScrollbarColors(), 1);
    EXPECT_EQ(PageScrollbarColors.Name, "Test");
}

// Walks through three ways OK can end early: no folder chosen, no file name given, and no slides.
// The steps run in one window, so each also shows that the refusal before it left the window
// usable.
TEST_F(WizardWindowTest, OkStopsOnEachRefusalAndKeepsTheWindowOpen) {
    WizardSettingsValues w;
    w.WEBPage = "1";
    w.WEBPageDir = "C:\\";
    WriteSettings(w);
    BoxAnswers boxes;
    std::string proposed;
    bool openAfterFolderCancel = false, openAfterNameCancel = false, openAfterNoSlides = false;
    // The first OK gets an empty answer, which cancels, and the second gets a folder.
    g_folders = {"", "D:\\Pages"};
    const TableWizardOutcome outcome = Run([&](HWND dlg) {
        Press(dlg, WizardId::Ok);  // the folder chooser answers nothing
        openAfterFolderCancel = IsWindow(dlg);
        // This time OK goes on to the file-name prompt, which has to be answered while OK is still
        // being handled.
        ModalDriver::Click(dlg, WizardId::Ok);
        if (HWND prompt = WaitForWindowWith(ChooserId::FileNameBox)) {
            proposed = Text(prompt, ChooserId::FileNameBox);
            ModalDriver::Click(prompt, ChooserId::FileNameCancel);
            ModalDriver::WaitClosed(prompt);
        }
        // Leaves time for the wizard to close if the cancelled prompt were to end it, so the check
        // is not made too early.
        Sleep(100);
        openAfterNameCancel = IsWindow(dlg);
        // Takes the folder and the prompt out of the way, so the empty slide list is the only
        // reason left to refuse.
        CheckDlgButton(dlg, WebPage, BST_UNCHECKED);
        ChooseMode(dlg, SlideShow);
        Press(dlg, WizardId::Ok);  // no slides
        openAfterNoSlides = IsWindow(dlg);
    });
    EXPECT_TRUE(openAfterFolderCancel);
    // The second chooser starts at the same place as the first, so the cancelled one did not
    // change the stored folder.
    EXPECT_EQ(g_folderStarts, (std::vector<std::string>{"C:\\", "C:\\"}));
    EXPECT_EQ(proposed, "D:\\Pages\\index.htm");
    EXPECT_TRUE(openAfterNameCancel);
    EXPECT_TRUE(openAfterNoSlides);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"SLIDE SHOW MODE\r\n\r\nPlease define some Slide Show pictures..."});
    EXPECT_EQ(outcome.WizardResult, 0);
    // The folder is kept although the prompt after it was cancelled, and in the form the chooser
    // gave it, without a closing backslash.
    EXPECT_EQ(Saved().WEBPageDir, "D:\\Pages");
}

// The web folder gets a copy of every file the page names: two pictures of one name from two
// folders get two names, a picture already in the folder stays as it is, a missing one is
// reported and left out; the page names them all bare and is written into the folder.
TEST_F(WizardWindowTest, OkInWebPageModeCopiesEveryFileIntoTheFolder) {
    // Same name, but different sizes and colours, so the copies can be told apart by their bytes.
    const std::string a = Picture("pics\\a\\same.bmp", 8, 6, RGB(1, 2, 3)), b = Picture("pics\\b\\same.bmp", 9, 7, RGB(4, 5, 6));
    const std::string inside = Picture("web\\inside.bmp", 5, 5), main = Picture("pics\\main.bmp", 30, 20);
    const std::string song = folder + "pics\\song.mid";
    ASSERT_TRUE(testing_support::WriteBytes(song, "MThd"));
    const std::string web = folder + "web", page = web + "\\index.htm";
    // An existing page makes OK ask before it replaces the file. The "Yes" given to BoxAnswers is
    // the reply to that question.
    ASSERT_TRUE(testing_support::WriteBytes(page, "old page"));
    // Read before the wizard runs, to show later that the picture already in the folder was not
    // changed.
    const std::string insideBytes = FileOrMissing(inside);
    WizardSettingsValues w;
    w.File[0] = a, w.File[1] = b, w.File[2] = inside, w.File[11] = song, w.File[12] = main;
    w.WEBPage = "1";
    WriteSettings(w);
    BoxAnswers boxes{"Yes"};
    g_folders = {web};
    std::string proposed;
    const TableWizardOutcome outcome = Run([&](HWND dlg) {
        ModalDriver::Click(dlg, WizardId::Ok);
        if (HWND prompt = WaitForWindowWith(ChooserId::FileNameBox)) {
            proposed = Text(prompt, ChooserId::FileNameBox);
            ModalDriver::Click(prompt, ChooserId::FileNameOk);
        }
        // Waits until the window has closed by itself. Returning earlier would let Run press
        // Cancel while the files are still being copied.
        ModalDriver::WaitClosed(dlg, 20000);
    });
    EXPECT_EQ(proposed, page);
    ASSERT_EQ(outcome.WizardResult, 1);
    EXPECT_EQ(outcome.WebPageMode, 1);
    EXPECT_EQ(outcome.PageFile, page);
    EXPECT_EQ(FileOrMissing(page), outcome.WizardPageText);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"This file exists...\r\n" + page + "\r\n\r\nDo you want to replace it?"});
    EXPECT_EQ(FileOrMissing(web + "\\same.bmp"), FileOrMissing(a));
    // The picture from slot 0 keeps the name and the one from slot 1 gets the number.
    EXPECT_EQ(FileOrMissing(web + "\\same-2.bmp"), FileOrMissing(b));
    EXPECT_EQ(FileOrMissing(web + "\\inside.bmp"), insideBytes);
    EXPECT_EQ(FileOrMissing(web + "\\song.mid"), "MThd");
    EXPECT_EQ(FileOrMissing(web + "\\main.bmp"), FileOrMissing(main));
    const std::string& text = outcome.WizardPageText;
    // The quotes are part of the search, so a name counts only when it fills a whole attribute. A
    // path that merely ends in the name would not match.
    for (const char* name : {"\"same.bmp\"", "\"same-2.bmp\"", "\"inside.bmp\"", "\"song.mid\"", "\"main.bmp\""})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find(folder), std::string::npos);  // no full path left in the page
    // After a finished page the folder is stored with a closing backslash, although the chooser
    // gave it without one.
    EXPECT_EQ(Saved().WEBPageDir, web + "\\");
}

// One slide is too few: the message counts it and no page is shown. With two slides the same
// button shows the page.
TEST_F(WizardWindowTest, TestShowsThePageOrSaysWhySlidesAreMissing) {
    const std::string s1 = Picture("pics\\s1.bmp", 20, 10), s2 = Picture("pics\\s2.bmp", 20, 10);
    BoxAnswers boxes;
    std::vector<size_t> viewsAfter;
    Run([&](HWND dlg) {
        Press(dlg, WizardId::Test);  // one image
        viewsAfter.push_back(g_pagesShown.size());
        ChooseMode(dlg, SlideShow);
        // Written while the window is open, so the button has to read the list at the moment it is
        // pressed and not when the window opens.
        WriteSlides({s1});
        Press(dlg, WizardId::Test);
        viewsAfter.push_back(g_pagesShown.size());
        WriteSlides({s1, s2});
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(WizardId::CmdTest, 0), 0);  // F2
        viewsAfter.push_back(g_pagesShown.size());
    });
    // One view for the single image, none added by the refused show, and one more for the two
    // slides.
    EXPECT_EQ(viewsAfter, (std::vector<size_t>{1, 1, 2}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"SLIDE SHOW MODE\r\n\r\nYou defined 1 picture for the Slide Show.\r\n\r\n"
                                                      "Please define some more pictures..."});
    ASSERT_EQ(g_pagesShown.size(), 2u);
    // rfind with start 0 can match only at the very beginning, so this says that the record starts
    // with the path of the work page and that its contents begin with a tag.
    EXPECT_EQ(g_pagesShown[0].rfind(AppPaths.WorkHtmlPath + "|<", 0), 0u);
    EXPECT_NE(g_pagesShown[0].find("omtext"), std::string::npos);
    EXPECT_NE(g_pagesShown[1].find(s2), std::string::npos);  // the slide show names both slides
    EXPECT_NE(g_pagesShown[1].find(s1), std::string::npos);
}

// Both screen sizes, each in one of the two modes: the lower window on a screen below 1024 pixels,
// every control inside it.
TEST_F(WizardWindowTest, TheWindowFitsSmallAndLargeScreens) {
    const struct {
        int screen;
        const char* mode;
        int unitsHigh;
    } cases[] = {{800, "0", 270}, {1024, "1", 312}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ScreenMetrics.ScreenWidth = c.screen;
        WizardSettingsValues w;
        w.SlideShow = c.mode;
        WriteSettings(w);
        int unitsHigh = 0;
        bool inside = false;
        Run([&](HWND dlg) {
            // Four by eight dialog units is the size of one base character. Once mapped,
            // base.bottom holds the pixels for eight units, so with 16 pixels a client height of
            // 540 gives 540 * 8 / 16 = 270 units.
            RECT base{0, 0, 4, 8}, client, ok;
            MapDialogRect(dlg, &base);
            GetClientRect(dlg, &client);
            unitsHigh = MulDiv(client.bottom, 8, base.bottom);
            GetWindowRect(GetDlgItem(dlg, WizardId::Ok), &ok);
            // Treats the rectangle as two points and moves both from screen to client coordinates,
            // where they can be compared with the client area.
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&ok), 2);
            inside = ok.bottom <= client.bottom && ok.right <= client.right;
            testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "wizard_" +
                                                        std::to_string(c.screen) + "_" + c.mode + ".bmp");
        });
        EXPECT_TRUE(inside);
        // The tolerance takes up the rounding between units and pixels.
        EXPECT_NEAR(unitsHigh, c.unitsHigh, 2);
    }
}

// The pages OK writes into a web folder, opened in headless Chromium from that folder: both kinds
// show, name only the folder's own copies, and ask for nothing beyond it.
// The requests of the proxy's log that the browser did not make for itself (its update, time and
// account services), a line each.
std::string PageRequests(const std::string& log) {
    std::string others;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        // The last line counts even when the log does not end with a line break.
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        start = end + 1;
        // The second word of a line is taken as the host. Without a blank find() gives npos, and
        // adding 1 makes that 0, so the search starts with the line itself.
        const size_t hostStart = line.find(' ') + 1;
        std::string host = line.substr(hostStart, line.find(' ', hostStart) - hostStart);
        // The scheme has to go first. The next step cuts at the first colon or slash, and would
        // leave just "http" of a full address.
        if (host.rfind("http://", 0) == 0) host = host.substr(7);
        host = host.substr(0, host.find_first_of(":/"));
        // The endings start with a dot, so a host that merely ends in the same letters is not
        // taken for one of the browser's own.
        const bool own = host.ends_with(".google.com") || host.ends_with(".googleapis.com") || host.ends_with(".gvt1.com");
        if (!line.empty() && !own) others += line + "\n";
    }
    return others;
}

class WizardPagesInBrowser : public WizardWindowTest, public testing::WithParamInterface<const char*> {};

// Runs the same steps for both kinds of page: build it through the window, open it from the web
// folder, then look at the document the browser made of it and at what it asked the proxy for.
TEST_P(WizardPagesInBrowser, TheWebFolderPageOpensAndFetchesNothing) {
    const bool slides = std::string(GetParam()) == "slides";
    const std::string outer = Picture("pics\\a\\outer.bmp", 64, 64, RGB(20, 120, 40));
    const std::string frame = Picture("pics\\b\\frame.bmp", 32, 32, RGB(200, 180, 40));
    const std::string main = Picture("pics\\main.bmp", 120, 80, RGB(30, 60, 200));
    const std::string second = Picture("pics\\b\\second.bmp", 120, 80, RGB(200, 40, 40));
    WizardSettingsValues w;
    w.File[0] = outer, w.File[1] = frame, w.File[12] = main;
    w.Width[1] = "4";
    w.Color[1] = 0x0000FF;
    w.Style[1] = "Solid";
    // Markup typed into the message has to appear as text, while the line break has to become a
    // real one. The check on the document below looks for both.
    w.Message = "Hello <b>there</b>\r\nsecond line";
    w.MessageColor = "FFFFFF";
    w.SlideShow = slides ? "1" : "0";
    w.Style[12] = slides ? "  Fade" : "23  Completely Random";
    w.WEBPage = "1";
    WriteSettings(w);
    // The first slide is also the picture in slot 12, so both kinds of page contain main.bmp and
    // can share the checks.
    if (slides) WriteSlides({main, second});
    const std::string web = folder + "web\\";
    g_folders = {web};
    const TableWizardOutcome outcome = Run([&](HWND dlg) {
        ModalDriver::Click(dlg, WizardId::Ok);
        // The prompt is accepted as it stands, so the page gets the proposed name index.htm. The
        // folder is fresh, so no question about replacing a file comes up.
        if (HWND prompt = WaitForWindowWith(ChooserId::FileNameBox)) ModalDriver::Click(prompt, ChooserId::FileNameOk);
        ModalDriver::WaitClosed(dlg, 20000);
    });
    // The test stops here if no page was made, since the browser would then have nothing to open.
    ASSERT_EQ(outcome.WizardResult, 1);
    ASSERT_EQ(FileOrMissing(web + "index.htm"), outcome.WizardPageText);
    // The kind is part of the name, so the two runs do not share a name for the run and its
    // picture.
    const std::string name = std::string("wizard-") + GetParam();
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(web, "index.htm", name, name + "-page.png", true);
    ASSERT_TRUE(run.finished) << run.errors;
    // Shows that the browser got through to the end of the body. The checks that follow then
    // search a complete document.
    EXPECT_NE(run.dom.find("</body>"), std::string::npos) << run.dom;
    EXPECT_NE(run.dom.find("Hello &lt;b&gt;there&lt;/b&gt;<br>second line"), std::string::npos) << run.dom;
    EXPECT_NE(run.dom.find("\"main.bmp\""), std::string::npos) << run.dom;
    if (slides) EXPECT_NE(run.dom.find("\"second.bmp\""), std::string::npos) << run.dom;
    EXPECT_EQ(run.dom.find(folder), std::string::npos) << run.dom;
    // Anything the page itself requested would stand here as a line, so the result has to be
    // empty. The full log is printed on failure.
    EXPECT_EQ(PageRequests(run.proxyLog), "") << run.proxyLog;
}

// The parameter is also used as the test's name, so a failure says which kind of page it was. Test
// names allow only letters, digits and underscores, which a new kind has to respect.
INSTANTIATE_TEST_SUITE_P(Kinds, WizardPagesInBrowser, testing::Values("image", "slides"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
