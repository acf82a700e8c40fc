// The most-used folders chooser over a fixture om_pfolders.dat: rows read back, clicks on rows
// as the grid reports them, and the report of a folder that is gone.
#include <gtest/gtest.h>
#include "base/paths.h"
#include "base/safe_write.h"
#include "egrid32pro.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "base/most_used_folders.h"
#include "toolkit/grid.h"

using namespace MostUsedFolderId;

namespace {

// The grid's rows as "folder|count".
std::vector<std::string> Rows(HWND dlg) {
    // Grid rows count from 1. An empty list still shows one blank row, which reads as "|" here.
    HWND grid = GetDlgItem(dlg, FoldersGrid);
    std::vector<std::string> rows;
    for (int row = 1; row <= GridRowCount(grid); ++row)
        rows.push_back(GridGetText(grid, 1, row) + "|" + GridGetText(grid, 2, row));
    return rows;
}

// A click on a cell, as the grid tells its window.
void ClickCell(HWND dlg, int column, int row) {
    GridNotifyRecord record{};
    record.grid = GetDlgItem(dlg, FoldersGrid);
    record.controlId = FoldersGrid;
    record.code = GN_CLICK;
    record.column = column;
    record.row = row;
    // SendMessageA returns after the dialog has dealt with the click, including a message box it
    // puts up. Code after a ClickCell therefore sees the finished result.
    SendMessageA(dlg, WM_NOTIFY, FoldersGrid, reinterpret_cast<LPARAM>(&record));
}

int RowOf(HWND dlg, const std::string& folder) {
    HWND grid = GetDlgItem(dlg, FoldersGrid);
    for (int row = 1; row <= GridRowCount(grid); ++row)
        if (GridGetText(grid, 1, row) == folder) return row;
    // 0 is no data row, so it can stand for a folder that is not listed.
    return 0;
}

class MostUsedFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        // The grid's window class must be registered before a dialog that contains the grid can be
        // created.
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        kept = folder + "kept";
        ASSERT_TRUE(CreateDirectoryA(kept.c_str(), nullptr));
        // Only the name is set. This folder is never created, so its records point at nothing.
        gone = folder + "gone";
        AppPaths.MostUsedFoldersPath = folder + "om_pfolders.dat";
    }
    void TearDown() override {
        DeleteFileA(AppPaths.MostUsedFoldersPath.c_str());
        // The list file and the inner folder go first, because RemoveDirectoryA fails on a folder
        // that is not empty.
        RemoveDirectoryA(kept.c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string folder, kept, gone;
};

}  // namespace

TEST_F(MostUsedFoldersTest, AClickedRowChoosesItsFolderAndABlankRowCancels) {
    const std::string file = "\"" + kept + "\",\"4\"\r\n\"C:\",\"2\"\r\n";
    const struct {
        const char* what;
        bool withFile;
        std::string clicked;  // "" clicks row 1 of the empty list; "-" presses Esc
        std::string chosen;
    } cases[] = {
        {"a folder", true, kept, kept},
        {"a bare drive", true, "C:\\", "C:\\"},  // listed with its backslash
        {"the blank row", false, "", ""},
        {"Esc", true, "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets up its own list: the file is written anew, or removed so that the dialog
        // opens empty.
        if (c.withFile) ASSERT_TRUE(WriteFileReplacing(AppPaths.MostUsedFoldersPath, file));
        else DeleteFileA(AppPaths.MostUsedFoldersPath.c_str());
        std::vector<std::string> rows;
        // ChooseMostUsedFolder returns only when its dialog closes, so the driver has to be in
        // place beforehand. It acts once the window with the grid is up, and the rows are copied
        // out because the grid is gone after the call.
        ModalDriver driver(FoldersGrid, [&](HWND dlg) {
            rows = Rows(dlg);
            testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "most_used_folders.bmp");
            if (c.clicked == "-") testing_support::PressKey(GetDlgItem(dlg, FoldersCancel), VK_ESCAPE);
            else ClickCell(dlg, 1, c.clicked.empty() ? 1 : RowOf(dlg, c.clicked));
        });
        MostUsedFolderRequest request{AppPaths.MostUsedFoldersPath};
        // The choice is reported twice, as the result and in the request, and both are empty after
        // a cancel or a click on the blank row.
        EXPECT_EQ(ChooseMostUsedFolder(nullptr, request), c.chosen);
        EXPECT_EQ(request.ChosenFolder, c.chosen);
        ASSERT_TRUE(driver.Seen());
        // The file lists kept first and writes the drive as C:, while the grid shows the drive
        // first and with its backslash.
        if (c.withFile) EXPECT_EQ(rows, (std::vector<std::string>{"C:\\|2", kept + "|4"}));  // sorted
        else EXPECT_EQ(rows, std::vector<std::string>{"|"});
    }
}

TEST_F(MostUsedFoldersTest, AMissingFolderIsReportedOnceAndOnlyItsFirstRecordLeaves) {
    // The missing folder has two records, with counts 9 and 3, around the good one. One click may
    // remove the first of them and nothing else.
    ASSERT_TRUE(WriteFileReplacing(AppPaths.MostUsedFoldersPath, "\"" + gone + "\",\"9\"\r\n\"" + kept +
                                                                     "\",\"4\"\r\n\"" + gone + "\",\"3\"\r\n"));
    std::vector<std::string> after;
    // Must exist before the click, since the report box holds up the dialog until it is answered.
    BoxAnswers answers({"OK"});
    ModalDriver driver(FoldersGrid, [&](HWND dlg) {
        // The click falls on the count column, which chooses the row's folder just as the first
        // column does.
        ClickCell(dlg, 2, RowOf(dlg, gone));  // returns once the report is answered
        after = Rows(dlg);
        // The dialog stays open after the report, so it has to be closed here or the call below
        // would not return.
        ModalDriver::Click(dlg, FoldersCancel);  // nothing chosen any more: cancels
    });
    MostUsedFolderRequest request{AppPaths.MostUsedFoldersPath};
    EXPECT_EQ(ChooseMostUsedFolder(nullptr, request), "");
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Folder does not exist..."});
    EXPECT_EQ(after, (std::vector<std::string>{gone + "|3", kept + "|4"}));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(AppPaths.MostUsedFoldersPath, bytes));
    // The file keeps its own order, kept before gone, although the grid shows them the other way
    // round. The record with 9 has left the disk too, not just the grid.
    EXPECT_EQ(bytes, "\"" + kept + "\",\"4\"\r\n\"" + gone + "\",\"3\"\r\n");
}
