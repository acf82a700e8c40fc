// The file picker window on a folder the tests fill: the roads out of it, the start folder and
// layouts, the manager with its highlighted file, the grid's marks, sorts and previews, the
// guards, and the file commands on real files with Wine's shell. Outside programs, pages and the
// pane's browser are recorded through their seams.
#include "accessories/file_picker.h"
#include "base/program_start.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accessories/notepad.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shell.h"
#include "ctlpack.h"
#include "egrid32pro.h"
#include "support/box_answers.h"
#include "support/browser_pane.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/shell_box_answers.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/window_watch.h"
#include "text/text_util.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"

namespace {

namespace Id = FilePickerId;
using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::WriteBytes;

// What the seams saw.
struct Seen {
    std::vector<std::string> browser;   // "NAVIGATE path", "REFRESH "
    std::vector<std::string> launches;  // command lines; " [wait]" when the start is waited for
    std::vector<std::string> pages;     // the page and "program" or "outside"
    std::function<void()> duringPage;   // run once inside the first page shown
} g;

// A call without an argument leaves a trailing space, so a refresh is recorded as "REFRESH " and
// the expected lists spell it that way.
void RecordBrowser(const std::string& method, const std::string& argument) { g.browser.push_back(method + " " + argument); }
// Nothing is started; true tells the picker that the start worked, so it goes on as after a real
// one.
bool RecordLaunch(const ProgramStart& start) {
    g.launches.push_back(StartCommandLine(start) + (start.waitUntilReady ? " [wait]" : ""));
    return true;
}
void RecordPage(HWND, const std::string& page, PageSource source) {
    g.pages.push_back(page + (source == PageSource::Outside ? " outside" : " program"));
    // The function is taken out before it runs, so a page shown inside it does not start it again,
    // and it may store a new one without destroying the one that is running.
    if (auto during = std::exchange(g.duringPage, nullptr)) during();
}

std::string g_chosenFolder;
std::vector<std::string> g_chooserCalls;
// Stands in for the folder dialog: gives the prepared folder at once and keeps the title and the
// folder the picker wanted to start in.
std::string Chooser(HWND, const std::string& title, const std::string& start) {
    g_chooserCalls.push_back(title + "|" + start);
    return g_chosenFolder;
}

// Low byte first, as GIF stores numbers; the Be versions put the high byte first for PNG and JPEG.
// 420 is 0x01A4: Le16 gives A4 01, Be16 gives 01 A4.
std::string Le16(int v) { return {char(v & 255), char((v >> 8) & 255)}; }
std::string Le32(int v) { return Le16(v & 0xFFFF) + Le16((v >> 16) & 0xFFFF); }
std::string Be16(int v) { return {char((v >> 8) & 255), char(v & 255)}; }
std::string Be32(int v) { return Be16((v >> 16) & 0xFFFF) + Be16(v & 0xFFFF); }
// Signature and header chunk alone, enough to read a size from. The length 5 is spelled out
// because that piece holds zero bytes, which would cut it short; 13 covers width, height and those
// five bytes. The checksum is left at zero.
std::string Png(int w, int h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x02\0\0\0", 5) +
           Be32(0);
}
std::string Gif(int w, int h) { return "GIF89a" + Le16(w) + Le16(h) + std::string(7, '\0'); }
// Height comes before width in this header. The length 17 counts itself: 2 for the length, 1 for
// the precision, 2 and 2 for the size, 1 for the number of components and 9 for their data.
std::string Jpeg(int w, int h) {
    return std::string("\xFF\xD8\xFF\xC0", 4) + Be16(17) + char(8) + Be16(h) + Be16(w) + char(3) + std::string(9, '\1') +
           std::string("\xFF\xD9", 2);
}

// Sends the grid's notification to the window as if the grid had raised it. SendMessage returns
// after the handler is done, so the caller can read marks, state and recorded calls on the next
// line.
void Notify(HWND w, UINT code, int column, int row) {
    GridNotifyRecord record{};
    record.grid = GetDlgItem(w, Id::Grid);
    record.controlId = Id::Grid;
    record.code = code;
    record.column = column;
    record.row = row;
    SendMessageA(w, WM_NOTIFY, Id::Grid, reinterpret_cast<LPARAM>(&record));
}
using testing_support::SendButtonCommand;
FilePickerWindowState& State(HWND w) { return *WindowState<FilePickerWindowState>(w); }
std::string Cell(HWND w, int column, int row) { return GridGetText(GetDlgItem(w, Id::Grid), column, row); }
// Row 0 is the header, so the search starts at 1 and 0 can stand for a name not listed. The
// comparison minds upper and lower case.
int RowOf(HWND w, const std::string& name) {
    for (int row = 1; row <= State(w).rowCount; ++row)
        if (Cell(w, PickerCol::Name, row) == name) return row;
    return 0;
}
std::vector<std::string> Names(HWND w) {
    std::vector<std::string> names;
    for (int row = 1; row <= State(w).rowCount; ++row) names.push_back(Cell(w, PickerCol::Name, row));
    return names;
}
// The marks of the rows as "D", "C", "M" or "." each.
std::string Marks(HWND w) {
    std::string marks;
    for (int row = 1; row <= State(w).rowCount; ++row) {
        const std::string d = Cell(w, 1, row), c = Cell(w, 2, row), m = Cell(w, 3, row);
        // The first filled column decides the letter, and "?" marks a Del or Copy cell with an
        // unexpected text, so a wrong label fails the comparison. Del on the first of twelve rows
        // gives "D...........".
        marks += !d.empty() ? (d == "Del" ? "D" : "?") : !c.empty() ? (c == "Copy" ? "C" : "?") : !m.empty() ? "M" : ".";
    }
    return marks;
}
RECT ChildRect(HWND w, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(w, id), &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
// Gives position, size and visibility as one text to compare: a child from 10,40 to 220,197 reads
// "10,40 210x157", with " hidden" added when it does not show.
std::string Place(HWND w, int id) {
    const RECT r = ChildRect(w, id);
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top) + (IsWindowVisible(GetDlgItem(w, id)) ? "" : " hidden");
}

// Gives each test a temporary program folder with known files and sets paths, settings and
// recorders anew, because the picker works on globals that would carry values from one test to the
// next. Tests open the window through Run and compare what was recorded once it has closed.
class FilePickerTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
        static HMODULE ctlpack = LoadLibraryA((std::string(OML_DIST_DIR) + "/ctlpack.dll").c_str());
        ASSERT_NE(ctlpack, nullptr);
        testing_support::InitBrowserHost();
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        program = testing_support::NewTempFolderPath("pick");
        // The empty name makes the program folder itself, and parents come before their children,
        // since CreateDirectoryA makes one level at a time.
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_System", "Pics", "Target"})
            CreateDirectoryA((program + sub).c_str(), nullptr);
        ProgramFolder = program;
        ProgramTitle = "Ostra Mail VOVU";
        BrowserProgId = "Shell.Explorer";
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, program);
        SetPathGroup2(AppPaths, program);
        SetPathGroup3(AppPaths, program);
        SetPathGroup4(AppPaths, program);
        Settings = SettingsValues{};
        Settings.Font.Zoom = 100;
        Settings.Colors.MainColor = RGB(20, 30, 60);
        Settings.Colors.MainBkgColor = RGB(250, 250, 240);
        Settings.Colors.MainBorderColor = RGB(70, 90, 140);
        viewer = program + "viewer.exe";
        WriteBytes(viewer, "MZ");
        Settings.Graphics.ImageViewerPath = viewer;
        ShowToolTips = 1;
        g = Seen{};
        g_chooserCalls.clear();
        g_chosenFolder = program + "Target";
        SetPickerBrowserRecorder(RecordBrowser);
        SetProgramStarter(RecordLaunch);
        SetPageViewer(RecordPage);
        SetFolderChooser(Chooser);
        SetLetterPackagePageMaker(nullptr);
        FilePicker = FilePickerState{};
        pics = program + "Pics\\";
        pics0 = program + "Pics";
        // Twelve of these files are listed. Sizes count: 420 x 100 is twice as wide as the 210
        // pixels of the pane, so the preview has to be reduced.
        WriteBytes(pics + "Alpha.PNG", Png(420, 100));
        WriteBytes(pics + "b.gif", Gif(100, 100));
        WriteBytes(pics + "x.jpeg", Jpeg(640, 480));
        WriteBytes(pics + "Card.omc", "Message=Hello\r\n[Card]\r\n");
        WriteBytes(pics + "Notes.txt", "some notes");
        WriteBytes(pics + "Pack.CAB", "MSCF");
        WriteBytes(pics + "Page.htm", "<p>page</p>");
        WriteBytes(pics + "tune.wav", "RIFF");
        WriteBytes(pics + "archive.zip", "PK");
        WriteBytes(pics + "setup.exe", "MZ");
        WriteBytes(pics + "go.bat", "@echo");
        WriteBytes(pics + "run.com", "MZ");
        WriteBytes(pics + "secret.png", Png(1, 1));
        // The hidden file would be a thirteenth row; the mark strings of twelve characters show
        // that it is left out.
        SetFileAttributesA((pics + "secret.png").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    void TearDown() override {
        SetPickerBrowserRecorder(nullptr);
        SetProgramStarter(nullptr);
        SetPageViewer(nullptr);
        SetFolderChooser(nullptr);
        SetAutoCursorEnabled(true);
        testing_support::DeleteTree(program);
    }

    // Opens the picker and runs the steps inside it, each once, on its own thread; the window
    // must be closed by the last step (or is closed with Esc after it).
    FilePickerOutcome Run(const FilePickerRequest& request, std::vector<std::function<void(HWND)>> steps) {
        std::vector<testing_support::WindowSteps::Step> wrapped;
        for (auto& step : steps) wrapped.push_back([step](HWND w) { step(w); return true; });
        wrapped.push_back([](HWND w) {
            // A step may have closed the window already; then there is nothing to close. Posting
            // lets this step return before the window goes.
            if (IsWindowVisible(w)) PostMessageA(w, WM_COMMAND, CmdClose, 0);
            return true;
        });
        testing_support::WindowSteps run([] { return ModalDriver::Find(Id::Grid); }, 20000);
        FilePickerOutcome outcome;
        run.Run(wrapped, [&] { outcome = ShowFilePicker(nullptr, request); });
        EXPECT_FALSE(run.Forced());
        return outcome;
    }
    FilePickerRequest All(int manage = 0) { return {.Path = pics0, .Filter = ".***", .ManageMode = manage}; }
    void Picture(HWND w, const std::string& name) {
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + name);
    }

    std::string program, pics, pics0, viewer;
};

}  // namespace

// ---- The request --------------------------------------------------------------------------------

TEST_F(FilePickerTest, EachRoadOutGivesItsSelectedPathAndLastChoice) {
    const std::string key = ansi::Lower(pics0);
    // One folder is already counted 3 times. A counted road must leave this line as it is and add
    // one for the picked folder with "1".
    const std::string before = "\"c:\\other\",\"3\"\r\n";
    struct Road {
        const char* name;
        int manage;
        std::function<void(HWND)> act;
        int selected;
        std::string path;
        bool counted;  // om_pfolders.dat counts the folder
        bool closedByView = false;
    };
    // A click puts the name into Path in lower case, while the S column and a right click keep the
    // case on disk; the expected paths follow that.
    const auto click = [](HWND w, const char* name) { Notify(w, GN_CLICK, PickerCol::Name, RowOf(w, name)); };
    const std::vector<Road> roads = {
        {"click then Select", 0, [&](HWND w) { click(w, "Alpha.PNG"); RunCommand(w, Id::Select); }, 1, pics + "alpha.png", true},
        {"S column", 0, [](HWND w) { Notify(w, GN_NOTIFY_1563, PickerCol::S, RowOf(w, "Alpha.PNG")); }, 1,
         pics + "Alpha.PNG", true},
        {"right click on a package", 0, [](HWND w) { Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "Pack.CAB")); },
         1, pics + "Pack.CAB", true},
        {"Enter", 0, [&](HWND w) { click(w, "Alpha.PNG"); SendButtonCommand(w, CmdCloseEnter); }, 1, pics + "alpha.png", false},
        {"Explore", 0,
         [&](HWND w) {
             // The command opens the dialog and does not return until it closes, so the watch has
             // to be in place first.
             WindowWatch dialog("Select a File", [&](HWND d) {
                 for (int id : {0x047c /* cmb13 */, 0x0480 /* edt1 */})
                     if (HWND field = GetDlgItem(d, id)) SetWindowTextA(field, "b.gif");
                 PostMessageA(d, WM_COMMAND, IDOK, 0);
             });
             SendButtonCommand(w, Id::Explore);
         },
         1, pics + "b.gif", false},
        {"Cancel after two clicks", 0, [&](HWND w) { click(w, "b.gif"); click(w, "Alpha.PNG"); SendButtonCommand(w, Id::Cancel); }, 0,
         pics + "alpha.png", false},
        {"Done", 1, [&](HWND w) { click(w, "b.gif"); SendButtonCommand(w, Id::Cancel); }, 0, pics + "b.gif", false},
        {"Esc", 0, [](HWND w) { SendButtonCommand(w, CmdClose); }, 0, pics0, false},
        {"View on a package", 0, [&](HWND w) { click(w, "Pack.CAB"); SendButtonCommand(w, Id::View); }, 0, pics + "pack.cab", false,
         true},
        {"Select without a row", 0,
         [](HWND w) {
             BoxAnswers answers({"OK"});
             RunCommand(w, Id::Select);
             EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Select a file, please."});
             SendButtonCommand(w, CmdClose);
         },
         0, pics0, false},
    };
    for (const Road& road : roads) {
        // Both are written anew for each road, so an earlier road's count or choice cannot pass
        // for this one's.
        WriteBytes(AppPaths.MostUsedFoldersPath, before);
        FilePicker.LastChoice = "before";
        const FilePickerOutcome out = Run(All(road.manage), {road.act});
        EXPECT_EQ(out.Selected, road.selected) << road.name;
        EXPECT_TRUE(ansi::EqualsNoCase(out.Path, road.path)) << road.name << ": " << out.Path;
        // The system's dialog may return the path in its own spelling, so for this road the
        // comparison above, which ignores case, is enough.
        if (road.name != std::string("Explore")) {
            EXPECT_EQ(out.Path, road.path) << road.name;
        }
        // LastChoice follows the path of a real selection; after Cancel, Esc or View it keeps the
        // old value even though Path may name a clicked file.
        EXPECT_EQ(FilePicker.LastChoice, road.selected ? out.Path : "before") << road.name;
        // The filter comes back with ".zip" added, since zip files are listed beside what the
        // caller asked for.
        EXPECT_EQ(out.Filter, ".***.zip") << road.name;
        EXPECT_EQ(out.ClosedByView, road.closedByView) << road.name;
        EXPECT_EQ(FileOrMissing(AppPaths.MostUsedFoldersPath),
                  road.counted ? before + "\"" + key + "\",\"1\"\r\n" : before)
            << road.name;
        EXPECT_EQ(FilePicker.FilePickerWindow, nullptr);
    }
}

TEST_F(FilePickerTest, TheStartFolderAndTheLayoutFollowPathAndFilter) {
    struct Case {
        const char* picture;
        std::string path, filter, folder, line, pane, tree;
    };
    // The tree takes the height the pane leaves, and its lower edge stays at 534: 205 + 329 below
    // the large pane, 100 + 434 below the small one, 40 + 494 where the pane is hidden. The last
    // case names a folder that does not exist and ends in om_data, as the empty path does.
    const std::vector<Case> cases = {
        {"picker-large.bmp", pics + "b.gif", ".gif", pics, "\\pics", "10,40 210x157", "10,205 210x329"},
        {"picker-small.bmp", pics0, ".mid.wav", pics, "\\pics", "10,40 210x50", "10,100 210x434"},
        {"picker-hidden.bmp", "", ".txt", program + "OM_Data\\", "\\om_data", "10,40 210x50 hidden", "10,40 210x494"},
        {"", program + "gone\\x.gif", ".gif", program + "om_data\\", "\\om_data", "10,40 210x157", "10,205 210x329"},
    };
    for (const Case& c : cases) {
        std::string folder, line, pane, tree, treePath, tip;
        std::vector<std::string> names;
        Run({.Path = c.path, .Filter = c.filter}, {[&](HWND w) {
                folder = State(w).folder;
                names = Names(w);
                line = testing_support::TextOf(GetDlgItem(w, Id::FolderLine));
                pane = Place(w, Id::Pane);
                tree = Place(w, Id::Tree);
                char buffer[MAX_PATH] = {};
                SendMessageA(GetDlgItem(w, Id::Tree), CPM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
                treePath = buffer;
                if (*c.picture) Picture(w, c.picture);
            }});
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(line, c.line) << c.path;
        EXPECT_EQ(pane, c.pane) << c.path;
        EXPECT_EQ(tree, c.tree) << c.path;
        EXPECT_TRUE(ansi::EqualsNoCase(treePath + "\\", c.folder)) << treePath;
        if (c.filter == ".gif" && c.folder == pics) {
            EXPECT_EQ(names, (std::vector<std::string>{"archive.zip", "b.gif"})) << "zip files always";
        }
    }
}

TEST_F(FilePickerTest, TheManagerShowsItsHighlightedFileWithoutSelectOrS) {
    std::string done, page, highlighted;
    bool select = true;
    int sWidth = -1, nameWidth = 0, current = -1;
    // Path names b.gif but HighlightName another file, so the results for Alpha.PNG show that the
    // highlight decides.
    const FilePickerOutcome out = Run({.Path = pics + "b.gif", .Filter = ".***", .ManageMode = 1, .HighlightName = "Alpha.PNG"},
                                      {[&](HWND w) {
                                          done = testing_support::TextOf(GetDlgItem(w, Id::Cancel));
                                          select = GetDlgItem(w, Id::Select) != nullptr;
                                          HWND grid = GetDlgItem(w, Id::Grid);
                                          // In the manager the S column stays in the grid with a
                                          // width of 0, so the column numbers keep their meaning.
                                          sWidth = static_cast<int>(SendMessageA(grid, GM_GET_COLUMN_WIDTH, PickerCol::S, 0));
                                          nameWidth = static_cast<int>(SendMessageA(grid, GM_GET_COLUMN_WIDTH, PickerCol::Name, 0));
                                          highlighted = State(w).outcome.Path;
                                          current = State(w).currentRow;
                                          page = FileOrMissing(AppPaths.WorkHtmlPath);
                                          Picture(w, "picker-manage.bmp");
                                          SendButtonCommand(w, Id::Cancel);
                                      }});
    EXPECT_EQ(done, "Done");
    EXPECT_FALSE(select);
    EXPECT_EQ(sWidth, 0);
    EXPECT_EQ(nameWidth, 276);
    EXPECT_EQ(highlighted, pics + "alpha.png");
    EXPECT_EQ(current, 0) << "the highlight is no row entered";
    EXPECT_EQ(out.Selected, 0);
    EXPECT_EQ(out.Path, pics + "alpha.png");
    // The picture is 420 x 100 and the pane 210 x 157. Fitting the width halves it to 210 x 50,
    // the left margin is 0, and (157 - 50) / 2 = 53.5 is cut to 53 for the top.
    EXPECT_NE(page.find("<img src=\"" + pics + "alpha.png\" width=210 height=50 border=0 style=\"margin-left:0px; margin-top:53px\">"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("> 50%</span>"), std::string::npos) << page;
    ASSERT_GE(g.browser.size(), 2u);
    EXPECT_EQ(g.browser[g.browser.size() - 2], "NAVIGATE " + AppPaths.WorkHtmlPath);
    EXPECT_EQ(g.browser.back(), "REFRESH ");

    // A name not in the folder: no preview at all; a file that is no picture: the logo and its hint.
    g.browser.clear();
    std::string pane;
    Run({.Path = pics0, .Filter = ".***", .ManageMode = 1, .HighlightName = "alpha.png"}, {[](HWND) {}});
    EXPECT_TRUE(g.browser.empty()) << "the name is compared exactly";
    // Removing the old page makes sure that the text read below was written by the next run.
    DeleteFileA(AppPaths.WorkHtmlPath.c_str());
    Run({.Path = pics0, .Filter = ".***", .ManageMode = 1, .HighlightName = "Notes.txt"}, {[&](HWND w) {
            pane = Place(w, Id::Pane);
            page = FileOrMissing(AppPaths.WorkHtmlPath);
        }});
    EXPECT_EQ(pane, "10,40 210x50");
    EXPECT_NE(page.find(AppPaths.LogoPicturePath), std::string::npos) << page;
    EXPECT_NE(page.find(">Right-Click to see...</span>"), std::string::npos) << page;
}

// ---- The grid -----------------------------------------------------------------------------------

TEST_F(FilePickerTest, ClicksDragsAndTheDeleteKeyMarkRows) {
    std::vector<std::string> marks;
    Run(All(), {[&](HWND w) {
        // The marks are taken after each event, so a failing comparison shows at which event they
        // went wrong.
        const auto step = [&](UINT code, int column, int row) {
            Notify(w, code, column, row);
            marks.push_back(Marks(w));
        };
        step(GN_CLICK, 1, 1);  // Del
        step(GN_CLICK, 2, 1);  // Copy takes over the row
        step(GN_CLICK, 2, 1);  // and goes again
        step(GN_BUTTON_DOWN, 2, 3);
        step(GN_BUTTON_UP, 2, 6);  // rows 4 to 6 toggle
        step(GN_BUTTON_DOWN, 1, 5);
        // Both drags leave out the row with the smaller number: 3 to 6 changes rows 4, 5 and 6,
        // and 5 up to 3 changes 4 and 5, not 3.
        step(GN_BUTTON_UP, 1, 3);  // Del over rows 4 and 5: their Copy goes
        step(GN_BUTTON_DOWN, 3, 1);
        step(GN_BUTTON_UP, 2, 8);  // released in another column: nothing changes
        Notify(w, GN_CLICK, PickerCol::Name, 8);
        // Code 0 stands for no event: the entry it adds shows that the click on the name marked
        // nothing.
        step(0, 0, 0);
        // The Delete key works on the row last clicked, row 8, and toggles: the first press gives
        // "...DDC.D....", the second takes that D away.
        SendButtonCommand(w, Id::DeleteKey);
        marks.push_back(Marks(w));
        SendButtonCommand(w, Id::DeleteKey);
        marks.push_back(Marks(w));
    }});
    EXPECT_EQ(marks, (std::vector<std::string>{
                         "D...........", "C...........", "............", "............", "...CCC......",
                         "...CCC......", "...DDC......", "...DDC......", "...DDC......", "...DDC......",
                         "...DDC.D....", "...DDC......",
                     }));
}

TEST_F(FilePickerTest, HeadersSortByExtensionAndBackAndPreviewsFollowTheCell) {
    std::vector<std::string> byExtension, byName;
    std::string headerAfter, headerBack, large, small, typed;
    std::vector<std::string> browser;
    int typedRow = 0, rowBefore = -1;
    Run(All(), {[&](HWND w) {
        Notify(w, GN_HEADER_CLICK, PickerCol::Name, 0);
        byExtension = Names(w);
        // The header names what the next click does, so after sorting by extension it says "Sort
        // by Name".
        headerAfter = Cell(w, PickerCol::Name, 0);
        Notify(w, GN_HEADER_CLICK, PickerCol::Name, 0);
        byName = Names(w);
        headerBack = Cell(w, PickerCol::Name, 0);
        // Opening and sorting may have recorded calls, so the list is emptied before the previews
        // it is meant to count.
        g.browser.clear();
        Notify(w, GN_ROW_CHANGE, PickerCol::Name, RowOf(w, "Notes.txt"));
        small = Place(w, Id::Pane) + " " + State(w).outcome.Path;
        Notify(w, GN_ROW_CHANGE, PickerCol::KB, RowOf(w, "x.jpeg"));
        large = Place(w, Id::Pane) + " " + State(w).outcome.Path;
        // Copied here, before the type-ahead below picks another file and may add calls of its
        // own.
        browser = g.browser;
        rowBefore = State(w).currentRow;
        // Setting the text notifies the window as typing does. Pack.CAB is the first name from P
        // on; the path changes to it, the box goes back to "?" and the entered row stays where it
        // was.
        SetDlgItemTextA(w, Id::TypeAhead, "P");
        typed = testing_support::TextOf(GetDlgItem(w, Id::TypeAhead)) + " " + State(w).outcome.Path;
        typedRow = State(w).currentRow;
    }});
    EXPECT_EQ(byExtension, (std::vector<std::string>{"go.bat", "Pack.CAB", "run.com", "setup.exe", "b.gif", "Page.htm",
                                                     "x.jpeg", "Card.omc", "Alpha.PNG", "Notes.txt", "tune.wav",
                                                     "archive.zip"}));
    EXPECT_EQ(headerAfter, "Sort by Name");
    EXPECT_EQ(byName, (std::vector<std::string>{"Alpha.PNG", "archive.zip", "b.gif", "Card.omc", "go.bat", "Notes.txt",
                                                "Pack.CAB", "Page.htm", "run.com", "setup.exe", "tune.wav", "x.jpeg"}));
    EXPECT_EQ(headerBack, "Sort by Extension");
    EXPECT_EQ(small, "10,40 210x50 " + pics + "notes.txt");
    EXPECT_EQ(large, "10,40 210x157 " + pics + "x.jpeg");
    // Both previews use the same page file, so each navigation is followed by a refresh and two
    // row changes give four calls.
    EXPECT_EQ(browser, (std::vector<std::string>{"NAVIGATE " + AppPaths.WorkHtmlPath, "REFRESH ",
                                                 "NAVIGATE " + AppPaths.WorkHtmlPath, "REFRESH "}));
    EXPECT_EQ(typed, "? " + pics + "pack.cab") << "the first name from p on";
    EXPECT_EQ(typedRow, rowBefore) << "the type-ahead box enters no row";
}

TEST_F(FilePickerTest, TheGuardsIgnoreAnEventWhileItsOwnKindIsHandled) {
    std::string marksInsideClick, marksInsideRightClick;
    int notePads = 0;
    BoxAnswers answers;  // the card page's notices, if any
    Run(All(), {[&](HWND w) {
        // Inside the card's page (a click): another click is ignored, a right click is not.
        g.duringPage = [&] {
            // RecordPage calls this while the picker is still inside the handler of the first
            // click, so the events sent here are nested. This one aims at Del in row 1, and the
            // empty marks show that it was dropped.
            Notify(w, GN_CLICK, 1, 1);
            g.duringPage = [&] {};
            // A right click has a guard of its own and gets through: Page.htm becomes the second
            // entry of the recorded pages.
            Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "Page.htm"));
            marksInsideClick = Marks(w);
        };
        Notify(w, GN_CLICK, PickerCol::Name, RowOf(w, "Card.omc"));
        // Inside the page of a right click: another right click is ignored, a click is not.
        g.duringPage = [&] {
            // Stands ready to close a note pad that must not open; if one did, the test would fail
            // with a count of 1 instead of hanging.
            ModalDriver pad(NotePadId::Done, [&](HWND p) {
                ++notePads;
                ModalDriver::Click(p, NotePadId::Done);
            }, 1500);
            Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "Notes.txt"));
            // The click guard is free here, so Del lands on row 2 and gives ".D..........".
            Notify(w, GN_CLICK, 1, 2);
            marksInsideRightClick = Marks(w);
        };
        Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "Page.htm"));
    }});
    EXPECT_EQ(g.pages, (std::vector<std::string>{AppPaths.CardPagePath + " program", pics + "Page.htm outside",
                                                 pics + "Page.htm outside"}));
    EXPECT_EQ(marksInsideClick, "............");
    EXPECT_EQ(marksInsideRightClick, ".D..........");
    EXPECT_EQ(notePads, 0);
    EXPECT_NE(FileOrMissing(AppPaths.GreetingCardPath).find("Hello"), std::string::npos) << "om_gcard.ini holds the card shown";
}

TEST_F(FilePickerTest, PaintingFillsOnlyWhatLiesOutsideTheCells) {
    COLORREF inside = 0, below = 0, right = 0;
    Run(All(), {[&](HWND w) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and one made to match it would not take colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 100, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        GridNotifyRecord record{};
        record.grid = GetDlgItem(w, Id::Grid);
        record.controlId = Id::Grid;
        record.code = GN_PAINT_DONE;
        record.value = reinterpret_cast<LONG_PTR>(dc);
        record.clientRect = &all;
        // The cells end at 49 across and 39 down. Pixel 20,20 lies inside them, 20,80 below and
        // 80,20 to the right, so one pixel stands for each region.
        record.paintedRight = 49;
        record.paintedBottom = 39;
        SendMessageA(w, WM_NOTIFY, Id::Grid, reinterpret_cast<LPARAM>(&record));
        inside = GetPixel(dc, 20, 20);
        below = GetPixel(dc, 20, 80);
        right = GetPixel(dc, 80, 20);
        // A bitmap cannot be deleted while a context holds it, so the old one is put back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }});
    EXPECT_EQ(inside, RGB(0, 0, 0));
    EXPECT_EQ(below, Settings.Colors.MainBkgColor);
    EXPECT_EQ(right, Settings.Colors.MainBkgColor);
}

// ---- File commands ------------------------------------------------------------------------------

TEST_F(FilePickerTest, DelAsksForTheMarkedFilesAndRecyclesExactlyThose) {
    WriteBytes(pics + "omail.db", "stale");
    std::vector<std::string> rowsAfter;
    // One answer for each box, in order: OK for the notice that nothing is marked, No for two
    // files, Yes for one.
    BoxAnswers answers({"OK", "No", "Yes"});
    Run(All(), {[&](HWND w) {
        SendButtonCommand(w, Id::Del);  // nothing marked
        Notify(w, GN_CLICK, 1, RowOf(w, "b.gif"));
        Notify(w, GN_CLICK, 1, RowOf(w, "Notes.txt"));
        SendButtonCommand(w, Id::Del);  // No
        EXPECT_EQ(Marks(w), "..D..D......") << "No changes nothing";
        // A second click takes the mark off again, which leaves b.gif as the one file the next
        // question counts.
        Notify(w, GN_CLICK, 1, RowOf(w, "Notes.txt"));
        SendButtonCommand(w, Id::Del);  // Yes, for b.gif alone
        rowsAfter = Names(w);
    }});
    EXPECT_EQ(answers.Texts(), (std::vector<std::string>{"To remove files, please select one or more files.",
                                                         "Do you want to move 2 files to the Recycle Bin?",
                                                         "Do you want to move 1 file to the Recycle Bin?"}));
    EXPECT_EQ(answers.DoneNotices(), 1);
    EXPECT_FALSE(PathExists(pics + "b.gif"));
    for (const char* kept : {"Alpha.PNG", "Notes.txt", "x.jpeg", "Pack.CAB", "secret.png"}) EXPECT_TRUE(PathExists(pics + kept)) << kept;
    EXPECT_EQ(rowsAfter.size(), 11u);
    EXPECT_NE(FileOrMissing(pics + "omail.db"), "stale") << "the database went and the refill made its own";
}

// A folder without a matching file shows one blank row: it marks nothing, chooses nothing, and
// Del never reaches the folder itself.
TEST_F(FilePickerTest, TheBlankRowOfAnEmptyListNamesNoFile) {
    const std::string empty = program + "Empty";
    CreateDirectoryA(empty.c_str(), nullptr);
    WriteBytes(empty + "\\notes.txt", "not listed");
    BoxAnswers answers({"OK", "OK"});
    const FilePickerOutcome outcome = Run({.Path = empty, .Filter = ".xyz"}, {[&](HWND w) {
        // The list holds its one blank row, so row 1 exists and each event reaches it. Nothing
        // here may open a box except Del and Select; the two expected texts check that.
        Notify(w, GN_CLICK, 1, 1);
        RunCommand(w, FilePickerId::DeleteKey);
        SendButtonCommand(w, Id::Del);
        Notify(w, GN_CLICK, PickerCol::Name, 1);
        Notify(w, GN_NOTIFY_1563, PickerCol::S, 1);
        RunCommand(w, Id::Select);
    }});
    EXPECT_EQ(answers.Texts(), (std::vector<std::string>{"To remove files, please select one or more files.",
                                                         "Select a file, please."}));
    EXPECT_EQ(outcome.Selected, 0);
    EXPECT_TRUE(PathExists(empty + "\\notes.txt"));
}

TEST_F(FilePickerTest, CopyAndMoveTakeTheMarkedFilesAndKeepWhatTheShellDidNotCopy) {
    const std::string target = program + "Target\\";
    // Without a remembered folder the chooser starts in om_data; the second call starts in the
    // Target folder that the first one returned.
    Settings.Save.LastCopyToFolder = "";
    {
        BoxAnswers answers({"OK"});
        Run(All(), {[&](HWND w) {
            Notify(w, GN_CLICK, 2, RowOf(w, "b.gif"));
            Notify(w, GN_CLICK, 2, RowOf(w, "Notes.txt"));
            SendButtonCommand(w, Id::Copy);
            EXPECT_EQ(Marks(w), "............") << "the refill drops the marks";
            // Into the folder shown: refused before anything is copied.
            g_chosenFolder = pics0;
            Notify(w, GN_CLICK, 2, RowOf(w, "x.jpeg"));
            SendButtonCommand(w, Id::Copy);
        }});
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Source folder can not be equal to Destination folder."});
        EXPECT_EQ(answers.DoneNotices(), 1);
    }
    EXPECT_EQ(g_chooserCalls, (std::vector<std::string>{"Select folder.|" + program + "om_data",
                                                        "Select folder.|" + target}));
    // The refused copy is remembered as well: the setting holds the folder last chosen, here the
    // source folder itself.
    EXPECT_EQ(Settings.Save.LastCopyToFolder, pics);
    EXPECT_EQ(FileOrMissing(target + "b.gif"), Gif(100, 100));
    EXPECT_EQ(FileOrMissing(target + "Notes.txt"), "some notes");
    EXPECT_TRUE(PathExists(pics + "b.gif"));

    // A file gone before the command: named, the list refilled, nothing copied.
    g_chosenFolder = program + "Target";
    {
        BoxAnswers answers({"OK", "OK"});
        Run(All(), {[&](HWND w) {
            Notify(w, GN_CLICK, 2, RowOf(w, "x.jpeg"));
            DeleteFileA((pics + "x.jpeg").c_str());
            SendButtonCommand(w, Id::Copy);
            EXPECT_EQ(RowOf(w, "x.jpeg"), 0);
            // The refill dropped the mark along with the row, so this asks for files to be
            // selected instead of moving anything.
            SendButtonCommand(w, Id::Move);
        }});
        EXPECT_EQ(answers.Texts(), (std::vector<std::string>{"x.jpeg\r\n\r\nFile was removed...",
                                                             "To move files, please select one or more files."}));
    }

    // Move: the replace question of Wine's shell answered No keeps that source, and the move stops.
    WriteBytes(target + "tune.wav", "the old tune");
    // This name sorts after the other two, so it is the file that a move which did not stop would
    // still reach.
    WriteBytes(pics + "zz.txt", "last");
    {
        BoxAnswers answers({"OK"});
        ShellBoxAnswers no("No");
        Run(All(), {[&](HWND w) {
            // Files move in row order: Pack.CAB goes, tune.wav meets the file of the same name in
            // Target and is kept by the No, and zz.txt stays because the move ends there.
            for (const char* name : {"Pack.CAB", "tune.wav", "zz.txt"}) Notify(w, GN_CLICK, 3, RowOf(w, name));
            SendButtonCommand(w, Id::Move);
        }});
        EXPECT_EQ(no.Answered(), 1);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"File move failed..."});
        EXPECT_EQ(answers.DoneNotices(), 0);
    }
    EXPECT_FALSE(PathExists(pics + "Pack.CAB"));
    EXPECT_EQ(FileOrMissing(target + "Pack.CAB"), "MSCF");
    EXPECT_EQ(FileOrMissing(pics + "tune.wav"), "RIFF");
    EXPECT_EQ(FileOrMissing(target + "tune.wav"), "the old tune");
    EXPECT_TRUE(PathExists(pics + "zz.txt")) << "not reached";
}

TEST_F(FilePickerTest, ViewRightClickAndThumbsByEnding) {
    struct Case {
        const char* name;
        bool rightClick;
        std::vector<std::string> launches, pages;
    };
    const std::string viewerLine = StartCommandLine({.program = viewer});
    // Where a case expects two empty lists, nothing may start: View does nothing for .exe, .bat
    // and .com files, while a right click on setup.exe opens its folder. Paths again follow the
    // road: lower case after a click, and for the viewer the short name of the file after a right
    // click.
    const std::vector<Case> cases = {
        {"setup.exe", false, {}, {}},
        {"go.bat", false, {}, {}},
        {"run.com", false, {}, {}},
        {"Page.htm", false, {}, {pics + "page.htm outside"}},
        {"archive.zip", false, {FolderWindowProgram() + " \"" + pics0 + "\" [wait]"}, {}},
        {"b.gif", false, {viewerLine + " \"" + pics + "b.gif\" /pos=(0,0)"}, {}},
        {"Alpha.PNG", true, {viewerLine + " \"" + ShortPathName(pics + "Alpha.PNG") + "\""}, {}},
        {"Page.htm", true, {}, {pics + "Page.htm outside"}},
        {"Card.omc", true, {}, {AppPaths.CardPagePath + " program"}},
        {"setup.exe", true, {FolderWindowProgram() + " \"" + pics0 + "\" [wait]"}, {}},
    };
    BoxAnswers answers;
    for (const Case& c : cases) {
        g.launches.clear();
        g.pages.clear();
        Run(All(), {[&](HWND w) {
            const int row = RowOf(w, c.name);
            if (c.rightClick) {
                // A right click brings its own row, whereas View works on the file chosen by an
                // earlier click.
                Notify(w, GN_NOTIFY_1525, PickerCol::Name, row);
            } else {
                Notify(w, GN_CLICK, PickerCol::Name, row);
                SendButtonCommand(w, Id::View);
            }
        }});
        EXPECT_EQ(g.launches, c.launches) << c.name << (c.rightClick ? " right" : " view");
        EXPECT_EQ(g.pages, c.pages) << c.name << (c.rightClick ? " right" : " view");
    }

    // A sound plays in the pane; a text file opens in the note pad.
    std::string page;
    int notePads = 0;
    Run(All(), {[&](HWND w) {
        Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "tune.wav"));
        page = FileOrMissing(AppPaths.WorkHtmlPath);
        // The note pad holds up the notification until it is closed, so its driver has to exist
        // before the event.
        ModalDriver pad(NotePadId::Done, [&](HWND p) {
            ++notePads;
            ModalDriver::Click(p, NotePadId::Done);
        });
        Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "Notes.txt"));
    }});
    EXPECT_NE(page.find("<bgsound src=\"" + pics + "tune.wav\""), std::string::npos) << page;
    EXPECT_EQ(notePads, 1);

    // Thumbs: the folder in quotes; the thumbnail viewer's options outside them.
    const std::string thumbViewer = program + "i_view32.exe";
    // Another viewer under this file name: the picker adds "/thumbs /pos=(0,0)" for it, and gives
    // viewer.exe the folder alone.
    WriteBytes(thumbViewer, "MZ");
    g.launches.clear();
    Run(All(), {[&](HWND w) { SendButtonCommand(w, Id::Thumbs); }});
    Settings.Graphics.ImageViewerPath = thumbViewer;
    Run(All(), {[&](HWND w) { SendButtonCommand(w, Id::Thumbs); }});
    EXPECT_EQ(g.launches, (std::vector<std::string>{viewerLine + " \"" + pics0 + "\"",
                                                    StartCommandLine({.program = thumbViewer}) + " \"" + pics0 + "\" /thumbs /pos=(0,0)"}));

    // A viewer that is not there is named, and nothing starts.
    Settings.Graphics.ImageViewerPath = program + "gone.exe";
    g.launches.clear();
    BoxAnswers missing({"OK"});
    Run(All(), {[&](HWND w) {
        Notify(w, GN_CLICK, PickerCol::Name, RowOf(w, "b.gif"));
        SendButtonCommand(w, Id::View);
    }});
    EXPECT_EQ(missing.Texts(), std::vector<std::string>{"The picture viewer program was not found:\r\n\r\n" + program + "gone.exe"});
    EXPECT_TRUE(g.launches.empty());
}

TEST_F(FilePickerTest, LetterPackagesAndTheFolderTreeAndTypeAhead) {
    // Static, so the lambda can reach it without capturing; it outlives the test, hence the clear
    // on the next line.
    static std::vector<std::string> unpacked;
    unpacked.clear();
    WriteBytes(pics + "Letter.omf", "MSCF");
    WriteBytes(program + "OM_Data\\page.htm", "<p>x</p>");
    // Unpacks nothing: it notes the package and hands back a page written beforehand, which the
    // picker then shows as an outside page.
    SetLetterPackagePageMaker([](HWND, const std::string& package) {
        unpacked.push_back(package);
        return ProgramFolder + "OM_Data\\page.htm";
    });
    std::string line, path, afterZ;
    std::vector<std::string> names;
    Run(All(), {[&](HWND w) {
        Notify(w, GN_NOTIFY_1525, PickerCol::Name, RowOf(w, "Letter.omf"));
        Notify(w, GN_CLICK, PickerCol::Name, RowOf(w, "Letter.omf"));
        SendButtonCommand(w, Id::View);
        const std::string data = program + "OM_Data";
        // The length counts the closing zero. Choosing a folder through the tree changes the
        // folder line, refills the list and sets Path to the folder, so no file of the old one
        // stays chosen.
        SendMessageA(GetDlgItem(w, Id::Tree), CPM_PATH, data.size() + 1, reinterpret_cast<LPARAM>(data.c_str()));
        line = testing_support::TextOf(GetDlgItem(w, Id::FolderLine));
        path = State(w).outcome.Path;
        names = Names(w);
        SetDlgItemTextA(w, Id::TypeAhead, "Z");
        afterZ = State(w).outcome.Path;
    }});
    // SetUp clears this too, but TearDown does not; taking it out here keeps it from outliving the
    // test.
    SetLetterPackagePageMaker(nullptr);
    EXPECT_EQ(unpacked, (std::vector<std::string>{pics + "Letter.omf", pics + "letter.omf"}));
    EXPECT_EQ(g.pages, (std::vector<std::string>{program + "OM_Data\\page.htm outside", program + "OM_Data\\page.htm outside"}));
    EXPECT_EQ(line, "\\om_data");
    EXPECT_TRUE(ansi::EqualsNoCase(path, program + "OM_Data")) << path;
    EXPECT_EQ(names, std::vector<std::string>{"page.htm"});
    EXPECT_TRUE(ansi::EqualsNoCase(afterZ, program + "OM_Data")) << "past every name: the last row, Path unchanged";
}
