// Del, Copy, Move and Extract on marked rows of the mailbox list, on real folders, with the
// folder chooser replaced: the questions, the Recycle Bin, equal folders, a declined replace,
// moving from the bottom up, the list's place after a refresh, and Extract keeping the user's pages.
#include "mailbox_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "accessories/file_picker.h"
#include "support/shell_box_answers.h"
#include "toolkit/choosers.h"
#include "viewing/file_commands.h"

using namespace mailbox_test;
namespace Col = MailboxColumn;

namespace {

std::string g_folderChosen;
std::vector<std::string> g_chooserCalls;  // title | start folder

// Takes the place of the folder dialog: it notes what it was asked and answers at once. The noted
// start folder lets a test tell which remembered folder a command offered.
std::string TestChooser(HWND, const std::string& title, const std::string& start) {
    g_chooserCalls.push_back(title + "|" + start);
    return g_folderChosen;
}

// The desktop trash of the user's home folder (Wine names the home folder in WINEHOMEDIR as
// "\??\Z:\home\user"), with its trailing "\"; "" when it is not known.
std::string TrashFolder() {
    char home[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("WINEHOMEDIR", home, sizeof home)) return "";
    std::string folder = home;
    if (folder.rfind("\\??\\", 0) == 0) folder.erase(0, 4);
    return folder + "\\.local\\share\\Trash\\";
}

// Takes a file this test put into the trash out of it again.
void EmptyFromTrash(const std::string& name) {
    const std::string trash = TrashFolder();
    // With no trash folder known, the paths below would be relative ones such as "files\name" and
    // would point into the current folder.
    if (trash.empty()) return;
    // A trashed file has two halves, the file itself and a record under "info" with ".trashinfo"
    // after its name. Both go, so that no record stays behind without its file.
    DeleteFileA((trash + "files\\" + name).c_str());
    DeleteFileA((trash + "info\\" + name + ".trashinfo").c_str());
}

class FileCommands : public MailboxFixture {
protected:
    // The base fixture is set up first, as `folder` is used right after it. The remembered folders
    // are emptied so that the first chooser call of a test starts from the default folder,
    // whatever ran before.
    void SetUp() override {
        MailboxFixture::SetUp();
        SetFolderChooser(TestChooser);
        g_chooserCalls.clear();
        Settings.Save.LastCopyToFolder.clear();
        Settings.Name.ExtractFolder.clear();
        Settings.Save.UnpackFolder.clear();
        target = folder + "Target\\";
        CreateDirectoryA(target.c_str(), nullptr);
        // Written without the closing backslash, as the tests expect to find it in Settings;
        // `target` has one because file names are joined to it.
        g_folderChosen = folder + "Target";
    }
    void TearDown() override {
        SetFolderChooser(nullptr);
        MailboxFixture::TearDown();
    }
    // `count` messages, row n holding "M<count + 1 - n>" (newest first).
    void Messages(int count, const std::string& tag = "M") {
        // File n is stamped n hours after midnight of 1 January: n = 25 gives day 1 + 25 / 24 = 2
        // and hour 25 % 24 = 1. The stored name and the Date header carry the same day and hour,
        // and no two files share an hour, so the newest-first order has no ties.
        for (int n = 1; n <= count; ++n) {
            char date[64];
            snprintf(date, sizeof date, "Thu, %02d Jan 2009 %02d:00:00 +0000", 1 + n / 24, n % 24);
            Write(inbox, StoredName("--", 1 + n / 24, n % 24, '3', tag + std::to_string(n)),
                  MessageText("a@x.test", tag + std::to_string(n), date));
        }
        OpenList(inbox);
    }
    // Writes the mark's text straight into the cells, without a click on the grid. Rows count from
    // 1.
    void Mark(int column, std::initializer_list<int> rows) {
        for (int row : rows) GridSetText(list.MailboxGrid, column, row, MailboxMarkText(column));
    }
    std::string target;
};

}  // namespace

TEST_F(FileCommands, DeleteMovesTheMarkedFilesToTheRecycleBinAfterOneQuestion) {
    // The tick count makes the names new for this run, so that a file left in the trash by an
    // earlier run isn't taken for one deleted here.
    const std::string tag = "Bin" + std::to_string(GetTickCount()) + "x";
    Messages(4, tag);
    const std::string kept = Cell(Col::Path, 2);
    // The paths are read before the deletion, because the list is shorter afterwards and the rows
    // have other numbers.
    const std::string gone1 = Cell(Col::Path, 1), gone2 = Cell(Col::Path, 3), gone3 = Cell(Col::Path, 4);
    SetFileAttributesA(gone2.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    Mark(Col::Del, {1, 3, 4});
    {
        // No: nothing goes, and the window may still close.
        BoxAnswers answers({"No"});
        // The result is 1 after No as well as after Yes; 0 is for a command that stopped before
        // its question, as in the next test.
        EXPECT_EQ(DeleteMarkedMessages(list), 1);
        ASSERT_EQ(answers.Texts().size(), 1u);
        EXPECT_EQ(answers.Texts()[0], DeleteQuestion(3));
        EXPECT_TRUE(Exists(gone1) && Exists(gone2) && Exists(gone3));
    }
    BoxAnswers answers({"Yes"});
    EXPECT_EQ(DeleteMarkedMessages(list), 1);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{DeleteQuestion(3)});
    for (const std::string& path : {gone1, gone2, gone3}) EXPECT_FALSE(Exists(path)) << path;
    EXPECT_EQ(Column(Col::Path), std::vector<std::string>{kept});
    EXPECT_EQ(Index(inbox).find(NameOf(gone1)), std::string::npos);

    // The files are in the trash of this user's home folder.
    const std::string trash = TrashFolder();
    ASSERT_FALSE(trash.empty());
    for (const std::string& path : {gone1, gone2, gone3}) {
        EXPECT_TRUE(Exists(trash + "files\\" + NameOf(path))) << trash << NameOf(path);
        EmptyFromTrash(NameOf(path));
    }
}

TEST_F(FileCommands, DeleteStopsBeforeItsQuestionWhenARowMustBeCopiedOrMovedFirst) {
    struct Case {
        int column;
        const char* message;
    } cases[] = {{Col::Copy, "Copy this message before deleting it, please."},
                 {Col::Move, "Move this message before deleting it, please."}};
    for (const Case& c : cases) {
        Messages(3);
        Mark(Col::Del, {1, 2, 3});
        // Row 2 now has two marks. Rows 1 and 3 are marked for deletion alone, yet they must stay
        // too: one such row holds back the whole batch.
        Mark(c.column, {2});
        const std::vector<std::string> before = Column(Col::Path);
        BoxAnswers answers({"OK"});
        EXPECT_EQ(DeleteMarkedMessages(list), 0);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{c.message});
        for (const std::string& path : before) EXPECT_TRUE(Exists(path));
    }
    // A marked file that has gone: the message names it, the list is made anew, nothing goes.
    FillMailboxGrid(list);
    Mark(Col::Del, {1, 3});
    const std::string missing = Cell(Col::Path, 3);
    // Deleted behind the list's back, so row 3 still shows a path that no longer exists when the
    // command runs.
    DeleteFileA(missing.c_str());
    BoxAnswers answers({"OK"});
    EXPECT_EQ(DeleteMarkedMessages(list), 0);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Can't find file:\r\n\r\n" + missing});
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(Col::Del, 1), " ");
}

TEST_F(FileCommands, AfterDeletingRows40To42Of60Row39IsAtTheTop) {
    Messages(60);
    // To show all 60 rows in 300 pixels a row could be no more than 5 pixels high, so the grid has
    // something to scroll.
    SetWindowPos(list.MailboxGrid, nullptr, 0, 0, 1200, 300, SWP_NOMOVE | SWP_NOZORDER);
    const std::string row39 = Cell(Col::Path, 39);
    Mark(Col::Del, {40, 41, 42});
    BoxAnswers answers({"Yes"});
    ASSERT_EQ(DeleteMarkedMessages(list), 1);
    EXPECT_EQ(Rows(), 57);
    EXPECT_EQ(Cell(Col::Path, 39), row39);
    // Rows above the gap keep their numbers, so row 39, just above the first deleted row 40, is
    // the same file as before and the scroll position names it.
    EXPECT_EQ(GetScrollPos(list.MailboxGrid, SB_VERT), 39);
    // With the newest first, row r of 60 holds M(61 - r), so rows 40, 41 and 42 are M21, M20 and
    // M19. These names have no tick count and come back in each run, so they are taken out of the
    // trash.
    for (int n : {19, 20, 21}) EmptyFromTrash(StoredName("--", 1, n, '3', "M" + std::to_string(n)));
}

TEST_F(FileCommands, CopyWritesOKOnlyForWhatTheShellCopied) {
    Messages(3);
    Mark(Col::Copy, {1, 3});
    CopyMarkedMessages(list);
    EXPECT_EQ(g_chooserCalls, std::vector<std::string>{"Select folder.|" + folder + "om_data\\mailbox"});
    EXPECT_EQ(Settings.Save.LastCopyToFolder, folder + "Target");
    EXPECT_EQ(Cell(Col::Copy, 1), "O.K.");
    EXPECT_EQ(Cell(Col::Copy, 2), " ");
    EXPECT_EQ(Cell(Col::Copy, 3), "O.K.");
    EXPECT_TRUE(Exists(target + NameOf(Cell(Col::Path, 1))));
    EXPECT_TRUE(Exists(Cell(Col::Path, 1)));
    EXPECT_FALSE(Exists(target + NameOf(Cell(Col::Path, 2))));

    // A declined replace leaves the old file and says "Failed"; the next start is the last folder.
    const std::string theirs = target + NameOf(Cell(Col::Path, 2));
    // A file of the same name in the target makes the shell ask before it replaces anything.
    testing_support::WriteBytes(theirs, "the old file");
    Mark(Col::Copy, {2});
    {
        ShellBoxAnswers no("No");
        CopyMarkedMessages(list);
        EXPECT_EQ(no.Answered(), 1);
    }
    EXPECT_EQ(g_chooserCalls.back(), "Select folder.|" + folder + "Target");
    EXPECT_EQ(Cell(Col::Copy, 2), "Failed");
    EXPECT_EQ(testing_support::FileOrMissing(theirs), "the old file");

    // Into the listed folder itself: the message, and nothing is copied.
    g_folderChosen = inbox.substr(0, inbox.size() - 1);
    Mark(Col::Copy, {1});
    BoxAnswers answers({"OK"});
    CopyMarkedMessages(list);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Source folder can not be equal to Destination folder."});
    // The cell still holds its mark, neither "O.K." nor "Failed", because the row was not tried.
    EXPECT_EQ(Cell(Col::Copy, 1), "Copy");
}

TEST_F(FileCommands, MoveGoesFromTheBottomUpAndStopsAtADeclinedReplace) {
    Messages(4);
    const std::vector<std::string> paths = Column(Col::Path);
    // `paths` counts from 0 and the rows from 1, so paths[1] is row 2, the middle one of the
    // marked rows: row 4 is tried before it and row 1 would come after it.
    const std::string theirs = target + NameOf(paths[1]);
    testing_support::WriteBytes(theirs, "the old file");
    Mark(Col::Move, {1, 2, 4});
    {
        ShellBoxAnswers no("No");
        MoveMarkedMessages(list);
        EXPECT_EQ(no.Answered(), 1);
    }
    // Row 4 was moved, row 2 failed, row 1 was not reached; the list is as it was.
    EXPECT_FALSE(Exists(paths[3]));
    EXPECT_TRUE(Exists(target + NameOf(paths[3])));
    EXPECT_TRUE(Exists(paths[1]));
    EXPECT_EQ(testing_support::FileOrMissing(theirs), "the old file");
    EXPECT_TRUE(Exists(paths[0]));
    EXPECT_FALSE(Exists(target + NameOf(paths[0])));
    EXPECT_EQ(Cell(Col::Move, 2), "Failed");
    // Four rows, although the file of row 4 has gone: after a failure the list isn't filled anew,
    // which leaves "Failed" there to be read.
    EXPECT_EQ(Rows(), 4);

    // Without a clash everything marked goes, and the list is made anew.
    DeleteFileA(theirs.c_str());
    // Filling anew drops the moved row 4, so rows 1 to 3 are paths[0] to paths[2], and moving the
    // first two leaves paths[2].
    FillMailboxGrid(list);
    Mark(Col::Move, {1, 2});
    MoveMarkedMessages(list);
    EXPECT_EQ(Column(Col::Path), std::vector<std::string>{paths[2]});
    EXPECT_TRUE(Exists(target + NameOf(paths[0])));
    EXPECT_TRUE(Exists(target + NameOf(paths[1])));
}

TEST_F(FileCommands, ExtractSavesThePartsAndKeepsTheUsersPages) {
    {
        BoxAnswers answers({"OK"});
        Messages(1);
        ExtractMarkedMessages(list);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{
                                       "No messages are marked for extracting files...\r\n\r\nTo mark a message for "
                                       "extracting Pictures, Music etcetera, first click on the EXTR column."});
        EXPECT_TRUE(g_chooserCalls.empty());
    }
    const std::string message =
        "From: a@x.test\r\nSubject: Holiday\r\nDate: Sat, 10 Jan 2009 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
        "--b1\r\nContent-Type: text/html\r\n\r\n<html><body>See the list.</body></html>\r\n"
        "--b1\r\nContent-Type: application/pdf; name=\"list.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment; filename=\"list.pdf\"\r\n\r\nJVBERi0=\r\n--b1--\r\n";
    Write(inbox, StoredName("--", 10, 10, '3', "Holiday"), message);
    // The user's page is there before the extraction and ends in .htm. The message has an HTML
    // part too, so a clean-up that went by the ending alone would take this page with it.
    testing_support::WriteBytes(target + "mine.htm", "<html>the user's page</html>");
    OpenList(inbox);
    Mark(Col::Extract, {1});
    // The picker opens on the folder as the manager and shows what was saved there.
    std::string doneCaption, folderLine;
    std::vector<std::string> listed;
    // Starts as true so that a picker that never opens fails the check below.
    bool selectShown = true;
    // Registered before the command, as the picker opens and closes while that runs. The callback
    // copies the texts out, since the controls are gone once the button has ended the window.
    WindowWatch::When(FilePickerId::Grid, [&](HWND picker) {
        doneCaption = testing_support::TextOf(GetDlgItem(picker, FilePickerId::Cancel));
        selectShown = GetDlgItem(picker, FilePickerId::Select) != nullptr;
        folderLine = testing_support::TextOf(GetDlgItem(picker, FilePickerId::FolderLine));
        HWND grid = GetDlgItem(picker, FilePickerId::Grid);
        for (int row = 1; row <= GridRowCount(grid); ++row) listed.push_back(GridGetText(grid, PickerCol::Name, row));
        WindowWatch::Press(picker, FilePickerId::Cancel);
    });
    ExtractMarkedMessages(list);
    EXPECT_EQ(doneCaption, "Done");
    EXPECT_FALSE(selectShown);
    EXPECT_EQ(folderLine, "\\target");
    EXPECT_EQ(listed, (std::vector<std::string>{"list.pdf", "mine.htm"}));
    EXPECT_EQ(g_chooserCalls.back(), "Select folder to store the unpacked files.|" + folder + "om_data\\om_unpacked");
    EXPECT_EQ(Cell(Col::Extract, 1), "OK");
    EXPECT_EQ(testing_support::FileOrMissing(target + "list.pdf"), "%PDF-");
    EXPECT_EQ(testing_support::FileOrMissing(target + "mine.htm"), "<html>the user's page</html>");
    WIN32_FIND_DATAA found;
    // Exactly one page means that mine.htm stayed and that the message's own HTML part left none
    // beside it.
    int pages = 0;
    HANDLE search = FindFirstFileA((target + "*.htm").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) ++pages;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(Settings.Name.ExtractFolder, folder + "Target");
    EXPECT_EQ(Settings.Save.UnpackFolder, folder + "Target");
    EXPECT_EQ(Settings.Save.ExploreFolder, folder + "Target");
}
