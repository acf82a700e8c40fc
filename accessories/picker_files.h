#pragma once
// The file picker's pure parts: which names a folder lists, the KB texts, the marks of the grid,
// the sort key, the type-ahead jump, the preview pages, the most-used folders file and what a
// right click or View does with a file. No window, no disk.
#include <string>
#include <vector>

// One row of the picker's list: the name as the folder gives it, the picture size ("640 x 480",
// "" for a file that is no picture) and the size text (".5", "1.0", "1024.0").
struct PickerEntry {
    std::string Name;
    std::string Pixels;
    std::string KB;
};

// True when the picker lists a file of this name for the filter (".zip" already appended):
// its last four characters occur in the filter, or the filter is exactly ".***.zip", or the
// filter holds ".jpg" and the name ends in ".jpeg"; never "omail.db".
bool PickerListsName(const std::string& filter, const std::string& name);
// The size in KB with one decimal and no leading zero: 512 bytes ".5", 1024 bytes "1.0".
std::string SpeedReadSizeText(unsigned long long bytes);

// True for a name whose extension (from its last dot, letter case ignored) is a picture the
// preview shows: ".png.gif.jpg.jpe.jpeg.wmf.bmp".
bool IsPreviewPicture(const std::string& name);
// The folder line: the folder's last part from its last backslash on, lower case ("\pics").
std::string PickerFolderLine(const std::string& folder);
// The extension sort key: the part after the last dot, then the part before it ("b.gif" gives
// "gifb"); four blanks and the name for a name without a dot.
std::string PickerSortKey(const std::string& name);
// The row (1-based) the type-ahead box jumps to for the names in grid order: the first whose
// first L characters, lower case, compare equal to or greater than the key (the typed text
// without "?", trimmed, lower case, of length L). 0 when none does (the caller takes the last
// row); -1 when the text is blank or only "?" (nothing happens).
int TypeAheadRow(const std::vector<std::string>& names, const std::string& typed);

// The Del, Copy and Move cells of one row, as the grid holds them ("Del", "Copy", "Move" or "").
struct MarkCells {
    std::string Del, Copy, Move;
};
// A click in column 1 (Del), 2 (Copy) or 3 (Move) of the row (1-based): the cell's mark goes
// when it is there; else it is set and the row's other marks go.
void ClickMark(std::vector<MarkCells>& rows, int column, int row);
// A drag in one mark column from pressRow to releaseRow: every row after the nearer end up to
// the farther toggles its mark, then every row marked in that column loses its other marks.
void DragMarks(std::vector<MarkCells>& rows, int column, int pressRow, int releaseRow);
// The Delete key on the row: its Del cell toggles; Copy and Move stay.
void DeleteKeyMark(std::vector<MarkCells>& rows, int row);

// How a picture of W x H shows in a pane of c x b: its shown size, its margins and the percent
// label.
struct PreviewFit {
    int Width = 0, Height = 0, Left = 0, Top = 0, Percent = 100;
};
PreviewFit FitPicture(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight);
// om.htm for a picture. For the logo picture (isLogo) the label is a hint instead: "Right-Click
// to play..." when pickerPath holds ".mid" or ".wav", "Right-Click to see..." for the endings the
// right click shows, else none. Lines end with CR LF.
std::string PicturePreviewPage(const std::string& picturePath, const PreviewFit& fit, bool isLogo,
                               const std::string& pickerPath);
// om.htm for a sound: the sound plays, the player picture behind the scrolling file name.
std::string SoundPreviewPage(const std::string& soundPath, const std::string& recPicturePath);

// The key a folder is counted under in om_pfolders.dat: lower case, no trailing backslash, a
// drive root as "c:\".
std::string UsedFolderKey(const std::string& folder);
// om_pfolders.dat after Select in the folder of this key: its count raised in place, or a new
// line "1"; past ten lines the lowest count among the first ten (the upper one on a tie) is
// dropped; lines counting "0" go. The file's old bytes, "" for a missing or empty file.
std::string FolderUsesAfterSelect(const std::string& fileBytes, const std::string& key);

// What the right button does with a file of the list, by its extension.
enum class RightClickAction {
    Viewer,         // pictures: the picture viewer program
    Sound,          // the sound page in the preview pane
    Page,           // .htm, .html: the browser view
    Card,           // .omc: the card's page in the browser view
    NotePad,        // .txt, .tag
    Choose,         // .cab, .imi, .imn, .imw: chosen as with Select
    LetterPackage,  // .omf, .imf: unpacked and its page shown
    Explorer,       // anything else: the folder window on its folder
};
RightClickAction RightClickActionFor(const std::string& name);

// What View does with the picker's path, by its ending.
enum class ViewAction {
    Nothing,        // .exe, .com, .bat: programs are not run
    Page,           // .htm, .html
    NotePad,        // .txt, .tag
    Explorer,       // .zip: the folder window
    CloseKeeping,   // .cab, .imi, .imn, .imw: the picker closes, nothing chosen
    LetterPackage,  // .imf, .omf
    Viewer,         // anything else: the picture viewer with the path
};
ViewAction ViewActionFor(const std::string& path);
