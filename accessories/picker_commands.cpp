/*
 * Carries out the file picker's commands on the window state that PickerOf gives for the dialog.
 * The grid's notifications keep currentRow and outcome.Path up to date, and the choosing commands
 * hand that path back through Choose, which closes the window. Delete, copy and move collect names
 * from the mark columns, change the files in st.folder and refill the grid so that its rows match
 * the disk again. The flags gridBusy and rightClickBusy make a handler ignore a notification that
 * arrives while it is still at work.
 */
#include "accessories/picker_commands.h"

#include <commdlg.h>
#include <string>
#include <vector>

#include "accessories/notepad.h"
#include "accessories/picker_files.h"
#include "accessories/picker_window.h"
#include "base/done_box.h"
#include "base/files.h"
#include "base/most_used_folders.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/shell.h"
#include "base/shell_files.h"
#include "ctlpack.h"
#include "text/text_util.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"

namespace {

void Tell(HWND dlg, const std::string& text, UINT flags = MB_ICONINFORMATION) {
    ShowMessage(text, flags, ProgramTitle, dlg);
}

// The outcome and LastChoice are written before the window closes with 1. CancelFilePicker is the
// counterpart, with Selected 0 and a closing value of 0.
void Choose(HWND dlg, const std::string& path) {
    FilePickerWindowState& st = PickerOf(dlg);
    st.outcome.Path = path;
    st.outcome.Selected = 1;
    FilePicker.LastChoice = path;
    CloseWindowFromTable(dlg, 1);
}

// Making the window topmost and then ordinary again raises it above the other ordinary windows
// without pinning it there; the zeros are ignored because of the two flags.
void ToTop(HWND dlg) {
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ShowFolderLine(FilePickerWindowState& st, const std::string& folder) {
    SetDlgItemTextA(st.window, FilePickerId::FolderLine, PickerFolderLine(folder).c_str());
}

void FocusTypeAhead(HWND dlg) {
    HWND box = GetDlgItem(dlg, FilePickerId::TypeAhead);
    SetFocus(box);
    // Selects the whole text, so the next key typed replaces what is in the box.
    SendMessageA(box, EM_SETSEL, 0, -1);
}

// An empty folder stays empty, since a lone backslash would mean the root of the current drive.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Paths of up to three characters keep their backslash: "C:\" is the root, while "C:" would mean
// the current folder of that drive. "C:\Pics\" becomes "C:\Pics".
std::string WithoutBackslash(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Needs st.folder to end in a backslash, as FolderTreeChanged stores it. A read-only attribute
// would make DeleteFileA fail, so the attributes are reset first; a missing file is no error.
void DeleteSpeedReadFile(const FilePickerWindowState& st) {
    const std::string db = st.folder + "omail.db";
    if (GetFileAttributesA(db.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesA(db.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(db.c_str());
}

// The window taken out of use while files change; the arrow comes back with it.
class Busy {
public:
    explicit Busy(HWND dlg) : dlg_(dlg) {
        EnableWindow(dlg_, FALSE);
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
    }
    ~Busy() { Done(); }
    // Clearing dlg_ makes a second call do nothing. A handler can therefore end the busy state
    // early, before a message or a refill, while the destructor still covers the other ways out.
    void Done() {
        if (!dlg_) return;
        EnableWindow(dlg_, TRUE);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        dlg_ = nullptr;
    }

private:
    HWND dlg_;
};

std::vector<std::string> MarkedNames(const FilePickerWindowState& st, int column, const char* mark) {
    std::vector<std::string> names;
    // Row 0 is the header, so files start at row 1. An empty name is dropped because st.folder
    // with nothing added would name the folder itself.
    for (int row = 1; row <= st.fileCount; ++row)
        if (GridGetText(st.grid, column, row) == mark && !RowName(st, row).empty()) names.push_back(RowName(st, row));
    return names;
}

// The blank row of a folder without files names no file: nothing is marked, chosen or previewed
// there (a path of only the folder would delete or choose the folder itself).
bool IsFileRow(const FilePickerWindowState& st, int row) { return row >= 1 && row <= st.fileCount; }

// The viewer, started on one file.
void OpenInViewer(HWND dlg, const std::string& arguments, int show) {
    const std::string viewer = PictureViewerOrTell(dlg);
    if (viewer.empty()) return;
    RunOutsideProgram(viewer, arguments, show, false);
}

void ExploreFolderOf(const std::string& path) {
    RunOutsideProgram(FolderWindowProgram(), QuotedArgument(WithoutBackslash(FolderOfPath(path))), SW_SHOWMAXIMIZED, true);
}

// These range tests count on the PickerCol numbers: Del to Move and Name to KB must each stay an
// unbroken run.
bool IsMarkColumn(int column) { return column >= PickerCol::Del && column <= PickerCol::Move; }
bool IsFileColumn(int column) { return column >= PickerCol::Name && column <= PickerCol::KB; }

// Clears the flag on every way out of a handler.
class Guard {
public:
    // The destructor sets the flag to false and does not restore an earlier value, so a handler
    // must test the flag before it makes a Guard; otherwise an inner one would clear the flag of
    // the outer.
    explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
    ~Guard() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

// ---- Choosing and leaving -----------------------------------------------------------------------

void SelectPickedFile(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    // Below 1 means that no row is picked; the delete, copy and move commands set currentRow to 0
    // as they start.
    if (st.currentRow < 1) {
        Tell(dlg, "Select a file, please.");
        return;
    }
    // The folder's use is counted before the window closes. A list text without records gives a
    // new list that holds just this folder with a count of 1.
    std::string uses;
    ReadWholeFile(AppPaths.MostUsedFoldersPath, uses);
    WriteFileReplacing(AppPaths.MostUsedFoldersPath, FolderUsesAfterSelect(uses, UsedFolderKey(st.folder)));
    // Trimming serves only to test for a blank path; the path itself is passed on as it is.
    if (!ansi::Trim(st.outcome.Path).empty()) Choose(dlg, st.outcome.Path);
}

void PickFileWithDialog(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    std::string file = "*.*";
    DWORD flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN | OFN_EXPLORER | OFN_LONGNAMES;
    const bool chosen =
        ChooseFileToOpen(dlg, "Select a File", file, FolderOfPath(st.outcome.Path), "All files|*.*", "", flags) != 0;
    if (chosen && !file.empty()) Choose(dlg, file);
    ToTop(dlg);
    SetFocus(st.grid);
}

void JumpToUsedFolder(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    MostUsedFolderRequest request{AppPaths.MostUsedFoldersPath, ""};
    const std::string chosen = ChooseMostUsedFolder(dlg, request);
    // Without a choice the tree, the folder line and the focus stay as they were.
    if (chosen.empty()) return;
    st.chosenFolder = chosen;
    // The length counts the closing null. SendMessageA waits until the tree has handled the
    // message, so the pointer into the local string stays valid. This function does not touch
    // st.folder; FolderTreeChanged is what sets it and refills the grid.
    SendMessageA(st.tree, CPM_PATH, chosen.size() + 1, reinterpret_cast<LPARAM>(chosen.c_str()));
    ShowFolderLine(st, chosen);
    FocusTypeAhead(dlg);
}

void CancelFilePicker(HWND dlg) {
    PickerOf(dlg).outcome.Selected = 0;
    CloseWindowFromTable(dlg, 0);
}

void ChooseWithEnter(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    // Unlike SelectPickedFile, this shows no message when no row is picked and does not count the
    // use of the folder.
    if (st.currentRow >= 1 && !ansi::Trim(st.outcome.Path).empty()) Choose(dlg, st.outcome.Path);
}

void ToggleDelMark(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    if (!IsFileRow(st, st.currentRow)) return;
    // The marks are read from the grid as a whole, changed in memory and written back; clicks and
    // drags on the mark columns go the same way.
    std::vector<MarkCells> marks = ReadMarks(st);
    DeleteKeyMark(marks, st.currentRow);
    WriteMarks(st, marks);
    // Stepping down lets repeated presses mark a run of files; on the last row the cell stays.
    if (st.currentRow < st.rowCount) MakeCellCurrent(st, PickerCol::Name, st.currentRow + 1);
    RedrawGrid(st);
}

void FolderTreeChanged(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    const LRESULT length = SendMessageA(st.tree, CPM_GETLENGTH, 0, 0);
    if (length < 1) return;
    // One byte more than the reported length leaves room for the closing null: 7 characters need a
    // buffer of 8. The text is then cut to the count that the tree returns, and an empty result
    // leaves the old folder in place.
    std::string path(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(st.tree, CPM_GETTEXT, path.size(), reinterpret_cast<LPARAM>(path.data()));
    path.resize(static_cast<size_t>(got > 0 ? got : 0));
    if (path.empty()) return;
    HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Must come before FillPickerGrid, which gets nothing but the state. The backslash lets file
    // paths be made as folder plus name. Until a row is taken, outcome.Path holds the folder
    // itself.
    st.folder = WithBackslash(path);
    st.outcome.Path = path;
    ShowFolderLine(st, path);
    FillPickerGrid(st);
    // PickerTypeAhead ignores a lone "?", so this reset starts no search.
    SetDlgItemTextA(dlg, FilePickerId::TypeAhead, "?");
    // SetCursor gives null when no cursor was set before; the arrow then takes its place.
    SetCursor(before ? before : LoadCursor(nullptr, IDC_ARROW));
}

void PickerTypeAhead(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    const std::string typed = ControlText(dlg, FilePickerId::TypeAhead);
    if (ansi::Trim(typed).empty() || typed == "?") return;
    // The box is emptied to its resting "?" before the search. Should this change bring another
    // call of this function, it ends at the test above.
    SetDlgItemTextA(dlg, FilePickerId::TypeAhead, "?");
    std::vector<std::string> names;
    for (int row = 1; row <= st.rowCount; ++row) names.push_back(RowName(st, row));
    // The answer is a row number from 1, or 0 when every name sorts before the typed text, or -1
    // when nothing is left to look for. With a.jpg, k.jpg and p.jpg, typing "m" gives 3 and typing
    // "z" gives 0.
    const int found = TypeAheadRow(names, typed);
    if (found < 0) return;
    if (found == 0) {
        // Past the last name: the cell goes to the last row, but neither the path nor the preview
        // changes.
        MakeCellCurrent(st, PickerCol::Name, st.rowCount);
        RedrawGrid(st);
    } else {
        SendMessageA(st.grid, GM_SCROLL_TO_ROW, 1, found);
        MakeCellCurrent(st, PickerCol::Name, found);
        RedrawGrid(st);
        st.outcome.Path = RowPath(st, found, true);
        // The names start at index 0 while rows start at 1.
        if (IsPreviewPicture(names[static_cast<size_t>(found - 1)])) {
            PlaceLeftColumn(st, PaneLayout::Large);
            PreviewPicture(st, st.outcome.Path);
        }
    }
    SetFocus(st.grid);
}

// ---- The grid -----------------------------------------------------------------------------------

namespace {

// Sets the path first, so it names this row whichever preview follows. A click and a mere move to
// the row differ: click is false for a move, which then opens no card.
void PreviewRow(FilePickerWindowState& st, int row, bool click) {
    st.outcome.Path = RowPath(st, row, true);
    const std::string name = RowName(st, row);
    if (IsPreviewPicture(name)) {
        SwitchToLarge(st);
        PreviewPicture(st, st.outcome.Path);
        return;
    }
    const size_t dot = name.rfind('.');
    if (click && dot != std::string::npos && ansi::Lower(name.substr(dot)) == ".omc") {
        ShowCardFile(st.window, st.outcome.Path);
        return;
    }
    // A move leaves a pane that is already small alone, while a click sets the small layout again.
    if (click || !st.paneSmall) SwitchToSmall(st);
    PreviewLogo(st);
}

// Sorts rows 1 to rowCount, which keeps the header in row 0 out of it. Painting is off meanwhile;
// turning it on again does not repaint by itself, hence the redraw at the end.
void Sort(FilePickerWindowState& st, int column, int mode) {
    SendMessageA(st.grid, WM_SETREDRAW, FALSE, 0);
    SendMessageA(st.grid, GM_SET_SORT_ROWS, 1, st.rowCount);
    SendMessageA(st.grid, GM_SORT, column, mode);
    SendMessageA(st.grid, WM_SETREDRAW, TRUE, 0);
    RedrawGrid(st);
}

// The caption of the name column tells what the next click will do, not the present order: it
// reads "Sort by Extension" while the rows are sorted by name. Columns without a sort also return
// 1.
LRESULT HeaderClick(FilePickerWindowState& st, int column) {
    if (column == PickerCol::Name) {
        if (st.sortByExtension) {
            Sort(st, PickerCol::Name, GRID_SORT_TEXT_ASCENDING);
            GridSetText(st.grid, PickerCol::Name, 0, "Sort by Extension");
            st.sortByExtension = false;
        } else {
            // The keys are written anew before each sort by extension, from the names now in the
            // rows. "cat.jpg" gets the key "jpgcat", so files are grouped by extension and ordered
            // by name within it.
            for (int row = 1; row <= st.rowCount; ++row)
                GridSetText(st.grid, PickerCol::SortKey, row, PickerSortKey(RowName(st, row)));
            Sort(st, PickerCol::SortKey, GRID_SORT_TEXT_ASCENDING);
            GridSetText(st.grid, PickerCol::Name, 0, "Sort by Name");
            st.sortByExtension = true;
        }
        RedrawGrid(st);
    } else if (column == PickerCol::Pixels || column == PickerCol::KB) {
        // Sorted as numbers, so 9 comes before 10, which a text sort would reverse.
        Sort(st, column, GRID_SORT_NUMBER_ASCENDING);
    }
    return 1;
}

void RightClick(HWND dlg, FilePickerWindowState& st, int row) {
    // The row and its path are stored before the action is chosen, because the Select command
    // works from this state and is not told the row.
    st.currentRow = row;
    MakeCellCurrent(st, PickerCol::Name, row);
    RedrawGrid(st);
    const std::string path = st.outcome.Path = RowPath(st, row, false);
    switch (RightClickActionFor(RowName(st, row))) {
    case RightClickAction::Viewer: {
        // The settings path decides the form of the arguments: a viewer with this file name gets
        // the quoted full path and a position switch, another gets the short form of the path.
        const bool thumbViewer = ansi::Lower(Settings.Graphics.ImageViewerPath).find("i_view32.exe") != std::string::npos;
        OpenInViewer(dlg, thumbViewer ? QuotedArgument(path) + " /pos=(0,0)" : QuotedArgument(ShortPathName(path)),
                     SW_SHOWMAXIMIZED);
        break;
    }
    case RightClickAction::Sound: PreviewSound(st, path); break;
    case RightClickAction::Page: ShowPageFile(dlg, path, PageSource::Outside); break;
    case RightClickAction::Card: ShowCardFile(dlg, path); break;
    case RightClickAction::NotePad: OpenInNotePad(dlg, path, "", 0); break;
    // Returns instead of breaking out, since Select can close the window and the redraw and focus
    // below are meant for one that is still open.
    case RightClickAction::Choose: RunCommand(dlg, FilePickerId::Select); return;
    case RightClickAction::LetterPackage: ShowLetterPackage(dlg, path); break;
    case RightClickAction::Explorer: ExploreFolderOf(path); break;
    }
    RedrawGrid(st);
    SetFocus(st.grid);
}

void PaintOutside(const FilePickerWindowState& st, const GridNotifyRecord& record) {
    HDC dc = reinterpret_cast<HDC>(record.value);
    if (!dc || !record.clientRect) return;
    const RECT client = *record.clientRect;
    HBRUSH brush = CreateSolidBrush(Settings.Colors.MainBkgColor);
    const RECT below{client.left, record.paintedBottom + 1, client.right, client.bottom};
    const RECT right{record.paintedRight + 1, client.top, client.right, record.paintedBottom + 1};
    if (below.top < below.bottom) FillRect(dc, &below, brush);
    if (right.left < right.right) FillRect(dc, &right, brush);
    DeleteObject(brush);
    (void)st;
}

}  // namespace

// Row changes, button events and clicks share gridBusy, so one that arrives while another is being
// handled returns 0 at once. The right click has a flag of its own, and the row change it may
// cause by moving the cell is still handled.
LRESULT PickerGridNotify(HWND dlg, const GridNotifyRecord& record) {
    FilePickerWindowState& st = PickerOf(dlg);
    const int column = record.column, row = record.row;
    switch (record.code) {
    case GN_ROW_CHANGE: {
        if (st.gridBusy) return 0;
        Guard guard(st.gridBusy);
        MakeCellCurrent(st, column, row);
        RedrawGrid(st);
        // The cell may move to a blank row, but currentRow and the path then keep their last file.
        if (!IsFileRow(st, row)) return 0;
        st.currentRow = row;
        if (IsFileColumn(column)) PreviewRow(st, row, false);
        return 0;
    }
    case GN_BUTTON_DOWN: {
        if (st.gridBusy) return 0;
        Guard guard(st.gridBusy);
        // The pressed cell is kept for GN_BUTTON_UP, which compares it with the cell of the
        // release.
        st.dragColumn = column;
        st.dragRow = row;
        SendMessageA(st.grid, GM_CELL_STYLE_1398, IsMarkColumn(column) ? 1 : 0, 0);
        RedrawGrid(st);
        return 0;
    }
    case GN_BUTTON_UP: {
        if (st.gridBusy) return 0;
        Guard guard(st.gridBusy);
        // A release in another column, or outside the mark columns, puts the cell back where the
        // press was and changes no marks.
        if (column != st.dragColumn || !IsMarkColumn(column)) {
            MakeCellCurrent(st, st.dragColumn, st.dragRow);
            RedrawGrid(st);
            return 0;
        }
        // A release on the pressed row is left to GN_CLICK, which toggles that one mark; flipping
        // it here as well would undo the click.
        if (row != st.dragRow) {
            std::vector<MarkCells> marks = ReadMarks(st);
            DragMarks(marks, column, st.dragRow, row);
            WriteMarks(st, marks);
        }
        SendMessageA(st.grid, GM_CELL_STYLE_1398, 1, 0);
        RedrawGrid(st);
        return 0;
    }
    case GN_CLICK: {
        if (st.gridBusy || !IsFileRow(st, row)) return 0;
        Guard guard(st.gridBusy);
        st.currentRow = row;
        SendMessageA(st.grid, GM_CELL_STYLE_1398, IsMarkColumn(column) ? 1 : 0, 0);
        MakeCellCurrent(st, column, row);
        if (IsMarkColumn(column)) {
            std::vector<MarkCells> marks = ReadMarks(st);
            ClickMark(marks, column, row);
            WriteMarks(st, marks);
        } else if (IsFileColumn(column)) {
            PreviewRow(st, row, true);
        }
        RedrawGrid(st);
        return 0;
    }
    case GN_NOTIFY_1563: {
        if (st.gridBusy || column != PickerCol::S || !IsFileRow(st, row)) return 0;
        {
            // The inner block ends the guard before Select runs, since Select can close the window
            // and the guard writes to the window's state when it goes.
            Guard guard(st.gridBusy);
            st.currentRow = row;
            st.outcome.Path = RowPath(st, row, false);
        }
        RunCommand(dlg, FilePickerId::Select);
        return 0;
    }
    case GN_NOTIFY_1525: {
        if (st.rightClickBusy || !IsFileColumn(column) || row < 1 || row > st.fileCount) return 0;
        Guard guard(st.rightClickBusy);
        RightClick(dlg, st, row);
        return 0;
    }
    case GN_HEADER_CLICK: return HeaderClick(st, column);
    case GN_PAINT_DONE: PaintOutside(st, record); return 0;
    }
    return 0;
}

// ---- File commands ------------------------------------------------------------------------------

void RecycleMarkedFiles(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    // Reset before the marks are even read, so it also holds when nothing is marked or the user
    // answers no.
    st.currentRow = 0;
    const std::vector<std::string> names = MarkedNames(st, PickerCol::Del, "Del");
    if (names.empty()) {
        Tell(dlg, "To remove files, please select one or more files.");
        return;
    }
    const std::string question = "Do you want to move " + std::to_string(names.size()) + " file" +
                                 (names.size() > 1 ? "s" : "") + " to the Recycle Bin?";
    if (ShowMessage(question, MB_YESNO | MB_ICONQUESTION, ProgramTitle, dlg) == IDNO) return;
    {
        Busy busy(dlg);
        for (const std::string& name : names) DeleteToRecycleBin(st.folder + name);
        // Removed before the refill, so that the grid is not filled while the file from before the
        // deletion is still there.
        DeleteSpeedReadFile(st);
        // The window is usable again before the grid is refilled; the destructor then has nothing
        // left to do.
        busy.Done();
        FillPickerGrid(st);
    }
    ShowDoneBox(dlg);
}

void RefreshSpeedReadFile(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    Busy busy(dlg);
    // Deleting first is what makes this a refresh: the refill that follows finds no omail.db from
    // earlier.
    DeleteSpeedReadFile(st);
    busy.Done();
    FillPickerGrid(st);
}

namespace {

// Copy and Move: the marked files of the column into a folder the user picks.
void CopyOrMove(HWND dlg, bool move) {
    FilePickerWindowState& st = PickerOf(dlg);
    st.currentRow = 0;
    if (st.fileCount == 0) return;
    st.folder = WithBackslash(st.folder);
    const std::vector<std::string> names =
        move ? MarkedNames(st, PickerCol::Move, "Move") : MarkedNames(st, PickerCol::Copy, "Copy");
    // Each marked file is checked before a folder is asked for or a file is copied. The first
    // missing one ends the command, and the refill takes the grid back to what is on the disk.
    for (const std::string& name : names) {
        if (FileExists(st.folder + name)) continue;
        Tell(dlg, name + "\r\n\r\nFile was removed...");
        FillPickerGrid(st);
        return;
    }
    if (names.empty()) {
        Tell(dlg, move ? "To move files, please select one or more files." : "To copy files, please select one or more files.");
        return;
    }
    // A reference into the settings: assigning to it below makes the chosen folder the starting
    // point of the next copy or move.
    std::string& last = Settings.Save.LastCopyToFolder;
    const std::string chosen = ChooseFolder(dlg, "Select folder.", last.empty() ? ProgramFolder + "om_data" : last);
    if (chosen.empty()) return;
    Busy busy(dlg);
    last = WithBackslash(chosen);
    bool copyFailed = false;
    for (const std::string& name : names) {
        const std::string source = st.folder + name, destination = last + name;
        // Case is ignored, as Windows does with file names. Source and destination share the name,
        // so equal folders show up at the first file, before anything is copied.
        if (ansi::EqualsNoCase(source, destination)) {
            busy.Done();
            Tell(dlg, "Source folder can not be equal to Destination folder.");
            return;
        }
        // Only a copy that the shell reports done and that is there counts: a declined replace
        // or a cancelled copy keeps the source.
        const bool copied = CopyFilesWithShell(source, destination) == 1 && FileExists(destination);
        // Files dealt with before the failing one stay copied or moved; there is no rollback, and
        // the files after it are not tried.
        if (!copied) {
            if (move) {
                busy.Done();
                Tell(dlg, "File move failed...");
                FillPickerGrid(st);
                return;
            }
            copyFailed = true;
            break;
        }
        if (move) {
            // A move is a copy followed by deleting the source. DeleteFileA fails on a read-only
            // file, so the attributes are reset, after the copy has been made.
            SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(source.c_str());
        }
    }
    busy.Done();
    if (copyFailed) Tell(dlg, "File copy failed...");
    FillPickerGrid(st);
    ShowDoneBox(dlg);
}

}  // namespace

void CopyMarkedFiles(HWND dlg) { CopyOrMove(dlg, false); }
void MoveMarkedFiles(HWND dlg) { CopyOrMove(dlg, true); }

void ViewPickedFile(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    // The action follows from the ending of the path alone, not from currentRow, so a path can
    // still be viewed after currentRow has been reset.
    const std::string path = ansi::Trim(st.outcome.Path);
    if (path.empty()) return;
    switch (ViewActionFor(path)) {
    case ViewAction::Nothing: return;
    case ViewAction::Page: ShowPageFile(dlg, path, PageSource::Outside); return;
    case ViewAction::NotePad: OpenInNotePad(dlg, path, "", 0); return;
    case ViewAction::Explorer: ExploreFolderOf(path); return;
    case ViewAction::CloseKeeping:
        // The window closes with 0, just as after a cancel; ClosedByView lets the caller tell the
        // two apart, and the path stays in the outcome.
        st.outcome.ClosedByView = true;
        CloseWindowFromTable(dlg, 0);
        return;
    case ViewAction::LetterPackage: ShowLetterPackage(dlg, path); return;
    case ViewAction::Viewer:
        OpenInViewer(dlg, QuotedArgument(path) + " /pos=(0,0)", SW_SHOWNORMAL);
        SetFocus(st.grid);
        return;
    }
}

void ShowThumbnails(HWND dlg) {
    FilePickerWindowState& st = PickerOf(dlg);
    const std::string viewer = PictureViewerOrTell(dlg);
    if (viewer.empty()) return;
    const std::string folder = QuotedArgument(WithoutBackslash(st.folder));
    // Only a viewer path that holds this text gets the thumbnail switch; another viewer is started
    // with just the folder.
    const bool thumbViewer = ansi::Lower(viewer).find("view32.exe") != std::string::npos;
    RunOutsideProgram(viewer, folder + (thumbViewer ? " /thumbs /pos=(0,0)" : ""), SW_SHOWMAXIMIZED, false);
}
