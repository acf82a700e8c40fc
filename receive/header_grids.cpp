/*
 * Builds the two header grids, fills them from the table of server headers and supplies the shared
 * steps for titles, pictures, colours and sort keys. A builder stores its window handle in
 * HeaderLists; a fill then picks table rows by the sender mark in field 19, writes the row texts
 * and afterwards corrects single cells. Some columns have width 0 and only carry data, such as the
 * picture code in column 7. The grids must be built before they are filled, since a fill does
 * nothing while its handle is null.
 */
#include "receive/header_grids.h"
#include "base/main_window_state.h"
#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "text/text_util.h"
#include "receive/header_rows.h"
#include "receive/server_headers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "base/safe_write.h"

HeaderListsState HeaderLists;

namespace {

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}


// Sets up one grid from the current settings and screen geometry, and returns null if the dialog
// has no such control. The callers store that null, and the fills test for it.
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
    // The same byte as Separator below. Rows are written as one text with this byte between the
    // fields, so the two values must stay equal.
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
    // Includes the columns of width 0, which stay out of sight but can still be read and written.
    for (int column = 0; column <= HeaderGridColumns; ++column) Send(grid, GM_SET_COLUMN_WIDTH, column, widths[column]);

    const auto titles = HeaderColumnTitles(known, HeaderLists.HeaderViewMode);
    for (int column = 1; column <= HeaderGridColumns; ++column) {
        if (titles[column].empty()) continue;
        const bool leftAligned = column == 5 || (column == 6 && !known);
        PutHeaderTitle(grid, column, titles[column], leftAligned ? 0 : 6);
    }
    for (int column : {1, 2, 3, 4, 10}) Send(grid, GM_SET_COLUMN_ALIGN, column, 6);
    Send(grid, GM_SET_COLUMN_ALIGN, 12, 2);
    Send(grid, GM_SET_COLUMN_ALIGN, 13, s.Font.Zoom <= 100 ? 2 : 0);
    for (int column : {1, 2, 3, 4, 9, 10, 11, 12, 13}) Send(grid, GM_SET_COLUMN_VALIGN, column, 6);
    Send(grid, GM_SET_COLUMN_KIND, 5, 1);

    Send(grid, GM_SET_ZOOM, s.Font.Zoom < 100 ? 100 : s.Font.Zoom);
    // Has to follow the loop that sets the widths, because it replaces those of columns 11 and 13.
    // It gets the same zoom, held at 100 or more, that the grid was just given.
    FitHeaderDateColumn(grid, known, s.Font.Zoom < 100 ? 100 : s.Font.Zoom);
    Send(grid, GM_SHOW_HSCROLL, s.Font.Zoom > 100 ? 1 : 0);
    Send(grid, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SET_FOCUS_CELL, 0, 0);
    Send(grid, GM_REDRAW);
    return grid;
}

}  // namespace

// The index is the grid column, and columns not set here keep width 0. The known grid has no
// column 3 and gives its 30 to column 4, so columns 3 and 4 take 60 in both grids and the later
// columns line up.
std::array<int, HeaderGridColumns + 1> HeaderColumnWidths(int windowWidth, int menuColumnWidth, bool knownGrid) {
    std::array<int, HeaderGridColumns + 1> w{};
    w[1] = 30;
    w[2] = 30;
    w[3] = knownGrid ? 0 : 30;
    w[4] = knownGrid ? 60 : 30;
    w[5] = 15;
    w[6] = 15;
    // Columns 9 and 11 share what the fixed columns leave. A window of 1400 with a menu column of
    // 205 gives (1400 - 205 - 405) / 2 - 20 = 375 here and 803 / 2 = 401 for column 11.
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
    // The view mode is the index into the titles, and a value outside 0 to 3 falls back to the
    // first. The known grid does not depend on the mode.
    t[9] = knownGrid ? "Known" : kSenderTitles[viewMode >= 0 && viewMode <= 3 ? viewMode : 0];
    t[10] = "D/L";
    t[11] = "Subject";
    t[12] = "Size";
    t[13] = "Date";
    return t;
}

int HeaderRowHeight(int buttonAreaHeight, int screenWidth) {
    // Whole-number division: an area of 300 gives rows of 20 on a screen at least 1024 wide and 30
    // on a narrower one.
    return buttonAreaHeight / (screenWidth >= 1024 ? 15 : 10);
}

int HeaderCellFontSize(int dotsPerInchY) { return dotsPerInchY > 119 ? 9 : 10; }

// Widens the date column until the longest date fits at this zoom, and takes the extra from the
// subject column. It starts from the base widths each time, so repeated calls do not add up.
void FitHeaderDateColumn(HWND grid, bool knownGrid, int zoom) {
    // The zoom test also keeps the loop below from running on: with zoom 0 the scaled width would
    // stay 0 and not reach the needed one.
    if (!grid || zoom <= 0) return;
    constexpr int kDateColumn = 13, kSubjectColumn = 11;
    // Digits share one width: the widest date is the one with the widest month name.
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // If the measuring gives 0 for all the months, the date column keeps its base width.
    LRESULT needed = 0;
    for (const char* month : kMonths) {
        const std::string date = std::string("00 ") + month + " 0000 00:00:00";
        GridCellText text{date.c_str(), static_cast<int>(date.size())};
        needed = std::max(needed, Send(grid, GM_MEASURE_TEXT, kDateColumn, reinterpret_cast<LPARAM>(&text)));
    }
    const auto widths = HeaderColumnWidths(MainGeometry.Size.cx, MainGeometry.MenuColumnWidth, knownGrid);
    // The grid multiplies the widths by the zoom.
    int width = widths[kDateColumn];
    while (MulDiv(width, zoom, 100) < needed) ++width;
    // At zoom 150 with 210 needed, a base width of 130 scales to only 195. Width 139 rounds to 209
    // and 140 reaches 210, so extra is 10.
    const int extra = width - widths[kDateColumn];
    Send(grid, GM_SET_COLUMN_WIDTH, kDateColumn, width);
    // The subject column gives up the extra but is not set below 40.
    Send(grid, GM_SET_COLUMN_WIDTH, kSubjectColumn, std::max(widths[kSubjectColumn] - extra, 40));
}

// Returns 0 even when the control is missing; the stored handle shows whether it worked. The row
// count and current row start again at 0, as nothing has been filled yet.
int BuildMainHeaderGrid(HWND dialog, int controlId) {
    HeaderLists.MainHeaderGrid = BuildHeaderGrid(dialog, controlId, false);
    HeaderLists.MainGridRows = 0;
    HeaderLists.MainGridCurrentRow = 0;
    return 0;
}

int BuildKnownHeaderGrid(HWND dialog, int controlId) {
    HeaderLists.KnownHeaderGrid = BuildHeaderGrid(dialog, controlId, true);
    HeaderLists.KnownGridRows = 0;
    HeaderLists.KnownGridCurrentRow = 0;
    return 0;
}

// Gives an empty name for a code that is not listed, such as "3". The match is exact, so the
// caller trims the code first. The "PRI-" prefix matters too: ApplyHeaderRowPicture uses it to
// tell priority pictures from flags.
std::string HeaderPictureName(const std::string& code) {
    static const std::map<std::string, std::string> kPictures = {
        {"1", "PRI-HI1_BMP"},   {"2", "PRI-HI2_BMP"},     {"4", "PRI-LO4_BMP"},    {"5", "PRI-LO5_BMP"},
        {"A", "FLAGRED_BMP"},   {"B", "FLAGGREEN_BMP"},   {"C", "FLAGBLUE_BMP"},   {"D", "FLAGYELLOW_BMP"},
        {"E", "FLAGPINK_BMP"},  {"F", "FLAGBLACK_BMP"},
    };
    auto at = kPictures.find(code);
    return at == kPictures.end() ? std::string() : at->second;
}

// ---- Steps the grid files share --------------------------------------------------------------

void PutHeaderTitle(HWND grid, int column, const std::string& title, int align) {
    // Row 0 is the title row. The messages below name no cell and act on the selected one, so this
    // selection has to come first.
    Send(grid, GM_SELECT_CELL, column, 0);
    Send(grid, GM_CELL_STYLE_1076, 1);
    Send(grid, GM_SET_CELL_BOLD, 1);
    Send(grid, GM_SET_CELL_FONT_SIZE, 8);
    Send(grid, GM_PUT_CELL_TEXT, title.size(), reinterpret_cast<LPARAM>(title.c_str()));
    Send(grid, GM_SET_CELL_ALIGN, align);
    Send(grid, GM_SET_CELL_VALIGN, 6);
}


std::string HeaderCell(HWND grid, int column, int row) { return GridGetText(grid, column, row); }

// The last five characters of "00000" and the text: the width of the sort keys' numbers.
std::string FiveDigitKey(const std::string& text) {
    std::string padded = "00000" + text;
    // "37" becomes "0000037" and then "00037", and an empty text gives "00000". A longer text
    // keeps only its end: "123456" gives "23456".
    return padded.substr(padded.size() - 5);
}

// Decides which grid a message belongs to, both when filling and when a merged list is split. It
// compares the whole text, so blanks must be trimmed off first.
bool IsKnownSenderMark(const std::string& mark) { return mark == "\xAE" || mark == "!"; }

namespace {

// The grid pictures, loaded once and kept for the run: the grid shows them but does not own
// them, and the same few pictures stand in many cells.
HBITMAP HeaderPicture(const std::string& name) {
    static std::map<std::pair<HMODULE, std::string>, HBITMAP> loaded;
    HMODULE module = HeaderLists.HeaderPictureModule ? HeaderLists.HeaderPictureModule : GetModuleHandleA(nullptr);
    // The module is part of the key, so the same name is loaded afresh if HeaderPictureModule
    // changes.
    auto key = std::make_pair(module, name);
    auto at = loaded.find(key);
    if (at != loaded.end()) return at->second;
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, 0));
    // A failed load is stored as null as well, so it is not tried again for each cell.
    loaded.emplace(key, picture);
    return picture;
}

// The picture goes into column 6, while its code stays in column 7.
void ShowPicture(HWND grid, int row, HBITMAP picture) {
    Send(grid, GM_SELECT_CELL, 6, row);
    Send(grid, GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(picture), 0);
}

}  // namespace

// The row's picture by its column 7. With priorityOnly (the fills) only the priority pictures
// are placed and other cells are left as they are; otherwise a code without a picture removes it.
void ApplyHeaderRowPicture(HWND grid, int row, const std::string& code, bool priorityOnly) {
    const std::string name = HeaderPictureName(ansi::Trim(code));
    // During a fill, codes "A" to "F" end here because their names start with "FLAG".
    if (priorityOnly && (name.empty() || name.compare(0, 4, "PRI-") != 0)) return;
    // Null stands for both an unknown code and a picture that could not be loaded. Either one
    // clears the cell, unless priorityOnly is set.
    HBITMAP picture = name.empty() ? nullptr : HeaderPicture(name);
    if (picture) ShowPicture(grid, row, picture);
    else if (!priorityOnly) Send(grid, GM_CLEAR_CELL_BITMAP, 6, row);
}

void ApplyAllHeaderRowPictures(HWND grid) {
    const int rows = GridRowCount(grid);
    for (int row = 1; row <= rows; ++row) ApplyHeaderRowPicture(grid, row, HeaderCell(grid, 7, row), false);
}

// Odd rows' cell looks and every row's background: odd rows the window colour, even the stripe.
void ColourHeaderRows(HWND grid, bool known) {
    const int rows = GridRowCount(grid);
    for (int row = 1; row <= rows; row += 2) {
        // The known grid leaves out column 3, which has width 0 there.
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
void EmptyHeaderGrid(HWND grid) {
    // One row always remains, so callers that need n rows add n - 1. Its text and picture are
    // cleared separately, as blank text does not remove a bitmap.
    GridResetRows(grid, 1);
    for (int column = 1; column <= HeaderGridColumns; ++column) GridSetText(grid, column, 1, "");
    Send(grid, GM_CLEAR_CELL_BITMAP, 6, 1);
}

// ---- Filling ---------------------------------------------------------------------------------

namespace {

constexpr char Separator = '\xFF';

// The rows of the table, in the order the fills show them.
std::vector<int> TableOrder() {
    std::vector<int> order;
    // Rows are numbered from 1 and entry 0 is not used, so a table of four entries yields at most
    // 1, 2, 3. An empty table gives -1 and thus no rows.
    const int count = std::min<int>(ServerHeaderCount, static_cast<int>(ServerHeaderRows.size()) - 1);
    for (int n = 1; n <= count; ++n) order.push_back(n);
    if (Settings.Options.ReverseSort) std::reverse(order.begin(), order.end());
    return order;
}

// Field 3 of a table row made two blanks: the list mark starts empty for senders not black-listed.
void BlankListMark(std::string& row) {
    // Finds the third field between the second and third separators; a row with fewer separators
    // is left alone.
    size_t first = row.find(Separator);
    if (first == std::string::npos) return;
    size_t second = row.find(Separator, first + 1);
    if (second == std::string::npos) return;
    size_t third = row.find(Separator, second + 1);
    if (third == std::string::npos) return;
    // Two blanks replace two letters, so the row keeps its length and the other fields do not
    // move.
    if (row.compare(second + 1, third - second - 1, "BL") == 0) row.replace(second + 1, 2, "  ");
}

// A sender text that shows nothing: only quotes, blanks and question marks, with a "?" in it.
bool IsQuestionMarkSender(const std::string& sender) {
    return sender.find('?') != std::string::npos && sender.find_first_not_of("\" ?") == std::string::npos;
}

size_t QuestionMarkCount(const std::string& sender) {
    // Quotes and blanks count as well as question marks: two groups of four question marks with a
    // blank between them, all in quotes, make 8 + 1 + 2 = 11.
    return static_cast<size_t>(std::count_if(sender.begin(), sender.end(), [](char c) { return c == '"' || c == ' ' || c == '?'; }));
}

// The address book file's name for a From field, or "" when no record holds it.
class AddressBookNames {
public:
    std::string NameOf(const std::string& from) {
        // The file is read at the first lookup and only once per object. A failed read leaves the
        // buffer empty and is not repeated.
        if (!loaded_) {
            loaded_ = true;
            if (!ReadWholeFile(AppPaths.AddressBookPath, bytes_)) bytes_.clear();
        }
        const std::string key = AddressKey(from);
        const size_t count = AddressRecordCount(bytes_.size());
        // Goes through the records from the start, and the first with the same address key wins.
        // Record 1 begins at byte 0, hence n - 1 in the offset.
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
    // Refers to the latest NameOf call. It tells a record with an empty name from no record at
    // all, since NameOf returns an empty text for both.
    bool Found() const { return found_; }

private:
    std::string bytes_;
    bool loaded_ = false;
    bool found_ = false;
};

// Writes the shown table rows into a grid. known: the grid of known senders.
void FillGrid(HWND grid, bool known, int& gridRows) {
    EmptyHeaderGrid(grid);
    Send(grid, GM_REDRAW);

    std::vector<int> shown;
    if (ServerHeaderCount >= 1) {
        for (int n : TableOrder()) {
            const bool knownSender = IsKnownSenderMark(ansi::Trim(HeaderRowField(ServerHeaderRows[n], 19)));
            // In the view of all messages the main grid takes known senders too.
            if (HeaderLists.HeaderViewMode == 3 && !known) shown.push_back(n);
            else if (knownSender == known) shown.push_back(n);
        }
    }
    const int count = static_cast<int>(shown.size());
    // Set before the test below, so an empty selection also replaces the old count.
    gridRows = count;
    if (count > 0) {
        Send(grid, GM_ADD_ROWS, count - 1);
        // Made anew for each fill, so changes to the address book file show up at the next one. If
        // no sender needs a lookup, the file is not read.
        AddressBookNames names;
        for (int i = 0; i < count; ++i) {
            const int row = i + 1;
            // A reference, so BlankListMark changes the table itself and later fills see the
            // blanked mark. The cell changes further down affect only the grid.
            std::string& text = ServerHeaderRows[shown[i]];
            const std::string mark = HeaderRowField(text, 19);
            // A black-listed sender keeps "BL" (and gets "Del" below); every other mark starts empty.
            if (known || ansi::Trim(mark) != "#") BlankListMark(text);
            GridSetRowText(grid, row, text);
            if (!known && ansi::Trim(HeaderRowField(text, 3)) == "BL") GridSetText(grid, 4, row, "Del");
            const std::string sender = HeaderRowField(text, 9);
            if (!known && IsQuestionMarkSender(sender)) {
                // A sender of nothing but question marks would tell the user nothing, so field 16
                // is shown in its place.
                GridSetText(grid, 9, row, HeaderRowField(text, 16));
            } else if (known && sender.find('?') != std::string::npos && QuestionMarkCount(sender) > 10) {
                const std::string name = names.NameOf(ansi::Trim(HeaderRowField(text, 16)));
                // Field 15 stands in only when no record matches; a record with an empty name
                // still counts as found.
                GridSetText(grid, 9, row, names.Found() ? name : HeaderRowField(text, 15));
            }
            ApplyHeaderRowPicture(grid, row, HeaderRowField(text, 7), true);
        }
        ColourHeaderRows(grid, known);
        const int zoom = Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom;
        Send(grid, GM_SET_ZOOM, zoom);
        Send(grid, GM_SHOW_HSCROLL, Settings.Font.Zoom > 100 ? 1 : 0);
    }
    Send(grid, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SET_FOCUS_CELL, 0, 0);
    Send(grid, GM_REDRAW);
}


}  // namespace

void FillHeaderGrids() {
    FillMainHeaderGrid();
    // In mode 3 the main grid already holds the known senders, so filling the known grid would
    // list them twice.
    if (HeaderLists.HeaderViewMode != 3) FillKnownHeaderGrid();
}

void FillMainHeaderGrid() {
    if (HeaderLists.MainHeaderGrid) FillGrid(HeaderLists.MainHeaderGrid, false, HeaderLists.MainGridRows);
}

void FillKnownHeaderGrid() {
    if (HeaderLists.KnownHeaderGrid) FillGrid(HeaderLists.KnownHeaderGrid, true, HeaderLists.KnownGridRows);
}

