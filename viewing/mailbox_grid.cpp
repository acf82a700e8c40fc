/*
 * Shows the messages of the current mailbox folder in a grid and carries out what the user does
 * there. A message's read, replied and flag state lives in single characters of its file name, so
 * changing one renames the file, and the row's Path cell must follow. BuildMailboxGrid has to run
 * first, as it stores the grid handle and then lists the folder through FillMailboxGrid, which
 * works from the mailbox index. MailboxGridClick hands the grid's notices to the helpers, and
 * ViewSelectedMessages opens messages one after another, marking each row by what the viewer
 * reports.
 */
#include "viewing/mailbox_grid.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "contacts/address_book.h"
#include "decode/header_fields.h"
#include "mailbox/index_file.h"
#include "mailbox/mailbox_folders.h"
#include "mailbox/viewer_state.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "viewing/flag_chooser.h"
#include "viewing/mailbox_rows.h"
#include "viewing/preview_window.h"

namespace {

namespace Col = MailboxColumn;

// The sender address of each "?" message file looked up in this run, by path.
std::unordered_map<std::string, std::string> g_senderOfFile;
// Raised only when HeaderLinesOf really opens a file, so a sender found in g_senderOfFile adds
// nothing.
unsigned long g_filesOpened = 0;

// While this is null, ViewSelectedMessages uses OpenPreviewWindow.
MessageViewer g_viewer = nullptr;
double SystemSeconds() { return static_cast<double>(GetTickCount()) / 1000.0; }
double (*g_clock)() = SystemSeconds;

LRESULT Send(const MailboxList& list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(list.MailboxGrid, message, wParam, lParam);
}

// 800 stands in as long as the main window's width is not known.
int WindowWidth() { return MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800; }

std::string Folder() { return AppPaths.CurrentMailboxFolder; }

std::string Cell(const MailboxList& list, int column, int row) { return GridGetText(list.MailboxGrid, column, row); }

void SetPicture(MailboxList& list, int column, int row, const char* name) {
    HBITMAP picture = list.pictures.Get(name);
    if (!picture) {
        Send(list, GM_CLEAR_CELL_BITMAP, column, row);
        return;
    }
    // The bitmap message acts on the selected cell, so the selection must come first; the clearing
    // message above takes column and row itself.
    Send(list, GM_SELECT_CELL, column, row);
    Send(list, GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(picture), 0);
}

void SetBold(const MailboxList& list, int column, int row, bool bold) {
    // GM_SET_CELL_BOLD also works on the selected cell.
    Send(list, GM_SELECT_CELL, column, row);
    Send(list, GM_SET_CELL_BOLD, bold ? 1 : 0);
}

void Redraw(const MailboxList& list) { Send(list, GM_REDRAW); }

// The widths that depend on the folder's kind.
void ApplyFolderWidths(const MailboxList& list) {
    const int w = WindowWidth(), s = w / 5 - 10;
    const bool special = IsSpecialMailboxFolder(Folder());
    Send(list, GM_SET_COLUMN_WIDTH, Col::Extract, special ? 0 : 40);
    Send(list, GM_SET_COLUMN_WIDTH, Col::Replied, special ? 0 : 20);
    // With a window width of 1000, s is 190 and the middle term 200, so the subject gets 225 in a
    // special folder and 160 elsewhere. The 65 more roughly use up the 60 that the two hidden
    // columns give back.
    Send(list, GM_SET_COLUMN_WIDTH, Col::Subject, (w - s - 410) / 2 + (special ? 25 : -40));
}

void PutTitle(const MailboxList& list, int column, const std::string& title) {
    // Row 0 is the heading row. The messages below act on the selected cell, so this one has to
    // stay first.
    Send(list, GM_SELECT_CELL, column, 0);
    Send(list, GM_SET_CELL_BOLD, 1);
    Send(list, GM_SET_CELL_FONT_SIZE, 9);
    Send(list, GM_PUT_CELL_TEXT, title.size(), reinterpret_cast<LPARAM>(title.c_str()));
    Send(list, GM_SET_CELL_ALIGN, column >= Col::Addressee ? 0 : 6);
}

// Name and address of every address book record, read once for a fill.
class AddressBookNames {
public:
    // `address` must already be in lower case, as the keys are. The pointer leads into the map and
    // is good for as long as this object lives.
    const std::string* Find(const std::string& address) {
        if (!loaded_) Load();
        auto at = names_.find(address);
        return at == names_.end() ? nullptr : &at->second;
    }

private:
    void Load() {
        // Set before the read, so an address book that can not be read is tried once per fill and
        // not once per row.
        loaded_ = true;
        std::string bytes;
        if (!ReadWholeFile(AppPaths.AddressBookPath, bytes)) return;
        // The bound leaves out an incomplete record at the end of the file.
        for (size_t at = 0; at + AddressRecordSize <= bytes.size(); at += AddressRecordSize) {
            AddressRecord record = AddressRecordFromBytes(bytes.data() + at);
            // emplace does not replace an existing key, so the first of several records with the
            // same address gives the name.
            names_.emplace(ansi::Lower(AddressFieldText(record.ToAddress)), AddressFieldText(record.ToName));
        }
    }
    bool loaded_ = false;
    std::unordered_map<std::string, std::string> names_;
};

// The header lines of a message file, up to its first empty line.
std::string HeaderLinesOf(const std::string& path) {
    // Sharing for writing lets the header be read while another program still has the file open
    // for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    ++g_filesOpened;
    std::string head;
    char buffer[4096];
    DWORD got = 0;
    // Reading goes block by block and ends at the empty line, at the end of the file, or once 1
    // MiB has been gathered without one.
    while (head.size() < (1u << 20) && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        head.append(buffer, got);
        // The whole text is searched and not just the new block, because the four characters may
        // be split between two blocks.
        const size_t blank = head.find("\r\n\r\n");
        if (blank != std::string::npos) {
            // Keeps the line end of the last header line and drops the empty line: found at 100,
            // the text is cut to 102 bytes.
            head.resize(blank + 2);
            break;
        }
    }
    CloseHandle(file);
    return head;
}

// The result is kept whatever it is, so a path is read once per run. The key is the exact path, so
// a file renamed by a mark is looked up anew.
std::string SenderOfFile(const std::string& path) {
    auto at = g_senderOfFile.find(path);
    if (at != g_senderOfFile.end()) return at->second;
    const std::string sender = ansi::Lower(GetSenderAddress(HeaderLinesOf(path)));
    g_senderOfFile[path] = sender;
    return sender;
}

// The single blank row of an empty folder has no path and must not be treated as a message.
bool RowHasPath(const MailboxList& list, int row) { return Cell(list, Col::Path, row).find('\\') != std::string::npos; }

void DecorateAllRows(MailboxList& list) {
    const int rows = GridRowCount(list.MailboxGrid);
    for (int row = 1; row <= rows; ++row) DecorateMailboxRow(list, row);
}

// The mark is nothing but the cell's text; a cell holding anything other than the column's mark
// gets the mark.
void ToggleMark(const MailboxList& list, int column, int row) {
    const char* mark = MailboxMarkText(column);
    GridSetText(list.MailboxGrid, column, row, ansi::Trim(Cell(list, column, row)) == mark ? "" : mark);
}

// Renames the row's file with one character of its name changed; the row follows.
bool ChangeNameChar(const MailboxList& list, int row, size_t position, char c) {
    const std::string path = ansi::Trim(Cell(list, Col::Path, row));
    if (path.find('\\') == std::string::npos) return false;
    const std::string wanted = PathWithNameChar(path, position, c);
    const std::string got = RenameMessageFile(path, wanted);
    // The same path comes back when the name already had this character or when the rename was
    // refused; the cell then keeps its text and the caller redraws nothing.
    if (got == path) return false;
    GridSetText(list.MailboxGrid, Col::Path, row, got);
    return true;
}

void ToggleReplied(MailboxList& list, int row) {
    // "_" stands for replied and "-" for not replied; a character that is neither becomes "-".
    const char mark = NameCharOfPath(ansi::Trim(Cell(list, Col::Path, row)), RepliedMarkPosition);
    if (ChangeNameChar(list, row, RepliedMarkPosition, mark == '-' ? '_' : '-')) DecorateMailboxRow(list, row);
}

void ToggleRead(MailboxList& list, int row) {
    // Here "_" stands for read, as DecorateMailboxRow takes it.
    const char mark = NameCharOfPath(ansi::Trim(Cell(list, Col::Path, row)), ReadMarkPosition);
    if (ChangeNameChar(list, row, ReadMarkPosition, mark == '-' ? '_' : '-')) DecorateMailboxRow(list, row);
}

// Runs a chooser with the mouse put back where it was afterwards (the chooser moves it).
template <class F>
void KeepingMouse(F&& run) {
    POINT before{}, after{};
    GetCursorPos(&before);
    run();
    GetCursorPos(&after);
    if (after.x != before.x || after.y != before.y) SetCursorPos(before.x, before.y);
}

void ChooseRowFlag(MailboxList& list, int row) {
    if (!RowHasPath(list, row)) return;
    int chosen = 0;
    KeepingMouse([&] { chosen = ChooseMessageFlag(list.window); });
    const char letter = FlagLetterForChoice(chosen);
    // A zero letter means that no flag was chosen, and the file keeps its name.
    if (letter && ChangeNameChar(list, row, FlagLetterPosition, letter)) DecorateMailboxRow(list, row);
}

void MarkAll(MailboxList& list, int column) {
    KeepingMouse([&] { ChooseMarkAll(list.window, list.markAll); });
    if (!list.markAll.ChoiceMade) return;
    // A choice other than "check" empties the column in every row.
    const std::string text = list.markAll.MarkAllChoice == "check" ? MailboxMarkText(column) : "";
    const int rows = GridRowCount(list.MailboxGrid);
    for (int row = 1; row <= rows; ++row) GridSetText(list.MailboxGrid, column, row, text);
}

void SortRows(const MailboxList& list, int column) {
    // The range starts at 1 to keep the heading row out of the sort.
    Send(list, GM_SET_SORT_ROWS, 1, GridRowCount(list.MailboxGrid));
    Send(list, GM_SORT, column, GRID_SORT_TEXT_TOGGLE);
}

void HeadingClick(MailboxList& list, int column) {
    const bool outbox = MailboxKindOf(Folder()) == MailboxKind::Outbox;
    if (column >= Col::Addressee && column <= Col::Date) {
        // The grid compares text, by which "9" would come after "10", so date and size are sorted
        // by their own key columns.
        const int by = column == Col::Date ? Col::SortKey : column == Col::Size ? Col::SizeKey : column;
        SortRows(list, by);
    } else if (column == Col::Flag) {
        const std::string first = Cell(list, Col::Path, 1);
        // The first row's path tells whether there is anything to sort by flag: a blank list and
        // outbox files are left as they are.
        if (first.find('\\') == std::string::npos || ansi::Lower(first).find("\\outbox\\") != std::string::npos) return;
        const int rows = GridRowCount(list.MailboxGrid);
        // The sort texts are made afresh at each click, since flags may have changed and rows
        // moved after the last one.
        for (int row = 1; row <= rows; ++row)
            GridSetText(list.MailboxGrid, Col::FlagSort, row,
                        FlagSortText(NameCharOfPath(ansi::Trim(Cell(list, Col::Path, row)), FlagLetterPosition), row));
        SortRows(list, Col::FlagSort);
    } else {
        return;
    }
    // Pictures and bold type are set again from each row's path, so that they fit the message now
    // standing there.
    if (!outbox) DecorateAllRows(list);
    Redraw(list);
}

void DragFill(MailboxList& list, int column, int row) {
    const int startColumn = list.dragColumn, startRow = list.dragRow;
    // Cleared before any return, so that releasing the button ends the drag in every case.
    list.dragColumn = list.dragRow = 0;
    // A start row of 0 means that no drag began on a message row; a release in the same row is a
    // plain click.
    if (startColumn != column || startRow == row || startRow == 0) return;
    const std::string text = Cell(list, column, startRow);
    // Works in both directions: pressed in row 5 and released in row 2, rows 2 to 5 all get the
    // text of row 5.
    for (int r = std::min(startRow, row); r <= std::max(startRow, row); ++r) GridSetText(list.MailboxGrid, column, r, text);
}

void HideDescription(MailboxList& list) {
    list.descriptionShown = false;
    if (!list.flagDescription) return;
    SetWindowTextA(list.flagDescription, "");
    ShowWindow(list.flagDescription, SW_HIDE);
}

void MouseOver(MailboxList& list, int column, int row) {
    if (column != Col::Flag) {
        HideDescription(list);
        return;
    }
    // The first notice over a new row only remembers the row and hides the old text; the
    // description appears with the next notice over that same row.
    if (row != list.hoveredRow) {
        list.hoveredRow = row;
        HideDescription(list);
        return;
    }
    // Nothing is done while the text is already up, or when the cell holds no picture to describe.
    if (list.descriptionShown || !Send(list, GM_GET_CELL_BITMAP, column, row) || !list.flagDescription) return;
    const char letter = NameCharOfPath(ansi::Trim(Cell(list, Col::Path, row)), FlagLetterPosition);
    const std::string* descriptions[] = {&Settings.Flags.Red, &Settings.Flags.Green, &Settings.Flags.Blue,
                                         &Settings.Flags.Yellow, &Settings.Flags.Pink, &Settings.Flags.Black};
    // The letter is the index into the array above, "A" giving 0 (Red) and "C" giving 2 (Blue), so
    // this range test must come before the lookup.
    if (letter < 'A' || letter > 'F') {
        HideDescription(list);
        return;
    }
    SetWindowTextA(list.flagDescription, (" " + *descriptions[letter - 'A']).c_str());
    ShowWindow(list.flagDescription, SW_SHOW);
    list.descriptionShown = true;
}

void PaintAround(const GridNotifyRecord* record) {
    if (!record->value || !record->clientRect) return;
    HDC dc = reinterpret_cast<HDC>(record->value);
    HBRUSH brush = CreateSolidBrush(Settings.Colors.MainBkgColor);
    const RECT& client = *record->clientRect;
    // The right strip has the full height and the lower one ends at paintedRight, so the corner is
    // filled once. In a 500 by 400 client painted to 300 by 250, they cover x 300 to 500 over the
    // whole height, and x 0 to 300 from y 250 down.
    RECT right{record->paintedRight, client.top, client.right, client.bottom};
    RECT below{client.left, record->paintedBottom, record->paintedRight, client.bottom};
    if (right.left < right.right) FillRect(dc, &right, brush);
    if (below.top < below.bottom) FillRect(dc, &below, brush);
    DeleteObject(brush);
}

int CountFiles(const std::string& folder, std::initializer_list<const char*> patterns) {
    int count = 0;
    for (const char* pattern : patterns) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
        // Covers a folder that does not exist as well as a pattern without a match; both add
        // nothing.
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return count;
}

// An index that could not be written is told once per folder, until one is written there again.
void TellIndexNotWritten(const MailboxList& list, const std::string& folder) {
    static std::set<std::string> told;
    // Windows paths ignore case, so one folder spelled in two ways is not told of twice.
    const std::string key = ansi::Lower(folder);
    const unsigned long error = MailboxIndexWriteError();
    if (!error) {
        told.erase(key);
        return;
    }
    if (!told.insert(key).second) return;
    ShowMessage(IndexNotWrittenText(folder + "omail.idx", error), MB_ICONEXCLAMATION, ProgramTitle, list.window);
}

}  // namespace

// Gives the path the file has now: `newPath` after a move, `oldPath` when the move was refused,
// for instance because the name is taken. Index and CurrentFilePath change only after a successful
// move, so they do not point to a name that is not there. A row that shows the path is left to the
// caller.
std::string RenameMessageFile(const std::string& oldPath, const std::string& newPath) {
    if (oldPath == newPath) return oldPath;
    if (!MoveFileA(oldPath.c_str(), newPath.c_str())) return oldPath;
    PatchMailboxIndex(oldPath, newPath);
    if (CurrentFilePath == oldPath) CurrentFilePath = newPath;
    return newPath;
}

void DecorateMailboxRow(MailboxList& list, int row) {
    const std::string path = ansi::Trim(Cell(list, Col::Path, row));
    if (path.find('\\') == std::string::npos) return;
    const MailboxKind kind = MailboxKindOf(Folder());
    // Only folders of this kind show read and replied marks; an unread message has another picture
    // and a bold addressee. The rest get the same button in each row.
    if (kind == MailboxKind::Other) {
        const bool read = NameCharOfPath(path, ReadMarkPosition) == '_';
        SetPicture(list, Col::Open, row, read ? "OPEN_BMP" : "OPENNOW_BMP");
        SetBold(list, Col::Addressee, row, !read);
        SetPicture(list, Col::Replied, row, NameCharOfPath(path, RepliedMarkPosition) == '_' ? "TICK_BMP" : "");
    } else {
        SetPicture(list, Col::Open, row, "BUTTON_S_BMP");
    }
    SetPicture(list, Col::Flag, row, FlagPictureName(NameCharOfPath(path, FlagLetterPosition)));
}

// Also resets the drag and hover state, which belongs to the rows shown before. If the window has
// no such control, MailboxGrid stays null, and filling, clicks and viewing then do nothing.
void BuildMailboxGrid(MailboxList& list, HWND window, int gridId, int flagDescriptionId) {
    list.window = window;
    list.MailboxGrid = GetDlgItem(window, gridId);
    list.flagDescription = flagDescriptionId ? GetDlgItem(window, flagDescriptionId) : nullptr;
    if (!list.MailboxGrid) return;
    list.pictures.Clear();
    list.dragColumn = list.dragRow = 0;
    list.hoveredRow = 0;
    list.descriptionShown = false;
    const SettingsValues& s = Settings;
    Send(list, GM_SET_SEPARATOR, 255);
    Send(list, GM_SET_BACK_COLOR, s.Colors.MainBkgColor);
    Send(list, GM_GRID_COLOR_1456, 4, s.Colors.MainBorderColor);
    Send(list, GM_GRID_COLOR_1426, StripeColorFor(s.Colors.MainBkgColor));
    Send(list, GM_SET_HEADER_FONT_SIZE, 1, 9);
    Send(list, GM_SET_HEADER_FONT_SIZE, 0, 9);
    const int font = GRID_FONTID("Arial");
    for (int column = 0; column <= MailboxGridColumns; ++column) {
        Send(list, GM_SET_COLUMN_FONT, column, font);
        Send(list, GM_SET_COLUMN_FONT_SIZE, column, 9);
        Send(list, GM_SET_COLUMN_TEXT_COLOR, column, s.Colors.MainColor);
    }
    for (int column = Col::Del; column <= Col::Flag; ++column) Send(list, GM_SET_COLUMN_ALIGN, column, 6);
    Send(list, GM_SET_COLUMN_ALIGN, Col::Size, 2);
    const int w = WindowWidth(), sw = w / 5 - 10;
    // One width per column, column 0 included; the four zeros keep the last columns out of sight.
    // For a window width of 1000, sw is 190, which gives 190 - 35 = 155 for the addressee and 200
    // - 40 = 160 for the subject.
    const int widths[MailboxGridColumns + 1] = {30, 40, 40, 40, 40, 20, 20, 15, (w - sw - 430) / 2 - 35,
                                                (w - sw - 410) / 2 - 40, 60, 135, 0, 0, 0, 0};
    for (int column = 0; column <= MailboxGridColumns; ++column) Send(list, GM_SET_COLUMN_WIDTH, column, widths[column]);
    const char* titles[] = {"", "Del", "Copy", "Move", "Extr", "R", " ", "F", "Addressee", "Subject", "Size", "Date"};
    for (int column = Col::Del; column <= Col::Date; ++column) PutTitle(list, column, titles[column]);
    // A zoom setting below 100 is raised to 100.
    Send(list, GM_SET_ZOOM, s.Font.Zoom < 100 ? 100 : s.Font.Zoom);
    Send(list, GM_SHOW_FOCUS, 0);
    // Has to follow the widths above, because the fill adjusts some of them to the folder's kind
    // and would otherwise be overruled.
    FillMailboxGrid(list);
}

int CountMailboxFiles(const std::string& folder) {
    const std::string f = WithTrailingBackslash(folder);
    return MailboxKindOf(f) == MailboxKind::Outbox ? CountFiles(f, {"*.htm"}) : CountFiles(f, {"*.eml", "*.nws", "*.mht"});
}

void FillMailboxGrid(MailboxList& list) {
    if (!list.MailboxGrid) return;
    const std::string folder = WithTrailingBackslash(Folder());
    const MailboxKind kind = MailboxKindOf(folder);
    ApplyFolderWidths(list);
    GridResetRows(list.MailboxGrid, 1);
    // Row 1 outlives the reset, so the pictures of the folder shown before must be taken out of it
    // here.
    for (int column : {Col::Replied, Col::Open, Col::Flag}) Send(list, GM_CLEAR_CELL_BITMAP, column, 1);
    list.dragColumn = list.dragRow = 0;
    // Row 1 stays as a blank row without a path, which is how the click helpers recognize an empty
    // list.
    if (CountMailboxFiles(folder) == 0) {
        ReleaseMailboxIndexTable();
        MailboxIndexTable.Count = 0;
        GridSetRowText(list.MailboxGrid, 1, "");
        Redraw(list);
        return;
    }
    const size_t count = RebuildMailboxIndex(folder);
    TellIndexNotWritten(list, folder);
    // One row is already there, so 40 messages need 39 more.
    if (count > 1) Send(list, GM_ADD_ROWS, count - 1);
    AddressBookNames book;
    int row = 0;
    for (size_t index : MailboxIndexTable.Order) {
        // A copy, so the new path and name set below go into the row's text and leave the table's
        // record alone.
        MailboxIndexRecord record = MailboxIndexTable.Records[index];
        const std::string path = ansi::Trim(record.Path);
        if (ansi::Lower(path).find("\\outbox\\") == std::string::npos) {
            // Outside the outbox each name must have both mark characters for the toggles to work
            // on. If the rename is refused, the record goes on with the old path.
            const std::string marked = PathWithBothMarks(path);
            if (marked != path) record.Path = RenameMessageFile(path, marked);
        }
        // Only a "?" in the correspondent leads to the message file being read for its sender. An
        // address missing from the address book leaves the text as the index gave it.
        if (record.Correspondent.find('?') != std::string::npos) {
            if (const std::string* name = book.Find(SenderOfFile(ansi::Trim(record.Path)))) record.Correspondent = *name;
        }
        GridSetRowText(list.MailboxGrid, ++row, MailboxRowText(record));
    }
    // Must come after the texts, since each row's decoration is worked out from its Path cell.
    DecorateAllRows(list);
    GridStripeRows(list.MailboxGrid, Col::Date, Settings.Colors.MainBkgColor, StripeColorFor(Settings.Colors.MainBkgColor));
    Send(list, GM_SET_COLUMN_WIDTH, Col::Flag, kind == MailboxKind::Sent ? 0 : 15);
    if (kind == MailboxKind::Outbox) {
        Send(list, GM_SET_SORT_ROWS, 1, GridRowCount(list.MailboxGrid));
        Send(list, GM_SORT, Col::Path, GRID_SORT_TEXT_ASCENDING);
    }
    // The rows now hold all that is needed, so the table is not kept while the list is shown.
    ReleaseMailboxIndexTable();
    Redraw(list);
}

int MailboxGridClick(MailboxList& list, GridNotifyRecord* record) {
    if (!record || !list.MailboxGrid) return 0;
    const int column = record->column, row = record->row;
    const bool outbox = MailboxKindOf(Folder()) == MailboxKind::Outbox;
    switch (record->code) {
    case GN_CLICK:
        list.MailboxGridRow = row;
        if (column >= Col::Del && column <= Col::Extract) ToggleMark(list, column, row);
        else if (column == Col::Replied && !outbox) ToggleReplied(list, row);
        else if (column == Col::Open) ViewSelectedMessages(list, row);
        else if (column == Col::Flag && !outbox) ChooseRowFlag(list, row);
        break;
    case GN_NOTIFY_1525:
        list.MailboxGridRow = row;
        // For the mark columns this notice asks about the whole column; from the replied column on
        // it switches the read mark, except in the outbox. Column 0 does nothing.
        if (column >= Col::Del && column <= Col::Extract) MarkAll(list, column);
        else if (column >= Col::Replied && !outbox) ToggleRead(list, row);
        break;
    case GN_DOUBLE_CLICK:
        // The picture column is left out because a single click there already opens the message.
        if (column == 0 || (column >= Col::Addressee && column <= Col::Date)) ViewSelectedMessages(list, row);
        break;
    case GN_HEADER_CLICK: HeadingClick(list, column); break;
    case GN_ROW_CHANGE: list.MailboxGridRow = row; break;
    case GN_BUTTON_DOWN:
        if (column >= Col::Del && column <= Col::Extract) {
            // Remembered for DragFill, which completes the drag when the button is released in one
            // of the mark columns; a release elsewhere drops it.
            list.dragColumn = column;
            list.dragRow = row;
        }
        break;
    case GN_BUTTON_UP:
        if (column >= Col::Del && column <= Col::Extract) DragFill(list, column, row);
        else list.dragColumn = list.dragRow = 0;
        break;
    case GN_MOUSE_OVER: MouseOver(list, column, row); break;
    case GN_PAINT_DONE: PaintAround(record); break;
    }
    return 0;
}

unsigned long MailboxGridFilesOpened() { return g_filesOpened; }

namespace {

bool MessageFileThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The read and replied marks a viewing leaves on the row's file; outbox files keep their names.
void MarkViewedRow(MailboxList& list, int row, const std::string& viewedPath, double startedAt,
                   const ViewerOutcome& r) {
    if (ansi::Lower(viewedPath).find("\\outbox\\") != std::string::npos) return;
    if (viewedPath.find('\\') == std::string::npos) return;
    std::string wanted;
    if (r.AnsweredFlag) {
        // An answered message counts as read too, so both marks are set, however short the viewing
        // was.
        wanted = PathWithNameChar(PathWithNameChar(viewedPath, ReadMarkPosition, '_'), RepliedMarkPosition, '_');
    } else if (r.Delete || r.PreviewUp || r.PreviewDown || r.BrowserUp || r.BrowserDown ||
               g_clock() - startedAt > 6.0) {
        // Deleting or moving on to a neighbour counts as having read the message, and so does a
        // viewing of more than six seconds. A message closed after four seconds keeps its name.
        wanted = PathWithNameChar(viewedPath, ReadMarkPosition, '_');
    } else {
        return;
    }
    const std::string now = RenameMessageFile(viewedPath, wanted);
    // The path is unchanged when the marks were already set or the rename failed, and the cell
    // then needs no new text.
    if (now != viewedPath) GridSetText(list.MailboxGrid, Col::Path, row, now);
    DecorateMailboxRow(list, row);
    Redraw(list);
}

// The header line's priority for a stored message, from the priority digit of its name.
void CountFolderViewing(const std::string& path) {
    // Counts one more viewing for the message's folder and writes the text back; without a
    // configured path nothing is counted. The result of the read is not checked, so a missing file
    // does not stop the count from being written.
    const std::string file = AppPaths.MostUsedMailboxesPath;
    if (file.empty()) return;
    std::string text;
    ReadWholeFile(file, text);
    WriteFileReplacing(file, CountFolderUse(text, ViewedFolderOf(path)));
}

}  // namespace

void SetMailboxViewer(MessageViewer viewer) { g_viewer = viewer; }

// Null puts the system clock back.
void SetMailboxViewingClock(double (*secondsNow)()) { g_clock = secondsNow ? secondsNow : SystemSeconds; }

// Each pass of the loop shows one message, and the viewer's outcome decides whether a neighbouring
// row follows. `request` is an own copy, changed in each pass, which is how a browser view's
// direction reaches the next one.
void ViewSelectedMessages(MailboxList& list, int row, PreviewRequest request) {
    if (row <= 0 || !list.MailboxGrid) return;
    Send(list, GM_SHOW_FOCUS, 1, 0);
    for (;;) {
        const std::string path = ansi::Trim(Cell(list, Col::Path, row));
        // Set before the viewing so that RenameMessageFile can carry it along when the file's name
        // changes.
        CurrentFilePath = path;
        if (path.empty()) break;
        if (!MessageFileThere(path)) {
            const size_t slash = path.rfind('\\');
            // The name is shown from its last backslash on, so "C:\m\a.eml" is reported as
            // "\a.eml".
            ShowMessage(MissingFileMessage(slash == std::string::npos ? path : path.substr(slash)), MB_OK | MB_ICONINFORMATION,
                        ProgramTitle, list.window);
            break;
        }
        CountFolderViewing(path);
        LoadCurrentMessage(path);
        // Taken from the row after the load, so the viewer shows the texts of the list, such as a
        // name found in the address book.
        CurrentMessage.Subject = Cell(list, Col::Subject, row);
        CurrentMessage.Correspondent = Cell(list, Col::Addressee, row);
        // Read after the load, so loading time does not count towards the six seconds of
        // MarkViewedRow.
        const double startedAt = g_clock();
        // What the viewer says of the message follows from this message alone: its folder
        // decides whether the row names the addressee, its name's flag letter the priority (a
        // sent copy's name holds no flag letter).
        const bool toAddressee = CorrespondentIsAddressee(path);
        request.ViewingServerMessage = 0;
        request.ViewingSentMail = toAddressee ? 1 : 0;
        request.MailboxWindowOpen = list.MailboxWindowOpen;
        request.ViewedPriorityText =
            toAddressee ? "" : PriorityLabel(std::string(1, NameCharOfPath(path, FlagLetterPosition)));
        request.ViewedFlagLetter = ' ';
        request.RelistMailbox = [&list] { FillMailboxGrid(list); };  // a save from the viewer lists the folder again
        const ViewerOutcome outcome = (g_viewer ? g_viewer : OpenPreviewWindow)(list.window, request);
        // A browser view's Up or Down opens the next row straight into the browser view.
        request.BrowserUp = outcome.BrowserUp;
        request.BrowserDown = outcome.BrowserDown;
        // The callback refers to `list`, so it is kept no longer than the viewer runs.
        request.RelistMailbox = nullptr;
        PumpMessages();
        if (list.window) {
            // Going topmost and straight back lifts the window above the others without keeping it
            // there.
            SetWindowPos(list.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetWindowPos(list.window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        ClearCurrentMessage();
        Viewing.PreviewShown = 0;
        MarkViewedRow(list, row, path, startedAt, outcome);
        if (outcome.Delete) {
            // Only the row's mark is set here; the file itself stays where it is.
            GridSetText(list.MailboxGrid, Col::Del, row, "Del");
            Redraw(list);
        }
        // Counted after the viewing, because a save from the viewer may have listed the folder
        // again with another number of rows.
        const int rows = GridRowCount(list.MailboxGrid);
        if (outcome.PreviewUp || outcome.BrowserUp) {
            // At the first row, as at the last one below, the viewing ends and does not wrap
            // around.
            if (row <= 1) break;
            // The grid's focus has to move in step with `row`, or another row than the one opened
            // would look selected.
            Send(list, GM_FOCUS_UP, 0, 0);
            --row;
        } else if (outcome.PreviewDown || outcome.BrowserDown) {
            if (row >= rows) break;
            Send(list, GM_FOCUS_DOWN, 0, 0);
            ++row;
        } else {
            break;
        }
        // Keeps the stored row at the message about to be opened, as a click on it would.
        list.MailboxGridRow = row;
        Redraw(list);
        PumpMessages();
    }
    Redraw(list);
    PumpMessages();
}
