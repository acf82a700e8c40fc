// The RUN dialog on a real list file: the defaults, RUN!, the refusals, the check marks with
// Remove and Cancel, and the browse button through the file picker's seam.
#include "accessories/run_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessories/run_list.h"
#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"

namespace {

using namespace RunDialogId;
using testing_support::WaitUntil;

FilePick g_pick;
int g_picks = 0;
std::string g_pickAnswer;
FilePicked AnswerPick(HWND, const FilePick& pick) {
    g_pick = pick;
    ++g_picks;
    return {g_pickAnswer.empty() ? 0 : 1, g_pickAnswer};
}

using testing_support::FileOrMissing;

using testing_support::Press;
// RUN! and Cancel may end the dialog or open a box: posted, so the helper thread goes on.
void PostClick(HWND w, int id) { ModalDriver::Click(w, id); }

void ClickCell(HWND w, int column, int row) {
    GridNotifyRecord record{};
    record.grid = GetDlgItem(w, Grid);
    record.controlId = Grid;
    record.code = GN_CLICK;
    record.column = column;
    record.row = row;
    SendMessageA(w, WM_NOTIFY, Grid, reinterpret_cast<LPARAM>(&record));
}

std::string RunCell(HWND w, int column, int row) { return GridGetText(GetDlgItem(w, Grid), column, row); }
std::vector<std::string> Shown(HWND w) {
    std::vector<std::string> rows;
    const int count = GridRowCount(GetDlgItem(w, Grid));
    for (int row = 1; row <= count; ++row) rows.push_back(RunCell(w, 2, row));
    return rows;
}
std::string Box(HWND w) {
    char text[1024] = {};
    GetWindowTextA(GetDlgItem(w, Command), text, sizeof text);
    return text;
}

class RunDialogTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        ProgramTitle = "Ostra Mail VOVU";
        AppPaths = AppPathSet{};
        AppPaths.RunListPath = folder.Path() + "om_progs.dat";
        Settings = SettingsValues{};
        Settings.Colors.MainBkgColor = RGB(250, 250, 240);
        g_pick = {};
        g_picks = 0;
        g_pickAnswer.clear();
        SetFilePicker(AnswerPick);
    }
    void TearDown() override {
        SetFilePicker(nullptr);
        SetAutoCursorEnabled(true);
    }
    // Runs the dialog with the steps on a helper thread; the outcome.
    RunDialogOutcome Run(const std::function<void(HWND)>& steps) {
        ModalDriver driver(Grid, steps);
        const RunDialogOutcome outcome = ShowRunDialog(nullptr);
        EXPECT_TRUE(driver.Seen());
        return outcome;
    }
    std::string List() const { return FileOrMissing(AppPaths.RunListPath); }
    void WriteList(const std::string& text) const { folder.Write("om_progs.dat", text); }
    static void Escape(HWND w) { testing_support::PressKey(GetDlgItem(w, Command), VK_ESCAPE); }

    TempFolder folder;
};

}  // namespace

// A missing or empty list gets the defaults; a list of the user's shows its lines as they are.
TEST_F(RunDialogTest, TheListStartsWithTheDefaultsWhenMissingOrEmptyAndShowsLinesAsWritten) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        std::vector<std::string> shown;
    } cases[] = {
        {"missing", nullptr, DefaultRunEntries()},
        {"empty", "", DefaultRunEntries()},
        {"mixed case", "C:\\Tools\\Zip.EXE\r\nhttps://Example.org/Page?Q=Ab\r\n",
         {"C:\\Tools\\Zip.EXE", "https://Example.org/Page?Q=Ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(AppPaths.RunListPath.c_str());
        if (c.file) WriteList(c.file);
        std::vector<std::string> shown;
        const RunDialogOutcome outcome = Run([&](HWND w) {
            shown = Shown(w);
            if (!c.file) testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "run-dialog.bmp");
            Escape(w);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(outcome.RunCommand, "");
        EXPECT_EQ(List(), c.file && *c.file ? std::string(c.file) : RunListText(DefaultRunEntries()));
    }
}

// RUN! hands the command back as typed; a new one is sorted into the list without regard to case,
// one that differs from a listed one only by case leaves the file as it is.
TEST_F(RunDialogTest, RunReturnsTheCommandAsTypedAndListsANewOneOnce) {
    const std::string list = "b.exe\r\nzeta.exe\r\n";
    struct Case {
        const char* typed;
        std::string after;
    } cases[] = {
        {"https://A.example/Q?X=Y", "b.exe\r\nhttps://A.example/Q?X=Y\r\nzeta.exe\r\n"},
        {"Alpha.exe \"-Go\"", "Alpha.exe \"-Go\"\r\nb.exe\r\nzeta.exe\r\n"},
        {"ZETA.EXE", list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WriteList(list);
        const RunDialogOutcome outcome = Run([&](HWND w) {
            SetDlgItemTextA(w, Command, c.typed);
            PostClick(w, RunDialogId::Run);
        });
        EXPECT_EQ(outcome.RunCommand, c.typed);
        EXPECT_EQ(List(), c.after);
    }
}

// A click on a row's command puts it into the box; RUN! then gives it back unchanged.
TEST_F(RunDialogTest, AChosenRowIsRunAsItIsListed) {
    WriteList("C:\\Tools\\Zip.EXE\r\nhttps://Example.org/Page?Q=Ab\r\n");
    std::string box;
    const RunDialogOutcome outcome = Run([&](HWND w) {
        ClickCell(w, 2, 2);
        box = Box(w);
        PostClick(w, RunDialogId::Run);
    });
    EXPECT_EQ(box, "https://Example.org/Page?Q=Ab");
    EXPECT_EQ(outcome.RunCommand, "https://Example.org/Page?Q=Ab");
    EXPECT_EQ(List(), "C:\\Tools\\Zip.EXE\r\nhttps://Example.org/Page?Q=Ab\r\n");
}

// A blank box and this program's own file are refused with their boxes; the dialog stays open.
TEST_F(RunDialogTest, ABlankCommandAndThisProgramsOwnFileAreRefused) {
    struct Case {
        const char* typed;
        const char* box;
    } cases[] = {
        {"   ", "First select a command from the list, please."},
        {"C:\\Program Files\\Ostra\\OmL.ExE", "Sorry...\r\n\r\nYou are advised not to run Ostra Mail and Ostra Mail "
                                              "Vovu at the same time, because both programs use the same database "
                                              "files..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WriteList("b.exe\r\n");
        BoxAnswers boxes({"OK"});
        bool stayed = false;
        const RunDialogOutcome outcome = Run([&](HWND w) {
            SetDlgItemTextA(w, Command, c.typed);
            PostClick(w, RunDialogId::Run);
            ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts().empty(); }, 10000));
            Sleep(200);
            stayed = IsWindowVisible(w);
            Escape(w);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(outcome.RunCommand, "");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(List(), "b.exe\r\n");
    }
}

// Check marks: Cancel names their number and keeps the dialog open; Remove without marks says so,
// with marks it drops those rows and keeps the order of the others.
TEST_F(RunDialogTest, CheckMarksAreCountedByCancelAndRemovedByRemove) {
    WriteList("zeta.exe\r\nalpha.exe\r\n\r\nmid.exe\r\n");
    BoxAnswers boxes({"OK", "OK", "OK"});
    std::vector<std::string> marksColumn, afterRemove;
    std::string boxAfterMark;
    const RunDialogOutcome outcome = Run([&](HWND w) {
        PostClick(w, Remove);  // no marks yet
        ASSERT_TRUE(WaitUntil([&] { return boxes.Texts().size() == 1; }, 10000));
        SetDlgItemTextA(w, Command, "typed");
        ClickCell(w, 1, 1);
        ClickCell(w, 1, 2);
        boxAfterMark = Box(w);
        for (int row = 1; row <= 4; ++row) marksColumn.push_back(RunCell(w, 3, row));
        PostClick(w, Cancel);
        ASSERT_TRUE(WaitUntil([&] { return boxes.Texts().size() == 2; }, 10000));
        ClickCell(w, 1, 1);  // unmarked again
        PostClick(w, Cancel);
        ASSERT_TRUE(WaitUntil([&] { return boxes.Texts().size() == 3; }, 10000));
        Sleep(200);
        Press(w, Remove);
        afterRemove = Shown(w);
        PostClick(w, Cancel);  // no marks left: it closes
    });
    EXPECT_EQ(outcome.RunCommand, "");
    EXPECT_EQ(boxAfterMark, "");
    EXPECT_EQ(marksColumn, (std::vector<std::string>{"1", "1", "", ""}));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"First checkmark the records you want to remove, please.",
                                                       " 2 records are checkmarked for removal...",
                                                       " 1 record is checkmarked for removal..."}));
    EXPECT_EQ(List(), "zeta.exe\r\n\r\nmid.exe\r\n");
    EXPECT_EQ(afterRemove, (std::vector<std::string>{"zeta.exe", "", "mid.exe"}));
}

// ".." asks the file picker from LastRun; the chosen file goes into the box and LastRun, and
// nothing runs or is listed until RUN!.
TEST_F(RunDialogTest, ABrowsedFileGoesIntoTheBoxAndLastRunWithoutRunning) {
    WriteList("b.exe\r\n");
    Settings.Save.LastRun = "C:\\Old\\tool.exe";
    g_pickAnswer = "C:\\New Tools\\Viewer.EXE";
    std::string box;
    bool open = false;
    const RunDialogOutcome outcome = Run([&](HWND w) {
        Press(w, Browse);
        box = Box(w);
        open = IsWindowVisible(w);
        Escape(w);
    });
    EXPECT_EQ(g_picks, 1);
    EXPECT_EQ(g_pick.path, "C:\\Old\\tool.exe");
    EXPECT_EQ(g_pick.filter, ".***");
    EXPECT_EQ(box, "C:\\New Tools\\Viewer.EXE");
    EXPECT_TRUE(open);
    EXPECT_EQ(Settings.Save.LastRun, "C:\\New Tools\\Viewer.EXE");
    EXPECT_EQ(outcome.RunCommand, "");
    EXPECT_EQ(List(), "b.exe\r\n");
}
