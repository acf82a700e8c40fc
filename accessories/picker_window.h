#pragma once
// What the file picker's window and its commands share: the request and its outcome, the
// window's state, the grid and its fill, the preview pane and the outside programs.
#include <windows.h>
#include <oaidl.h>
#include <string>
#include <vector>

#include "accessories/picker_files.h"

// What the caller asks of the picker.
struct FilePickerRequest {
    std::string Path;           // the start file or folder; "" for the data folder
    std::string Filter;         // the endings run together (".png.gif"); ".***" for all files
    int ManageMode = 0;         // 1: the manager: Done, no Select button, no S column
    std::string HighlightName;  // a file name (no folder) that the first fill selects and previews
};

// What the picker gives back.
struct FilePickerOutcome {
    int Selected = 0;           // 1 when a file was chosen; 0 for Cancel, Done and Esc
    std::string Path;           // the chosen file; else the file last clicked or browsed to
    std::string Filter;         // the request's filter with ".zip" appended
    bool ClosedByView = false;  // View on a package (.cab, .imi, .imn, .imw) closed the picker
};

struct FilePickerState {
    std::string LastChoice;           // the file chosen last; kept when nothing is chosen
    HWND FilePickerWindow = nullptr;  // the picker while it is open
};
extern FilePickerState FilePicker;

namespace FilePickerId {
enum : int {
    Grid = 7901,
    Tree = 7906,
    FolderLine = 7904,
    Jump = 7908,
    Select = 7909,
    Pane = 7910,
    Del = 7911,
    Copy = 7912,
    Move = 7913,
    TypeAhead = 7914,
    Refresh = 7915,
    View = 7916,
    Thumbs = 7917,
    Explore = 7918,
    Cancel = 7919,
    DeleteKey = 7920,  // the Delete key's command; no control
};
}

// The grid's columns.
namespace PickerCol {
enum : int { Del = 1, Copy, Move, S, Name, Pixels, KB, SortKey };
}

// The window's state, found with WindowState<FilePickerWindowState>.
struct FilePickerWindowState {
    FilePickerRequest request;
    FilePickerOutcome outcome;
    HWND window = nullptr, grid = nullptr, pane = nullptr, tree = nullptr;
    std::string folder;       // the listed folder, with its trailing backslash
    std::string chosenFolder; // the folder last taken with the jump button
    int currentRow = 0;       // the row last clicked or entered, 0 for none
    int rowCount = 0, fileCount = 0;
    bool paneHidden = false, paneSmall = false, sortByExtension = false;
    SIZE paneSize{210, 157};  // the preview pane's size in the layout last placed
    int dragColumn = 0, dragRow = 0;
    bool gridBusy = false;        // a click, move, press, release or S is being handled
    bool rightClickBusy = false;  // a right click is being handled
    bool settingTree = false;     // the tree's change report of the start folder is not the user's
    IDispatch* browser = nullptr;
};

FilePickerWindowState& PickerOf(HWND dlg);

// The grid: its columns and looks, then the first fill.
void SetUpPickerGrid(FilePickerWindowState& st);
// Lists the folder afresh: rows, stripes, no marks, the highlighted file or the logo previewed.
void FillPickerGrid(FilePickerWindowState& st);
std::string RowName(const FilePickerWindowState& st, int row);
// The folder and the row's name, the name lower-cased when `lower`.
std::string RowPath(FilePickerWindowState& st, int row, bool lower);
std::vector<MarkCells> ReadMarks(const FilePickerWindowState& st);
void WriteMarks(FilePickerWindowState& st, const std::vector<MarkCells>& marks);
void RedrawGrid(const FilePickerWindowState& st);
void MakeCellCurrent(const FilePickerWindowState& st, int column, int row);

// The left column: the large preview for pictures, the small one for sounds and other files, or
// the pane hidden.
enum class PaneLayout { Large, Small, Hidden };
void PlaceLeftColumn(FilePickerWindowState& st, PaneLayout layout);
// After a click or a move: the large layout (and the pane shown), or the small one; drawing is
// held while the sizes change.
void SwitchToLarge(FilePickerWindowState& st);
void SwitchToSmall(FilePickerWindowState& st);

// Previews in the pane: om.htm written, then NAVIGATE and REFRESH.
void PreviewPicture(FilePickerWindowState& st, const std::string& path);
void PreviewLogo(FilePickerWindowState& st);
void PreviewSound(FilePickerWindowState& st, const std::string& path);
// Binds and releases the pane's browser object.
void BindPickerBrowser(FilePickerWindowState& st);
void ReleasePickerBrowser(FilePickerWindowState& st);
// Tests only: records each call on the pane's browser (method, argument); null stops it.
void SetPickerBrowserRecorder(void (*recorder)(const std::string& method, const std::string& argument));

// Outside programs (the picture viewer, the folder window, Thumbs) start here, through the
// program's one starter (base/program_start.h), never through a shell that would read their
// arguments again; wait: until the program takes input.
void RunOutsideProgram(const std::string& program, const std::string& parameters, int show, bool wait);
// The system's folder window, by its full path (a bare name would be searched for in the
// current folder first).
std::string FolderWindowProgram();
// The picture viewer's path when it exists; else "" after telling the user which path is missing.
std::string PictureViewerOrTell(HWND owner);
std::string QuotedArgument(const std::string& text);

// Letter packages (.omf, .imf) are unpacked by the message viewer's own code into a fresh folder;
// start-up installs it. It reports its own failures and returns the package's page ("" for none).
using LetterPackagePageMaker = std::string (*)(HWND owner, const std::string& package);
void SetLetterPackagePageMaker(LetterPackagePageMaker maker);
// Unpacks the package and shows its page as a page from outside.
void ShowLetterPackage(HWND owner, const std::string& package);
// A saved card (.omc): read, its page written, the page shown.
void ShowCardFile(HWND owner, const std::string& card);
