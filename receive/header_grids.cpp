#include "receive/header_grids.h"
#include "base/main_window_state.h"
#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "contacts/sender_lists.h"
#include "receive/account_check.h"
#include "receive/sender_photo.h"
#include "toolkit/mark_all_chooser.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "base/safe_write.h"

HWND MainHeaderGrid = nullptr;
HWND KnownHeaderGrid = nullptr;
int HeaderViewMode = 0;
int MainGridRows = 0, KnownGridRows = 0;
int MainGridCurrentRow = 0, KnownGridCurrentRow = 0;
int MainGridBusy = 0, KnownGridBusy = 0;
MarkAllAnswer HeaderMarkAll;
GridCellPosition MainGridDragStart, KnownGridDragStart;
HeaderGridLayoutInfo HeaderGridLayout;
int (*ChooseHeaderFlag)(HWND owner) = nullptr;
HMODULE HeaderPictureModule = nullptr;

namespace {

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}

void PutTitle(HWND grid, int column, const std::string& title, int align) {
    Send(grid, GM_SELECT_CELL, column, 0);
    Send(grid, GM_CELL_STYLE_1076, 1);
    Send(grid, GM_SET_CELL_BOLD, 1);
    Send(grid, GM_SET_CELL_FONT_SIZE, 8);
    Send(grid, GM_PUT_CELL_TEXT, title.size(), reinterpret_cast<LPARAM>(title.c_str()));
    Send(grid, GM_SET_CELL_ALIGN, align);
    Send(grid, GM_SET_CELL_VALIGN, 6);
}

HWND BuildHeaderGrid(HWND dialog, int controlId, bool known) {
    HWND grid = GetDlgItem(dialog, controlId);
    if (!grid) return nullptr;
    const SettingsValues& s = Settings;
    const COLORREF white = RGB(255, 255, 255);
    Send(grid, GM_GRID_STYLE_1517, 2, 0);
    Send(grid, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    Send(grid, GM_USE_CURSOR, 21, 0);
    Send(grid, GM_GRID_STYLE_1396, 0);
    Send(grid, GM_SET_BACK_COLOR, s.Colors.MainBkgColor);
    Send(grid, GM_GRID_COLOR_1456, 4, s.Colors.MainBorderColor);
    Send(grid, GM_GRID_COLOR_1426, StripeColor);
    Send(grid, GM_SET_HEADER_FONT_SIZE, 1, 8);
    Send(grid, GM_SET_HEADER_FONT_SIZE, 0, 8);
    Send(grid, GM_SET_SEPARATOR, 255);
    Send(grid, GM_SET_ROW_HEIGHT, HeaderRowHeight(MainGeometry.ButtonAreaHeight, ScreenMetrics.ScreenWidth));
    Send(grid, GM_GRID_STYLE_1447, 0);
    Send(grid, GM_GRID_STYLE_1226, 1);
    Send(grid, GM_GRID_COLOR_1412, s.Colors.MainBorderColor);
    Send(grid, GM_GRID_COLOR_1418, white);
    Send(grid, GM_GRID_COLOR_1420, s.Colors.MainBorderColor);
    Send(grid, GM_GRID_COLOR_1414, white);

    const int font = GRID_FONTID("Arial");
    const int size = HeaderCellFontSize(MainGeometry.ScreenDpiY);
    for (int column = 1; column <= (known ? 14 : 13); ++column) {
        Send(grid, GM_SET_COLUMN_FONT, column, font);
        Send(grid, GM_SET_COLUMN_FONT_SIZE, column, size);
        Send(grid, GM_SET_COLUMN_TEXT_COLOR, column, s.Colors.MainColor);
    }
    Send(grid, GM_COLUMN_STYLE_1295, 1, 5);
    Send(grid, GM_COLUMN_STYLE_1295, 2, 5);
    Send(grid, GM_COLUMN_STYLE_1293, 9, 5);
    Send(grid, GM_COLUMN_STYLE_1293, 11, 5);
    Send(grid, GM_COLUMN_STYLE_1295, 12, 5);
    Send(grid, GM_COLUMN_STYLE_1295, 13, 5);

    const auto widths = HeaderColumnWidths(MainGeometry.Size.cx, MainGeometry.MenuColumnWidth, known);
    for (int column = 0; column <= HeaderGridColumns; ++column) Send(grid, GM_SET_COLUMN_WIDTH, column, widths[column]);

    const auto titles = HeaderColumnTitles(known, HeaderViewMode);
    for (int column = 1; column <= HeaderGridColumns; ++column) {
        if (titles[column].empty()) continue;
        const bool leftAligned = column == 5 || (column == 6 && !known);
        PutTitle(grid, column, titles[column], leftAligned ? 0 : 6);
    }
    for (int column : {1, 2, 3, 4, 10}) Send(grid, GM_SET_COLUMN_ALIGN, column, 6);
    Send(grid, GM_SET_COLUMN_ALIGN, 12, 2);
    Send(grid, GM_SET_COLUMN_ALIGN, 13, s.Font.Zoom <= 100 ? 2 : 0);
    for (int column : {1, 2, 3, 4, 9, 10, 11, 12, 13}) Send(grid, GM_SET_COLUMN_VALIGN, column, 6);
    Send(grid, GM_SET_COLUMN_KIND, 5, 1);

    Send(grid, GM_SET_ZOOM, s.Font.Zoom < 100 ? 100 : s.Font.Zoom);
    Send(grid, GM_SHOW_HSCROLL, s.Font.Zoom > 100 ? 1 : 0);
    Send(grid, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SET_FOCUS_CELL, 0, 0);
    Send(grid, GM_REDRAW);
    return grid;
}

}  // namespace

std::array<int, HeaderGridColumns + 1> HeaderColumnWidths(int windowWidth, int menuColumnWidth, bool knownGrid) {
    std::array<int, HeaderGridColumns + 1> w{};
    w[1] = 30;
    w[2] = 30;
    w[3] = knownGrid ? 0 : 30;
    w[4] = knownGrid ? 60 : 30;
    w[5] = 15;
    w[6] = 15;
    w[9] = (windowWidth - menuColumnWidth - 405) / 2 - 20;
    w[10] = 30;
    w[11] = (windowWidth - menuColumnWidth - 392) / 2;
    w[12] = 60;
    w[13] = 130;
    return w;
}

std::array<std::string, HeaderGridColumns + 1> HeaderColumnTitles(bool knownGrid, int viewMode) {
    static const char* const kSenderTitles[] = {"New/Unknown", "Unknown Only", "Known Only", "All messages"};
    std::array<std::string, HeaderGridColumns + 1> t{};
    t[1] = "Srv";
    t[2] = "Nr";
    t[3] = knownGrid ? "" : "BL";
    t[4] = "Del";
    t[5] = "V";
    t[6] = knownGrid ? "F" : " F";
    t[9] = knownGrid ? "Known" : kSenderTitles[viewMode >= 0 && viewMode <= 3 ? viewMode : 0];
    t[10] = "D/L";
    t[11] = "Subject";
    t[12] = "Size";
    t[13] = "Date";
    return t;
}

int HeaderRowHeight(int buttonAreaHeight, int screenWidth) {
    return buttonAreaHeight / (screenWidth >= 1024 ? 15 : 10);
}

int HeaderCellFontSize(int dotsPerInchY) { return dotsPerInchY > 119 ? 9 : 10; }

int BuildMainHeaderGrid(HWND dialog, int controlId) {
    MainHeaderGrid = BuildHeaderGrid(dialog, controlId, false);
    MainGridRows = 0;
    MainGridCurrentRow = 0;
    return 0;
}

int BuildKnownHeaderGrid(HWND dialog, int controlId) {
    KnownHeaderGrid = BuildHeaderGrid(dialog, controlId, true);
    KnownGridRows = 0;
    KnownGridCurrentRow = 0;
    return 0;
}

void FillAroundCells(const GridNotifyRecord* record, COLORREF color) {
    HDC dc = reinterpret_cast<HDC>(record->value);
    if (!dc || !record->clientRect) return;
    const RECT& client = *record->clientRect;
    HBRUSH brush = CreateSolidBrush(color);
    RECT below{0, record->paintedBottom + 1, client.right, client.bottom};
    RECT right{record->paintedRight + 1, 0, client.right, record->paintedBottom + 1};
    FillRect(dc, &below, brush);
    FillRect(dc, &right, brush);
    DeleteObject(brush);
}


std::string HeaderPictureName(const std::string& code) {
    static const std::map<std::string, std::string> kPictures = {
        {"1", "PRI-HI1_BMP"},   {"2", "PRI-HI2_BMP"},     {"4", "PRI-LO4_BMP"},    {"5", "PRI-LO5_BMP"},
        {"A", "FLAGRED_BMP"},   {"B", "FLAGGREEN_BMP"},   {"C", "FLAGBLUE_BMP"},   {"D", "FLAGYELLOW_BMP"},
        {"E", "FLAGPINK_BMP"},  {"F", "FLAGBLACK_BMP"},
    };
    auto at = kPictures.find(code);
    return at == kPictures.end() ? std::string() : at->second;
}

namespace {

constexpr char Separator = '\xFF';
constexpr const char* CrLf = "\r\n";

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Cell(HWND grid, int column, int row) { return GridGetText(grid, column, row); }

// The address every list and address-book test of the grids uses: column 15, lower-cased, trimmed.
std::string RowAddress(HWND grid, int row) { return AddressKey(Cell(grid, 15, row)); }

// The last five characters of "00000" and the text: the width of the sort keys' numbers.
std::string FiveDigits(const std::string& text) {
    std::string padded = "00000" + text;
    return padded.substr(padded.size() - 5);
}

bool IsKnownMark(const std::string& mark) { return mark == "\xAE" || mark == "!"; }

// The grid pictures, loaded once and kept for the run: the grid shows them but does not own
// them, and the same few pictures stand in many cells.
HBITMAP HeaderPicture(const std::string& name) {
    static std::map<std::pair<HMODULE, std::string>, HBITMAP> loaded;
    HMODULE module = HeaderPictureModule ? HeaderPictureModule : GetModuleHandleA(nullptr);
    auto key = std::make_pair(module, name);
    auto at = loaded.find(key);
    if (at != loaded.end()) return at->second;
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, 0));
    loaded.emplace(key, picture);
    return picture;
}

void ShowPicture(HWND grid, int row, HBITMAP picture) {
    Send(grid, GM_SELECT_CELL, 6, row);
    Send(grid, GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(picture), 0);
}

// The row's picture by its column 7. With priorityOnly (the fills) only the priority pictures
// are placed and other cells are left as they are; otherwise a code without a picture removes it.
void ApplyRowPicture(HWND grid, int row, const std::string& code, bool priorityOnly) {
    const std::string name = HeaderPictureName(Trim(code));
    if (priorityOnly && (name.empty() || name.compare(0, 4, "PRI-") != 0)) return;
    HBITMAP picture = name.empty() ? nullptr : HeaderPicture(name);
    if (picture) ShowPicture(grid, row, picture);
    else if (!priorityOnly) Send(grid, GM_CLEAR_CELL_BITMAP, 6, row);
}

void ApplyAllRowPictures(HWND grid) {
    const int rows = GridRowCount(grid);
    for (int row = 1; row <= rows; ++row) ApplyRowPicture(grid, row, Cell(grid, 7, row), false);
}

// Odd rows' cell looks and every row's background: odd rows the window colour, even the stripe.
void ColourRows(HWND grid, bool known) {
    const int rows = GridRowCount(grid);
    for (int row = 1; row <= rows; row += 2) {
        for (int column : known ? std::vector<int>{1, 9, 10} : std::vector<int>{1, 2, 3, 9, 10}) {
            Send(grid, GM_SELECT_CELL, column, row);
            Send(grid, GM_CELL_STYLE_1153, 1);
        }
        if (known) {
            Send(grid, GM_SELECT_CELL, 4, row);
            Send(grid, GM_CELL_STYLE_1102, 1);
        }
    }
    GridStripeRows(grid, 13, Settings.Colors.MainBkgColor, StripeColor);
}

// Empties a grid down to its one empty row without a picture.
void EmptyGrid(HWND grid) {
    GridResetRows(grid, 1);
    for (int column = 1; column <= HeaderGridColumns; ++column) GridSetText(grid, column, 1, "");
    Send(grid, GM_CLEAR_CELL_BITMAP, 6, 1);
}

// The rows of the table, in the order the fills show them.
std::vector<int> TableOrder() {
    std::vector<int> order;
    const int count = std::min<int>(ServerHeaderCount, static_cast<int>(ServerHeaderRows.size()) - 1);
    for (int n = 1; n <= count; ++n) order.push_back(n);
    if (Settings.Options.ReverseSort) std::reverse(order.begin(), order.end());
    return order;
}

// Field 3 of a table row made two blanks: the list mark starts empty for senders not black-listed.
void BlankListMark(std::string& row) {
    size_t first = row.find(Separator);
    if (first == std::string::npos) return;
    size_t second = row.find(Separator, first + 1);
    if (second == std::string::npos) return;
    size_t third = row.find(Separator, second + 1);
    if (third == std::string::npos) return;
    if (row.compare(second + 1, third - second - 1, "BL") == 0) row.replace(second + 1, 2, "  ");
}

// A sender text that shows nothing: only quotes, blanks and question marks, with a "?" in it.
bool IsQuestionMarkSender(const std::string& sender) {
    return sender.find('?') != std::string::npos && sender.find_first_not_of("\" ?") == std::string::npos;
}

size_t QuestionMarkCount(const std::string& sender) {
    return static_cast<size_t>(std::count_if(sender.begin(), sender.end(), [](char c) { return c == '"' || c == ' ' || c == '?'; }));
}

// The address book file's name for a From field, or "" when no record holds it.
class AddressBookNames {
public:
    std::string NameOf(const std::string& from) {
        if (!loaded_) {
            loaded_ = true;
            if (!ReadWholeFile(AppPaths.AddressBookPath, bytes_)) bytes_.clear();
        }
        const std::string key = AddressKey(from);
        const size_t count = AddressRecordCount(bytes_.size());
        for (size_t n = 1; n <= count; ++n) {
            AddressRecord record = AddressRecordFromBytes(bytes_.data() + (n - 1) * AddressRecordSize);
            if (AddressKey(AddressFieldText(record.ToAddress)) == key) {
                found_ = true;
                return AddressFieldText(record.ToName);
            }
        }
        found_ = false;
        return {};
    }
    bool Found() const { return found_; }

private:
    std::string bytes_;
    bool loaded_ = false;
    bool found_ = false;
};

// Writes the shown table rows into a grid. known: the grid of known senders.
void FillGrid(HWND grid, bool known, int& gridRows) {
    EmptyGrid(grid);
    Send(grid, GM_REDRAW);

    std::vector<int> shown;
    if (ServerHeaderCount >= 1) {
        for (int n : TableOrder()) {
            const bool knownSender = IsKnownMark(Trim(HeaderRowField(ServerHeaderRows[n], 19)));
            if (HeaderViewMode == 3 && !known) shown.push_back(n);
            else if (knownSender == known) shown.push_back(n);
        }
    }
    const int count = static_cast<int>(shown.size());
    gridRows = count;
    if (count > 0) {
        Send(grid, GM_ADD_ROWS, count - 1);
        AddressBookNames names;
        for (int i = 0; i < count; ++i) {
            const int row = i + 1;
            std::string& text = ServerHeaderRows[shown[i]];
            const std::string mark = HeaderRowField(text, 19);
            // A black-listed sender keeps "BL" (and gets "Del" below); every other mark starts empty.
            if (known || Trim(mark) != "#") BlankListMark(text);
            GridSetRowText(grid, row, text);
            if (!known && Trim(HeaderRowField(text, 3)) == "BL") GridSetText(grid, 4, row, "Del");
            const std::string sender = HeaderRowField(text, 9);
            if (!known && IsQuestionMarkSender(sender)) {
                GridSetText(grid, 9, row, HeaderRowField(text, 16));
            } else if (known && sender.find('?') != std::string::npos && QuestionMarkCount(sender) > 10) {
                const std::string name = names.NameOf(Trim(HeaderRowField(text, 16)));
                GridSetText(grid, 9, row, names.Found() ? name : HeaderRowField(text, 15));
            }
            ApplyRowPicture(grid, row, HeaderRowField(text, 7), true);
        }
        ColourRows(grid, known);
        const int zoom = Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom;
        Send(grid, GM_SET_ZOOM, zoom);
        Send(grid, GM_SHOW_HSCROLL, Settings.Font.Zoom > 100 ? 1 : 0);
    }
    Send(grid, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SET_FOCUS_CELL, 0, 0);
    Send(grid, GM_REDRAW);
}

// ---- Clicks ---------------------------------------------------------------------------------

// One grid with its state and the other grid's.
struct HeaderGridSide {
    HWND grid;
    HWND other;
    int& currentRow;
    int& otherRow;
    int& busy;
    int& rows;
    GridCellPosition& dragStart;
    GridCellPosition& otherDragStart;
    bool known;
};

HeaderGridSide MainSide() {
    return {MainHeaderGrid, KnownHeaderGrid, MainGridCurrentRow, KnownGridCurrentRow, MainGridBusy,
            MainGridRows, MainGridDragStart, KnownGridDragStart, false};
}

HeaderGridSide KnownSide() {
    return {KnownHeaderGrid, MainHeaderGrid, KnownGridCurrentRow, MainGridCurrentRow, KnownGridBusy,
            KnownGridRows, KnownGridDragStart, MainGridDragStart, true};
}

// Marks the grid busy while a handler may wait for a box or chooser; clears it on the way out.
class BusyGuard {
public:
    explicit BusyGuard(int& busy) : busy_(busy) { busy_ = 1; }
    ~BusyGuard() { busy_ = 0; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    int& busy_;
};

// Choosers move the mouse; it goes back where it was.
class CursorKeeper {
public:
    CursorKeeper() { GetCursorPos(&at_); }
    ~CursorKeeper() { SetCursorPos(at_.x, at_.y); }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    POINT at_{};
};

bool IsMarkColumn(const HeaderGridSide& side, int column) {
    return column == 4 || column == 10 || (!side.known && column == 3);
}

void Choose(HeaderGridSide& side, int row) {
    side.currentRow = row;
    side.otherRow = 0;
}

void WriteDetails(HWND grid, int row) {
    SelectedServerMessageInfo& m = SelectedServerMessage;
    const std::string priority = Trim(Cell(grid, 7, row));
    m.Priority = priority.empty() ? " " : priority;
    m.PriorityLabel = priority == "1" || priority == "2"   ? "PRIORITY:HIGH - "
                      : priority == "4" || priority == "5" ? "PRIORITY:LOW - "
                                                           : "";
    m.Sender = Cell(grid, 9, row);
    m.Subject = Cell(grid, 11, row);
    std::string size = Cell(grid, 12, row);
    m.SizeK = Trim(size.size() >= 2 ? size.substr(0, size.size() - 2) : std::string());
}

void SortOnTitle(HeaderGridSide& side, int column) {
    HWND grid = side.grid;
    Choose(side, 0);
    const int rows = GridRowCount(grid);
    int sortColumn = column;
    if (column == 1 || column == 2) {
        for (int row = 1; row <= rows; ++row)
            GridSetText(grid, 8, row, FiveDigits(Trim(Cell(grid, 1, row))) + FiveDigits(Cell(grid, 2, row)));
        sortColumn = 8;
    } else if (column == 3 || column == 4 || column == 9 || column == 10 || column == 11 || column == 6) {
        const int keyColumn = column == 6 ? 7 : column;
        for (int row = 1; row <= rows; ++row)
            GridSetText(grid, 8, row, Trim(Cell(grid, keyColumn, row)) + FiveDigits(Cell(grid, 2, row)));
        sortColumn = 8;
    } else if (column == 5) {
        sortColumn = 2;
    } else if (column == 12) {
        sortColumn = 17;
    } else if (column == 13) {
        sortColumn = 14;
    }
    Send(grid, GM_SET_SORT_ROWS, 1, rows);
    Send(grid, GM_SORT, sortColumn, GRID_SORT_TEXT_TOGGLE);
    ApplyAllRowPictures(grid);
    side.currentRow = 0;
    side.otherRow = 0;
    Send(grid, GM_SHOW_FOCUS, 0);
    Send(grid, GM_REDRAW);
}

// The silent list-mark rules of mark all and of a drag use the lists read once for the whole
// operation.
struct SenderFacts {
    SenderLists lists;
    AddressBookIndex book;
    SenderFacts() {
        lists.LoadFiles(AppPaths.BlackListPath, AppPaths.WhiteListPath, AppPaths.BlockedDomainsPath);
        LoadAddressBookIndex(book);
    }
    bool WhiteListed(const std::string& address) const { return lists.WhiteHit(address) != SenderListHit::None; }
    bool BlackListed(const std::string& address) const { return lists.BlackHit(address) != SenderListHit::None; }
    bool InAddressBook(const std::string& address) const { return book.Find(address) != nullptr; }
};

void MarkAllListMark(HWND grid, int row, bool markAll, const SenderFacts& facts) {
    const std::string mark = Trim(Cell(grid, 3, row));
    const std::string address = RowAddress(grid, row);
    if (markAll) {
        if (mark == "WL" || facts.WhiteListed(address) || facts.InAddressBook(address)) return;
        GridSetText(grid, 3, row, "BL");
    } else if (mark == "WL") {
        if (!facts.WhiteListed(address)) GridSetText(grid, 3, row, "");
    } else if (!facts.BlackListed(address)) {
        GridSetText(grid, 3, row, "");
    }
}

void DragListMark(HWND grid, int row, const std::string& startMark, const SenderFacts& facts) {
    const std::string mark = Trim(Cell(grid, 3, row));
    const std::string address = RowAddress(grid, row);
    if (startMark == "BL") {
        if (mark.empty() && !facts.WhiteListed(address) && !facts.InAddressBook(address)) GridSetText(grid, 3, row, "BL");
    } else if (startMark.empty()) {
        if (mark == "BL" && !facts.BlackListed(address)) GridSetText(grid, 3, row, "");
    }
}

// A click on the list mark: the lists are asked with their notices shown.
void ClickListMark(HWND grid, int row) {
    const std::string mark = Trim(Cell(grid, 3, row));
    const std::string address = RowAddress(grid, row);
    if (mark == "WL") {
        if (CheckWhiteList(address, 1) == 1) GridSetText(grid, 3, row, "");
    } else if (mark == "BL") {
        if (CheckBlackList(address, 1) == 1) GridSetText(grid, 3, row, "");
    } else if (CheckBlackList(address, 1) == 1 && CheckWhiteList(address, 1) == 1) {
        if (FindAddressBookRecord(address) > 0) {
            {
                CursorKeeper cursor;
                CenterNextMessage = 1;
                ShowMessage(std::string("E-mail address: ") + address + CrLf + CrLf + "is in your OM ADDRESS BOOK." + CrLf + CrLf +
                                "The message will be marked for deletion.",
                            48, ProgramTitle, MainWindow);
            }
            GridSetText(grid, 4, row, "Del");
        } else {
            GridSetText(grid, 3, row, "BL");
        }
    }
}

void ChooseFlag(HWND grid, int row) {
    static const char* const kLetters = "ABCDEF";
    int chosen = 0;
    {
        CursorKeeper cursor;
        if (ChooseHeaderFlag) chosen = ChooseHeaderFlag(MainWindow);
    }
    if (chosen >= 2 && chosen <= 7) {
        const std::string code(1, kLetters[chosen - 2]);
        GridSetText(grid, 7, row, code);
        ApplyRowPicture(grid, row, code, false);
    } else if (chosen == 1) {
        GridSetText(grid, 7, row, "Z");
        Send(grid, GM_CLEAR_CELL_BITMAP, 6, row);
    }
    Send(grid, GM_SHOW_FOCUS, 0);
}

void ToggleMark(HWND grid, int column, int row, const char* mark) {
    GridSetText(grid, column, row, Trim(Cell(grid, column, row)) == mark ? "" : mark);
}

int CellClick(HeaderGridSide& side, const GridNotifyRecord* record) {
    if (side.busy) return 1;
    BusyGuard busy(side.busy);
    HWND grid = side.grid;
    const int column = record->column, row = record->row;
    Choose(side, row);
    if (!side.known) {
        PhotoBoxSender.clear();
        PhotoResetRequest = 1;
        ResetSenderPhoto();
    }
    SelectedServerMessage.Account = GridGetNumber(grid, 1, row);
    if (SelectedServerMessage.Account == 0) return 1;
    SelectedServerMessage.Number = GridGetNumber(grid, 2, row);
    Send(grid, GM_SET_FOCUS_CELL, column, row);
    Send(grid, GM_SHOW_FOCUS, 1);
    Send(side.other, GM_SHOW_FOCUS, 0);
    Send(side.other, GM_REDRAW);
    switch (column) {
    case 1:
    case 2:
        ShowMessage(Cell(grid, 9, row) + CrLf + CrLf + Cell(grid, 15, row) + CrLf + CrLf + Cell(grid, 11, row) + CrLf + CrLf +
                        Cell(grid, 13, row),
                    64, ProgramTitle, MainWindow);
        break;
    case 3:
        if (!side.known) ClickListMark(grid, row);
        break;
    case 4:
        ToggleMark(grid, 4, row, "Del");
        Send(grid, GM_SHOW_FOCUS, 0);
        break;
    case 10:
        ToggleMark(grid, 10, row, "D/L");
        Send(grid, GM_SHOW_FOCUS, 0);
        break;
    case 6:
        ChooseFlag(grid, row);
        break;
    case 9:
    case 11:
    case 12:
    case 13:
        WriteDetails(grid, row);
        Send(grid, GM_SET_FOCUS_CELL, 9, row);
        Send(grid, GM_SHOW_FOCUS, 1);
        break;
    }
    Send(grid, GM_REDRAW);
    return 0;
}

int RowChange(HeaderGridSide& side, const GridNotifyRecord* record) {
    HWND grid = side.grid;
    const int row = record->row;
    Choose(side, row);
    SelectedServerMessage.Account = GridGetNumber(grid, 1, row);
    if (SelectedServerMessage.Account == 0) {
        PhotoBoxSender.clear();
        if (side.known) ResetSenderPhoto();
        return 1;
    }
    SelectedServerMessage.Number = GridGetNumber(grid, 2, row);
    WriteDetails(grid, row);
    if (side.known) {
        const std::string from = AddressKey(Cell(grid, 16, row));
        if (from != PhotoBoxSender) {
            PhotoBoxSender = from;
            ShowSenderPhoto(from);
        }
    }
    return 1;
}

int OpenRequest(HeaderGridSide& side, const GridNotifyRecord* record) {
    if (side.busy) return 1;
    BusyGuard busy(side.busy);
    HWND grid = side.grid;
    const int row = record->row;
    Choose(side, row);
    SelectedServerMessage.Account = GridGetNumber(grid, 1, row);
    if (SelectedServerMessage.Account == 0 || IsMarkColumn(side, record->column)) return 1;
    Send(side.other, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SHOW_FOCUS, 1);
    Send(grid, GM_SET_FOCUS_CELL, 9, row);
    SelectedServerMessage.Number = GridGetNumber(grid, 2, row);
    WriteDetails(grid, row);
    // Reading the chosen message on the server (OpenServerMessage) is not connected yet.
    return 0;
}

int MarkAll(HeaderGridSide& side, const GridNotifyRecord* record) {
    if (side.busy) return 1;
    BusyGuard busy(side.busy);
    Choose(side, record->row);
    Send(side.grid, GM_SHOW_FOCUS, 1);
    Send(side.other, GM_SHOW_FOCUS, 0);
    if (side.rows <= 0) return 0;
    Send(side.grid, GM_SHOW_FOCUS, 0);
    Send(side.other, GM_SHOW_FOCUS, 0);
    if (!IsMarkColumn(side, record->column)) return 0;
    {
        CursorKeeper cursor;
        ChooseMarkAll(MainWindow, HeaderMarkAll);
    }
    if (!HeaderMarkAll.ChoiceMade) return 0;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (side.known) PumpMessages(1);
    const bool markAll = HeaderMarkAll.MarkAllChoice == "check";
    HWND grid = side.grid;
    const int rows = GridRowCount(grid);
    SenderFacts facts;
    for (int row = 1; row <= rows; ++row) {
        GridSetText(grid, 10, row, markAll ? "D/L" : "");
        GridSetText(grid, 4, row, markAll ? "Del" : "");
        if (!side.known) MarkAllListMark(grid, row, markAll, facts);
    }
    Send(grid, GM_REDRAW);
    SetCursor(old ? old : LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

int ButtonUp(HeaderGridSide& side, const GridNotifyRecord* record) {
    HWND grid = side.grid;
    const int column = record->column;
    if (!IsMarkColumn(side, column)) {
        Send(grid, GM_SHOW_FOCUS, 0);
        return 0;
    }
    const GridCellPosition start = side.dragStart;
    side.otherDragStart = {};
    if (start.column == column && start.row >= 1 && record->row >= 1 && start.row != record->row) {
        const std::string startText = Cell(grid, start.column, start.row);
        const int first = std::min(start.row, record->row), last = std::max(start.row, record->row);
        std::unique_ptr<SenderFacts> facts;
        if (column == 3) facts = std::make_unique<SenderFacts>();
        for (int row = first; row <= last; ++row) {
            if (column == 3) DragListMark(grid, row, Trim(startText), *facts);
            else GridSetText(grid, column, row, startText);
            Send(grid, GM_REDRAW);
        }
        Send(grid, GM_SHOW_FOCUS, 0);
    }
    Send(grid, GM_REDRAW);
    if (side.known) {
        ResetSenderPhoto();
        PhotoBoxSender.clear();
    }
    return 0;
}

int HeaderGridNotify(HeaderGridSide side, GridNotifyRecord* record) {
    if (!record || !side.grid) return 0;
    switch (record->code) {
    case GN_PAINT_DONE:
        FillAroundCells(record, Settings.Colors.MainBkgColor);
        return 0;
    case GN_HEADER_CLICK:
        SortOnTitle(side, record->column);
        return 0;
    case GN_BUTTON_DOWN:
        side.dragStart = {record->column, record->row};
        Send(side.grid, GM_SHOW_FOCUS, 1);
        return 0;
    case GN_BUTTON_UP:
        return ButtonUp(side, record);
    case GN_NOTIFY_1525:
    case GN_NOTIFY_1527:
        return MarkAll(side, record);
    case GN_CLICK:
        return CellClick(side, record);
    case GN_ROW_CHANGE:
        return RowChange(side, record);
    case GN_NOTIFY_1561:
    case GN_DOUBLE_CLICK:
        return OpenRequest(side, record);
    }
    return 0;
}

// ---- View modes -----------------------------------------------------------------------------

HeaderGridPlace PlaceOf(HWND grid) {
    RECT r{};
    GetWindowRect(grid, &r);
    MapWindowPoints(nullptr, GetParent(grid), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void MoveTo(HWND grid, const HeaderGridPlace& p) { MoveWindow(grid, p.x, p.y, p.width, p.height, TRUE); }

// The area of both grids in the split view.
HeaderGridPlace CombinedPlace() {
    HeaderGridPlace p = HeaderGridLayout.main;
    p.height = HeaderGridLayout.known.y + HeaderGridLayout.known.height - HeaderGridLayout.main.y;
    return p;
}

void PutSenderTitle(HWND grid, const std::string& title) { PutTitle(grid, 9, title, 6); }

void RedrawMainWindow() {
    HWND window = MainHeaderGrid ? GetParent(MainHeaderGrid) : MainWindow;
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Writes rows into an emptied grid and counts them.
void WriteRows(HWND grid, bool known, const std::vector<std::string>& rows, int& gridRows) {
    EmptyGrid(grid);
    gridRows = static_cast<int>(rows.size());
    if (!rows.empty()) Send(grid, GM_ADD_ROWS, rows.size() - 1);
    for (size_t i = 0; i < rows.size(); ++i) GridSetRowText(grid, static_cast<int>(i) + 1, rows[i]);
    ColourRows(grid, known);
    ApplyAllRowPictures(grid);
}

// The grid's rows that hold a message, as row texts.
std::vector<std::string> MessageRows(HWND grid) {
    std::vector<std::string> rows;
    const int count = GridRowCount(grid);
    for (int row = 1; row <= count; ++row)
        if (!Trim(Cell(grid, 1, row)).empty()) rows.push_back(GridGetRowText(grid, row));
    return rows;
}

}  // namespace

int MainHeaderGridClick(GridNotifyRecord* record) { return HeaderGridNotify(MainSide(), record); }

int KnownHeaderGridClick(GridNotifyRecord* record) { return HeaderGridNotify(KnownSide(), record); }

void FillHeaderGrids() {
    FillMainHeaderGrid();
    if (HeaderViewMode != 3) FillKnownHeaderGrid();
}

void FillMainHeaderGrid() {
    if (MainHeaderGrid) FillGrid(MainHeaderGrid, false, MainGridRows);
}

void FillKnownHeaderGrid() {
    if (KnownHeaderGrid) FillGrid(KnownHeaderGrid, true, KnownGridRows);
}

void SaveHeaderGridPositions() {
    if (HeaderViewMode != 0 || !MainHeaderGrid || !KnownHeaderGrid) return;
    HeaderGridLayout.main = PlaceOf(MainHeaderGrid);
    HeaderGridLayout.known = PlaceOf(KnownHeaderGrid);
    HeaderGridLayout.saved = true;
}

void DistributeHeaderRows() {
    if (HeaderViewMode != 3 || !MainHeaderGrid || !KnownHeaderGrid) return;
    // A row's own sender mark (column 19) names its grid; marks and flags travel in the row text.
    std::vector<std::string> unknown, known;
    const int count = GridRowCount(MainHeaderGrid);
    for (int row = 1; row <= count; ++row) {
        if (Trim(Cell(MainHeaderGrid, 1, row)).empty()) continue;
        (IsKnownMark(Trim(Cell(MainHeaderGrid, 19, row))) ? known : unknown).push_back(GridGetRowText(MainHeaderGrid, row));
    }
    Send(KnownHeaderGrid, GM_GRID_STYLE_1311, 22);
    Send(MainHeaderGrid, GM_GRID_STYLE_1311, 22);
    Send(MainHeaderGrid, GM_REDRAW);
    WriteRows(MainHeaderGrid, false, unknown, MainGridRows);
    WriteRows(KnownHeaderGrid, true, known, KnownGridRows);
    Send(KnownHeaderGrid, GM_REDRAW);
    if (HeaderGridLayout.saved) {
        MoveTo(MainHeaderGrid, HeaderGridLayout.main);
        MoveTo(KnownHeaderGrid, HeaderGridLayout.known);
    }
    for (HWND grid : {MainHeaderGrid, KnownHeaderGrid}) {
        Send(grid, GM_SHOW_HSCROLL, Settings.Font.Zoom > 100 ? 1 : 0);
        Send(grid, GM_GRID_STYLE_1396, 0);
        ShowWindow(grid, SW_SHOW);
    }
    HeaderViewMode = 0;
}

int ShowSplitView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderGridLayout.saved) {
        MoveTo(MainHeaderGrid, HeaderGridLayout.main);
        MoveTo(KnownHeaderGrid, HeaderGridLayout.known);
    }
    ShowWindow(MainHeaderGrid, SW_SHOW);
    ShowWindow(KnownHeaderGrid, SW_SHOW);
    PutSenderTitle(MainHeaderGrid, "New/Unknown");
    PutSenderTitle(KnownHeaderGrid, "Known");
    for (HWND grid : {MainHeaderGrid, KnownHeaderGrid}) {
        Send(grid, GM_GRID_STYLE_1396, 0);
        Send(grid, GM_REDRAW);
    }
    HeaderViewMode = 0;
    return 0;
}

int ShowUnknownOnlyView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderViewMode == 1) return 1;
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderGridLayout.saved) MoveTo(MainHeaderGrid, CombinedPlace());
    ShowWindow(KnownHeaderGrid, SW_HIDE);
    ShowWindow(MainHeaderGrid, SW_SHOW);
    PutSenderTitle(MainHeaderGrid, "Unknown Only");
    ApplyAllRowPictures(MainHeaderGrid);
    Send(MainHeaderGrid, GM_GRID_STYLE_1396, 0);
    Send(MainHeaderGrid, GM_REDRAW);
    HeaderViewMode = 1;
    return 0;
}

int ShowKnownOnlyView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderViewMode == 2) return 1;
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderGridLayout.saved) MoveTo(KnownHeaderGrid, CombinedPlace());
    ShowWindow(MainHeaderGrid, SW_HIDE);
    ShowWindow(KnownHeaderGrid, SW_SHOW);
    PutSenderTitle(KnownHeaderGrid, "Known Only");
    Send(KnownHeaderGrid, GM_GRID_STYLE_1396, 0);
    Send(KnownHeaderGrid, GM_REDRAW);
    HeaderViewMode = 2;
    return 0;
}

int ShowAllMessagesView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderViewMode == 3) return 1;
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    HWND main = MainHeaderGrid;
    const std::vector<std::string> knownRows = MessageRows(KnownHeaderGrid);
    if (!knownRows.empty()) {
        // The main grid's empty first row takes the first known row.
        int next = Trim(Cell(main, 1, 1)).empty() ? 1 : GridRowCount(main) + 1;
        Send(main, GM_ADD_ROWS, next == 1 ? knownRows.size() - 1 : knownRows.size());
        for (const std::string& row : knownRows) GridSetRowText(main, next++, row);
    }
    EmptyGrid(KnownHeaderGrid);
    Send(KnownHeaderGrid, GM_GRID_STYLE_1311, 22);
    if (HeaderGridLayout.saved) MoveTo(main, CombinedPlace());
    const int rows = GridRowCount(main);
    for (int row = 1; row <= rows; ++row)
        GridSetText(main, 8, row, Cell(main, 1, row) + FiveDigits(Cell(main, 2, row)));
    Send(main, GM_SET_SORT_ROWS, 1, rows);
    Send(main, GM_SORT, 8, Settings.Options.ReverseSort ? GRID_SORT_NUMBER_DESCENDING : GRID_SORT_NUMBER_ASCENDING);
    MainGridRows = static_cast<int>(MessageRows(main).size());
    KnownGridRows = 0;
    ColourRows(main, false);
    ShowWindow(KnownHeaderGrid, SW_HIDE);
    ShowWindow(main, SW_SHOW);
    PutSenderTitle(main, "All Messages");
    ApplyAllRowPictures(main);
    Send(main, GM_GRID_STYLE_1396, 0);
    Send(main, GM_REDRAW);
    HeaderViewMode = 3;
    return 0;
}
