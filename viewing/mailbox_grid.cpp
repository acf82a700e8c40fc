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
#include "mailbox/mailbox_folders.h"
#include "toolkit/grid.h"
#include "toolkit/mark_all_chooser.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "viewing/flag_chooser.h"
#include "viewing/mailbox_rows.h"
#include "viewing/mailbox_window.h"
#include "viewing/pictures.h"

HWND MailboxGrid = nullptr;
int MailboxGridRow = 0;

namespace {

namespace Col = MailboxColumn;

LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(MailboxGrid, message, wParam, lParam);
}

struct CellPosition {
    int column = 0;
    int row = 0;
};

// What the list keeps between notifications and fills.
struct GridState {
    PictureSet pictures;  // the open window's pictures
    CellPosition dragStart;
    int hoveredRow = 0;
    bool descriptionShown = false;
    MarkAllAnswer markAll;
};
GridState g_state;

// The sender address of each "?" message file looked up in this run, by path.
std::unordered_map<std::string, std::string> g_senderOfFile;
unsigned long g_filesOpened = 0;

int WindowWidth() { return MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800; }

std::string Folder() { return AppPaths.CurrentMailboxFolder; }

std::string Cell(int column, int row) { return GridGetText(MailboxGrid, column, row); }

void SetPicture(int column, int row, const char* name) {
    HBITMAP picture = g_state.pictures.Get(name);
    if (!picture) {
        Send(GM_CLEAR_CELL_BITMAP, column, row);
        return;
    }
    Send(GM_SELECT_CELL, column, row);
    Send(GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(picture), 0);
}

void SetBold(int column, int row, bool bold) {
    Send(GM_SELECT_CELL, column, row);
    Send(GM_SET_CELL_BOLD, bold ? 1 : 0);
}

void Redraw() { Send(GM_REDRAW); }

// The widths that depend on the folder's kind; the Extract button goes with the extract column.
void ApplyFolderWidths() {
    const int w = WindowWidth(), s = w / 5 - 10;
    const bool special = IsSpecialMailboxFolder(Folder());
    Send(GM_SET_COLUMN_WIDTH, Col::Extract, special ? 0 : 40);
    Send(GM_SET_COLUMN_WIDTH, Col::Replied, special ? 0 : 20);
    Send(GM_SET_COLUMN_WIDTH, Col::Subject, (w - s - 410) / 2 + (special ? 25 : -40));
    if (MailboxWindow) ShowWindow(GetDlgItem(MailboxWindow, MailboxWindowId::Extract), special ? SW_HIDE : SW_SHOW);
}

void PutTitle(int column, const std::string& title) {
    Send(GM_SELECT_CELL, column, 0);
    Send(GM_SET_CELL_BOLD, 1);
    Send(GM_SET_CELL_FONT_SIZE, 9);
    Send(GM_PUT_CELL_TEXT, title.size(), reinterpret_cast<LPARAM>(title.c_str()));
    Send(GM_SET_CELL_ALIGN, column >= Col::Addressee ? 0 : 6);
}

// Name and address of every address book record, read once for a fill.
class AddressBookNames {
public:
    const std::string* Find(const std::string& address) {
        if (!loaded_) Load();
        auto at = names_.find(address);
        return at == names_.end() ? nullptr : &at->second;
    }

private:
    void Load() {
        loaded_ = true;
        std::string bytes;
        if (!ReadWholeFile(AppPaths.AddressBookPath, bytes)) return;
        for (size_t at = 0; at + AddressRecordSize <= bytes.size(); at += AddressRecordSize) {
            AddressRecord record = AddressRecordFromBytes(bytes.data() + at);
            names_.emplace(ansi::Lower(AddressFieldText(record.ToAddress)), AddressFieldText(record.ToName));
        }
    }
    bool loaded_ = false;
    std::unordered_map<std::string, std::string> names_;
};

// The header lines of a message file, up to its first empty line.
std::string HeaderLinesOf(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    ++g_filesOpened;
    std::string head;
    char buffer[4096];
    DWORD got = 0;
    while (head.size() < (1u << 20) && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        head.append(buffer, got);
        const size_t blank = head.find("\r\n\r\n");
        if (blank != std::string::npos) {
            head.resize(blank + 2);
            break;
        }
    }
    CloseHandle(file);
    return head;
}

std::string SenderOfFile(const std::string& path) {
    auto at = g_senderOfFile.find(path);
    if (at != g_senderOfFile.end()) return at->second;
    const std::string sender = ansi::Lower(GetSenderAddress(HeaderLinesOf(path)));
    g_senderOfFile[path] = sender;
    return sender;
}

bool RowHasPath(int row) { return Cell(Col::Path, row).find('\\') != std::string::npos; }

void DecorateAllRows() {
    const int rows = GridRowCount(MailboxGrid);
    for (int row = 1; row <= rows; ++row) DecorateMailboxRow(row);
}

void ToggleMark(int column, int row) {
    const char* mark = MailboxMarkText(column);
    GridSetText(MailboxGrid, column, row, ansi::Trim(Cell(column, row)) == mark ? "" : mark);
}

// Renames the row's file with one character of its name changed; the row follows.
bool ChangeNameChar(int row, size_t position, char c) {
    const std::string path = ansi::Trim(Cell(Col::Path, row));
    if (path.find('\\') == std::string::npos) return false;
    const std::string wanted = PathWithNameChar(path, position, c);
    const std::string got = RenameMessageFile(path, wanted);
    if (got == path) return false;
    GridSetText(MailboxGrid, Col::Path, row, got);
    return true;
}

void ToggleReplied(int row) {
    const char mark = NameCharOfPath(ansi::Trim(Cell(Col::Path, row)), RepliedMarkPosition);
    if (ChangeNameChar(row, RepliedMarkPosition, mark == '-' ? '_' : '-')) DecorateMailboxRow(row);
}

void ToggleRead(int row) {
    const char mark = NameCharOfPath(ansi::Trim(Cell(Col::Path, row)), ReadMarkPosition);
    if (ChangeNameChar(row, ReadMarkPosition, mark == '-' ? '_' : '-')) DecorateMailboxRow(row);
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

void ChooseRowFlag(int row) {
    if (!RowHasPath(row)) return;
    KeepingMouse([&] { ChooseMessageFlag(MailboxWindow ? MailboxWindow : GetParent(MailboxGrid)); });
    const char letter = FlagLetterForChoice(ChosenFlag);
    if (letter && ChangeNameChar(row, FlagLetterPosition, letter)) DecorateMailboxRow(row);
}

void MarkAll(int column) {
    KeepingMouse([&] { ChooseMarkAll(MailboxWindow ? MailboxWindow : GetParent(MailboxGrid), g_state.markAll); });
    if (!g_state.markAll.ChoiceMade) return;
    const std::string text = g_state.markAll.MarkAllChoice == "check" ? MailboxMarkText(column) : "";
    const int rows = GridRowCount(MailboxGrid);
    for (int row = 1; row <= rows; ++row) GridSetText(MailboxGrid, column, row, text);
}

void SortRows(int column) {
    Send(GM_SET_SORT_ROWS, 1, GridRowCount(MailboxGrid));
    Send(GM_SORT, column, GRID_SORT_TEXT_TOGGLE);
}

void HeadingClick(int column) {
    const bool outbox = MailboxKindOf(Folder()) == MailboxKind::Outbox;
    if (column >= Col::Addressee && column <= Col::Date) {
        const int by = column == Col::Date ? Col::SortKey : column == Col::Size ? Col::SizeKey : column;
        SortRows(by);
    } else if (column == Col::Flag) {
        const std::string first = Cell(Col::Path, 1);
        if (first.find('\\') == std::string::npos || ansi::Lower(first).find("\\outbox\\") != std::string::npos) return;
        const int rows = GridRowCount(MailboxGrid);
        for (int row = 1; row <= rows; ++row)
            GridSetText(MailboxGrid, Col::FlagSort, row,
                        FlagSortText(NameCharOfPath(ansi::Trim(Cell(Col::Path, row)), FlagLetterPosition), row));
        SortRows(Col::FlagSort);
    } else {
        return;
    }
    if (!outbox) DecorateAllRows();
    Redraw();
}

void DragFill(int column, int row) {
    const CellPosition start = g_state.dragStart;
    g_state.dragStart = {};
    if (start.column != column || start.row == row || start.row == 0) return;
    const std::string text = Cell(column, start.row);
    for (int r = std::min(start.row, row); r <= std::max(start.row, row); ++r) GridSetText(MailboxGrid, column, r, text);
}

void HideDescription() {
    g_state.descriptionShown = false;
    if (!MailboxWindow) return;
    HWND label = GetDlgItem(MailboxWindow, MailboxWindowId::FlagDescription);
    SetWindowTextA(label, "");
    ShowWindow(label, SW_HIDE);
}

void MouseOver(int column, int row) {
    if (column != Col::Flag) {
        HideDescription();
        return;
    }
    if (row != g_state.hoveredRow) {
        g_state.hoveredRow = row;
        HideDescription();
        return;
    }
    if (g_state.descriptionShown || !Send(GM_GET_CELL_BITMAP, column, row) || !MailboxWindow) return;
    const char letter = NameCharOfPath(ansi::Trim(Cell(Col::Path, row)), FlagLetterPosition);
    const std::string* descriptions[] = {&Settings.Flags.Red, &Settings.Flags.Green, &Settings.Flags.Blue,
                                         &Settings.Flags.Yellow, &Settings.Flags.Pink, &Settings.Flags.Black};
    if (letter < 'A' || letter > 'F') {
        HideDescription();
        return;
    }
    HWND label = GetDlgItem(MailboxWindow, MailboxWindowId::FlagDescription);
    SetWindowTextA(label, (" " + *descriptions[letter - 'A']).c_str());
    ShowWindow(label, SW_SHOW);
    g_state.descriptionShown = true;
}

void PaintAround(const GridNotifyRecord* record) {
    if (!record->value || !record->clientRect) return;
    HDC dc = reinterpret_cast<HDC>(record->value);
    HBRUSH brush = CreateSolidBrush(Settings.Colors.MainBkgColor);
    const RECT& client = *record->clientRect;
    RECT right{record->paintedRight, client.top, client.right, client.bottom};
    RECT below{client.left, record->paintedBottom, record->paintedRight, client.bottom};
    if (right.left < right.right) FillRect(dc, &right, brush);
    if (below.top < below.bottom) FillRect(dc, &below, brush);
    DeleteObject(brush);
}

}  // namespace

std::string RenameMessageFile(const std::string& oldPath, const std::string& newPath) {
    if (oldPath == newPath) return oldPath;
    if (!MoveFileA(oldPath.c_str(), newPath.c_str())) return oldPath;
    PatchMailboxIndex(oldPath, newPath);
    if (CurrentFilePath == oldPath) CurrentFilePath = newPath;
    return newPath;
}

void DecorateMailboxRow(int row) {
    const std::string path = ansi::Trim(Cell(Col::Path, row));
    if (path.find('\\') == std::string::npos) return;
    const MailboxKind kind = MailboxKindOf(Folder());
    if (kind == MailboxKind::Other) {
        const bool read = NameCharOfPath(path, ReadMarkPosition) == '_';
        SetPicture(Col::Open, row, read ? "OPEN_BMP" : "OPENNOW_BMP");
        SetBold(Col::Addressee, row, !read);
        SetPicture(Col::Replied, row, NameCharOfPath(path, RepliedMarkPosition) == '_' ? "TICK_BMP" : "");
    } else {
        SetPicture(Col::Open, row, "BUTTON_S_BMP");
    }
    SetPicture(Col::Flag, row, FlagPictureName(NameCharOfPath(path, FlagLetterPosition)));
}

void BuildMailboxGrid(HWND window, int controlId) {
    MailboxGrid = GetDlgItem(window, controlId);
    if (!MailboxGrid) return;
    g_state.pictures.Clear();
    g_state.dragStart = {};
    g_state.hoveredRow = 0;
    g_state.descriptionShown = false;
    const SettingsValues& s = Settings;
    Send(GM_SET_SEPARATOR, 255);
    Send(GM_SET_BACK_COLOR, s.Colors.MainBkgColor);
    Send(GM_GRID_COLOR_1456, 4, s.Colors.MainBorderColor);
    Send(GM_GRID_COLOR_1426, StripeColorFor(s.Colors.MainBkgColor));
    Send(GM_SET_HEADER_FONT_SIZE, 1, 9);
    Send(GM_SET_HEADER_FONT_SIZE, 0, 9);
    const int font = GRID_FONTID("Arial");
    for (int column = 0; column <= MailboxGridColumns; ++column) {
        Send(GM_SET_COLUMN_FONT, column, font);
        Send(GM_SET_COLUMN_FONT_SIZE, column, 9);
        Send(GM_SET_COLUMN_TEXT_COLOR, column, s.Colors.MainColor);
    }
    for (int column = Col::Del; column <= Col::Flag; ++column) Send(GM_SET_COLUMN_ALIGN, column, 6);
    Send(GM_SET_COLUMN_ALIGN, Col::Size, 2);
    const int w = WindowWidth(), sw = w / 5 - 10;
    const int widths[MailboxGridColumns + 1] = {30, 40, 40, 40, 40, 20, 20, 15, (w - sw - 430) / 2 - 35,
                                                (w - sw - 410) / 2 - 40, 60, 135, 0, 0, 0, 0};
    for (int column = 0; column <= MailboxGridColumns; ++column) Send(GM_SET_COLUMN_WIDTH, column, widths[column]);
    const char* titles[] = {"", "Del", "Copy", "Move", "Extr", "R", " ", "F", "Addressee", "Subject", "Size", "Date"};
    for (int column = Col::Del; column <= Col::Date; ++column) PutTitle(column, titles[column]);
    Send(GM_SET_ZOOM, s.Font.Zoom < 100 ? 100 : s.Font.Zoom);
    Send(GM_SHOW_FOCUS, 0);
    FillMailboxGrid();
}

namespace {

// An index that could not be written is told once per folder, until one is written there again.
void TellIndexNotWritten(const std::string& folder) {
    static std::set<std::string> told;
    const std::string key = ansi::Lower(folder);
    const unsigned long error = MailboxIndexWriteError();
    if (!error) {
        told.erase(key);
        return;
    }
    if (!told.insert(key).second) return;
    ShowMessage(IndexNotWrittenText(folder + "omail.idx", error), MB_ICONEXCLAMATION, ProgramTitle,
                MailboxWindow ? MailboxWindow : GetParent(MailboxGrid));
}

}  // namespace

void FillMailboxGrid() {
    if (!MailboxGrid) return;
    const std::string folder = WithTrailingBackslash(Folder());
    const MailboxKind kind = MailboxKindOf(folder);
    ApplyFolderWidths();
    GridResetRows(MailboxGrid, 1);
    for (int column : {Col::Replied, Col::Open, Col::Flag}) Send(GM_CLEAR_CELL_BITMAP, column, 1);
    g_state.dragStart = {};
    if (CountMailboxFiles(folder) == 0) {
        ReleaseMailboxIndexTable();
        MailboxIndexTable.Count = 0;
        GridSetRowText(MailboxGrid, 1, "");
        Redraw();
        return;
    }
    const size_t count = RebuildMailboxIndex(folder);
    TellIndexNotWritten(folder);
    if (count > 1) Send(GM_ADD_ROWS, count - 1);
    AddressBookNames book;
    int row = 0;
    for (size_t index : MailboxIndexTable.Order) {
        MailboxIndexRecord record = MailboxIndexTable.Records[index];
        const std::string path = ansi::Trim(record.Path);
        if (ansi::Lower(path).find("\\outbox\\") == std::string::npos) {
            const std::string marked = PathWithBothMarks(path);
            if (marked != path) record.Path = RenameMessageFile(path, marked);
        }
        if (record.Correspondent.find('?') != std::string::npos) {
            if (const std::string* name = book.Find(SenderOfFile(ansi::Trim(record.Path)))) record.Correspondent = *name;
        }
        GridSetRowText(MailboxGrid, ++row, MailboxRowText(record));
    }
    DecorateAllRows();
    GridStripeRows(MailboxGrid, Col::Date, Settings.Colors.MainBkgColor, StripeColorFor(Settings.Colors.MainBkgColor));
    Send(GM_SET_COLUMN_WIDTH, Col::Flag, kind == MailboxKind::Sent ? 0 : 15);
    if (kind == MailboxKind::Outbox) {
        Send(GM_SET_SORT_ROWS, 1, GridRowCount(MailboxGrid));
        Send(GM_SORT, Col::Path, GRID_SORT_TEXT_ASCENDING);
    }
    ReleaseMailboxIndexTable();
    Redraw();
}

int MailboxGridClick(GridNotifyRecord* record) {
    if (!record || !MailboxGrid) return 0;
    const int column = record->column, row = record->row;
    const bool outbox = MailboxKindOf(Folder()) == MailboxKind::Outbox;
    switch (record->code) {
    case GN_CLICK:
        MailboxGridRow = row;
        if (column >= Col::Del && column <= Col::Extract) ToggleMark(column, row);
        else if (column == Col::Replied && !outbox) ToggleReplied(row);
        else if (column == Col::Open) ViewSelectedMessages(row);
        else if (column == Col::Flag && !outbox) ChooseRowFlag(row);
        break;
    case GN_NOTIFY_1525:
        MailboxGridRow = row;
        if (column >= Col::Del && column <= Col::Extract) MarkAll(column);
        else if (column >= Col::Replied && !outbox) ToggleRead(row);
        break;
    case GN_DOUBLE_CLICK:
        if (column == 0 || (column >= Col::Addressee && column <= Col::Date)) ViewSelectedMessages(row);
        break;
    case GN_HEADER_CLICK: HeadingClick(column); break;
    case GN_ROW_CHANGE: MailboxGridRow = row; break;
    case GN_BUTTON_DOWN:
        if (column >= Col::Del && column <= Col::Extract) g_state.dragStart = {column, row};
        break;
    case GN_BUTTON_UP:
        if (column >= Col::Del && column <= Col::Extract) DragFill(column, row);
        else g_state.dragStart = {};
        break;
    case GN_MOUSE_OVER: MouseOver(column, row); break;
    case GN_PAINT_DONE: PaintAround(record); break;
    }
    return 0;
}

unsigned long MailboxGridFilesOpened() { return g_filesOpened; }

int MailboxPictureLoads() { return g_state.pictures.Loads(); }

void ReleaseMailboxPictures() { g_state.pictures.Clear(); }

HBITMAP MailboxPicture(const std::string& name) { return g_state.pictures.Get(name); }
