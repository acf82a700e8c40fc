// The greeting card maker as a user drives it, in a temporary program folder: what each field
// applies when it is left, the working card om_gcard.ini and the preview gcard.htm read back after
// every action, and the browser calls the pane receives.
#include "cards/card_maker.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "accessories/browser_host.h"
#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shell.h"
#include "cards/card_maker_values.h"
#include "cards/greeting_card.h"
#include "support/box_answers.h"
#include "support/browser_pane.h"
#include "support/chromium_page.h"
#include "support/dialog_fixture.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_watch.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"

using testing_support::FileOrMissing;
using testing_support::WaitUntil;
using namespace CardMakerId;

namespace {

std::mutex g_recorded;
std::vector<std::string> g_calls;  // "NAVIGATE path" or "REFRESH"
std::vector<std::string> g_viewed;  // pages shown full size

// The pane's calls, recorded on their way to the real browser host.
void RecordCall(IDispatch* browser, const wchar_t* method, const std::string& argument) {
    std::string name;
    for (const wchar_t* c = method; *c; ++c) name += static_cast<char>(*c);
    {
        std::lock_guard<std::mutex> lock(g_recorded);
        g_calls.push_back(argument.empty() ? name : name + " " + argument);
    }
    if (!browser) return;
    VARIANT arg = TextArgument(argument);
    CallByName(browser, method, DISPATCH_METHOD,
               argument.empty() ? std::span<const VARIANT>{} : std::span<const VARIANT>(&arg, 1));
    VariantClear(&arg);
}
IDispatch* BindPane(HWND pane) { return BindHostedBrowser(pane, false); }

// The file picker's answer: nothing chosen, and the requests it was opened with.
std::vector<FilePick> g_picks;
FilePicked AnswerPicker(HWND, const FilePick& pick) {
    g_picks.push_back(pick);
    return {};
}
void RecordView(HWND, const std::string& page, PageSource) {
    std::lock_guard<std::mutex> lock(g_recorded);
    g_viewed.push_back(page + "|" + FileOrMissing(page));
}
size_t Navigations() {
    std::lock_guard<std::mutex> lock(g_recorded);
    size_t n = 0;
    for (const std::string& c : g_calls) n += c.rfind("NAVIGATE", 0) == 0;
    return n;
}

void ClickInto(HWND control) {
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}
HWND FocusOf(HWND window) {
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}
std::string ShownText(HWND w, int id) { return testing_support::TextOf(GetDlgItem(w, id)); }

// The last card: a text box of its own and everything a new card drops.
const char* const kLastCard =
    "Message=Hello<br />there\r\n[BGImage]\r\nBGFile=\r\nWPerc=90\r\nHPerc=95\r\nLPerc=3\r\nTPerc=4\r\n"
    "1stColor=255\r\n2ndColor=65280\r\nGradient=Vert.\r\n[Border]\r\nWidth=4\r\nColor=00FF00\r\n[Message]\r\n"
    "FontFace=Verdana\r\nFontSize=16\r\nFontItalic=0\r\nFontBold=1\r\nFontColor=255\r\nFontBGColor=65535\r\n"
    "Width=40\r\nHeight=30\r\nHorPerc=12.5\r\nVertPerc=20\r\nAlign=center\r\nOpacity=80\r\nPadding=10\r\n[Music]\r\n"
    "Midi=\r\nMidiLoop=\r\nWAV=\r\nWAVLoop=\r\nURL=http://example.com/song.mp3\r\nURLFGColor=-1\r\nURLBGColor=-1\r\n"
    "[Images]\r\nNumber=0\r\n";

class CardMakerTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        testing_support::InitBrowserHost();
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        ProgramTitle = "Ostra Mail VOVU";
        BrowserProgId = "Shell.Explorer";
        HexColorChars = "0123456789ABCDEFabcdef#";
        folder = testing_support::NewTempFolderPath("cardmaker");
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System", folder + "cards"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        Settings = SettingsValues{};
        CardSettings = CardSettingsValues{};
        g_calls.clear();
        g_viewed.clear();
        g_picks.clear();
        SetCardPaneBrowser({BindPane, RecordCall});
        SetPageViewer(RecordView);
        SetFilePicker(AnswerPicker);
        dialogs = {};
        SetCardMakerDialogs(dialogs);
    }
    void TearDown() override {
        SetCardPaneBrowser({});
        SetFilePicker(nullptr);
        SetCardMakerDialogs({});
        SetPageViewer(nullptr);
        SetAutoCursorEnabled(true);
        CardSettings = CardSettingsValues{};
        testing_support::DeleteTree(folder);
    }

    // Runs the window; `steps` act on it from a helper thread, then Cancel closes it if it is open.
    GreetingCardMakerOutcome Run(const std::function<void(HWND)>& steps) {
        GreetingCardMakerOutcome outcome;
        WindowWatch watch("Greeting Card Maker", [&](HWND w) {
            ASSERT_TRUE(WaitUntil([&] { return Navigations() >= 1; }, 10000));
            steps(w);
            if (IsWindow(w)) PostMessageA(w, WM_COMMAND, MAKEWPARAM(Cancel, BN_CLICKED), 0);
        });
        outcome = ShowGreetingCardMaker(nullptr, {});
        EXPECT_TRUE(watch.Seen());
        return outcome;
    }
    // Types into the field and leaves it by a click into the background picture line; gives how
    // many refreshes that caused. Waits for the window to have handled it.
    static size_t TypeAndLeave(HWND w, int id, const std::string& text) {
        HWND field = GetDlgItem(w, id);
        ClickInto(field);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(w) == field; }, 5000)) << id;
        SetWindowTextA(field, text.c_str());
        const size_t before = Navigations();
        ClickInto(GetDlgItem(w, BGLine));
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(w) != field; }, 5000)) << id;
        SendMessageA(w, WM_NULL, 0, 0);
        return Navigations() - before;
    }
    static size_t Click(HWND w, int id) {
        const size_t before = Navigations();
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
        return Navigations() - before;
    }
    std::string Card() const { return FileOrMissing(AppPaths.GreetingCardPath); }
    std::string Page() const { return FileOrMissing(AppPaths.CardPagePath); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    std::string folder;
    CardMakerDialogs dialogs;
};

}  // namespace

// A new card keeps the last card's text box and drops the rest; Open Last... brings back the whole
// card; Cancel leaves om_gcard.ini as the last refresh wrote it.
TEST_F(CardMakerTest, StartingKeepsTheTextBoxAndOpenLastBringsTheCardBack) {
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.GreetingCardPath, kLastCard));
    std::vector<std::string> atStart, afterOpenLast;
    const int shown[] = {TextColor, TextBG, TextWidth, HorPos, Opacity, Padding, FontLine,
                         Editor,    URL,    BorderWidth, BorderColor, FirstColor, BGWidth, BGLeft};
    std::string pageAtStart, cardBeforeCancel;
    BoxAnswers boxes({"OK"});
    const GreetingCardMakerOutcome outcome = Run([&](HWND w) {
        for (int id : shown) atStart.push_back(ShownText(w, id));
        pageAtStart = Page();
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "card-maker.bmp");
        EXPECT_EQ(Click(w, OpenLast), 1u);
        for (int id : shown) afterOpenLast.push_back(ShownText(w, id));
        cardBeforeCancel = Card();
        SetWindowTextA(GetDlgItem(w, BorderWidth), "9");  // typed, never applied
    });
    EXPECT_EQ(outcome.CardMakerResult, 0);
    EXPECT_EQ(atStart, (std::vector<std::string>{"FF0000", "FFFF00", "40", "12.5", "80", "10", "Verdana,  16pt Bold ",
                                                  "", "", "", "", "", "103", "0"}));
    EXPECT_TRUE(Has(pageAtStart, "Greeting Card")) << pageAtStart;  // the introduction page
    EXPECT_EQ(afterOpenLast, (std::vector<std::string>{"FF0000", "FFFF00", "40", "12.5", "80", "10",
                                                        "Verdana,  16pt Bold ", "Hello\r\nthere",
                                                        "http://example.com/song.mp3", "4", "00FF00", "FF0000", "90",
                                                        "3"}));
    // The card names no background: it reads as the stationery folder, which is not there.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "File " + folder + "om_data\\om_stationery not found.");
    EXPECT_TRUE(Has(cardBeforeCancel, "Message=Hello<br />there\r\n"));
    EXPECT_TRUE(Has(cardBeforeCancel, "\r\nURL=http://example.com/song.mp3\r\n"));
    EXPECT_EQ(Card(), cardBeforeCancel);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.front(), "REFRESH");  // the introduction page, then the pane bound to it
    EXPECT_EQ(g_calls[1], "NAVIGATE " + AppPaths.CardPagePath);
    EXPECT_EQ(CardMakerWindow, nullptr);
}

// The applied-value memory: a field refreshes when its text differs from the one it last applied;
// out-of-range values are corrected in place.
TEST_F(CardMakerTest, FieldsRefreshWhenTheirAppliedTextChanges) {
    struct Step {
        int field;
        const char* typed;
        const char* shown;
        size_t refreshes;
    } steps[] = {
        {Opacity, "120", "100", 1}, {Opacity, "100", "100", 1}, {Opacity, "100", "100", 0},
        {Opacity, "-5", "0", 1},    {Padding, "0", "20", 1},    {Padding, "20", "20", 0},
        {BGWidth, "50", "50", 1},   {BGWidth, "50", "50", 0},   {BGTop, "5", "5", 1},
        {BGTop, "5", "5", 1},       {MidiLoop, "0", "1", 1},    {WavLoop, "x", "1", 1},
    };
    Run([&](HWND w) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(s.field) + " " + s.typed);
            EXPECT_EQ(TypeAndLeave(w, s.field, s.typed), s.refreshes);
            EXPECT_EQ(ShownText(w, s.field), s.shown);
        }
        // Enter applies every field and leaves the focus where it was.
        HWND width = GetDlgItem(w, BorderWidth);
        ClickInto(width);
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(w) == width; }, 5000));
        SetWindowTextA(width, "7");
        SetWindowTextA(GetDlgItem(w, BorderColor), "ff");
        const size_t before = Navigations();
        testing_support::PressKey(width, VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return Navigations() > before; }, 5000));
        SendMessageA(w, WM_NULL, 0, 0);
        EXPECT_EQ(FocusOf(w), width);
        EXPECT_TRUE(Has(Card(), "[Border]\r\nWidth=7\r\nColor=FF\r\n")) << Card();  // typed into an upper-case field
    });
    EXPECT_TRUE(Has(Card(), "\r\nOpacity=0\r\n")) << Card();
    EXPECT_TRUE(Has(Card(), "\r\nPadding=20\r\n"));
    EXPECT_TRUE(Has(Card(), "\r\nMidiLoop=1\r\n"));
    EXPECT_TRUE(Has(Card(), "\r\nWAVLoop=1\r\n"));
}

// Colour codes are filled up and upper-cased, wrong ones refused with the focus kept; the text
// background may stay empty.
TEST_F(CardMakerTest, ColourFieldsAreCheckedWhenLeft) {
    BoxAnswers boxes({"OK"});
    Run([&](HWND w) {
        EXPECT_EQ(TypeAndLeave(w, FirstColor, "12"), 1u);
        EXPECT_EQ(ShownText(w, FirstColor), "120000");
        EXPECT_EQ(TypeAndLeave(w, URLFG, "#abc"), 1u);
        EXPECT_EQ(ShownText(w, URLFG), "ABC000");
        EXPECT_EQ(TypeAndLeave(w, TextBG, ""), 1u);

        HWND field = GetDlgItem(w, SecondColor);
        ClickInto(field);
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(w) == field; }, 5000));
        SetWindowTextA(field, "12G");
        ClickInto(GetDlgItem(w, BGLine));
        ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts().empty(); }, 10000));
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(w) == field; }, 5000));
        EXPECT_EQ(ShownText(w, SecondColor), "12G");
        SetWindowTextA(field, "");
    });
    ASSERT_GE(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Incorrect Color code...");
    EXPECT_TRUE(Has(Card(), "\r\n1stColor=18\r\n")) << Card();  // 120000 as BBGGRR
    EXPECT_TRUE(Has(Card(), "\r\nFontBGColor=-1\r\n"));
    EXPECT_TRUE(Has(Card(), "\r\nURLFGColor=" + std::to_string(0x00C0AB) + "\r\n"));
}

// Save appends ".omc" once, asks before replacing, and reports the save.
TEST_F(CardMakerTest, SaveStoresAnOmcCardAndAsksBeforeReplacing) {
    struct Case {
        const char* typed;
        const char* stored;
        bool exists;
        const char* answer;
        bool written;
    } cases[] = {
        {"card", "card.omc", false, "", true},
        {"Card.OMC", "Card.OMC", false, "", true},
        {"old.omc", "old.omc", true, "No", false},
        {"old.omc", "old.omc", true, "Yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string cards = folder + "cards\\";
        DeleteFileA((cards + c.stored).c_str());
        if (c.exists) {
            ASSERT_TRUE(testing_support::WriteBytes(cards + c.stored, "old"));
        }
        std::string proposedFolder;
        dialogs.saveName = [&](HWND, const std::string& start, const std::string&) {
            proposedFolder = start;
            return cards + c.typed;
        };
        SetCardMakerDialogs(dialogs);
        Settings.Folders.CardBG.clear();
        BoxAnswers boxes(c.exists ? std::vector<std::string>{c.answer} : std::vector<std::string>{});
        Run([&](HWND w) {
            EXPECT_EQ(TypeAndLeave(w, URL, "http://example.com/a.mid"), 1u);
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(Save, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, Save)));
        });
        EXPECT_EQ(proposedFolder, folder + "OM_Data");
        EXPECT_EQ(Settings.Folders.CardBG, cards + c.stored);
        const std::string saved = FileOrMissing(cards + c.stored);
        if (c.written) {
            EXPECT_TRUE(Has(saved, "\r\nURL=http://example.com/a.mid\r\n")) << saved;
            EXPECT_EQ(boxes.DoneNotices(), 1);
        } else {
            EXPECT_EQ(saved, "old");
            EXPECT_EQ(boxes.DoneNotices(), 0);
        }
        if (c.exists) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], "This file exists...\r\nDo you want to replace it?");
        }
        EXPECT_FALSE(testing_support::PathExists(cards + c.stored + ".omc"));
    }
}

// The background picker, the percent steps, Mute and the link address.
TEST_F(CardMakerTest, BackgroundSoundAndLinkFields) {
    BoxAnswers boxes({"OK"});
    std::string pageMuted, cardAfterCancelledPicker;
    Run([&](HWND w) {
        SetWindowTextA(GetDlgItem(w, BGWidth), "40");
        SetWindowTextA(GetDlgItem(w, BGLeft), "7");
        EXPECT_EQ(Click(w, ChooseBackground), 1u);  // cancelled: the background is removed
        EXPECT_EQ(ShownText(w, BGWidth) + ShownText(w, BGHeight) + ShownText(w, BGLeft) + ShownText(w, BGTop),
                  "10310700");
        cardAfterCancelledPicker = Card();
        SetWindowTextA(GetDlgItem(w, BGWidth), "");
        EXPECT_EQ(Click(w, WidthPlus), 1u);
        EXPECT_EQ(ShownText(w, BGWidth), "1");
        SetWindowTextA(GetDlgItem(w, BGLeft), "0");
        EXPECT_EQ(Click(w, WidthPlus + 5), 0u);  // "-" at 0
        EXPECT_EQ(ShownText(w, BGLeft), "0");
        SetWindowTextA(GetDlgItem(w, BGTop), "2.5");
        EXPECT_EQ(Click(w, WidthPlus + 6), 1u);
        EXPECT_EQ(ShownText(w, BGTop), "3.5");

        EXPECT_EQ(Click(w, Mute), 1u);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, Play)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, Mute)));
        pageMuted = Page();
        EXPECT_EQ(Click(w, Play), 1u);

        // The warning's own loop answers the test's wait: wait for the refresh after it.
        const size_t before = Navigations();
        TypeAndLeave(w, URL, "http://example.com/it's.mp3");
        EXPECT_TRUE(WaitUntil([&] { return Navigations() == before + 1; }, 10000));
    });
    ASSERT_EQ(g_picks.size(), 1u);
    EXPECT_EQ(g_picks[0].path, folder + "OM_Data\\OM_Stationery");
    EXPECT_EQ(g_picks[0].filter, ".png.gif.jpg.jpe.wmf.bmp");
    EXPECT_TRUE(Has(cardAfterCancelledPicker, "[BGImage]\r\nBGFile=\r\nWPerc=103\r\nHPerc=107\r\nLPerc=0\r\nTPerc=0\r\n"))
        << cardAfterCancelledPicker;
    EXPECT_EQ(CardSettings.CardPreviewMuted, 0);
    EXPECT_FALSE(pageMuted.empty());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "The file name contains a single quote ( ' )\r\n\r\nYou are advised to remove that character "
                                "from the file name at the web site.");
    EXPECT_EQ(CardSettings.URL, "http://example.com/it's.mp3");
}

// The text box: size steps stop at 101, need a message, and the font dialog's choice.
TEST_F(CardMakerTest, TextBoxStepsNeedAMessageAndTheFontIsTaken) {
    dialogs.chooseFont = [](HWND, FontChoice& font) {
        font = {"Arial", 14, 1, 0};
        return 1;
    };
    SetCardMakerDialogs(dialogs);
    BoxAnswers boxes({"OK"});
    Run([&](HWND w) {
        SetWindowTextA(GetDlgItem(w, Editor), "");
        EXPECT_EQ(Click(w, TextWidthPlus), 0u);
        EXPECT_EQ(Click(w, EnterText), 0u);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, Editor)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, Pane)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, Opacity)));
        SetWindowTextA(GetDlgItem(w, Editor), "one\r\ntwo\r\nthree");
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "card-maker-editor.bmp");
        EXPECT_EQ(Click(w, EditorDone), 1u);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, Pane)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, Editor)));

        SetWindowTextA(GetDlgItem(w, TextWidth), "100");
        EXPECT_EQ(Click(w, TextWidthPlus), 1u);
        EXPECT_EQ(ShownText(w, TextWidth), "101");
        EXPECT_EQ(Click(w, TextWidthPlus), 0u);
        EXPECT_EQ(TypeAndLeave(w, TextWidth, "150"), 1u);
        EXPECT_EQ(ShownText(w, TextWidth), "150");
        SetWindowTextA(GetDlgItem(w, TextHeight), "0");
        EXPECT_EQ(Click(w, TextHeightMinus), 0u);

        EXPECT_EQ(Click(w, FontPick), 1u);
        EXPECT_EQ(ShownText(w, FontLine), "Arial,  14pt Bold ");
    });
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Text Box is empty...");
    EXPECT_TRUE(Has(Card(), "Message=one<br />two<br />three\r\n"));
    EXPECT_TRUE(Has(Card(), "\r\nFontFace=Arial\r\nFontSize=14\r\nFontItalic=0\r\nFontBold=1\r\n")) << Card();
    EXPECT_TRUE(Has(Card(), "\r\nWidth=150\r\n"));
    EXPECT_TRUE(Has(Page(), "three")) << Page();
}

// Test and F2 show the full page, then the preview is written again; Done writes the full page.
TEST_F(CardMakerTest, TestShowsTheFullPageAndDoneKeepsTheCard) {
    std::vector<std::string> previews;
    const GreetingCardMakerOutcome outcome = Run([&](HWND w) {
        EXPECT_EQ(TypeAndLeave(w, URL, "http://example.com/x.mp3"), 1u);
        previews.push_back(Page());
        EXPECT_EQ(Click(w, CardMakerId::Test), 1u);
        previews.push_back(Page());
        const size_t before = Navigations();
        testing_support::PressKey(GetDlgItem(w, URL), VK_F2);
        EXPECT_TRUE(WaitUntil([&] { return Navigations() > before; }, 5000));
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(Done, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, Done)));
    });
    EXPECT_EQ(outcome.CardMakerResult, 1);
    ASSERT_EQ(g_viewed.size(), 2u);
    const std::string full = g_viewed[0].substr(g_viewed[0].find('|') + 1);
    EXPECT_EQ(g_viewed[0].substr(0, g_viewed[0].find('|')), AppPaths.CardPagePath);
    EXPECT_NE(full, previews[0]);  // the full page, not the reduced one
    EXPECT_EQ(previews[0], previews[1]);
    EXPECT_EQ(Page(), full);
    EXPECT_TRUE(Has(Card(), "\r\nURL=http://example.com/x.mp3\r\n"));
    const testing_support::ChromiumRun run = testing_support::ShowInChromium(
        folder + "OM_Data\\OM_System\\", AppPaths.CardPagePath.substr(AppPaths.CardPagePath.rfind('\\') + 1),
        "card-maker-full", "card-maker-full.png", true);
    EXPECT_TRUE(run.finished) << run.errors;
}
