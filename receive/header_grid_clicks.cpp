/*
 * Handles the notifications of the two header grids, turning clicks, drags, sorts and
 * double-clicks into cell marks, a selected message and the sender photo. Each entry point builds
 * a HeaderGridSide, which ties one grid and its counterpart to the shared HeaderLists state, and
 * HeaderGridNotify picks the handler by notification code. Rows keep their data in fixed columns:
 * 1 account, 2 message number, 3 list mark, 4 "Del", 7 priority, 8 sort key, 10 "D/L". The chosen
 * row is published in SelectedServerMessage before a message is opened. The click, open and
 * mark-all handlers hold a busy flag, so a notification arriving while they wait is turned away.
 */
#include "receive/header_grids.h"
#include <algorithm>
#include <memory>
#include <vector>
#include "base/paths.h"
#include "decode/header_fields.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "contacts/address_book.h"
#include "contacts/sender_lists.h"
#include "receive/sender_photo.h"
#include "receive/server_headers.h"
#include "receive/server_reading.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/mark_all_chooser.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

namespace {

// Null until SetHeaderFlagChooser is called; ChooseFlag then behaves as if nothing was chosen.
int (*g_flagChooser)(HWND owner) = nullptr;

constexpr const char* CrLf = "\r\n";

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}


// The address every list and address-book test of the grids uses: column 15, lower-cased, trimmed.
std::string RowAddress(HWND grid, int row) { return AddressKey(HeaderCell(grid, 15, row)); }

// One grid with its state and the other grid's.
struct HeaderGridSide {
    HWND grid;
    HWND other;
    // The state members are references into HeaderLists, so a HeaderGridSide passed by value still
    // changes the shared rows, flags and drag starts.
    int& currentRow;
    int& otherRow;
    int& busy;
    int& rows;
    GridCellPosition& dragStart;
    GridCellPosition& otherDragStart;
    // True for the known grid, which has no list marks to change but shows the sender's photo as
    // the row changes.
    bool known;
};

HeaderGridSide MainSide() {
    return {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid, HeaderLists.MainGridCurrentRow, HeaderLists.KnownGridCurrentRow, HeaderLists.MainGridBusy,
            HeaderLists.MainGridRows, HeaderLists.MainGridDragStart, HeaderLists.KnownGridDragStart, false};
}

HeaderGridSide KnownSide() {
    return {HeaderLists.KnownHeaderGrid, HeaderLists.MainHeaderGrid, HeaderLists.KnownGridCurrentRow, HeaderLists.MainGridCurrentRow, HeaderLists.KnownGridBusy,
            HeaderLists.KnownGridRows, HeaderLists.KnownGridDragStart, HeaderLists.MainGridDragStart, true};
}

// Marks the grid busy while a handler may wait for a box or chooser; clears it on the way out.
class BusyGuard {
public:
    // The flag is no counter: leaving the scope sets it to 0 whatever it was before. Build the
    // guard after testing that the flag is clear, as the handlers here do, or an inner guard would
    // release an outer one.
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
    // The position is taken on construction, so the keeper has to exist before the box or chooser
    // opens.
    CursorKeeper() { GetCursorPos(&at_); }
    ~CursorKeeper() { SetCursorPos(at_.x, at_.y); }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    POINT at_{};
};

// Columns 4 ("Del") and 10 ("D/L") take marks in both grids, column 3 (the list mark) in the main
// grid alone.
bool IsMarkColumn(const HeaderGridSide& side, int column) {
    return column == 4 || column == 10 || (!side.known && column == 3);
}

// Zeroing the other grid's row keeps at most one of the two grids with a current row.
void Choose(HeaderGridSide& side, int row) {
    side.currentRow = row;
    side.otherRow = 0;
}

// Copies the row's texts into the shared selection. A blank priority is stored as one space, while
// its label is made from the empty text. The size loses its last two characters, so "12 K" gives
// "12", and a text shorter than two characters gives an empty size.
void WriteDetails(HWND grid, int row) {
    SelectedServerMessageInfo& m = SelectedServerMessage;
    const std::string priority = ansi::Trim(HeaderCell(grid, 7, row));
    m.Priority = priority.empty() ? " " : priority;
    m.PriorityLabel = PriorityLabel(priority);
    m.Sender = HeaderCell(grid, 9, row);
    m.Subject = HeaderCell(grid, 11, row);
    std::string size = HeaderCell(grid, 12, row);
    m.SizeK = ansi::Trim(size.size() >= 2 ? size.substr(0, size.size() - 2) : std::string());
}

// Sorts by a column that may differ from the one clicked. Because the sort compares text, where
// "10" comes before "2", the numbers go through FiveDigitKey into a key built in column 8. Titles
// without a case of their own sort on the clicked column itself.
void SortOnTitle(HeaderGridSide& side, int column) {
    HWND grid = side.grid;
    Choose(side, 0);
    const int rows = GridRowCount(grid);
    int sortColumn = column;
    if (column == 1 || column == 2) {
        // Account first, then message number, so both titles give the same order: by account, and
        // by number within it.
        for (int row = 1; row <= rows; ++row)
            GridSetText(grid, 8, row, FiveDigitKey(ansi::Trim(HeaderCell(grid, 1, row))) + FiveDigitKey(HeaderCell(grid, 2, row)));
        sortColumn = 8;
    } else if (column == 3 || column == 4 || column == 9 || column == 10 || column == 11 || column == 6) {
        // Column 6 shows the flag picture, so its key comes from the letter in column 7. The
        // message number at the end of the key settles the order of rows with equal text.
        const int keyColumn = column == 6 ? 7 : column;
        for (int row = 1; row <= rows; ++row)
            GridSetText(grid, 8, row, ansi::Trim(HeaderCell(grid, keyColumn, row)) + FiveDigitKey(HeaderCell(grid, 2, row)));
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
    // The pictures are applied again after the sort, when the rows have their new places.
    ApplyAllHeaderRowPictures(grid);
    // The row numbers held before the sort may now mean other messages, so no row stays current.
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
    // Reads the list files and the address book on construction. Build it once per operation, not
    // once per row.
    SenderFacts() {
        lists.LoadFiles(AppPaths.BlackListPath, AppPaths.WhiteListPath, AppPaths.BlockedDomainsPath);
        LoadAddressBookIndex(book);
    }
    bool WhiteListed(const std::string& address) const { return lists.WhiteHit(address) != SenderListHit::None; }
    bool BlackListed(const std::string& address) const { return lists.BlackHit(address) != SenderListHit::None; }
    bool InAddressBook(const std::string& address) const { return book.Find(address) != nullptr; }
};

// Marking gives "BL" to a row unless it has "WL" or its address is white-listed or in the address
// book. Unmarking clears a mark only when the list behind it does not hold the address, so a "BL"
// for a black-listed sender stays.
void MarkAllListMark(HWND grid, int row, bool markAll, const SenderFacts& facts) {
    const std::string mark = ansi::Trim(HeaderCell(grid, 3, row));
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

// Carries the start row's mark over one row of a drag. "BL" goes into blank cells alone, and not
// for white-listed or address-book senders. A blank start removes "BL" where the address is not
// black-listed. A drag that starts on "WL" changes nothing.
void DragListMark(HWND grid, int row, const std::string& startMark, const SenderFacts& facts) {
    const std::string mark = ansi::Trim(HeaderCell(grid, 3, row));
    const std::string address = RowAddress(grid, row);
    if (startMark == "BL") {
        if (mark.empty() && !facts.WhiteListed(address) && !facts.InAddressBook(address)) GridSetText(grid, 3, row, "BL");
    } else if (startMark.empty()) {
        if (mark == "BL" && !facts.BlackListed(address)) GridSetText(grid, 3, row, "");
    }
}

// A click on the list mark: the lists are asked with their notices shown.
void ClickListMark(HWND grid, int row) {
    const std::string mark = ansi::Trim(HeaderCell(grid, 3, row));
    const std::string address = RowAddress(grid, row);
    if (mark == "WL") {
        if (CheckWhiteList(address, 1) == 1) GridSetText(grid, 3, row, "");
    } else if (mark == "BL") {
        // A result of 1 lets the change go ahead; with other results the mark stays.
        if (CheckBlackList(address, 1) == 1) GridSetText(grid, 3, row, "");
    } else if (CheckBlackList(address, 1) == 1 && CheckWhiteList(address, 1) == 1) {
        // A sender found in the address book does not get "BL"; after the notice the message is
        // marked "Del" in column 4 instead.
        if (FindAddressBookRecord(address) > 0) {
            {
                CursorKeeper cursor;
                ShowMessage({.text = std::string("E-mail address: ") + address + CrLf + CrLf +
                                     "is in your OM ADDRESS BOOK." + CrLf + CrLf + "The message will be marked for deletion.",
                             .flags = 48, .caption = ProgramTitle, .owner = MainWindow, .CenterNextMessage = 1});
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
        if (g_flagChooser) chosen = g_flagChooser(MainWindow);
    }
    // Choices 2 to 7 map to the letters A to F: 2 gives index 0, "A", and 7 gives index 5, "F".
    // Choice 1 stores "Z" and removes the picture, and other values leave the row as it was.
    if (chosen >= 2 && chosen <= 7) {
        const std::string code(1, kLetters[chosen - 2]);
        GridSetText(grid, 7, row, code);
        ApplyHeaderRowPicture(grid, row, code, false);
    } else if (chosen == 1) {
        GridSetText(grid, 7, row, "Z");
        Send(grid, GM_CLEAR_CELL_BITMAP, 6, row);
    }
    Send(grid, GM_SHOW_FOCUS, 0);
}

// A cell holding anything other than the mark, blanks included, receives it; a second click
// empties the cell.
void ToggleMark(HWND grid, int column, int row, const char* mark) {
    GridSetText(grid, column, row, ansi::Trim(HeaderCell(grid, column, row)) == mark ? "" : mark);
}

int CellClick(HeaderGridSide& side, const GridNotifyRecord* record) {
    if (side.busy) return 1;
    BusyGuard busy(side.busy);
    HWND grid = side.grid;
    const int column = record->column, row = record->row;
    Choose(side, row);
    // The main grid drops the photo on a click; for the known grid RowChange looks after it.
    if (!side.known) {
        SenderPhoto.PhotoBoxSender.clear();
        SenderPhoto.PhotoResetRequest = 1;
        ResetSenderPhoto();
    }
    SelectedServerMessage.Account = GridGetNumber(grid, 1, row);
    // An account number of 0 ends the click here, before marks or details are touched.
    if (SelectedServerMessage.Account == 0) return 1;
    SelectedServerMessage.Number = GridGetNumber(grid, 2, row);
    Send(grid, GM_SET_FOCUS_CELL, column, row);
    Send(grid, GM_SHOW_FOCUS, 1);
    Send(side.other, GM_SHOW_FOCUS, 0);
    Send(side.other, GM_REDRAW);
    switch (column) {
    case 1:
    case 2:
        ShowMessage(HeaderCell(grid, 9, row) + CrLf + CrLf + HeaderCell(grid, 15, row) + CrLf + CrLf + HeaderCell(grid, 11, row) + CrLf + CrLf +
                        HeaderCell(grid, 13, row),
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
        // A click on the size or date columns also moves the focus to column 9, the sender, as
        // OpenRequest does.
        Send(grid, GM_SET_FOCUS_CELL, 9, row);
        Send(grid, GM_SHOW_FOCUS, 1);
        break;
    }
    Send(grid, GM_REDRAW);
    return 0;
}

// Follows the current row without testing the busy flag, and returns 1 on both paths.
int RowChange(HeaderGridSide& side, const GridNotifyRecord* record) {
    HWND grid = side.grid;
    const int row = record->row;
    Choose(side, row);
    SelectedServerMessage.Account = GridGetNumber(grid, 1, row);
    if (SelectedServerMessage.Account == 0) {
        // Forgetting the sender makes the next row with an account show its photo again, even for
        // the same sender.
        SenderPhoto.PhotoBoxSender.clear();
        if (side.known) ResetSenderPhoto();
        return 1;
    }
    SelectedServerMessage.Number = GridGetNumber(grid, 2, row);
    WriteDetails(grid, row);
    if (side.known) {
        const std::string from = AddressKey(HeaderCell(grid, 16, row));
        // Moving between messages of one sender keeps the photo already shown instead of asking
        // for it again.
        if (from != SenderPhoto.PhotoBoxSender) {
            SenderPhoto.PhotoBoxSender = from;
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
    // A double-click on a mark column does not open the message, since clicks there set and clear
    // marks.
    if (SelectedServerMessage.Account == 0 || IsMarkColumn(side, record->column)) return 1;
    Send(side.other, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SHOW_FOCUS, 1);
    Send(grid, GM_SET_FOCUS_CELL, 9, row);
    SelectedServerMessage.Number = GridGetNumber(grid, 2, row);
    WriteDetails(grid, row);
    // The call takes no arguments, so account, number and details have to be in
    // SelectedServerMessage first. The busy flag stays set until it returns.
    OpenServerMessage();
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
        ChooseMarkAll(MainWindow, HeaderLists.HeaderMarkAll);
    }
    // Without a choice the marks stay as they are.
    if (!HeaderLists.HeaderMarkAll.ChoiceMade) return 0;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (side.known) PumpMessages(1);
    // Any choice other than "check" unmarks.
    const bool markAll = HeaderLists.HeaderMarkAll.MarkAllChoice == "check";
    HWND grid = side.grid;
    const int rows = GridRowCount(grid);
    SenderFacts facts;
    for (int row = 1; row <= rows; ++row) {
        // Both the "D/L" and the "Del" column are set, whichever mark column was clicked; the list
        // mark follows its own rules.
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
    // A drag counts when it stays in one mark column and ends on another row. Pressing and
    // releasing on the same row is left to CellClick, which toggles the mark.
    if (start.column == column && start.row >= 1 && record->row >= 1 && start.row != record->row) {
        const std::string startText = HeaderCell(grid, start.column, start.row);
        // The drag may run upwards: pressed on row 5 and released on row 2, rows 2 to 5 take the
        // text of row 5. A blank start cell therefore clears the marks along the way.
        const int first = std::min(start.row, record->row), last = std::max(start.row, record->row);
        std::unique_ptr<SenderFacts> facts;
        // Loaded for column 3 alone, as the other columns copy text without asking the lists. The
        // loop dereferences it under the same condition, so the two tests must stay alike.
        if (column == 3) facts = std::make_unique<SenderFacts>();
        for (int row = first; row <= last; ++row) {
            if (column == 3) DragListMark(grid, row, ansi::Trim(startText), *facts);
            else GridSetText(grid, column, row, startText);
            Send(grid, GM_REDRAW);
        }
        Send(grid, GM_SHOW_FOCUS, 0);
    }
    Send(grid, GM_REDRAW);
    if (side.known) {
        ResetSenderPhoto();
        SenderPhoto.PhotoBoxSender.clear();
    }
    return 0;
}

int HeaderGridNotify(HeaderGridSide side, GridNotifyRecord* record) {
    if (!record || !side.grid) return 0;
    switch (record->code) {
    case GN_PAINT_DONE:
        GridFillAroundCells(record, Settings.Colors.MainBkgColor);
        return 0;
    case GN_HEADER_CLICK:
        SortOnTitle(side, record->column);
        return 0;
    case GN_BUTTON_DOWN:
        // Recorded for any column; ButtonUp decides later whether it began a drag over marks.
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

}  // namespace

// The side is built anew for each notification, so it picks up the grid handles HeaderLists holds
// at that moment.
int MainHeaderGridClick(GridNotifyRecord* record) { return HeaderGridNotify(MainSide(), record); }

int KnownHeaderGridClick(GridNotifyRecord* record) { return HeaderGridNotify(KnownSide(), record); }

// Replaces the chooser used for column 6 in both grids; passing null switches the choice off.
void SetHeaderFlagChooser(int (*chooser)(HWND owner)) { g_flagChooser = chooser; }
