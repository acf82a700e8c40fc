// The "Select Slides" window opened for real and driven as a user would: Add through the file
// picker's seam, moves, removals and Reset, with om_slides.dat and the three lists read back, and
// the preview pane sized to pictures made here.
#include "cards/slides_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "cards/slides_file.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"

using namespace SlidesId;
using testing_support::FileOrMissing;
using testing_support::Press;

namespace {

std::deque<std::string> g_answers;  // the picker's next choices; "" cancels
std::vector<std::string> g_starts;  // the paths the picker opened on
// Stands in for the file picker: it notes the path it was asked to open on, then hands out the
// next queued answer. Once the queue is empty it returns a default-built result, so a test queues
// one answer for each Add it presses.
FilePicked AnswerSlidePicker(HWND, const FilePick& pick) {
    g_starts.push_back(pick.path);
    FilePicked picked;
    if (!g_answers.empty()) {
        picked.path = g_answers.front();
        picked.selected = !picked.path.empty();
        g_answers.pop_front();
    }
    return picked;
}

std::vector<std::string> Rows(HWND dlg, int id) {
    HWND list = GetDlgItem(dlg, id);
    std::vector<std::string> rows;
    const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT takes no buffer length, so the buffer has to be larger than the longest row;
        // a path read from the list file has at most 255 bytes.
        char text[512] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

// With no row selected LB_GETCURSEL answers LB_ERR, which is -1; the removal test compares against
// that value.
int Selected(HWND dlg) { return static_cast<int>(SendMessageA(GetDlgItem(dlg, Paths), LB_GETCURSEL, 0, 0)); }

// A click on a row of the path list: the selection and the list's notification.
void ClickRow(HWND dlg, int row) {
    HWND list = GetDlgItem(dlg, Paths);
    SendMessageA(list, LB_SETCURSEL, row, 0);
    // LB_SETCURSEL does not notify the parent, so the message a mouse click would cause is sent by
    // hand. Without it the dialog would not learn of the new selection.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(Paths, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The preview pane in the dialog's client pixels.
RECT PaneRect(HWND dlg) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, SlidesId::Preview), &r);
    // A count of 2 converts both corners of the rectangle in one call, from screen to client
    // coordinates.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Gives each test its own program folder and default settings, so that a list file or last picture
// from one test cannot reach the next. The paths, settings, screen width and picker are globals
// shared by the whole process, which is why SetUp assigns them anew each time.
class SlidesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        ProgramTitle = "Ostra Mail VOVU";
        folder = testing_support::NewTempFolderPath("slides");
        // Parents come before their children, because CreateDirectory makes one level only. The
        // names are appended without a separator, so the folder path has to end in a backslash.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System", folder + "pics"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        // WriteList and ListFile take the list's path from AppPaths, so the groups are filled in
        // before a test body runs.
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        Settings = SettingsValues{};
        // Wide enough for the taller window; the small-screen test sets its own widths before it
        // opens the window.
        ScreenMetrics.ScreenWidth = 1280;
        g_answers.clear();
        g_starts.clear();
        SetFilePicker(AnswerSlidePicker);
    }
    void TearDown() override {
        SetFilePicker(nullptr);
        SetAutoCursorEnabled(true);
        testing_support::DeleteTree(folder);
    }
    // Writes a real bitmap, since the window shows the picture's own width and height. The write
    // is checked with EXPECT because a fatal assertion needs a function that returns void.
    std::string Picture(const std::string& name, int w, int h) {
        const std::string path = folder + "pics\\" + name;
        EXPECT_TRUE(testing_support::WriteBytes(path, testing_support::BitmapFileBytes(w, h, RGB(0, 0, 200), RGB(200, 0, 0))));
        return path;
    }
    // Bypasses the window and writes the records straight to disk, so call it before Run for the
    // window to open on these slides.
    void WriteList(const std::vector<std::string>& paths) {
        std::string bytes;
        for (const std::string& p : paths) bytes += SlideRecordText(p);
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.SlideListPath, bytes));
    }
    std::string ListFile() const { return FileOrMissing(AppPaths.SlideListPath); }
    // Runs the window with the steps, then closes it with Done when they left it open.
    SlideSelectionOutcome Run(const std::function<void(HWND)>& steps) {
        // The driver has to exist before the window opens: ShowSlideSelection returns only after
        // the window has closed, and the steps run during that call.
        ModalDriver driver(Paths, [&](HWND dlg) {
            steps(dlg);
            if (IsWindow(dlg)) ModalDriver::Click(dlg, SlidesId::Done);
        });
        const SlideSelectionOutcome outcome = ShowSlideSelection(nullptr);
        // Had the window never appeared, the steps would not have run and the captured values
        // would still be the initial ones.
        EXPECT_TRUE(driver.Seen());
        return outcome;
    }
    std::string folder;
};

}  // namespace

TEST_F(SlidesWindow, AddMakesOneRecordListsItsSizeAndStartsTheNextChoiceThere) {
    const std::string a = Picture("a.bmp", 100, 50);
    g_answers = {a, ""};
    Settings.Table.BackgroundImage = "C:\\last\\picked.jpg";
    // The state is copied out while the window is open and compared after it has closed, when the
    // list boxes no longer exist.
    std::vector<std::string> paths, widths, heights;
    std::string afterFirst, afterCancel;
    const SlideSelectionOutcome outcome = Run([&](HWND dlg) {
        Press(dlg, SlidesId::Add);
        afterFirst = ListFile();
        paths = Rows(dlg, Paths), widths = Rows(dlg, Widths), heights = Rows(dlg, Heights);
        Press(dlg, SlidesId::Add);  // cancelled: nothing added
        afterCancel = ListFile();
    });
    EXPECT_EQ(afterFirst, SlideRecordText(a));
    EXPECT_EQ(afterFirst.size(), 255u);
    EXPECT_EQ(afterCancel, afterFirst);
    EXPECT_EQ(paths, std::vector<std::string>{a});
    EXPECT_EQ(widths, std::vector<std::string>{"w=100"});
    EXPECT_EQ(heights, std::vector<std::string>{"h=50"});
    // The first choice starts at the last picture chosen anywhere; the next one at the slide added.
    EXPECT_EQ(g_starts, (std::vector<std::string>{"C:\\last\\picked.jpg", a}));
    // Both settings hold the full path of the picture, not just its folder, and the cancelled
    // second choice leaves them as they are.
    EXPECT_EQ(Settings.Save.LastSlidesFolder, a);
    EXPECT_EQ(Settings.Table.BackgroundImage, a);
    EXPECT_EQ(outcome.Slides, 1);
}

TEST_F(SlidesWindow, UpAndDownMoveTheSelectedSlideAndKeepItSelected) {
    WriteList({"A", "B", "C"});
    struct Step {
        int id;
        std::vector<std::string> order;
        int selected;
    };
    // Each press works on the order the press before it left, starting with B selected at row 1,
    // so the steps cannot be rearranged on their own.
    const Step steps[] = {
        {Up, {"B", "A", "C"}, 0},    // B moves up and stays selected
        {Up, {"B", "A", "C"}, 0},    // the first slide goes no higher
        {Down, {"A", "B", "C"}, 1},  // and back down
        {Down, {"A", "C", "B"}, 2},
        {Down, {"A", "C", "B"}, 2},  // the last goes no lower
    };
    BoxAnswers boxes;  // the three missing pictures' messages
    std::vector<std::vector<std::string>> shown, stored;
    std::vector<int> selected;
    Run([&](HWND dlg) {
        ClickRow(dlg, 1);
        for (const Step& s : steps) {
            Press(dlg, s.id);
            shown.push_back(Rows(dlg, Paths));
            // The file is read after each press, so a move has to be stored at once and not only
            // when Done is clicked.
            stored.push_back(SlidePaths(ListFile()));
            selected.push_back(Selected(dlg));
        }
    });
    // The three result vectors grow together, so this one check guards the indexing of all of them
    // below.
    ASSERT_EQ(shown.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i], steps[i].order);
        EXPECT_EQ(stored[i], steps[i].order);
        EXPECT_EQ(selected[i], steps[i].selected);
    }
    // Three records of 255 bytes: the moves neither add nor lose any.
    EXPECT_EQ(ListFile().size(), 765u);
}

TEST_F(SlidesWindow, RemoveCloseUpTheListAndTheLastSlideTakesTheFile) {
    const std::string a = Picture("a.bmp", 10, 10), b = Picture("b.bmp", 20, 10), c = Picture("c.bmp", 30, 10);
    WriteList({a, b, c});
    std::string afterB;
    std::vector<std::string> widthsAfterB, rowsAtEnd;
    // Starts at a value other than the expected -1, so a step that did not run shows up as a
    // failure; fileLeft starts as true for the same reason.
    int selectedAfterB = 0;
    bool fileLeft = true;
    Run([&](HWND dlg) {
        Press(dlg, SlidesId::Remove);  // no row selected: nothing happens
        ClickRow(dlg, 1);
        Press(dlg, SlidesId::Remove);
        afterB = ListFile();
        widthsAfterB = Rows(dlg, Widths);
        selectedAfterB = Selected(dlg);
        // A removal leaves no row selected, so row 0 is clicked again before each press. Two
        // slides remain after b has gone, and two turns empty the list.
        for (int i = 0; i < 2; ++i) {
            ClickRow(dlg, 0);
            Press(dlg, SlidesId::Remove);
        }
        // Looked up while the window is still open: removing the last slide deletes the file
        // itself, without waiting for Done.
        fileLeft = testing_support::PathExists(AppPaths.SlideListPath);
        rowsAtEnd = Rows(dlg, Paths);
    });
    EXPECT_EQ(afterB, SlideRecordText(a) + SlideRecordText(c));
    EXPECT_EQ(afterB.size(), 510u);
    // The width of b, w=20, has gone along with its path, so the side lists stay in step with the
    // path list.
    EXPECT_EQ(widthsAfterB, (std::vector<std::string>{"w=10", "w=30"}));
    EXPECT_EQ(selectedAfterB, -1);
    EXPECT_FALSE(fileLeft);
    EXPECT_TRUE(rowsAtEnd.empty());
}

TEST_F(SlidesWindow, ResetAsksAndOnlyYesEmptiesTheList) {
    const std::string a = Picture("a.bmp", 10, 10);
    // The same picture twice counts as two slides; equal paths are not merged.
    WriteList({a, a});
    BoxAnswers boxes{"No", "Yes"};
    std::string afterNo;
    std::vector<std::string> rowsAfterNo, rowsAfterYes;
    bool fileLeft = true;
    Run([&](HWND dlg) {
        Press(dlg, Reset);
        afterNo = ListFile();
        rowsAfterNo = Rows(dlg, Paths);
        Press(dlg, Reset);
        fileLeft = testing_support::PathExists(AppPaths.SlideListPath);
        // Reads the height list instead of the paths, so this also shows that Yes empties the
        // lists beside the path list.
        rowsAfterYes = Rows(dlg, Heights);
    });
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Are you sure...?", "Are you sure...?"}));
    EXPECT_EQ(afterNo, SlideRecordText(a) + SlideRecordText(a));
    EXPECT_EQ(rowsAfterNo.size(), 2u);
    EXPECT_FALSE(fileLeft);
    EXPECT_TRUE(rowsAfterYes.empty());
}

TEST_F(SlidesWindow, AMissingPictureIsListedAtSizeZeroAfterItsMessage) {
    const std::string gone = folder + "pics\\gone.jpg";
    WriteList({gone});
    BoxAnswers boxes;
    std::vector<std::string> rows;
    // The path, width and height are joined into one vector so that a single comparison covers the
    // three lists.
    Run([&](HWND dlg) { rows = Rows(dlg, Paths), rows.push_back(Rows(dlg, Widths)[0]), rows.push_back(Rows(dlg, Heights)[0]); });
    EXPECT_EQ(rows, (std::vector<std::string>{gone, "w=0", "h=0"}));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "File " + gone + " not found...");
}

// The pane fits a small picture, keeps its height limit for a tall one and fills its whole limit
// at the left margin for a wide one; it never grows past the size it was built with.
TEST_F(SlidesWindow, ThePreviewPaneIsSizedToThePicture) {
    // Each picture tries one limit: 100 by 50 fits both ways, 60 by 2000 is too high only, and
    // 2000 by 40 is too wide only.
    const std::string small = Picture("small.bmp", 100, 50), tall = Picture("tall.bmp", 60, 2000),
                      wide = Picture("wide.bmp", 2000, 40);
    WriteList({small, tall, wide});
    RECT built{}, fit{}, high{}, broad{};
    int clientWidth = 0;
    Run([&](HWND dlg) {
        RECT client;
        GetClientRect(dlg, &client);
        clientWidth = client.right;
        // Measured before the first click, because selecting a slide resizes the pane.
        built = PaneRect(dlg);
        ClickRow(dlg, 0);
        fit = PaneRect(dlg);
        ClickRow(dlg, 1);
        high = PaneRect(dlg);
        ClickRow(dlg, 2);
        broad = PaneRect(dlg);
        // Kept for looking at by eye; no check reads this picture.
        testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "slides_window.bmp");
    });
    auto width = [](const RECT& r) { return static_cast<int>(r.right - r.left); };
    auto height = [](const RECT& r) { return static_cast<int>(r.bottom - r.top); };
    // Dialog units round a pixel or two.
    EXPECT_NEAR(width(fit), 100, 3);
    EXPECT_NEAR(height(fit), 50, 3);
    EXPECT_NEAR(fit.left, clientWidth - fit.right, 4);  // centred
    EXPECT_EQ(fit.top, built.top);
    EXPECT_NEAR(width(high), 60, 3);
    EXPECT_EQ(height(high), height(built));
    EXPECT_NEAR(high.left, clientWidth - high.right, 4);
    EXPECT_EQ(broad.left, built.left);
    EXPECT_EQ(width(broad), width(built));
    // The wide picture is only 40 pixels high, yet the pane keeps its full height.
    EXPECT_EQ(height(broad), height(built));
}

// Screens below 1024 pixels get the lower window, and its smaller pane.
TEST_F(SlidesWindow, TheWindowIsLowerOnASmallScreen) {
    int heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        // 800 lies below the limit, and 1024 is the first width that gets the taller window.
        ScreenMetrics.ScreenWidth = i == 0 ? 800 : 1024;
        Run([&](HWND dlg) {
            // Eight vertical dialog units are turned into pixels, and the client height is then
            // scaled back by that ratio, which makes the result independent of the dialog font. If
            // 8 units were 16 pixels, a client height of 540 would give 540 * 8 / 16 = 270 units.
            RECT r{0, 0, 4, 8};
            MapDialogRect(dlg, &r);
            RECT client;
            GetClientRect(dlg, &client);
            heights[i] = MulDiv(client.bottom, 8, r.bottom);
        });
    }
    EXPECT_NEAR(heights[0], 270, 2);
    EXPECT_NEAR(heights[1], 312, 2);
}
