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
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_watch.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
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

// The file picker's answer: g_pickAnswer when set, else nothing chosen; and the requests it was
// opened with.
std::vector<FilePick> g_picks;
std::string g_pickAnswer;
FilePicked AnswerMakerPicker(HWND, const FilePick& pick) {
    g_picks.push_back(pick);
    if (g_pickAnswer.empty()) return {};
    return {1, g_pickAnswer};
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
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));  // the object list, registered at start-up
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
        g_pickAnswer.clear();
        SetCardPaneBrowser({BindPane, RecordCall});
        SetPageViewer(RecordView);
        SetFilePicker(AnswerMakerPicker);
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
    // The object list's rows as shown.
    static std::vector<std::string> Rows(HWND w) {
        HWND grid = GetDlgItem(w, ObjectList);
        std::vector<std::string> rows;
        for (int row = 1, n = GridRowCount(grid); row <= n; ++row) rows.push_back(GridGetText(grid, 1, row));
        return rows;
    }
    // A click on a row of the object list as the grid reports it.
    static void ClickRow(HWND w, int row) {
        GridNotifyRecord record{};
        record.grid = GetDlgItem(w, ObjectList);
        record.controlId = ObjectList;
        record.code = GN_CLICK;
        record.column = 1;
        record.row = row;
        SendMessageA(w, WM_NOTIFY, ObjectList, reinterpret_cast<LPARAM>(&record));
    }
    // Picks the list's entry and closes the list; gives how many refreshes that caused.
    static size_t Choose(HWND w, int list, const char* entry) {
        HWND box = GetDlgItem(w, list);
        SendMessageA(box, CB_SETCURSEL,
                     SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry)), 0);
        const size_t before = Navigations();
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(list, CBN_CLOSEUP), reinterpret_cast<LPARAM>(box));
        return Navigations() - before;
    }
    static std::string Chosen(HWND w, int list) {
        HWND box = GetDlgItem(w, list);
        const LRESULT i = SendMessageA(box, CB_GETCURSEL, 0, 0);
        if (i < 0) return "(none)";
        char text[64] = {};
        SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Three small pictures in the cards folder; their paths.
    std::vector<std::string> WritePictures() const {
        std::vector<std::string> paths;
        for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) {
            paths.push_back(folder + "cards\\" + name);
            EXPECT_TRUE(testing_support::WriteBytes(paths.back(), testing_support::BitmapFileBytes(4, 3, 255, 0)));
        }
        return paths;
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

// A card with three pictures, a link and a message, for the object area.
std::string ObjectCard(const std::vector<std::string>& pictures) {
    return "Message=Hi\r\n[Message]\r\nFontFace=Arial\r\nFontSize=10\r\nHorPerc=10\r\nVertPerc=20\r\nFromRight=1\r\nFromBottom=2\r\n"
           "[Music]\r\nURL=http://example.com/s.mp3\r\nURLHorPerc=5\r\n[Images]\r\nNumber=3\r\n"
           "0001_Image=" + pictures[0] + "\r\n0001_MarqueeDelay=1\r\n0001_ZIndex=4\r\n0001_LeftPerc=12.5\r\n"
           "0002_Image=" + pictures[1] + "\r\n0002_IsMarquee=1\r\n0002_MarqueeDirection=3\r\n0002_ZIndex=7\r\n"
           "0003_Image=" + pictures[2] + "\r\n0003_TopPerc=0\r\n";
}

// The object list shows the card's objects; a click shows one in the panel and stores the panel
// into the picture shown before; Remove takes out the selected object, Add puts in a new picture
// with the defaults of a new one.
TEST_F(CardMakerTest, ObjectListSelectsRemovesAndAdds) {
    const std::vector<std::string> pictures = WritePictures();
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.GreetingCardPath, ObjectCard(pictures)));
    Settings.Colors.MainBkgColor = RGB(255, 255, 240);  // for the screenshot
    Settings.Colors.MainBorderColor = RGB(160, 160, 160);
    BoxAnswers boxes;
    std::vector<std::string> atStart, opened, afterRemovals;
    std::string cardAfterClicks, cardAfterRemovals;
    Run([&](HWND w) {
        atStart = Rows(w);
        EXPECT_EQ(Click(w, OpenLast), 1u);
        opened = Rows(w);

        ClickRow(w, 1);
        EXPECT_EQ(ShownText(w, ObjectName), " one.bmp");
        EXPECT_EQ(ShownText(w, ZIndex) + "|" + ShownText(w, Delay) + "|" + ShownText(w, PanelHorPos), "4|50|12.5");
        EXPECT_EQ(Chosen(w, Marquee), "no");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, Delay)));
        ClickRow(w, 2);
        EXPECT_EQ(Chosen(w, Marquee), "yes");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, Delay)));
        EXPECT_EQ(Chosen(w, Direction), "up");
        EXPECT_EQ(ShownText(w, MarqueeWidthLabel), "Height:");
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "card-maker-objects.bmp");
        EXPECT_EQ(Click(w, ZIndexMinus), 1u);
        EXPECT_EQ(ShownText(w, ZIndex), "6");
        ClickRow(w, 4);
        EXPECT_EQ(ShownText(w, ObjectName), " Link to URL");
        EXPECT_EQ(ShownText(w, PanelHorPos), "5.0");
        ClickRow(w, 5);
        EXPECT_EQ(ShownText(w, ObjectName), " Textbox");
        EXPECT_EQ(Chosen(w, PanelFromBottom), "from bottom");
        cardAfterClicks = Card();

        // Textbox, then (nothing selected after the refill) nothing, then picture 1 and the link.
        EXPECT_EQ(Click(w, Remove), 1u);
        EXPECT_EQ(ShownText(w, Editor), "");
        EXPECT_EQ(Click(w, Remove), 0u);
        ClickRow(w, 1);
        EXPECT_EQ(Click(w, Remove), 1u);
        ClickRow(w, 3);
        EXPECT_EQ(Click(w, Remove), 1u);
        EXPECT_EQ(ShownText(w, URL), "");
        afterRemovals = Rows(w);
        cardAfterRemovals = Card();

        g_pickAnswer = pictures[0];
        EXPECT_EQ(Click(w, Add), 1u);
    });
    EXPECT_EQ(atStart, std::vector<std::string>{""});
    EXPECT_EQ(opened, (std::vector<std::string>{"one.bmp", "two.bmp", "three.bmp", "Link to URL", "Textbox"}));
    // Picture 1's delay of 1 was shown as 50 and kept when picture 2 was clicked.
    EXPECT_TRUE(Has(cardAfterClicks, "\r\n0001_MarqueeDelay=50\r\n")) << cardAfterClicks;
    EXPECT_TRUE(Has(cardAfterClicks, "\r\n0002_ZIndex=6\r\n"));
    EXPECT_EQ(afterRemovals, (std::vector<std::string>{"two.bmp", "three.bmp"}));
    EXPECT_TRUE(Has(cardAfterRemovals, "\r\nNumber=2\r\n0001_Image=" + pictures[1] + "\r\n")) << cardAfterRemovals;
    EXPECT_TRUE(Has(cardAfterRemovals, "\r\n0002_Image=" + pictures[2] + "\r\n"));
    EXPECT_TRUE(Has(cardAfterRemovals, "Message=\r\n"));
    EXPECT_TRUE(Has(cardAfterRemovals, "\r\nURL=\r\n"));
    // The new picture: no trace of the removed picture 1 that had the same file.
    const std::string card = Card();
    EXPECT_TRUE(Has(card, "\r\nNumber=3\r\n")) << card;
    EXPECT_TRUE(Has(card, "\r\n0003_Image=" + pictures[0] + "\r\n0003_LeftRight=1\r\n0003_TopBottom=1\r\n0003_Width=4\r\n"
                          "0003_Height=3\r\n"));
    EXPECT_TRUE(Has(card, "\r\n0003_TopPerc=50.0\r\n0003_LeftPerc=50.0\r\n0003_ZIndex=0\r\n0003_FrameWidth=0\r\n"
                          "0003_FrameColor=-1\r\n0003_FrameStyle=9\r\n0003_IsMarquee=0\r\n0003_MarqueeBehavior=1\r\n"
                          "0003_MarqueeDirection=0\r\n0003_MarqueeAmount=0\r\n0003_MarqueeDelay=0\r\n"));
    ASSERT_FALSE(g_picks.empty());
    EXPECT_EQ(g_picks.back().filter, ".png.gif.jpg.jpe.wmf.bmp");
    EXPECT_EQ(Settings.Folders.CardPict, pictures[0]);
}

// Acting on nothing selected asks for a selection and resets the lists; the text box's panel and
// its own area move together.
TEST_F(CardMakerTest, CompassMovesTheSelectedObject) {
    const std::vector<std::string> pictures = WritePictures();
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.GreetingCardPath, ObjectCard(pictures)));
    BoxAnswers boxes;
    std::vector<std::string> steps;
    size_t boxesBeforeOpen = 0;
    Run([&](HWND w) {
        EXPECT_EQ(Click(w, CompassUp), 0u);
        EXPECT_EQ(Choose(w, Direction, "down"), 0u);
        EXPECT_EQ(Chosen(w, Direction), "left");
        EXPECT_EQ(Choose(w, Marquee, "yes"), 0u);
        EXPECT_EQ(Chosen(w, Marquee), "no");
        EXPECT_EQ(Click(w, FrameColorPick), 0u);
        boxesBeforeOpen = boxes.Texts().size();
        EXPECT_EQ(Click(w, OpenLast), 1u);

        ClickRow(w, 5);  // the text box, measured from the bottom: up adds
        EXPECT_EQ(Click(w, CompassUp), 1u);
        EXPECT_EQ(ShownText(w, PanelVertPos) + "|" + ShownText(w, VertPos), "21.0|21.0");
        EXPECT_EQ(Click(w, CompassDownRight), 1u);
        EXPECT_EQ(ShownText(w, PanelVertPos) + "|" + ShownText(w, PanelHorPos) + "|" + ShownText(w, HorPos),
                  "20.0|11.0|11.0");
        EXPECT_EQ(Choose(w, PanelFromBottom, "from top"), 1u);
        EXPECT_EQ(Chosen(w, FromBottom), "from top");
        EXPECT_EQ(Click(w, CompassUp), 1u);
        EXPECT_EQ(ShownText(w, VertPos), "19.0");

        // The step: up to 2.0, back down to .1 and no further.
        for (int id : {StepPlus, StepMinus, StepMinus, StepMinus}) {
            EXPECT_EQ(Click(w, id), 0u);
            steps.push_back(ShownText(w, MoveStep));
        }
        for (int i = 0; i < 9; ++i) Click(w, StepMinus);
        steps.push_back(ShownText(w, MoveStep));

        ClickRow(w, 3);  // picture 3 at the top: up goes beyond it, 30 steps of .1 come back exactly
        EXPECT_EQ(Click(w, CompassUpLeft), 1u);
        EXPECT_EQ(ShownText(w, PanelVertPos) + "|" + ShownText(w, PanelHorPos), "-.1|-.1");
        for (int i = 0; i < 31; ++i) Click(w, CompassDown);
        EXPECT_EQ(ShownText(w, PanelVertPos), "3.0");

        EXPECT_EQ(TypeAndLeave(w, ZIndex, "-3"), 1u);
        EXPECT_EQ(TypeAndLeave(w, FrameWidth, "2"), 1u);
        EXPECT_EQ(TypeAndLeave(w, FrameColor, "12"), 1u);
        EXPECT_EQ(ShownText(w, FrameColor), "120000");
        EXPECT_EQ(Choose(w, FrameStyle, "Dashed"), 1u);
        EXPECT_EQ(Choose(w, Marquee, "yes"), 1u);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, Amount)));
        EXPECT_EQ(TypeAndLeave(w, Amount, "0"), 0u);
        EXPECT_EQ(ShownText(w, Amount), "1");
        EXPECT_EQ(TypeAndLeave(w, Delay, "0"), 1u);
        EXPECT_EQ(ShownText(w, Delay), "50");
        EXPECT_EQ(Choose(w, Direction, "up"), 1u);
        EXPECT_EQ(ShownText(w, MarqueeWidthLabel), "Height:");

        // A wrong stacking order is refused with its message and stores nothing.
        const size_t before = Navigations();
        TypeAndLeave(w, ZIndex, "3a");
        EXPECT_TRUE(WaitUntil([&] { return boxes.Texts().size() == boxesBeforeOpen + 2; }, 10000));
        EXPECT_EQ(Navigations(), before);
    });
    ASSERT_GE(boxes.Texts().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(boxes.Texts()[i], "First select an item in the list, please.");
    EXPECT_EQ(boxes.Texts().back(), "Only numbers and minus character are allowed.");
    EXPECT_EQ(steps, (std::vector<std::string>{"2.0", "1.0", ".9", ".8", ".1"}));
    const std::string card = Card();
    EXPECT_TRUE(Has(card, "\r\nHorPerc=11\r\nVertPerc=19\r\n")) << card;
    EXPECT_TRUE(Has(card, "\r\n0003_TopPerc=3.0\r\n0003_LeftPerc=-.1\r\n0003_ZIndex=-3\r\n0003_FrameWidth=2\r\n"
                          "0003_FrameColor=18\r\n0003_FrameStyle=3\r\n0003_IsMarquee=1\r\n0003_MarqueeBehavior=1\r\n"
                          "0003_MarqueeDirection=3\r\n0003_MarqueeAmount=1\r\n0003_MarqueeDelay=50\r\n"));
}

// Wine's own colour and font dialogs, answered as a user would: the frame colour of a picture,
// then the text box's font; a cancelled colour dialog applies nothing.
TEST_F(CardMakerTest, TheRealColourAndFontDialogs) {
    const std::vector<std::string> pictures = WritePictures();
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.GreetingCardPath, ObjectCard(pictures)));
    BoxAnswers boxes;
    std::string fontLine, frameAfterCancel, faceShown;
    bool colorSeen = false, fontSeen = false;
    Run([&](HWND w) {
        EXPECT_EQ(Click(w, OpenLast), 1u);
        ClickRow(w, 1);
        {
            WindowWatch watch("Color", [&](HWND d) {
                const int fields[] = {706, 707, 708};  // red, green and blue
                const char* values[] = {"10", "20", "30"};
                for (int i = 0; i < 3; ++i) SetDlgItemTextA(d, fields[i], values[i]);
                PostMessageA(d, WM_COMMAND, IDOK, 0);
            });
            EXPECT_EQ(Click(w, FrameColorPick), 1u);
            colorSeen = watch.Seen();
        }
        EXPECT_EQ(ShownText(w, FrameColor), "0A141E");
        {
            WindowWatch watch("Font", [&](HWND d) {
                WaitUntil([&] { return !WindowWatch::TextOf(GetDlgItem(d, 1138)).empty(); }, 10000);
                const struct {
                    int id;
                    const char* entry;
                } choices[] = {{1136, "Arial"}, {1137, "Bold"}, {1138, "14"}};  // face, style, size
                for (const auto& c : choices) {
                    HWND list = GetDlgItem(d, c.id);
                    const LRESULT i = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(c.entry));
                    if (i == CB_ERR) continue;  // a face Wine does not list: the one it shows stays
                    SendMessageA(list, CB_SETCURSEL, i, 0);
                    SendMessageA(d, WM_COMMAND, MAKEWPARAM(c.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
                }
                faceShown = WindowWatch::TextOf(GetDlgItem(d, 1136));
                PostMessageA(d, WM_COMMAND, IDOK, 0);
            });
            EXPECT_EQ(Click(w, FontPick), 1u);
            fontSeen = watch.Seen();
        }
        fontLine = ShownText(w, FontLine);

        dialogs.chooseColor = [](HWND, COLORREF& color) {
            color = RGB(1, 2, 3);
            return false;
        };
        SetCardMakerDialogs(dialogs);
        EXPECT_EQ(Click(w, FrameColorPick), 0u);
        frameAfterCancel = ShownText(w, FrameColor);
    });
    EXPECT_TRUE(colorSeen);
    EXPECT_TRUE(fontSeen);
    EXPECT_EQ(fontLine, faceShown + ",  14pt Bold ");
    EXPECT_EQ(frameAfterCancel, "0A141E");
    const std::string card = Card();
    EXPECT_TRUE(Has(card, "\r\n0001_FrameColor=" + std::to_string(RGB(10, 20, 30)) + "\r\n")) << card;
    EXPECT_TRUE(Has(card, "\r\nFontFace=" + faceShown + "\r\nFontSize=14\r\nFontItalic=0\r\nFontBold=1\r\n")) << card;
}

// F11 offers the colour under the cursor, here a red window, and Yes puts it on the clipboard.
TEST_F(CardMakerTest, F11OverARedWindowOffersItsColour) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = "CardMakerRedProbe";
    RegisterClassA(&wc);
    HWND red = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 600, 500,
                               120, 80, nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(red);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    BoxAnswers boxes({"Yes"});
    Run([&](HWND w) {
        SetWindowPos(red, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(red, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetCursorPos(660, 540);
        // The red window must be drawn on the screen before F11 reads it.
        EXPECT_TRUE(WaitUntil([&] {
            SetWindowPos(red, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            RedrawWindow(red, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            HDC screen = GetDC(nullptr);
            const COLORREF pixel = GetPixel(screen, 660, 540);
            ReleaseDC(nullptr, screen);
            return pixel == RGB(255, 0, 0);
        }, 10000));
        testing_support::PressKey(GetDlgItem(w, URL), VK_F11);
        ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts().empty(); }, 10000));
    });
    DestroyWindow(red);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Color: FF0000\r\n\r\nCopy to Clipboard?");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    const std::string copied = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, "FF0000");
}

// Two states of the preview as a browser shows them: a framed picture moved by the compass, then
// the same picture scrolling.
TEST_F(CardMakerTest, PreviewStatesInChromium) {
    const std::vector<std::string> pictures = WritePictures();
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.GreetingCardPath, ObjectCard(pictures)));
    Settings.Colors.MainBkgColor = RGB(255, 255, 240);
    Settings.Colors.MainBorderColor = RGB(160, 160, 160);
    BoxAnswers boxes;
    std::vector<std::string> previews;
    Run([&](HWND w) {
        EXPECT_EQ(Click(w, OpenLast), 1u);
        ClickRow(w, 1);
        for (int i = 0; i < 5; ++i) Click(w, CompassDownRight);
        // Typed and left; the focus is not followed here, so that this long test may run beside others.
        for (const auto& [id, text] : {std::pair{ZIndex, "-3"}, {FrameWidth, "3"}, {FrameColor, "00ff00"}}) {
            SetWindowTextA(GetDlgItem(w, id), text);
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
        }
        EXPECT_EQ(Choose(w, FrameStyle, "Solid"), 1u);
        previews.push_back(Page());
        EXPECT_EQ(Choose(w, Marquee, "yes"), 1u);
        previews.push_back(Page());
    });
    ASSERT_EQ(previews.size(), 2u);
    const std::string system = folder + "OM_Data\\OM_System\\";
    const std::string page = AppPaths.CardPagePath.substr(AppPaths.CardPagePath.rfind('\\') + 1);
    const struct {
        const char* name;
        const char* shows;
    } states[] = {{"card-maker-framed", "z-index:-3"}, {"card-maker-scrolling", "<marquee"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(states[i].name);
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.CardPagePath, previews[i]));
        const testing_support::ChromiumRun run = testing_support::ShowInChromium(
            system, page, states[i].name, std::string(states[i].name) + ".png", true);
        ASSERT_TRUE(run.finished) << run.errors;
        EXPECT_TRUE(Has(run.dom, "one.bmp")) << run.dom;
        EXPECT_TRUE(Has(run.dom, states[i].shows)) << run.dom;
    }
    // The picture itself scrolls in the second state: one marquee more than in the first.
    auto marquees = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("<marquee"); at != std::string::npos; at = text.find("<marquee", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(marquees(previews[1]), marquees(previews[0]) + 1);
    EXPECT_TRUE(Has(Card(), "\r\n0001_TopPerc=5.0\r\n0001_LeftPerc=17.5\r\n")) << Card();
}
