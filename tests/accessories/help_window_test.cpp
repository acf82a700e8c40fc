// The help colours window on a real help folder: the style sheet it writes while open and after,
// its fields and buttons, the page reloads it asks its browser for and the launch of Preview.
#include "accessories/help_window.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/program_start.h"
#include "base/settings.h"
#include "support/box_answers.h"
#include "support/browser_pane.h"
#include "support/chromium_page.h"
#include "support/dialog_fixture.h"
#include "support/program_folder.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_watch.h"
#include "toolkit/dialog.h"

namespace {

using namespace HelpWindowId;
using testing_support::WaitUntil;

struct BrowserCall {
    std::string method, argument;
};
// Written on the window's thread, read by the steps on theirs.
std::mutex g_recorded;
// Kept in the order the calls came, so an index taken with CallCount() marks a point in time: what
// lies behind it was called later.
std::vector<BrowserCall> g_calls;
std::vector<ProgramStart> g_launches;

// Stands in for the browser through SetHelpBrowserRecorder. Both strings are copied under the
// lock, as the steps may be counting calls on their own thread at that moment.
void RecordCall(const std::string& method, const std::string& argument) {
    std::lock_guard<std::mutex> lock(g_recorded);
    g_calls.push_back({method, argument});
}
// Starts nothing and returns true, so the caller goes on as after a launch that worked.
bool RecordHelpLaunch(const ProgramStart& start) {
    std::lock_guard<std::mutex> lock(g_recorded);
    g_launches.push_back(start);
    return true;
}
// Taken just before an action; the number is then the index from which ReloadedSince looks.
size_t CallCount() {
    std::lock_guard<std::mutex> lock(g_recorded);
    return g_calls.size();
}
// Made to be handed to WaitUntil as its condition. It takes the lock itself, and std::mutex is not
// recursive, so it must not be called with g_recorded already held.
bool Launched() {
    std::lock_guard<std::mutex> lock(g_recorded);
    return !g_launches.empty();
}

// A help page that reads back what the style sheet made of its body and its link.
const char* const kHelpPage =
    "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"om-info.css\"></head><body>"
    "<div class=\"title\">Help</div><p>Read the <a id=\"l\" href=\"#top\">first steps</a>.</p><pre id=\"out\"></pre>"
    "<script>var b = getComputedStyle(document.body), a = getComputedStyle(document.getElementById('l'));"
    "document.getElementById('out').textContent = 'body=' + b.color + ';back=' + b.backgroundColor + ';link=' + "
    "a.color + ';size=' + b.fontSize + ';';</script></body></html>";

std::string FileText(const std::string& path) {
    std::string text;
    testing_support::ReadBytes(path, text);
    return text;
}

// A click into a control: the control takes the focus, the one before loses it.
void ClickInto(HWND control) {
    // Posted, so this returns before the control has seen the click. A caller that needs the focus
    // there has to wait for it with FocusOf.
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// GetFocus tells about the calling thread's own queue, and the steps run beside the window's
// thread, so the thread that owns the window is asked instead. If the query fails the zeroed
// structure gives a null handle, which equals no field.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

class HelpWindowTest : public testing::Test {
protected:
    // Sets the globals the window works from. The page is written first because its path goes into
    // AppPaths, and the recorders are installed last, over emptied lists.
    void SetUp() override {
        testdlg::InitToolkit();
        testing_support::InitBrowserHost();
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        ProgramTitle = "Ostra Mail VOVU";
        BrowserProgId = "Shell.Explorer";
        // The codes typed in the colour field test play on this set: "#12ab" is made of its
        // characters, while the G and the Z of "12G45Z" are not in it.
        HexColorChars = "0123456789ABCDEFabcdef#";
        page = folder.Write("om_help90.htm", kHelpPage);
        AppPaths = AppPathSet{};
        AppPaths.HelpIndexPath = page;
        // The page links om-info.css by its bare name, so the sheet must have exactly this name
        // and lie in the page's folder for a browser to apply it.
        AppPaths.HelpStylePath = folder.Path() + "om-info.css";
        Settings = SettingsValues{};
        // Filled by position, in the order in which Values() lists the fields. Text and scroll bar
        // values are alike here; tests that must tell them apart set their own.
        Settings.Help = {"004482", "F0F8FF", "FF0000", "004482", "92C5F7", "12"};
        ShowToolTips = 1;
        // Both lists are globals that outlive the fixture, so without clearing, a test would find
        // the calls of the one before it.
        g_calls.clear();
        g_launches.clear();
        SetHelpBrowserRecorder(RecordCall);
        SetProgramStarter(RecordHelpLaunch);
    }
    // Undoes the program-wide switches of SetUp, so that tests elsewhere in the same process are
    // not recorded and can start programs.
    void TearDown() override {
        SetHelpBrowserRecorder(nullptr);
        SetProgramStarter(nullptr);
        SetAutoCursorEnabled(true);
    }
    // Reads the settings at the moment of the call. Used after Run, it gives the sheet expected
    // for the values the window left behind.
    HelpStyleValues Values() const {
        const HelpKeys& h = Settings.Help;
        return {h.TextColor, h.BGColor, h.LinkColor, h.SCRBARColor, h.TOPBARColor, h.FontSize};
    }
    std::string Sheet() const { return FileText(AppPaths.HelpStylePath); }
    // Runs the window; `steps` act on it from a helper thread, then Done closes it.
    void Run(const std::function<void(HWND)>& steps) {
        // ShowHelpWindow holds the test's thread until the window closes, so the steps have to
        // come from the watch. An ASSERT that fails in the steps returns from their lambda alone;
        // Done is still posted after it and the test does not hang. IsWindow is asked because the
        // steps may have closed the window themselves.
        WindowWatch watch("Help Colors", [&](HWND w) {
            steps(w);
            if (IsWindow(w)) PostMessageA(w, WM_COMMAND, MAKEWPARAM(Done, BN_CLICKED), 0);
        });
        ShowHelpWindow(nullptr);
        // Steps that did not run would leave the test's variables at their starting values, so the
        // missing window is reported here by itself.
        EXPECT_TRUE(watch.Seen());
    }
    // The calls the page reload makes, from `from` on.
    static bool ReloadedSince(size_t from) {
        // Compares the whole tail, not a part of it: with from = 1 and the calls NAVIGATE,
        // NAVIGATE, REFRESH the tail is the wanted pair. An empty tail, one call, a third call or
        // the reverse order gives false, so a wait on this ends just when the reload is complete.
        std::lock_guard<std::mutex> lock(g_recorded);
        std::vector<std::string> methods;
        for (size_t i = from; i < g_calls.size(); ++i) methods.push_back(g_calls[i].method);
        return methods == std::vector<std::string>{"NAVIGATE", "REFRESH"};
    }

    TempFolder folder;
    std::string page;
};

}  // namespace

// The small set while the window is open, the large set once it is left by any road; Preview and
// F1 write the large set and open the page with the shell's default verb.
TEST_F(HelpWindowTest, TheSheetIsSmallWhileOpenAndLargeAfterEveryRoadOut) {
    // act is one way of leaving or launching. Where launches is true the window stays open after
    // it and Run's own Done closes it.
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        bool launches;
    } cases[] = {
        {"Done", [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(Done, BN_CLICKED), 0); }, false},
        {"Esc", [](HWND w) { testing_support::PressKey(GetDlgItem(w, TextColor), VK_ESCAPE); }, false},
        {"Preview", [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(Preview, BN_CLICKED), 0); }, true},
        {"F1", [](HWND w) { testing_support::PressKey(GetDlgItem(w, TextColor), VK_F1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left a large sheet behind. With the file gone, what is read below was
        // written in this case.
        DeleteFileA(AppPaths.HelpStylePath.c_str());
        g_calls.clear();
        g_launches.clear();
        std::string whileOpen, afterAct;
        Run([&](HWND w) {
            whileOpen = Sheet();
            if (std::string(c.name) == "Done") testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "help-colors.bmp");
            c.act(w);
            if (c.launches) {
                // The sheet is read once the launch is recorded and before Run closes the window,
                // so the large set found here comes from Preview or F1 and not from the closing,
                // which writes the large set too.
                EXPECT_TRUE(WaitUntil(Launched, 10000));
                afterAct = Sheet();
            }
        });
        EXPECT_EQ(whileOpen, HelpStyleSheet(Values(), HelpSizeSet::Small));
        // The comparison above has HelpStyleSheet on its expected side, so a change inside that
        // function would go unnoticed there. This literal block pins the small title down
        // independently.
        EXPECT_NE(whileOpen.find(".title {\r\n width: 100%;\r\n height:15px;\r\n padding:10px;\r\n position:absolute;\r\n"
                                 " top: 5%;\r\n left:0px;\r\n font-family:\"Trebuchet MS\";\r\n font-size:13pt;"),
                  std::string::npos);
        EXPECT_EQ(Sheet(), HelpStyleSheet(Values(), HelpSizeSet::Large));
        // The first call is the page being loaded at opening. ASSERT, because the lines below
        // index into the list.
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls[0].method, "NAVIGATE");
        EXPECT_EQ(g_calls[0].argument, page);
        if (c.launches) {
            EXPECT_EQ(afterAct, HelpStyleSheet(Values(), HelpSizeSet::Large));
            ASSERT_EQ(g_launches.size(), 1u);
            EXPECT_TRUE(g_launches[0].throughShell);
            EXPECT_EQ(g_launches[0].program, page);
            EXPECT_EQ(g_launches[0].verb, "");  // the default verb: the user's own browser
            EXPECT_EQ(g_launches[0].show, SW_SHOWNORMAL);
        } else {
            EXPECT_TRUE(g_launches.empty());
        }
    }
}

// What a colour field keeps when it is left, and a refused code keeping the old value and the
// focus; every accepted change reloads the page.
TEST_F(HelpWindowTest, ColourFieldsAreTidiedOrRefusedWhenLeft) {
    // Traced through the rows: leading # signs are dropped, letters become capitals, a short code
    // is filled with zeros on the right and a long one cut to six. "#12ab" becomes 12AB and then
    // 12AB00, "1234567" loses its 7, and an empty field becomes 000000. A character outside the
    // hex digits has the code refused, and the setting stays 004482.
    struct Case {
        const char* typed;
        const char* kept;  // the setting and the field afterwards
        bool refused;
    } cases[] = {
        {"abc", "ABC000", false}, {"", "000000", false},     {"#12ab", "12AB00", false},
        {"##ff", "FF0000", false}, {"1234567", "123456", false}, {"12G45Z", "004482", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Settings last from row to row, and the refused row expects exactly this value back.
        Settings.Help.TextColor = "004482";
        BoxAnswers boxes({"OK"});
        std::string shown;
        bool focusKept = false, reloaded = false;
        Run([&](HWND w) {
            HWND field = GetDlgItem(w, TextColor);
            ClickInto(field);
            // The check under test runs when the field loses the focus. Without having had it
            // first, the click into BGColor would take nothing away from the field.
            ASSERT_TRUE(WaitUntil([&] { return FocusOf(w) == field; }, 5000));
            SetWindowTextA(field, c.typed);
            // Counted after the text is set and before the click that leaves the field, so the
            // calls from opening the window stay out.
            const size_t before = CallCount();
            ClickInto(GetDlgItem(w, BGColor));
            if (c.refused) {
                ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts().empty(); }, 10000));
                // While the box is open the focus is in the box, so its return to the field has to
                // be waited for.
                focusKept = WaitUntil([&] { return FocusOf(w) == field; }, 5000);
                reloaded = CallCount() > before;
                SetWindowTextA(field, "004482");  // so that leaving the window passes
            } else {
                // The wait also makes the reads below come after the tidying, since the reload
                // follows the accepted change.
                reloaded = WaitUntil([&] { return ReloadedSince(before); }, 10000);
            }
            char text[32] = {};
            GetWindowTextA(field, text, sizeof text);
            shown = text;
        });
        // In the refused row the field's text is what the step itself put in, so shown is compared
        // for accepted codes alone.
        EXPECT_EQ(Settings.Help.TextColor, c.kept);
        if (c.refused) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], "Incorrect Color code...");
            EXPECT_TRUE(focusKept);
            // The space before "color" matters: it keeps scrollbar-arrow-color:# from matching,
            // whose name ends in the same letters.
            EXPECT_NE(Sheet().find(" color:#004482;"), std::string::npos);  // the sheet keeps the old colour
        } else {
            EXPECT_EQ(shown, c.kept);
            EXPECT_TRUE(reloaded);
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_NE(Sheet().find(std::string(" color:#") + c.kept + ";"), std::string::npos);
        }
    }
}

// The size is brought between 9 and 24, and the small sheet's body is 2 below it: 30 becomes 24
// with a body of 22, 5 becomes 9 with 7. Fractions survive, 10.5 giving 8.5, and an empty field
// gives 12.
TEST_F(HelpWindowTest, TheFontSizeIsKeptWithinItsLimitsAndTheSmallSheetFollowsIt) {
    struct Case {
        const char* typed;
        const char* kept;
        const char* smallBody;  // the body's size in the sheet while the window is open
    } cases[] = {{"30", "24", "22"}, {"5", "9", "7"}, {"", "12", "10"}, {"10.5", "10.5", "8.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Settings.Help.FontSize = "12";
        std::string shown, sheet;
        Run([&](HWND w) {
            HWND field = GetDlgItem(w, FontSize);
            ClickInto(field);
            ASSERT_TRUE(WaitUntil([&] { return FocusOf(w) == field; }, 5000));
            SetWindowTextA(field, c.typed);
            const size_t before = CallCount();
            ClickInto(GetDlgItem(w, TextColor));
            ASSERT_TRUE(WaitUntil([&] { return ReloadedSince(before); }, 10000));
            char text[32] = {};
            GetWindowTextA(field, text, sizeof text);
            shown = text;
            // Read while the window is still open; after Run the file holds the large set and the
            // smaller body size would be gone.
            sheet = Sheet();
        });
        EXPECT_EQ(Settings.Help.FontSize, c.kept);
        EXPECT_EQ(shown, c.kept);
        // The scroll bar arrow takes the background colour, here the F0F8FF of SetUp.
        EXPECT_NE(sheet.find(std::string("body {\r\n") + " scrollbar-arrow-color:#F0F8FF;"), std::string::npos);
        EXPECT_NE(sheet.find(std::string(" text-align:justify;\r\n font-size:") + c.smallBody + "pt;"), std::string::npos);
        // In the same small sheet .bigtext has the kept size itself, without the 2 taken off: for
        // "30" it is 24pt beside a body of 22pt.
        EXPECT_NE(sheet.find(std::string(".bigtext {\r\n font-family:\"Trebuchet MS\";\r\n font-size:") + c.kept + "pt;"),
                  std::string::npos);
    }
}

TEST_F(HelpWindowTest, DefaultSetsTheFiveColoursAndKeepsTheFontSize) {
    // Every value differs from what Default sets, so each colour has to change to pass. The 14
    // differs from the 12 of SetUp, which shows the size is left alone and not reset.
    Settings.Help = {"111111", "222222", "333333", "444444", "555555", "14"};
    std::vector<std::string> fields;
    bool reloaded = false;
    Run([&](HWND w) {
        const size_t before = CallCount();
        PostMessageA(w, WM_COMMAND, MAKEWPARAM(Default, BN_CLICKED), 0);
        // Waiting for the reload first keeps the loop below from reading fields that Default has
        // not filled yet.
        reloaded = WaitUntil([&] { return ReloadedSince(before); }, 10000);
        for (int id : {TextColor, BGColor, LinkColor, SCRBARColor, TOPBARColor, FontSize}) {
            char text[32] = {};
            GetWindowTextA(GetDlgItem(w, id), text, sizeof text);
            fields.push_back(text);
        }
    });
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(fields, (std::vector<std::string>{"004482", "F0F8FF", "FF0000", "FFFFFF", "92C5F7", "14"}));
    const HelpKeys expected = {"004482", "F0F8FF", "FF0000", "FFFFFF", "92C5F7", "14"};
    EXPECT_EQ(Settings.Help, expected);
}

// The sheet as a browser applies it to a help page: the body's text and background colours, the
// link colour and the base size of each set.
TEST_F(HelpWindowTest, TheSheetColoursAHelpPageInABrowser) {
    // No window here: the sheet is written directly from the settings. The link colour is unlike
    // the text colour so that the page shows which of the two a link at rest gets.
    Settings.Help = {"112233", "FFEEDD", "FF0000", "112233", "92C5F7", "12"};
    ASSERT_TRUE(WriteHelpStyleFile(HelpSizeSet::Large));
    testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder.Path(), "om_help90.htm", "help-large", "help-page-large.png", true);
    ASSERT_TRUE(run.finished) << run.errors;
    // Hex 11 22 33 is 17, 34, 51 and FF EE DD is 255, 238, 221. The link comes out in TextColor,
    // not in the FF0000 of LinkColor. 12pt at 96 pixels to 72 points is 16px.
    EXPECT_NE(run.dom.find("body=rgb(17, 34, 51);back=rgb(255, 238, 221);link=rgb(17, 34, 51);size=16px;"),
              std::string::npos)
        << run.dom;
    ASSERT_TRUE(WriteHelpStyleFile(HelpSizeSet::Small));
    run = testing_support::ShowInChromium(folder.Path(), "om_help90.htm", "help-small", "help-page-small.png", true);
    ASSERT_TRUE(run.finished) << run.errors;
    // The small set's body is 12 - 2 = 10pt, and 10 * 96 / 72 = 13.3333px.
    EXPECT_NE(run.dom.find(";size=13.3333px;"), std::string::npos) << run.dom;
}

// The colour dialog shows tooltips while it is open whatever the user's setting; a cancelled
// dialog changes nothing.
TEST_F(HelpWindowTest, ColorDialogClearsNoToolTipsWhileOpen) {
    ShowToolTips = 0;
    Settings.Help.LinkColor = "123456";
    // Neither 0 nor 1, so steps that stop before reading the flag cannot pass for either state.
    int tooltipsWhileOpen = -1;
    size_t callsAfter = 0, callsBefore = 0;
    Run([&](HWND w) {
        callsBefore = CallCount();
        PostMessageA(w, WM_COMMAND, MAKEWPARAM(LinkColorPick, BN_CLICKED), 0);
        HWND chooser = nullptr;
        // The chooser is recognised by its owner and not by its title: a visible top-level window
        // owned by the help window. The handle is reset on each try so that one from an earlier
        // pass is not kept.
        ASSERT_TRUE(WaitUntil([&] {
            chooser = nullptr;
            for (HWND o = GetTopWindow(nullptr); o; o = GetWindow(o, GW_HWNDNEXT))
                if (GetWindow(o, GW_OWNER) == w && IsWindowVisible(o)) chooser = o;
            return chooser != nullptr;
        }, 10000));
        tooltipsWhileOpen = ShowToolTips;
        testing_support::SaveWindowPicture(chooser, testing_support::TestProgramFolder() + "help-colors-chooser.bmp");
        PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser) || !IsWindowVisible(chooser); }, 10000));
        // A reload that should not come gives nothing to wait for, so it gets a moment to show up
        // before the calls are counted.
        Sleep(200);
        callsAfter = CallCount();
    });
    EXPECT_EQ(tooltipsWhileOpen, 1);
    EXPECT_EQ(ShowToolTips, 0);
    EXPECT_EQ(Settings.Help.LinkColor, "123456");
    EXPECT_EQ(callsAfter, callsBefore);
}

// F11 reads the pixel under the cursor: a red window is put there first.
TEST_F(HelpWindowTest, F11TellsThePixelUnderTheCursorAndCopiesItOnYes) {
    // DefWindowProc fills the client area with the class brush, so the whole window is one known
    // colour without any painting code.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = "HelpColorsRedProbe";
    RegisterClassA(&wc);
    HWND red = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 600,
                               500, 120, 80, nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(red);
    BoxAnswers boxes({"Yes"});
    Run([&](HWND w) {
        // The help window opened after this one and may cover it, so red is raised again; the
        // zeros are ignored because of NOMOVE and NOSIZE. RDW_UPDATENOW has it painted before the
        // call returns.
        SetWindowPos(red, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(red, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // The middle of the red window, which spans 600 to 720 across and 500 to 580 down.
        SetCursorPos(660, 540);
        Sleep(200);
        testing_support::PressKey(GetDlgItem(w, TextColor), VK_F11);
        ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts().empty(); }, 10000));
    });
    // A window can be destroyed only by the thread that made it, so this waits until Run is back
    // on the test's thread.
    DestroyWindow(red);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // Red comes first in the text. As a number RGB(255, 0, 0) is 0000FF, so printing the colour
    // value unchanged would give the wrong order.
    EXPECT_EQ(boxes.Texts()[0], "Color: FF0000\r\n\r\nCopy to Clipboard?");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    // The memory belongs to the clipboard: the text is copied out before CloseClipboard and the
    // handle is not freed.
    std::string copied = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, "FF0000");
}
