#include "viewing/file_commands.h"

#include <windows.h>
#include <shellapi.h>

#include <set>

#include "accessories/file_picker.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "decode/mime.h"
#include "egrid32pro.h"
#include "mailbox/attachment_warning.h"
#include "mailbox/mailbox_folders.h"
#include "toolkit/choosers.h"
#include "base/done_box.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "viewing/mailbox_grid.h"
#include "viewing/mailbox_rows.h"
#include "viewing/mailbox_window.h"

namespace {

namespace Col = MailboxColumn;

std::string Cell(int column, int row) { return ansi::Trim(GridGetText(MailboxGrid, column, row)); }

bool Marked(int column, int row) { return Cell(column, row) == MailboxMarkText(column); }

bool FileThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasFolder(const std::string& path) { return path.find('\\') != std::string::npos; }

void ClearAttributes(const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE); }

void Tell(const std::string& text, UINT icon = MB_ICONINFORMATION) {
    ShowMessage(text, MB_OK | icon, ProgramTitle, MailboxWindow);
}

int RowCount() {
    const int rows = GridRowCount(MailboxGrid);
    MailboxIndexTable.Count = static_cast<size_t>(rows);
    return rows;
}

// The first row marked in the column, 0 when none.
int FirstMarkedRow(int column, int rows) {
    for (int row = 1; row <= rows; ++row)
        if (Marked(column, row)) return row;
    return 0;
}

// Checks the marked rows' files; false after telling of a missing one and listing the folder anew.
bool MarkedFilesThere(int column, int rows, int& count) {
    count = 0;
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(column, row)) continue;
        const std::string path = Cell(Col::Path, row);
        if (HasFolder(path) && !FileThere(path)) {
            Tell(MissingFileMessage(path));
            FillMailboxGrid();
            return false;
        }
        ++count;
    }
    return true;
}

// Lists the folder anew with the row above the first handled one at the top.
void ScrollToRow(int row) {
    if (RowCount() > 33 && row > 0) {
        SendMessageA(MailboxGrid, GM_SCROLL_TO_ROW, 1, row);
        SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
        SendMessageA(MailboxGrid, GM_SET_FOCUS_CELL, Col::Addressee, row);
        SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
    }
}

std::string ChooseCopyFolder() {
    const std::string start =
        Settings.Save.LastCopyToFolder.empty() ? ProgramFolder + "om_data\\mailbox" : Settings.Save.LastCopyToFolder;
    const std::string chosen = ChooseFolder(MailboxWindow, "Select folder.", start);
    if (!chosen.empty()) SetLastCopyFolder(chosen);
    return chosen;
}

std::set<std::string> HtmFilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const std::string& name : FilesEndingWith(folder, ".htm")) names.insert(ansi::Lower(name));
    return names;
}

}  // namespace

void DeleteToRecycleBin(const std::string& path) {
    const std::string from = path + std::string(2, '\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION;
    SHFileOperationA(&op);
}

int CopyFilesWithShell(const std::string& source, const std::string& destination) {
    const std::string from = source + std::string(2, '\0');
    const std::string to = destination + std::string(2, '\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_NOCONFIRMMKDIR;
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted ? 1 : 0;
}

int DeleteMarkedMessages() {
    if (!MailboxGrid) return 1;
    const int rows = RowCount();
    if (rows == 0) return 1;
    int count = 0;
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(Col::Del, row)) continue;
        const std::string path = Cell(Col::Path, row);
        if (!HasFolder(path)) continue;
        if (!FileThere(path)) {
            Tell(MissingFileMessage(path));
            FillMailboxGrid();
            return 0;
        }
        const bool copy = Marked(Col::Copy, row), move = Marked(Col::Move, row);
        if (copy || move) {
            SendMessageA(MailboxGrid, GM_SCROLL_TO_ROW, 4, row);
            SendMessageA(MailboxGrid, GM_SET_FOCUS_CELL, Col::Addressee, row);
            SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
            Tell(copy ? "Copy this message before deleting it, please." : "Move this message before deleting it, please.");
            return 0;
        }
        ++count;
    }
    if (count == 0) return 1;
    if (ShowMessage(DeleteQuestion(count), MB_YESNO | MB_ICONQUESTION, ProgramTitle, MailboxWindow) != IDYES) return 1;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const int above = FirstMarkedRow(Col::Del, rows) - 1;
    for (int row = 1; row <= rows; ++row) {
        const std::string path = Cell(Col::Path, row);
        if (!Marked(Col::Del, row) || !HasFolder(path) || !FileThere(path)) continue;
        ClearAttributes(path);
        DeleteToRecycleBin(path);
    }
    FillMailboxGrid();
    ScrollToRow(above);
    SetFocus(MailboxGrid);
    SetCursor(old);
    return 1;
}

void CopyMarkedMessages() {
    if (!MailboxGrid) return;
    const int rows = RowCount();
    int count = 0;
    if (!MarkedFilesThere(Col::Copy, rows, count) || count == 0) return;
    const std::string folder = ChooseCopyFolder();
    if (folder.empty()) return;
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(Col::Copy, row)) continue;
        const std::string path = Cell(Col::Path, row);
        if (!HasFolder(path)) continue;
        if (!FileThere(path)) {
            Tell(MissingFileMessage(path));
            FillMailboxGrid();
            return;
        }
        const std::string destination = CopyDestination(folder, path);
        if (ansi::EqualsNoCase(destination, path)) {
            Tell("Source folder can not be equal to Destination folder.");
            return;
        }
        ClearAttributes(path);
        const int copied = CopyFilesWithShell(path, destination);
        GridSetText(MailboxGrid, Col::Copy, row, copied && FileThere(destination) ? "O.K." : "Failed");
    }
    SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
}

void MoveMarkedMessages() {
    if (!MailboxGrid) return;
    const int rows = RowCount();
    const int above = FirstMarkedRow(Col::Move, rows) - 1;
    int count = 0;
    if (!MarkedFilesThere(Col::Move, rows, count) || count == 0) return;
    const std::string folder = ChooseCopyFolder();
    if (folder.empty()) return;
    for (int row = rows; row >= 1; --row) {
        if (!Marked(Col::Move, row)) continue;
        const std::string path = Cell(Col::Path, row);
        if (!HasFolder(path)) continue;
        if (!FileThere(path)) {
            Tell(MissingFileMessage(path));
            FillMailboxGrid();
            continue;
        }
        const std::string destination = CopyDestination(folder, path);
        if (ansi::EqualsNoCase(destination, path)) {
            Tell("Source folder can not be equal to Destination folder.");
            return;
        }
        ClearAttributes(path);
        if (CopyFilesWithShell(path, destination) && FileThere(destination)) {
            DeleteFileA(path.c_str());
            continue;
        }
        GridSetText(MailboxGrid, Col::Move, row, "Failed");
        SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
        return;
    }
    FillMailboxGrid();
    ScrollToRow(above);
    ShowDoneBox(MailboxWindow);
    SetFocus(MailboxGrid);
}

void ExtractMarkedMessages() {
    if (!MailboxGrid) return;
    FilePickerRequest.ManageMode = 1;
    const int rows = RowCount();
    if (FirstMarkedRow(Col::Extract, rows) == 0) {
        Tell("No messages are marked for extracting files...\r\n\r\nTo mark a message for extracting Pictures, Music "
             "etcetera, first click on the EXTR column.",
             MB_ICONEXCLAMATION);
        FilePickerRequest.ManageMode = 0;
        return;
    }
    const std::string fallback = ProgramFolder + "om_data\\om_unpacked";
    std::string start;
    if (!Settings.Name.ExtractFolder.empty()) {
        start = FolderExists(Settings.Save.UnpackFolder) ? Settings.Name.ExtractFolder : fallback;
    } else if (!FolderExists(fallback)) {
        MakeFolder(fallback);
        start = fallback;
    }
    const std::string folder = ChooseFolder(MailboxWindow, "Select folder to store the unpacked files.", start);
    if (folder.empty()) {
        FilePickerRequest.ManageMode = 0;
        return;
    }
    SetExtractFolder(folder);
    const std::set<std::string> pagesBefore = HtmFilesIn(folder);
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(Col::Extract, row)) continue;
        const std::string path = Cell(Col::Path, row);
        CurrentFilePath = path;
        if (!FileThere(path)) {
            Tell(MissingFileMessage(path));
            continue;
        }
        LoadCurrentMessage(path);
        AttachmentListing.SkipUnpack = 0;
        UnpackOptions options;
        options.UnpackTargetFolder = folder;
        options.ui.risk = WindowRiskWarningUi(MailboxWindow);
        options.ui.notice = [](const std::string& text) { Tell(text); };
        const UnpackResult result = UnpackMessage(CurrentMessage.WorkingCopy, options);
        GridSetText(MailboxGrid, Col::Extract, row, result.failed > 0 ? "Failed" : "OK");
        SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
    }
    for (const std::string& name : HtmFilesIn(folder)) {
        if (pagesBefore.count(name)) continue;
        const std::string page = WithTrailingBackslash(folder) + name;
        ClearAttributes(page);
        DeleteFileA(page.c_str());
    }
    const std::string keptPath = FilePickerRequest.Path;
    FilePickerRequest.Path = folder;
    FilePickerRequest.Filter = ".***";
    ShowFilePicker(MailboxWindow);
    FilePickerRequest.Path = keptPath;
    FilePickerRequest.ManageMode = 0;
}
