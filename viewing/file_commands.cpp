/*
 * Runs Delete, Copy, Move and Extract on the rows whose cell in the command's column holds that
 * column's mark text. The grid itself is the record of what is to be done, so rows and paths are
 * read from its cells again on each pass. Delete, Copy and Move check the marked rows' files
 * before they touch one, then ask once, for consent or for a folder, and work through the rows.
 * Results go back into the mark cell, or the folder is listed anew. Extract also goes through the
 * shared CurrentFilePath and CurrentMessage.
 */
#include "viewing/file_commands.h"

#include <windows.h>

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
#include "viewing/mailbox_rows.h"
#include "base/shell_files.h"

namespace {

namespace Col = MailboxColumn;

std::string Cell(const MailboxList& list, int column, int row) { return ansi::Trim(GridGetText(list.MailboxGrid, column, row)); }

// A result such as "O.K." written over the mark makes the row unmarked, so running the command
// again skips it.
bool Marked(const MailboxList& list, int column, int row) { return Cell(list, column, row) == MailboxMarkText(column); }

// A folder of that name counts as absent, and so does a path whose attributes can't be read.
bool FileThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A path cell without a backslash names no place on disk. Windows would look for it in the current
// directory, so the commands skip such rows.
bool HasFolder(const std::string& path) { return path.find('\\') != std::string::npos; }

// Replaces the whole attribute set, which drops read-only: DeleteFileA refuses a read-only file.
void ClearAttributes(const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE); }

void Tell(HWND owner, const std::string& text, UINT icon = MB_ICONINFORMATION) {
    ShowMessage(text, MB_OK | icon, ProgramTitle, owner);
}

// Counting also stores the number in MailboxIndexTable.Count, so a call is more than a query.
int RowCount(const MailboxList& list) {
    const int rows = GridRowCount(list.MailboxGrid);
    MailboxIndexTable.Count = static_cast<size_t>(rows);
    return rows;
}

// The first row marked in the column, 0 when none.
int FirstMarkedRow(const MailboxList& list, int column, int rows) {
    // Grid rows count from 1, which leaves 0 free to mean that none is marked.
    for (int row = 1; row <= rows; ++row)
        if (Marked(list, column, row)) return row;
    return 0;
}

// Checks the marked rows' files; false after telling of a missing one and listing the folder anew.
bool MarkedFilesThere(MailboxList& list, int column, int rows, int& count) {
    count = 0;
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(list, column, row)) continue;
        const std::string path = Cell(list, Col::Path, row);
        if (HasFolder(path) && !FileThere(path)) {
            Tell(list.window, MissingFileMessage(path));
            FillMailboxGrid(list);
            return false;
        }
        ++count;
    }
    return true;
}

// Lists the folder anew with the row above the first handled one at the top.
void ScrollToRow(const MailboxList& list, int row) {
    // Lists of 33 rows or fewer stay as they are. Callers pass the first marked row less one,
    // taken before the list was rebuilt: with row 40 marked first, row 39 is still the same
    // message afterwards. When row 1 was the first, the value is 0 and nothing scrolls.
    if (RowCount(list) > 33 && row > 0) {
        SendMessageA(list.MailboxGrid, GM_SCROLL_TO_ROW, 1, row);
        SendMessageA(list.MailboxGrid, GM_REDRAW, 0, 0);
        SendMessageA(list.MailboxGrid, GM_SET_FOCUS_CELL, Col::Addressee, row);
        SendMessageA(list.MailboxGrid, GM_REDRAW, 0, 0);
    }
}

// Empty means no folder was chosen, and the remembered folder then stays unchanged.
std::string ChooseCopyFolder(HWND owner) {
    const std::string start =
        Settings.Save.LastCopyToFolder.empty() ? ProgramFolder + "om_data\\mailbox" : Settings.Save.LastCopyToFolder;
    const std::string chosen = ChooseFolder(owner, "Select folder.", start);
    if (!chosen.empty()) SetLastCopyFolder(chosen);
    return chosen;
}

// Lower-case names let two listings be compared the way Windows compares file names, without
// regard to case.
std::set<std::string> HtmFilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const std::string& name : FilesEndingWith(folder, ".htm")) names.insert(ansi::Lower(name));
    return names;
}

}  // namespace

int DeleteMarkedMessages(MailboxList& list) {
    if (!list.MailboxGrid) return 1;
    const int rows = RowCount(list);
    if (rows == 0) return 1;
    int count = 0;
    // This pass only checks. A stop here, for a missing file or an unfinished copy or move, leaves
    // every message in place.
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(list, Col::Del, row)) continue;
        const std::string path = Cell(list, Col::Path, row);
        if (!HasFolder(path)) continue;
        if (!FileThere(path)) {
            Tell(list.window, MissingFileMessage(path));
            FillMailboxGrid(list);
            return 0;
        }
        // A finished copy reads "O.K." in its cell, which is no longer the mark, so it doesn't
        // hold up the delete. When both marks stand, the message speaks of the copy.
        const bool copy = Marked(list, Col::Copy, row), move = Marked(list, Col::Move, row);
        if (copy || move) {
            SendMessageA(list.MailboxGrid, GM_SCROLL_TO_ROW, 4, row);
            SendMessageA(list.MailboxGrid, GM_SET_FOCUS_CELL, Col::Addressee, row);
            SendMessageA(list.MailboxGrid, GM_REDRAW, 0, 0);
            Tell(list.window, copy ? "Copy this message before deleting it, please." : "Move this message before deleting it, please.");
            return 0;
        }
        ++count;
    }
    if (count == 0) return 1;
    if (ShowMessage(DeleteQuestion(count), MB_YESNO | MB_ICONQUESTION, ProgramTitle, list.window) != IDYES) return 1;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Must be read before FillMailboxGrid rebuilds the rows and their marks.
    const int above = FirstMarkedRow(list, Col::Del, rows) - 1;
    for (int row = 1; row <= rows; ++row) {
        const std::string path = Cell(list, Col::Path, row);
        // Looks at the disk again because a file may have gone while the question was open; such a
        // row is passed over silently.
        if (!Marked(list, Col::Del, row) || !HasFolder(path) || !FileThere(path)) continue;
        ClearAttributes(path);
        DeleteToRecycleBin(path);
    }
    FillMailboxGrid(list);
    ScrollToRow(list, above);
    SetFocus(list.MailboxGrid);
    SetCursor(old);
    return 1;
}

void CopyMarkedMessages(MailboxList& list) {
    if (!list.MailboxGrid) return;
    const int rows = RowCount(list);
    int count = 0;
    // With nothing marked the command ends here, before a folder is asked for.
    if (!MarkedFilesThere(list, Col::Copy, rows, count) || count == 0) return;
    const std::string folder = ChooseCopyFolder(list.window);
    if (folder.empty()) return;
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(list, Col::Copy, row)) continue;
        const std::string path = Cell(list, Col::Path, row);
        if (!HasFolder(path)) continue;
        if (!FileThere(path)) {
            Tell(list.window, MissingFileMessage(path));
            FillMailboxGrid(list);
            return;
        }
        const std::string destination = CopyDestination(folder, path);
        // Choosing the message's own folder would copy the file onto itself. The comparison
        // ignores case, as the file system does, and a match ends the whole command.
        if (ansi::EqualsNoCase(destination, path)) {
            Tell(list.window, "Source folder can not be equal to Destination folder.");
            return;
        }
        ClearAttributes(path);
        const int copied = CopyFilesWithShell(path, destination);
        // "O.K." needs both a nonzero result from the copy and the file present at its
        // destination.
        GridSetText(list.MailboxGrid, Col::Copy, row, copied && FileThere(destination) ? "O.K." : "Failed");
    }
    SendMessageA(list.MailboxGrid, GM_REDRAW, 0, 0);
}

void MoveMarkedMessages(MailboxList& list) {
    if (!list.MailboxGrid) return;
    const int rows = RowCount(list);
    const int above = FirstMarkedRow(list, Col::Move, rows) - 1;
    int count = 0;
    if (!MarkedFilesThere(list, Col::Move, rows, count) || count == 0) return;
    const std::string folder = ChooseCopyFolder(list.window);
    if (folder.empty()) return;
    // With rows 3, 5 and 8 marked and a failing copy at 5, row 8 has been moved, 5 reads "Failed"
    // and 3 is untouched.
    for (int row = rows; row >= 1; --row) {
        if (!Marked(list, Col::Move, row)) continue;
        const std::string path = Cell(list, Col::Path, row);
        if (!HasFolder(path)) continue;
        if (!FileThere(path)) {
            Tell(list.window, MissingFileMessage(path));
            FillMailboxGrid(list);
            continue;
        }
        const std::string destination = CopyDestination(folder, path);
        if (ansi::EqualsNoCase(destination, path)) {
            Tell(list.window, "Source folder can not be equal to Destination folder.");
            return;
        }
        ClearAttributes(path);
        // A move is a copy followed by a delete. The original goes only once the destination file
        // is seen, so a failed copy leaves the message where it was. This delete bypasses the
        // Recycle Bin.
        if (CopyFilesWithShell(path, destination) && FileThere(destination)) {
            DeleteFileA(path.c_str());
            continue;
        }
        GridSetText(list.MailboxGrid, Col::Move, row, "Failed");
        SendMessageA(list.MailboxGrid, GM_REDRAW, 0, 0);
        return;
    }
    FillMailboxGrid(list);
    ScrollToRow(list, above);
    ShowDoneBox(list.window);
    SetFocus(list.MailboxGrid);
}

void ExtractMarkedMessages(MailboxList& list) {
    if (!list.MailboxGrid) return;
    const int rows = RowCount(list);
    if (FirstMarkedRow(list, Col::Extract, rows) == 0) {
        Tell(list.window, "No messages are marked for extracting files...\r\n\r\nTo mark a message for extracting Pictures, Music "
             "etcetera, first click on the EXTR column.",
             MB_ICONEXCLAMATION);
        return;
    }
    const std::string fallback = ProgramFolder + "om_data\\om_unpacked";
    std::string start;
    if (!Settings.Name.ExtractFolder.empty()) {
        start = FolderExists(Settings.Save.UnpackFolder) ? Settings.Name.ExtractFolder : fallback;
    } else {
        // Never the top of the file system: the default folder, made when it is missing.
        if (!FolderExists(fallback)) MakeFolder(fallback);
        start = fallback;
    }
    const std::string folder = ChooseFolder(list.window, "Select folder to store the unpacked files.", start);
    if (folder.empty()) return;
    SetExtractFolder(folder);
    // Has to be taken before the first message is unpacked: it is how the cleanup below tells
    // pages that were already in the folder from those unpacking adds.
    const std::set<std::string> pagesBefore = HtmFilesIn(folder);
    for (int row = 1; row <= rows; ++row) {
        if (!Marked(list, Col::Extract, row)) continue;
        const std::string path = Cell(list, Col::Path, row);
        CurrentFilePath = path;
        if (!FileThere(path)) {
            Tell(list.window, MissingFileMessage(path));
            continue;
        }
        // Loading comes first because UnpackMessage below reads CurrentMessage.WorkingCopy. A
        // missing file has skipped to the next row by now, so its mark stays.
        LoadCurrentMessage(path);
        AttachmentListing.SkipUnpack = 0;
        UnpackOptions options;
        options.UnpackTargetFolder = folder;
        options.ui.risk = WindowRiskWarningUi(list.window);
        // The window handle is copied into the callback, so the callback holds no reference to
        // list.
        options.ui.notice = [owner = list.window](const std::string& text) { Tell(owner, text); };
        const UnpackResult result = UnpackMessage(CurrentMessage.WorkingCopy, options);
        // One failed part is enough for "Failed", even when other parts of the message were saved.
        GridSetText(list.MailboxGrid, Col::Extract, row, result.failed > 0 ? "Failed" : "OK");
        SendMessageA(list.MailboxGrid, GM_REDRAW, 0, 0);
    }
    // Removes the .htm pages that appeared during unpacking. If the folder held a.htm and now also
    // has b.htm, only b.htm goes. The picker opens afterwards and so doesn't list them.
    for (const std::string& name : HtmFilesIn(folder)) {
        if (pagesBefore.count(name)) continue;
        const std::string page = WithTrailingBackslash(folder) + name;
        ClearAttributes(page);
        DeleteFileA(page.c_str());
    }
    ShowFilePicker(list.window, {.Path = folder, .Filter = ".***", .ManageMode = 1});
}
