// The Select Program dialog over a fixture om_capt.dat: the rows it keeps, a click, Add and
// Remove, with the settings window's viewer box played by a window holding a box 8908.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "base/file_pick.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/select_program.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

using namespace SelectProgramId;
using testing_support::FileOrMissing;
using testing_support::Press;

namespace {

// Picked is what the fake picker hands back, and PickerCalls and LastPick record how the dialog
// called it. They outlive a single test, so SetUp or the test itself sets them before the dialog
// opens.
std::string Picked;
int PickerCalls = 0;
FilePick LastPick;
// An empty Picked returns code 0 with an empty path, as when the user cancels; any other text
// returns 1 with that path.
FilePicked PickTestFile(HWND, const FilePick& pick) {
    ++PickerCalls;
    LastPick = pick;
    return {Picked.empty() ? 0 : 1, Picked};
}

// Grid rows count from 1 up to and including GridRowCount. Blank rows are skipped, so an empty row
// in the grid does not count as a program.
std::vector<std::string> ProgramRows(HWND dlg) {
    HWND grid = GetDlgItem(dlg, Grid);
    std::vector<std::string> rows;
    for (int row = 1; row <= GridRowCount(grid); ++row)
        if (!GridGetText(grid, 1, row).empty()) rows.push_back(GridGetText(grid, 1, row));
    return rows;
}

// Sends the grid's click notification straight to the dialog. SendMessageA returns only after the
// dialog has handled it, so the record can live on the stack and the caller can read the results
// at once.
void ClickRow(HWND dlg, int row) {
    GridNotifyRecord record{};
    record.grid = GetDlgItem(dlg, Grid);
    record.controlId = Grid;
    record.code = GN_CLICK;
    record.column = 1;
    record.row = row;
    SendMessageA(dlg, WM_NOTIFY, Grid, reinterpret_cast<LPARAM>(&record));
}

class SelectProgramTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath("sel");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        // The dialog leaves out entries whose file does not exist, so these three must be on disk.
        // Their content is a mere two bytes.
        for (const char* name : {"i_view32.exe", "paint.exe", "gimp.exe"}) {
            programs.push_back(folder + name);
            ASSERT_TRUE(testing_support::WriteBytes(programs.back(), "MZ"));
        }
        AppPaths.CaptureProgramsPath = folder + "om_capt.dat";
        // The settings are global to the process; the old viewer and background are kept here and
        // put back in TearDown.
        keptViewer = Settings.Graphics.ImageViewerPath;
        keptBackground = Settings.Colors.MainBkgColor;
        Settings.Colors.MainBkgColor = RGB(255, 255, 236);
        UpdateStripeColor(Settings.Colors.MainBkgColor);
        Settings.Graphics.ImageViewerPath = programs[0];
        Picked.clear();
        PickerCalls = 0;
        SetFilePicker(PickTestFile);
        // The settings window's stand-in: a window with the viewer box.
        settings = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control id, which is how the box is
        // found again. The text "before" marks an untouched box: a test that still reads it knows
        // that the dialog wrote nothing there.
        CreateWindowExA(0, "EDIT", "before", WS_CHILD | WS_VISIBLE, 5, 5, 280, 20, settings,
                        reinterpret_cast<HMENU>(ViewerBox), nullptr, nullptr);
    }
    // Destroying the parent window also destroys its viewer box.
    void TearDown() override {
        DestroyWindow(settings);
        SetFilePicker(nullptr);
        Settings.Graphics.ImageViewerPath = keptViewer;
        Settings.Colors.MainBkgColor = keptBackground;
        testing_support::DeleteTree(folder);
    }
    std::string ViewerBoxText() { return ControlText(settings, ViewerBox); }
    // Reads the list from disk, so the checks see what was written and not what the dialog holds
    // in memory.
    std::string List() { return FileOrMissing(AppPaths.CaptureProgramsPath); }

    std::string folder, keptViewer;
    COLORREF keptBackground = 0;
    std::vector<std::string> programs;
    HWND settings = nullptr;
};

}  // namespace

// A missing program is hidden from the grid but stays in the file: the first case shows two rows
// while its three lines remain. With no file or an empty one, the current viewer becomes the
// single row and is written out as the list.
TEST_F(SelectProgramTest, TheListKeepsExistingProgramsAndStartsFromTheViewer) {
    const std::string listed = programs[1] + "\r\n" + folder + "gone.exe\r\n" + programs[2] + "\r\n";
    const struct {
        const char* what;
        const char* file;  // nullptr: no file
        std::vector<std::string> rows;
        std::string after;
    } cases[] = {
        {"listed", listed.c_str(), {programs[1], programs[2]}, listed},
        {"no file", nullptr, {programs[0]}, programs[0] + "\r\n"},
        {"empty file", "", {programs[0]}, programs[0] + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves its list behind, so the case without a file has to delete it
        // first.
        if (c.file) ASSERT_TRUE(WriteFileReplacing(AppPaths.CaptureProgramsPath, c.file));
        else DeleteFileA(AppPaths.CaptureProgramsPath.c_str());
        std::vector<std::string> rows;
        // The driver is set up before ShowSelectProgram because that call returns only when the
        // dialog has closed. The rows are copied out while the grid still exists.
        ModalDriver driver(Grid, [&](HWND dlg) {
            rows = ProgramRows(dlg);
            if (c.rows.size() > 1)
                testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "select_program.bmp");
            testing_support::PressKey(GetDlgItem(dlg, SelectProgramId::Ok), VK_RETURN);
        });
        // Closing with Ok reports no change, even where the list was just started from the viewer.
        EXPECT_EQ(0, ShowSelectProgram(settings).SelectProgramChanged);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.after, List());
        EXPECT_EQ("before", ViewerBoxText());
    }
}

// Row 2 holds programs[1]. Clicking it puts that path in both the viewer box and the settings
// while the dialog is still open; Remove then rewrites the file with the other two and empties the
// box.
TEST_F(SelectProgramTest, AClickChoosesTheViewerAndRemoveWritesTheListWithoutIt) {
    const std::string listed = programs[0] + "\r\n" + programs[1] + "\r\n" + programs[2] + "\r\n";
    ASSERT_TRUE(WriteFileReplacing(AppPaths.CaptureProgramsPath, listed));
    std::string shown, viewer, afterBlankRemove;
    ModalDriver driver(Grid, [&](HWND dlg) {
        Press(dlg, Remove);  // nothing selected: nothing happens
        // Copied now, because the second Remove rewrites the file.
        afterBlankRemove = List();
        ClickRow(dlg, 2);
        shown = ViewerBoxText();
        viewer = Settings.Graphics.ImageViewerPath;
        Press(dlg, Remove);
    });
    EXPECT_EQ(1, ShowSelectProgram(settings).SelectProgramChanged);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(listed, afterBlankRemove);
    EXPECT_EQ(programs[1], shown);
    EXPECT_EQ(programs[1], viewer);
    EXPECT_EQ(programs[0] + "\r\n" + programs[2] + "\r\n", List());
    EXPECT_EQ("", ViewerBoxText());
}

TEST_F(SelectProgramTest, AddKeepsTheDialogForAListedProgramAndAppendsANewOne) {
    const std::string listed = programs[0] + "\r\n" + programs[1] + "\r\n";
    // CharUpperA changes the temporary string in place and returns its buffer, which picked copies
    // before the temporary dies. The result differs from programs[1] in case alone, so it must
    // count as already listed.
    const struct {
        const char* what;
        std::string picked;
        bool closes;
        std::string after;
    } cases[] = {
        {"nothing picked", "", false, listed},
        {"listed, other case", CharUpperA(std::string(programs[1]).data()), false, listed},
        {"new", programs[2], true, listed + programs[2] + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case may change the list, the viewer and the box, so all three are reset to keep
        // the cases independent.
        ASSERT_TRUE(WriteFileReplacing(AppPaths.CaptureProgramsPath, listed));
        Settings.Graphics.ImageViewerPath = programs[0];
        SetDlgItemTextA(settings, ViewerBox, "before");
        Picked = c.picked;
        PickerCalls = 0;
        bool open = false;
        ModalDriver driver(Grid, [&](HWND dlg) {
            Press(dlg, Add);
            // A closed dialog can be hidden before it is destroyed, so both checks are needed. Ok
            // is pressed only if Add left the dialog open; otherwise ShowSelectProgram would not
            // return.
            open = IsWindow(dlg) && IsWindowVisible(dlg);
            if (open) Press(dlg, SelectProgramId::Ok);
        });
        const int changed = ShowSelectProgram(settings).SelectProgramChanged;
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(1, PickerCalls);
        // The picker is offered the viewer that was set before Add, not the program picked
        // afterwards.
        EXPECT_EQ(programs[0], LastPick.path);
        EXPECT_EQ(".exe", LastPick.filter);
        EXPECT_EQ(c.closes, !open);
        // Only a new program gives 1. Picking a listed one gives 0, although it does become the
        // viewer.
        EXPECT_EQ(c.closes ? 1 : 0, changed);
        EXPECT_EQ(c.after, List());
        // The viewer takes the picked path exactly as the picker returned it, so the upper-case
        // spelling is kept even though the list holds the other one.
        EXPECT_EQ(c.picked.empty() ? programs[0] : c.picked, Settings.Graphics.ImageViewerPath);
        EXPECT_EQ(c.picked.empty() ? "before" : c.picked, ViewerBoxText());
    }
}
