/*
 * Runs the address book as one modal dialog in three modes and hands back the chosen record or the
 * blind-copy list. ShowAddressBook owns the state of an opening, and the dialog procedure and the
 * commands reach it through the window handle. Saving takes the controls into an AddressForm, then
 * into the shared CurrentAddressRecord, then to disk, after which the file is sorted, read again
 * and listed anew. Rows and records have the same numbers until a column is sorted, so code that
 * goes from one to the other must use the noted numbers or column 14.
 */
#include "contacts/address_book_window.h"
#include "contacts/photo_choice.h"

#include "base/done_box.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/tip_window.h"
#include "contacts/address_book_form.h"
#include "contacts/change_address.h"
#include "contacts/contact_photos.h"
#include "text/text_util.h"
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

#include <set>

namespace {

// Shared by every opening of the window; while it is null, SendAccountTitles gives an empty list
// and the server box offers nothing.
SendAccountTitlesCall g_accountTitles = nullptr;

// The dialog procedure colours controls by id range: 3100 to 3115 as labels, 3116 to 3133 as
// fields. A new label or field needs an id in the fitting range, as IdSearchLabel (3101) and IdBcc
// (3132) have.
enum : int {
    IdTip = 3134, IdSearchLabel = 3101, IdSearch = 3117, IdAdd = 3135, IdSave = 3139, IdRemove = 3136, IdNew = 3137,
    IdDone = 3142, IdSelect = 3140, IdGroupFile = 3141, IdPhotoButton = 3143, IdPhotoBox = 3123, IdChange = 3145,
    IdSignatureButton = 3144, IdBcc = 3132, IdGrid = 3148,
    // Ctrl+L entries without a button of their own.
    CmdSearchList = 1022, CmdGroupFileEntry = 3199,
};
// The Ctrl+L entry that puts the focus into a control has the control's id plus this.
constexpr int FocusEntry = 1000;

// Counts columns 1 to 14; column 0 comes on top of these, so SetUpGrid lists fifteen widths.
constexpr int GridColumns = 14;
constexpr const char* OopsCaption = "OOPS !";

// One opening's data, held on the stack of ShowAddressBook for as long as the modal window runs.
// request is borrowed from the caller. loadedKey decides whether loadedRecord counts: when the key
// is empty, the record is left over from before and must not be used.
struct AddressBookState {
    const AddressBookRequest* request = nullptr;
    AddressBookOutcome outcome;
    HWND window = nullptr;
    HWND grid = nullptr;
    std::string loadedKey;           // the address key of the record the form shows, "" for none
    AddressRecord loadedRecord{};    // that record
    int addFromHeader = 0;           // Add filled the form in this opening
    int recordCount = 0;             // records at the last listing
    int currentRow = 0;              // the row of the last click
    std::vector<std::string> names;  // column 3 of the rows in screen order, for the search
    std::vector<int> numbers;        // column 14: the record number of each row
    HBITMAP tick = nullptr;
};

// Dereferences without a test, so the window must already carry its state.
AddressBookState& StateOf(HWND w) { return *WindowState<AddressBookState>(w); }
AddressBookMode ModeOf(const AddressBookState& s) { return s.request->Mode; }
// In blind-copy mode the BCC box stands where the greeting fields would be, and those controls do
// not exist.
bool HasGreetingRow(const AddressBookState& s) { return ModeOf(s) != AddressBookMode::BlindCopy; }

std::string Text(HWND w, int id) { return ControlText(w, id); }
void SetText(HWND w, int id, const std::string& text) { SetDlgItemTextA(w, id, text.c_str()); }

// Focus in the field with the caret at the end of its text.
void FocusAtEnd(HWND w, int id) {
    HWND field = GetDlgItem(w, id);
    SetFocus(field);
    // EM_SETSEL with the same start and end selects nothing and just places the caret there.
    const LRESULT length = GetWindowTextLengthA(field);
    SendMessageA(field, EM_SETSEL, static_cast<WPARAM>(length), length);
}

void Oops(HWND w, const std::string& text) { ShowMessage(text, MB_ICONINFORMATION, OopsCaption, w); }
// The error comes in as a value, so callers must fetch GetLastError before another call can change
// it.
void FileError(HWND w, DWORD error) {
    ShowMessage(SystemErrorText(error) + "\r\n" + AppPaths.AddressBookPath, MB_ICONINFORMATION, "ERROR", w);
}

// The address book file's bytes; a missing file lists no records (Save makes it).
bool ReadBook(std::string& bytes) {
    if (ReadWholeFile(AppPaths.AddressBookPath, bytes)) return true;
    // Fetched at once; nothing after it disturbs the value, so callers that get false can still
    // ask GetLastError for the reason.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string_view RecordAt(const std::string& bytes, int number) {
    // number must be from 1 to the count of whole records: record 3 starts at 2 * 768 = 1536. The
    // view points into bytes and must not be used after they change or go away.
    return std::string_view(bytes).substr(static_cast<size_t>(number - 1) * AddressRecordSize, AddressRecordSize);
}
// The number (from 1) of the first whole record with the key; 0 when none.
int FindKey(const std::string& bytes, const std::string& key) {
    // key must be trimmed and lower-cased like RecordKey's result, or it will not match. With
    // several records of one address the lowest number wins.
    const int count = static_cast<int>(AddressRecordCount(bytes.size()));
    for (int n = 1; n <= count; ++n)
        if (RecordKey(RecordAt(bytes, n)) == key) return n;
    return 0;
}

// ---- the form ---------------------------------------------------------------------------------

constexpr int FormFields[] = {FormField::ToName,        FormField::ToAddress,      FormField::ToNickName,
                              FormField::SubjectTag,    FormField::PhotoFile,      FormField::SenderName,
                              FormField::SenderAddress, FormField::SenderSignature, FormField::SendServer,
                              FormField::HelloLine,     FormField::ReLine,         FormField::ByeLine};

void EmptyForm(AddressBookState& s) {
    // In blind-copy mode the three greeting ids have no control; SetDlgItemTextA fails for them
    // and nothing happens.
    for (int id : FormFields) SetText(s.window, id, "");
    s.loadedKey.clear();
}

// The greeting row and the own fields from the [Abook] defaults; "Use Server" from `server`.
void ShowDefaults(AddressBookState& s, const std::string& server) {
    // Callers choose the server: New passes the default of the address book, Add the server used
    // last. Without the greeting row the defaults for it are left to ReadForm.
    const AbookKeys& d = Settings.Abook;
    if (HasGreetingRow(s)) {
        SetText(s.window, FormField::HelloLine, d.Hello);
        SetText(s.window, FormField::ReLine, d.Re);
        SetText(s.window, FormField::ByeLine, d.Bye);
    }
    SetText(s.window, FormField::SenderAddress, d.Address);
    SetText(s.window, FormField::SenderName, d.Name);
    SetText(s.window, FormField::SenderSignature, d.Nick);
    SetText(s.window, FormField::SendServer, server);
}

void ShowRecord(AddressBookState& s, const AddressRecord& r) {
    const struct {
        int id;
        std::string text;
    } fields[] = {
        {FormField::ToAddress, AddressFieldText(r.ToAddress)},     {FormField::ToName, AddressFieldText(r.ToName)},
        {FormField::ToNickName, AddressFieldText(r.ToNickName)},   {FormField::SubjectTag, AddressFieldText(r.SubjectTag)},
        {FormField::PhotoFile, AddressFieldText(r.PhotoFile)},     {FormField::SenderName, AddressFieldText(r.SenderName)},
        {FormField::SenderAddress, AddressFieldText(r.SenderAddress)},
        {FormField::SenderSignature, AddressFieldText(r.SenderSignature)},
        {FormField::SendServer, AddressFieldText(r.SendServer)},   {FormField::HelloLine, AddressFieldText(r.HelloLine)},
        {FormField::ReLine, AddressFieldText(r.ReLine)},           {FormField::ByeLine, AddressFieldText(r.ByeLine)},
    };
    for (const auto& f : fields) SetText(s.window, f.id, f.text);
    // Built the same way as RecordKey, so Save can compare it with the typed address and find the
    // record in the file by it.
    s.loadedKey = ansi::Lower(AddressFieldText(r.ToAddress));
    // Kept whole for blind-copy mode, where ReadForm takes the greetings from here because no
    // control shows them.
    s.loadedRecord = r;
    ShowAddressBookPhoto(s.window, AddressFieldText(r.PhotoFile));
}

// The form as it stands. Without the greeting row (blind copy) the greetings are the loaded
// record's, else the [Abook] defaults.
AddressForm ReadForm(const AddressBookState& s) {
    HWND w = s.window;
    AddressForm f;
    f.ToAddress = Text(w, FormField::ToAddress);
    f.ToName = Text(w, FormField::ToName);
    f.ToNickName = Text(w, FormField::ToNickName);
    f.SubjectTag = Text(w, FormField::SubjectTag);
    f.PhotoFile = Text(w, FormField::PhotoFile);
    f.SenderName = Text(w, FormField::SenderName);
    f.SenderAddress = Text(w, FormField::SenderAddress);
    f.SenderSignature = Text(w, FormField::SenderSignature);
    f.SendServer = Text(w, FormField::SendServer);
    // The greetings must come from somewhere in each mode: Save writes a full record, and in
    // blind-copy mode the greetings of an existing record would otherwise be lost.
    if (HasGreetingRow(s)) {
        f.HelloLine = Text(w, FormField::HelloLine);
        f.ReLine = Text(w, FormField::ReLine);
        f.ByeLine = Text(w, FormField::ByeLine);
    } else if (!s.loadedKey.empty()) {
        f.HelloLine = AddressFieldText(s.loadedRecord.HelloLine);
        f.ReLine = AddressFieldText(s.loadedRecord.ReLine);
        f.ByeLine = AddressFieldText(s.loadedRecord.ByeLine);
    } else {
        f.HelloLine = Settings.Abook.Hello;
        f.ReLine = Settings.Abook.Re;
        f.ByeLine = Settings.Abook.Bye;
    }
    return f;
}

// Fills CurrentAddressRecord from the form; 0 (after naming the last missing field) when a
// required field is blank. The photo's file decides SenderHasPhoto.
int FormToAddressRecord(AddressBookState& s, const AddressForm& f) {
    // The shared record is filled before the required fields are checked, so after a result of 0
    // it is already changed. Callers may take it just when the result is 1.
    AddressRecord& r = CurrentAddressRecord;
    // A blank text leaves the field as the shared record had it. PhotoFile and SubjectTag go past
    // this helper, which is how a group tag can be emptied again.
    auto put = [](char* field, size_t width, const std::string& text) {
        if (!ansi::Trim(text).empty()) SetAddressField(field, width, text);
    };
    put(r.ToAddress, sizeof r.ToAddress, ansi::Trim(f.ToAddress));
    put(r.ToName, sizeof r.ToName, ansi::Trim(f.ToName));
    put(r.ToNickName, sizeof r.ToNickName, ansi::Trim(f.ToNickName));
    const std::string photoName = CleanPhotoText(f.PhotoFile);
    const std::string photoPath = AppPaths.PhotoFolder + photoName;
    // Both tests must hold: the name has to pass as one of the photo folder and the file has to
    // exist. Otherwise the record, the form and the outcome all fall back to no photo together.
    if (IsOwnPhotoName(photoName) && FileExists(photoPath)) {
        SetAddressField(r.PhotoFile, f.PhotoFile);
        s.outcome.SenderHasPhoto = 1;
        s.outcome.SenderPhotoPath = photoPath;
    } else {
        SetAddressField(r.PhotoFile, "No Photo");
        SetText(s.window, FormField::PhotoFile, "No Photo");
        s.outcome.SenderHasPhoto = 0;
        s.outcome.SenderPhotoPath.clear();
    }
    put(r.HelloLine, sizeof r.HelloLine, f.HelloLine);
    put(r.ReLine, sizeof r.ReLine, ansi::Trim(f.ReLine));
    put(r.ByeLine, sizeof r.ByeLine, ansi::Trim(f.ByeLine));
    SetAddressField(r.SubjectTag, f.SubjectTag);
    put(r.SenderAddress, sizeof r.SenderAddress, ansi::Trim(f.SenderAddress));
    put(r.SenderName, sizeof r.SenderName, ansi::Trim(f.SenderName));
    put(r.SenderSignature, sizeof r.SenderSignature, ansi::Trim(f.SenderSignature));
    put(r.SendServer, sizeof r.SendServer, ansi::Trim(f.SendServer));
    // Set here in every case, so the record ends as a text line whatever the shared record held
    // before.
    r.Reserved = '\0';
    r.EndMark = '|';
    r.LineEnd[0] = '\r';
    r.LineEnd[1] = '\n';
    // Once Add has been used, the flag stays set until the window closes, so each later pass
    // through here with a server filled in also remembers that server.
    if (s.addFromHeader && !ansi::Trim(f.SendServer).empty()) SetLastSMTPServer(ansi::Trim(f.SendServer));
    const std::string missing = MissingFormFieldName(f);
    if (!missing.empty()) {
        Oops(s.window, "Complete the " + missing + " field, please.");
        return 0;
    }
    return 1;
}

// ---- the grid ---------------------------------------------------------------------------------

void ShowRow(AddressBookState& s, int row) {
    // The row searches answer 0 for "none", and their results are passed in unchecked; the list
    // then stays where it is.
    if (row < 1) return;
    SendMessageA(s.grid, GM_SCROLL_TO_ROW, 4, row);
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
}
// The row that shows record `number`; 0 when none.
int RowOfRecord(const AddressBookState& s, int number) {
    // After a sort the numbers might read 3, 1, 2; record 1 is then at index 1, which is row 2.
    for (size_t i = 0; i < s.numbers.size(); ++i)
        if (s.numbers[i] == number) return static_cast<int>(i) + 1;
    return 0;
}

// The names and record numbers of the rows as they stand on screen after a sort.
void NoteRows(AddressBookState& s) {
    // The grid sorts its own cells, so the new order has to be read back from it. Without this the
    // search would jump by the old order and RowOfRecord would name the wrong row.
    s.names.clear();
    s.numbers.clear();
    for (int row = 1; row <= s.recordCount; ++row) {
        s.names.push_back(GridGetText(s.grid, 3, row));
        s.numbers.push_back(GridGetNumber(s.grid, 14, row));
    }
}

void SetUpGrid(AddressBookState& s) {
    HWND g = s.grid;
    const ColorsKeys& c = Settings.Colors;
    SendMessageA(g, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    SendMessageA(g, GM_USE_CURSOR, 21, 0);
    SendMessageA(g, GM_SET_BACK_COLOR, c.MainBkgColor, 0);
    SendMessageA(g, GM_GRID_COLOR_1456, 4, c.MainBorderColor);
    SendMessageA(g, GM_GRID_COLOR_1426, StripeColor, 0);
    // Must be the byte AddressBookRowText puts after each cell, or a row text would not split into
    // columns.
    SendMessageA(g, GM_SET_SEPARATOR, 255, 0);
    const int rowHeight = MainGeometry.Third / 12;
    // The division drops the remainder: 240 / 12 gives 20, but any value from 0 to 11 gives 0, and
    // 18 is used instead.
    SendMessageA(g, GM_SET_ROW_HEIGHT, rowHeight > 0 ? rowHeight : 18, 0);
    const UINT pairs[][2] = {{GM_GRID_COLOR_1412, GM_GRID_COLOR_1418},
                             {GM_GRID_COLOR_1420, GM_GRID_COLOR_1414},
                             {GM_GRID_COLOR_1422, GM_GRID_COLOR_1416}};
    for (const auto& p : pairs) {
        SendMessageA(g, p[0], c.MainBorderColor, 0);
        SendMessageA(g, p[1], RGB(255, 255, 255), 0);
    }
    SendMessageA(g, GM_SET_HEADER_FONT_SIZE, 1, 8);
    SendMessageA(g, GM_SET_HEADER_FONT_SIZE, 0, 8);
    GridSetColumnFont(g, 1, GridColumns, "Arial", 8, c.MainColor);
    // The entries are columns 0 to 14 in order. Two have width 0 and still carry data: column 2
    // the check flag that Checked reads, column 14 the record number.
    GridSetColumns(g, {{35, ""},
                       {20, "V"},
                       {0, ""},
                       {185, "Name"},
                       {330, "To: E-Mail Address"},
                       {177, "Your E-Mail Address"},
                       {177, "Group"},
                       {177, "Server"},
                       {177, "To: Nick Name"},
                       {177, "Your Signature"},
                       {177, "Greeting"},
                       {177, "You wrote..."},
                       {177, "Bye..."},
                       {177, "Photo"},
                       {0, ""}});
    // A zoom setting below 100 is raised to 100; larger ones are used as they are.
    SendMessageA(g, GM_SET_ZOOM, Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom, 0);
    SendMessageA(g, GM_SHOW_HSCROLL, 1, 0);
}

// Lists the file's records (an empty photo field is written back as "No Photo") and empties the
// form; the search and blind-copy boxes keep their text.
void FillGrid(AddressBookState& s, std::string& bytes) {
    // Record numbers may have changed since the last listing, so the form lets go of its record
    // first.
    EmptyForm(s);
    ShowAddressBookPhoto(s.window, "om-no_photo.jpg");
    const int count = static_cast<int>(AddressRecordCount(bytes.size()));
    bool photosFilled = false;
    for (int n = 1; n <= count; ++n) {
        // Points straight into bytes, so a filled-in "No Photo" is in both the text written back
        // and the rows listed below.
        char* photo = bytes.data() + static_cast<size_t>(n - 1) * AddressRecordSize + offsetof(AddressRecord, PhotoFile);
        if (!ansi::Trim(std::string_view(photo, sizeof AddressRecord::PhotoFile)).empty()) continue;
        SetAddressField(photo, sizeof AddressRecord::PhotoFile, "No Photo");
        photosFilled = true;
    }
    // One write for all filled fields, and none when there were none. A failure is shown, but the
    // listing goes on from the bytes in memory.
    if (photosFilled && !WriteFileReplacing(AppPaths.AddressBookPath, bytes)) FileError(s.window, GetLastError());

    // Uses the row count the grid still has from the old listing, so it must run before
    // GridResetRows changes it.
    for (int row = 1, rows = GridRowCount(s.grid); row <= rows; ++row)
        SendMessageA(s.grid, GM_CLEAR_CELL_BITMAP, 1, row);
    GridResetRows(s.grid, count);
    s.recordCount = count;
    for (int n = 1; n <= count; ++n) {
        const std::vector<std::string> cells = AddressBookRowCells(RecordAt(bytes, n), n);
        bool plain = true;
        // One cell with byte 255 inside would be split in two by the grid and push the cells after
        // it one column on, the record number among them.
        for (const std::string& cell : cells) plain &= cell.find('\xFF') == std::string::npos;
        if (plain) {
            GridSetRowText(s.grid, n, AddressBookRowText(RecordAt(bytes, n), n));
        } else {  // a field holding the separator goes cell by cell
            // cells starts at index 0 and the grid columns at 1, so cells[13], the record number,
            // goes into column 14.
            for (size_t c = 0; c < cells.size(); ++c) GridSetText(s.grid, static_cast<int>(c) + 1, n, cells[c]);
        }
    }
    if (count > 0) GridStripeRows(s.grid, GridColumns, Settings.Colors.MainBkgColor, StripeColor);
    s.names.clear();
    s.numbers.clear();
    for (int n = 1; n <= count; ++n) {
        // Right after filling, row n is record n, so the lists come from the bytes without asking
        // the grid; after a sort NoteRows takes over.
        s.names.push_back(RecordFieldText(RecordAt(bytes, n), AddressFieldAt::ToName));
        s.numbers.push_back(n);
    }
    SendMessageA(s.grid, GM_SHOW_FOCUS, 0, 0);
    SendMessageA(s.grid, GM_SET_FOCUS_CELL, 0, 0);
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
    // With the focus back in the search box the user can type the next search at once after a save
    // or a removal.
    SetFocus(GetDlgItem(s.window, IdSearch));
    s.currentRow = 0;
}

bool Refill(AddressBookState& s) {
    std::string bytes;
    // On a read error the old rows stay on screen, since FillGrid has not touched them yet.
    if (!ReadBook(bytes)) {
        FileError(s.window, GetLastError());
        return false;
    }
    FillGrid(s, bytes);
    return true;
}

// The text in column 2 is the mark itself; the tick in column 1 is a picture of it, and the two
// are changed together in ToggleCheck.
bool Checked(const AddressBookState& s, int row) { return GridGetText(s.grid, 2, row) == "1"; }

void ToggleCheck(AddressBookState& s, int row) {
    if (!Checked(s, row)) {
        GridSetText(s.grid, 2, row, "1");
        // The bitmap message below names no cell, so the cell in column 1 has to be selected
        // before it.
        SendMessageA(s.grid, GM_SELECT_CELL, 1, row);
        SendMessageA(s.grid, GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(s.tick), 0);
    } else {
        GridSetText(s.grid, 2, row, "");
        SendMessageA(s.grid, GM_CLEAR_CELL_BITMAP, 1, row);
    }
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
}

// Shows record `number` of the file in the form.
void AddressRecordToForm(AddressBookState& s, int number) {
    // Read from the file again and not from the grid, because the row has no cell for the sender's
    // name. When the read fails, the form keeps what it shows.
    if (!ReadAddressRecord(AppPaths.AddressBookPath, static_cast<size_t>(number), CurrentAddressRecord)) return;
    ShowRecord(s, CurrentAddressRecord);
    FocusAtEnd(s.window, FormField::ToAddress);
}

// ---- the commands -----------------------------------------------------------------------------

void HidePhoto(HWND w) { ShowWindow(GetDlgItem(w, IdPhotoBox), SW_HIDE); }

// Done, Cancel and the close command all end here, so each of them reports that nothing was
// selected.
void CloseAddressBook(HWND w) {
    AddressBookState& s = StateOf(w);
    HidePhoto(w);
    s.outcome.AddressSelected = 0;
    // The compose window's blind-copy list comes back as it gave it.
    s.outcome.BccListText = s.request->BccListText;
    CloseWindowFromTable(w);
}

void SelectAddresses(HWND w) {
    AddressBookState& s = StateOf(w);
    if (ModeOf(s) == AddressBookMode::Select) {
        // A blank required field has been named to the user by now; the window stays open so it
        // can be filled in.
        if (!FormToAddressRecord(s, ReadForm(s))) return;
        s.outcome.AddressSelected = 1;
        s.outcome.Record = CurrentAddressRecord;
        HidePhoto(w);
        CloseWindowFromTable(w);
        return;
    }
    // Past this line the mode is blind copy: in maintain mode, or with an empty list, the command
    // does nothing.
    if (ModeOf(s) != AddressBookMode::BlindCopy || s.recordCount == 0) return;
    std::vector<std::string> checked;
    // Goes by rows on screen, so the list follows the order the user sees, sorted or not.
    for (int row = 1; row <= s.recordCount; ++row)
        if (Checked(s, row)) checked.push_back(GridGetText(s.grid, 4, row));
    if (checked.empty()) {
        ShowMessage("Because you can send a BCC message to more than one recipient, you must CHECKMARK one or more "
                    "addresses.\r\n\r\nTo place a check mark (tick) at an address, click in the 'V' column at the left.",
                    MB_ICONINFORMATION, ProgramTitle, w);
        return;
    }
    // A group file that is missing or cannot be read adds no addresses and gives no message; the
    // other checked rows still count.
    const std::string collected = CollectBlindCopies(checked, [](const std::string& path) -> std::optional<std::string> {
        std::string text;
        if (!FileExists(path) || !ReadWholeFile(path, text)) return std::nullopt;
        return text;
    });
    // The box's own text comes first, so addresses typed by hand or brought from the compose
    // window stay in the list.
    const std::string list = MergeBlindCopyBox(Text(w, IdBcc), collected);
    SetText(w, IdBcc, list);
    s.outcome.BccListText = list;
    HidePhoto(w);
    CloseWindowFromTable(w);
}

void RemoveCheckedAddresses(HWND w) {
    AddressBookState& s = StateOf(w);
    if (s.recordCount == 0) return;
    // Removal goes by address while count goes by row: two checked rows with one address count as
    // 2 but leave one key, and every record with that key goes.
    std::set<std::string> keys;
    int count = 0;
    for (int row = 1; row <= s.recordCount; ++row) {
        if (!Checked(s, row)) continue;
        ++count;
        keys.insert(ansi::Lower(ansi::Trim(GridGetText(s.grid, 4, row))));
    }
    if (count == 0) {
        Oops(w, "First checkmark the addresses you want to remove, please.");
        return;
    }
    if (ShowMessage("Are you sure you want to remove " + std::to_string(count) + " addresses?", 292, ProgramTitle, w) !=
        IDYES)
        return;
    const std::string& path = AppPaths.AddressBookPath;
    // Swaps the last four characters, taken to be the extension: "om-abook.dat" becomes
    // "om-abook.bak". The test keeps a path shorter than four characters from wrapping below zero.
    const std::string backup = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0) + ".bak";
    std::string bytes;
    // The old book is kept first; a failure leaves it as it was.
    if (!ReadBook(bytes) || !WriteFileReplacing(backup, bytes) ||
        !WriteFileReplacing(path, RemoveAddressRecords(bytes, keys))) {
        // The three steps stop at the first that fails, so the error shown belongs to that step.
        FileError(w, GetLastError());
        return;
    }
    // The same removal on the bytes in memory gives exactly what was written, so the grid can be
    // filled without reading the file.
    bytes = RemoveAddressRecords(bytes, keys);
    FillGrid(s, bytes);
    ShowDoneBox(w);
}

void NewAddressRecord(HWND w) {
    AddressBookState& s = StateOf(w);
    // The sender fields and greetings are not cleared here, because ShowDefaults below overwrites
    // them.
    for (int id : {FormField::ToName, FormField::ToAddress, FormField::ToNickName, FormField::SubjectTag,
                   FormField::PhotoFile})
        SetText(w, id, "");
    // Without this, Save would take the typed address as a change of address for the record shown
    // before and overwrite that record.
    s.loadedKey.clear();
    ShowAddressBookPhoto(w, "No Photo");
    ShowDefaults(s, Settings.Abook.SMTPServer);
}

void AddSenderFromHeader(HWND w) {
    AddressBookState& s = StateOf(w);
    // The Add button exists just when there is a sender, but the command table always has Add in
    // maintain mode, so the Ctrl+L list can lead here without one.
    if (!s.request->HasHeaderSender) return;
    s.addFromHeader = 1;
    const HeaderContact contact = CleanHeaderContact(s.request->Sender.Name, s.request->Sender.Address);
    // Filled in before the book is read, so the sender stays in the form if the read fails.
    SetText(w, FormField::ToName, contact.name);
    SetText(w, FormField::ToNickName, contact.nick);
    SetText(w, FormField::ToAddress, contact.address);
    std::string bytes;
    if (!ReadBook(bytes)) {
        FileError(w, GetLastError());
        return;
    }
    // FindKey needs a trimmed, lower-cased key, and CleanHeaderContact has given the address that
    // shape.
    if (const int n = FindKey(bytes, contact.address)) {
        // The stored record replaces the header's texts in the form and sets loadedKey, so a save
        // then changes this record instead of adding one.
        ShowRecord(s, AddressRecordFromBytes(RecordAt(bytes, n).data()));
        ShowRow(s, RowOfRecord(s, n));
        ShowMessage("This address is already in your Address Book.", MB_ICONINFORMATION, ProgramTitle, w);
        return;
    }
    // The sender is new: with no loaded key, Save looks for the typed address and appends when it
    // is not found.
    s.loadedKey.clear();
    SetText(w, FormField::SubjectTag, "");
    SetText(w, FormField::PhotoFile, "");
    ShowDefaults(s, Settings.Name.LastSMTPServer);
}

void SaveAddressRecord(HWND w) {
    AddressBookState& s = StateOf(w);
    AddressForm form = ReadForm(s);
    // form may come back with default greetings filled in. An empty message means the black-list
    // check has shown its own warning, so just the focus moves.
    if (const auto failure = CheckAddressForm(form, AddressBlackListed)) {
        if (!failure->message.empty()) Oops(w, failure->message);
        SetFocus(GetDlgItem(w, failure->field));
        return;
    }
    if (HasGreetingRow(s)) {
        SetText(w, FormField::HelloLine, form.HelloLine);
        SetText(w, FormField::ReLine, form.ReLine);
        SetText(w, FormField::ByeLine, form.ByeLine);
    }
    std::string bytes;
    if (!ReadBook(bytes)) {
        FileError(w, GetLastError());
        return;
    }
    // The form keeps the typed spelling; this lower-cased copy is for searching.
    const std::string typed = ansi::Lower(ansi::Trim(form.ToAddress));
    std::string key = typed;
    // Loaded "ann@old" and typed "ann@new": when no record holds "ann@new", key becomes "ann@old",
    // and the record found by it is overwritten with the new address. Looking for the typed
    // address alone would append a second record and leave the old one.
    if (!s.loadedKey.empty() && s.loadedKey != typed) {
        // The loaded record takes the new address, unless another record holds it already.
        if (const int other = FindKey(bytes, typed)) {
            Oops(w, "The address " + ansi::Trim(form.ToAddress) + " is already in the record of " +
                        RecordFieldText(RecordAt(bytes, other), AddressFieldAt::ToName) + ".");
            SetFocus(GetDlgItem(w, FormField::ToAddress));
            return;
        }
        key = s.loadedKey;
    }
    const int found = FindKey(bytes, key);
    if (!FormToAddressRecord(s, form)) return;
    // Found at 5, record 5 is overwritten; not found in a book of 12 whole records, the number is
    // 13, which WriteAddressRecord takes as an append.
    const size_t number = found ? static_cast<size_t>(found) : AddressRecordCount(bytes.size()) + 1;
    if (!WriteAddressRecord(AppPaths.AddressBookPath, number, CurrentAddressRecord)) {
        FileError(w, GetLastError());
        return;
    }
    // A new record sets the defaults for the next one; a change to an existing record leaves them
    // alone.
    if (!found)
        SetAddressBookDefaults({.Hello = form.HelloLine, .Re = ansi::Trim(form.ReLine), .Bye = ansi::Trim(form.ByeLine),
                                .Address = ansi::Trim(form.SenderAddress), .Name = ansi::Trim(form.SenderName),
                                .Nick = ansi::Trim(form.SenderSignature), .SMTPServer = ansi::Trim(form.SendServer)});
    // Sorting can move the record just written, so number is worthless from here on and the book
    // must be read again.
    SortAddressBook();
    if (!ReadBook(bytes)) {
        FileError(w, GetLastError());
        return;
    }
    FillGrid(s, bytes);
    // Looked up by the typed address, not by key: after a change of address no record answers to
    // the old key.
    ShowRow(s, RowOfRecord(s, FindKey(bytes, typed)));
    ShowDoneBox(w);
}

void ChooseGroupFile(HWND w) {
    // The picker starts from the group file chosen last; on a cancel neither that setting nor the
    // form changes.
    const FilePicked picked = PickFile(w, {Settings.Save.LastGroupFile, ".txt"});
    if (!picked.selected) return;
    SetLastGroupFile(picked.path);
    SetText(w, FormField::ToAddress, picked.path);
    FocusAtEnd(w, FormField::ToAddress);
}

// Lets a folder setting that ends in a backslash compare equal to a path cut before its last one.
std::string WithoutFinalBackslashes(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}
// The chosen file lies in the folder itself (letter case aside), not in one below or beside it.
bool InFolder(const std::string& path, const std::string& folder) {
    // For "C:\P\a.jpg" the part before the last backslash is "C:\P", equal to the folder "C:\P\"
    // once that is stripped. A path without a backslash is refused.
    const size_t slash = path.rfind('\\');
    return slash != std::string::npos &&
           ansi::EqualsNoCase(WithoutFinalBackslashes(path.substr(0, slash)), WithoutFinalBackslashes(folder));
}
// Without a backslash, npos + 1 wraps to 0 and the whole text is the name.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

void ChooseContactPhoto(HWND w) {
    for (;;) {
        const FilePicked picked = PickFile(w, {AppPaths.PhotoFolder, ".jpg.bmp.gif"});
        // A cancel takes away the photo the form had, both the picture and the name.
        if (!picked.selected) {
            ShowAddressBookPhoto(w, "om-no_photo.jpg");
            SetText(w, FormField::PhotoFile, "No Photo");
            return;
        }
        // The record stores a bare file name, and FormToAddressRecord puts PhotoFolder in front of
        // it again, so a picture from elsewhere could not be found later. The picker opens again
        // until the choice fits or is cancelled.
        if (!InFolder(picked.path, AppPaths.PhotoFolder)) {
            Oops(w, "Select photo from the \\OM_Photos folder, please.");
            continue;
        }
        ShowAddressBookPhoto(w, NameOf(picked.path));
        SetText(w, FormField::PhotoFile, NameOf(picked.path));
        return;
    }
}

void MakeSignature(HWND w) {
    const std::string name = Text(w, FormField::SenderName);
    if (ansi::Trim(name).empty()) {
        Oops(w, "First type your name, please.");
        SetFocus(GetDlgItem(w, FormField::SenderName));
        return;
    }
    // The word can be empty, as for a name of dots; then no file is made and the picker still
    // opens.
    const std::string word = SignatureFileWord(name);
    const std::string file = AppPaths.SignatureFolder + word + ".txt";
    // An existing signature file is never overwritten. A failed write is shown, and the choice of
    // a file goes on all the same.
    if (!word.empty() && !FileExists(file) && !WriteFileReplacing(file, SignatureFileLine(word)))
        ShowMessage(SystemErrorText(GetLastError()) + "\r\n" + file, MB_ICONINFORMATION, "ERROR", w);
    // Stays empty on a cancel; MergeSignature then adds no name and just tidies the ends of a
    // signature already there.
    std::string chosen;
    for (;;) {
        const FilePicked picked = PickFile(w, {AppPaths.SignatureFolder, ".jpg.gif.png.bmp.wmf.txt"});
        if (!picked.selected) break;
        if (InFolder(picked.path, AppPaths.SignatureFolder)) {
            chosen = NameOf(picked.path);
            break;
        }
        Oops(w, "Select signature file from the \\OM_SigFiles folder, please.");
    }
    SetText(w, FormField::SenderSignature, MergeSignature(Text(w, FormField::SenderSignature), chosen));
}

void ShowGroupFileTip(HWND w) {
    ShowTipWindow(
        w, "GROUP FILE and SIGNATURE",
        "In the TO ADDRESS: field you can EITHER enter a (one) correct e-mail address OR a FILE NAME. "
        "That Group file should contain a number of e-mail addresses, each address on a line of it's own.\r\n\r\n"
        "Using a Group file may come in handy for sending a message to all your friends and relatives or business "
        "relations in one go. "
        "Please read the file ..\\OM_Data\\OM_Groups\\EXAMPLE.TXT \r\n\r\n\r\n"
        "In the YOUR SIGNATURE textbox you can enter a name and/or you can click on the button and "
        "select a .TXT script file or a signature picture file. "
        "The signature picture may be a .GIF (animated or still), .JPG, .PNG, .BMP or .WMF file. "
        "The files MUST be stored in the ..\\OM_Data\\OM_SigFiles folder.\r\n\r\n"
        "You can enter more than one name, script or picture in the YOUR SIGNATURE box, delimited by a ; semi-colon. "
        "OM will pick one at random.");
}

void ChangeAddress(HWND w) {
    // Listed again when the count of changes is above zero; otherwise the form and the check marks
    // stay as they are.
    if (ChangeOwnAddressEverywhere(w) > 0) Refill(StateOf(w));
}

void SearchAddressBook(HWND w) {
    AddressBookState& s = StateOf(w);
    // The search box is not among the fields emptied. That matters, because this runs on the box's
    // own change message and a write to the box would start it again.
    EmptyForm(s);
    const std::string text = ansi::Trim(Text(w, IdSearch));
    if (text.empty()) return;
    if (text.size() == 1) ShowAddressBookPhoto(w, "om-no_photo.jpg");
    // s.names is in screen order, so the position found is also the grid row. No match gives 0,
    // and ShowRow leaves the list still.
    ShowRow(s, SearchJumpRow(s.names, text));
    SetFocus(GetDlgItem(w, IdSearch));
}

void Capture(HWND w) { CaptureDialog(w); }
// Declared ahead because the table below names it, while its body needs CommandsOf, which is built
// from that table.
void SearchCommands(HWND w);

// A command's run function receives nothing but the window, so the control id goes in as a
// template argument and each control gets a function of its own.
template <int Id>
void FocusControl(HWND w) {
    SetFocus(GetDlgItem(w, Id));
}
// For the two combo boxes: opens the list as well as setting the focus.
template <int Id>
void OpenList(HWND w) {
    SetFocus(GetDlgItem(w, Id));
    SendMessageA(GetDlgItem(w, Id), CB_SHOWDROPDOWN, TRUE, 0);
}

// The id and the function are made from one argument, so an entry cannot point at one control and
// focus another.
#define FOCUS_ROW(control) {.id = (control) + FocusEntry, .run = FocusControl<(control)>}
#define OPEN_ROW(control) {.id = (control) + FocusEntry, .run = OpenList<(control)>}

// Holds the commands of all modes together; CommandsOf makes the table for each mode from it and
// that mode's entries. CmdGroupFileEntry has no run function, as it is there for the list alone.
constexpr CommandRow kCommands[] = {
    {.id = IdAdd, .tooltip = "Add selected address.", .run = AddSenderFromHeader},
    {.id = IdRemove, .tooltip = "Remove a record.", .run = RemoveCheckedAddresses},
    {.id = IdNew, .tooltip = "Prepare a New Record", .run = NewAddressRecord},
    {.id = IdSave, .tooltip = "Save this Record to disk", .run = SaveAddressRecord},
    {.id = IdDone, .tooltip = "Continue without selecting an addressee", .run = CloseAddressBook},
    {.id = IdSelect, .tooltip = "Select this address", .run = SelectAddresses},
    {.id = IdGroupFile, .tooltip = "Select a Mailing List File", .run = ChooseGroupFile},
    {.id = IdPhotoButton, .tooltip = "Select a photo, if you have one", .run = ChooseContactPhoto},
    {.id = IdChange, .tooltip = "Change your e-mail address in all records", .run = ChangeAddress},
    {.id = IdSignatureButton, .tooltip = "Type your signature or select a Signature File", .run = MakeSignature},
    {.id = IdTip, .run = ShowGroupFileTip},
    {.id = CmdClose, .run = CloseAddressBook},
    {.id = CmdScreenCapture, .key = VK_F10, .run = Capture},
    {.id = CmdSearchList, .key = 'L', .modifiers = FCONTROL, .run = SearchCommands},
    {.id = CmdGroupFileEntry},
    FOCUS_ROW(IdGrid),
    FOCUS_ROW(FormField::SubjectTag),
    FOCUS_ROW(IdSearch),
    FOCUS_ROW(FormField::ByeLine),
    FOCUS_ROW(FormField::HelloLine),
    FOCUS_ROW(FormField::ReLine),
    FOCUS_ROW(FormField::ToAddress),
    FOCUS_ROW(FormField::ToName),
    FOCUS_ROW(FormField::ToNickName),
    FOCUS_ROW(FormField::SenderName),
    FOCUS_ROW(FormField::SenderSignature),
    FOCUS_ROW(IdBcc),
    OPEN_ROW(FormField::SendServer),
    OPEN_ROW(FormField::SenderAddress),
};

// The Ctrl+L entries of each mode, in their order.
constexpr CommandEntry kMaintainEntries[] = {
    {IdAdd, "01 - Add"},
    {IdGrid + FocusEntry, "02 - Address List"},
    {IdChange, "03 - Change"},
    {IdDone, "04 - Done"},
    {CmdGroupFileEntry, "05 - Group File", "n/a"},
    {FormField::SubjectTag + FocusEntry, "06 - Group Name"},
    {IdNew, "07 - New"},
    {IdPhotoButton, "08 - Photo"},
    {IdRemove, "09 - Remove"},
    {IdSave, "10 - Save"},
    {CmdScreenCapture, "11 - Screen shot", "F10"},
    {IdSearch + FocusEntry, "12 - Search"},
    {FormField::SendServer + FocusEntry, "13 - Server"},
    {FormField::ByeLine + FocusEntry, "14 - Text Bye"},
    {FormField::HelloLine + FocusEntry, "15 - Text Hello"},
    {FormField::ReLine + FocusEntry, "16 - Text You wrote..."},
    {IdTip, "17 - Tip"},
    {FormField::ToAddress + FocusEntry, "18 - To Address"},
    {FormField::ToName + FocusEntry, "19 - To Name"},
    {FormField::ToNickName + FocusEntry, "20 - To Nick Name"},
    {FormField::SenderAddress + FocusEntry, "21 - Your E-mail"},
    {FormField::SenderName + FocusEntry, "22 - Your Name"},
    {FormField::SenderSignature + FocusEntry, "23 - Your Signature"},
};
// Has Select where maintain mode has Add and Change. The entries must match the controls that
// ControlsOf makes for the mode, or a focus entry would name a control that is not there.
constexpr CommandEntry kSelectEntries[] = {
    {IdGrid + FocusEntry, "01 - Address List"},
    {IdDone, "02 - Cancel"},
    {CmdGroupFileEntry, "03 - Group File"},
    {FormField::SubjectTag + FocusEntry, "04 - Group Name"},
    {IdNew, "05 - New"},
    {IdPhotoButton, "06 - Photo"},
    {IdRemove, "07 - Remove"},
    {IdSave, "08 - Save"},
    {CmdScreenCapture, "09 - Screen shot", "F10"},
    {IdSearch + FocusEntry, "10 - Search"},
    {IdSelect, "11 - Select"},
    {FormField::SendServer + FocusEntry, "12 - Server"},
    {FormField::ByeLine + FocusEntry, "13 - Text Bye"},
    {FormField::HelloLine + FocusEntry, "14 - Text Hello"},
    {FormField::ReLine + FocusEntry, "15 - Text You wrote..."},
    {IdTip, "16 - Tip"},
    {FormField::ToAddress + FocusEntry, "17 - To Address"},
    {FormField::ToName + FocusEntry, "18 - To Name"},
    {FormField::ToNickName + FocusEntry, "19 - To Nick Name"},
    {FormField::SenderAddress + FocusEntry, "20 - Your E-mail"},
    {FormField::SenderName + FocusEntry, "21 - Your Name"},
    {FormField::SenderSignature + FocusEntry, "22 - Your Signature"},
};
// No greeting entries here, as the window has no such fields in this mode; the BCC box has one
// instead.
constexpr CommandEntry kBlindCopyEntries[] = {
    {IdGrid + FocusEntry, "01 - Address List"},
    {IdDone, "02 - Cancel"},
    {CmdGroupFileEntry, "03 - Group File"},
    {FormField::SubjectTag + FocusEntry, "04 - Group Name"},
    {IdNew, "05 - New"},
    {IdPhotoButton, "06 - Photo"},
    {IdRemove, "07 - Remove"},
    {IdSave, "08 - Save"},
    {CmdScreenCapture, "09 - Screen shot", "F10"},
    {IdSearch + FocusEntry, "10 - Search"},
    {IdSelect, "11 - Select"},
    {FormField::SendServer + FocusEntry, "12 - Server"},
    {IdBcc + FocusEntry, "13 - Text BCC"},
    {IdTip, "14 - Tip"},
    {FormField::ToAddress + FocusEntry, "15 - To Address"},
    {FormField::ToName + FocusEntry, "16 - To Name"},
    {FormField::ToNickName + FocusEntry, "17 - To Nick Name"},
    {FormField::SenderAddress + FocusEntry, "18 - Your E-mail"},
    {FormField::SenderName + FocusEntry, "19 - Your Name"},
    {FormField::SenderSignature + FocusEntry, "20 - Your Signature"},
};


std::span<const CommandRow> CommandsOf(AddressBookMode mode) {
    // Built on the first call and kept until the program ends. The returned span points into these
    // vectors, so they must not be locals of the call.
    static const std::vector<CommandRow> maintain = CommandTableFor(kCommands, kMaintainEntries),
                                         select = CommandTableFor(kCommands, kSelectEntries),
                                         blindCopy = CommandTableFor(kCommands, kBlindCopyEntries);
    switch (mode) {
    case AddressBookMode::Maintain: return maintain;
    case AddressBookMode::Select: return select;
    default: return blindCopy;
    }
}

void SearchCommands(HWND w) { RunCommandSearch(w, CommandsOf(ModeOf(StateOf(w)))); }

// ---- building ---------------------------------------------------------------------------------

std::vector<ControlRow> ControlsOf(const AddressBookState& s) {
    const AddressBookMode mode = ModeOf(s);
    const bool maintain = mode == AddressBookMode::Maintain;
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
    // The height of a drop-down combo box includes its opened list, which is why the two combo
    // rows say 546 where the edit fields beside them say 20.
    constexpr DWORD combo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    std::vector<ControlRow> rows = {
        {IdTip, ControlKind::Button, "", 8, 4, 34, 34, 0, 122},
        {IdSearchLabel, ControlKind::Label, "Search", 4, 42, 132, 20, SS_RIGHT},
        {IdSearch, ControlKind::Edit, "", 140, 42, 200, 20, edit},
    };
    if (maintain && s.request->HasHeaderSender) rows.push_back({IdAdd, ControlKind::Button, "Add", 410, 4, 72, 34});
    rows.insert(rows.end(), {
        {IdSave, ControlKind::Button, "Save", 483, 4, 72, 34},
        {IdRemove, ControlKind::Button, "Remove", 556, 4, 72, 34},
        {IdNew, ControlKind::Button, "New", 629, 4, 72, 34},
        {IdDone, ControlKind::Button, maintain ? "Done" : "Cancel", 702, 4, 72, 34},
    });
    // Sits under the 90 x 90 photo box that BuildAddressBook places at the same left edge: the
    // photo ends at 42 + 90 = 132 and the button starts at 133.
    if (!maintain) rows.push_back({IdSelect, ControlKind::Button, "SELECT", 364, 133, 90, 40});
    rows.insert(rows.end(), {
        {3102, ControlKind::Label, "To: Name", 4, 64, 132, 20},
        {FormField::ToName, ControlKind::Edit, "", 140, 64, 200, 20, edit},
        {3103, ControlKind::Label, "To: Address or File", 4, 86, 132, 20},
        {FormField::ToAddress, ControlKind::Edit, "", 140, 86, 200, 20, edit},
        {IdGroupFile, ControlKind::Button, "..", 340, 86, 22, 20},
        {3104, ControlKind::Label, "To: Nick Name", 4, 108, 132, 20},
        {FormField::ToNickName, ControlKind::Edit, "", 140, 108, 200, 20, edit},
        {3105, ControlKind::Label, "[Group] in Subject", 4, 130, 132, 20},
        {FormField::SubjectTag, ControlKind::Edit, "", 140, 130, 200, 20, edit},
        {3106, ControlKind::Label, "Photo", 4, 152, 132, 20},
        {FormField::PhotoFile, ControlKind::Edit, "", 140, 152, 200, 20, ES_AUTOHSCROLL | ES_READONLY},
        {IdPhotoButton, ControlKind::Button, "..", 340, 152, 22, 20},
        {3107, ControlKind::Label, "Your Name", 460, 42, 112, 20},
        {FormField::SenderName, ControlKind::Edit, "", 576, 42, 200, 20, edit},
        {3108, ControlKind::Label, "Your E-mail", 460, 64, 112, 20},
        {FormField::SenderAddress, ControlKind::Other, "", 576, 64, 200, 546, combo, 0, false, "ComboBox"},
    });
    if (maintain) rows.push_back({IdChange, ControlKind::Button, "Change", 714, 89, 62, 20});
    rows.insert(rows.end(), {
        {3109, ControlKind::Label, "Your Signature", 460, 130, 112, 20},
        {FormField::SenderSignature, ControlKind::Edit, "", 576, 130, 177, 20, edit},
        {IdSignatureButton, ControlKind::Button, "..", 754, 130, 22, 20},
        {3110, ControlKind::Label, "Use Server", 460, 152, 112, 20},
        {FormField::SendServer, ControlKind::Other, "", 576, 152, 200, 546, combo, 0, false, "ComboBox"},
    });
    constexpr DWORD sunkenLabel = WS_EX_CLIENTEDGE;
    // Both variants fill the same strip at height 180 and share label id 3111, so just one of them
    // may be added.
    if (HasGreetingRow(s)) {
        rows.insert(rows.end(), {
            {3111, ControlKind::Other, "Hello:", 8, 180, 50, 22, SS_LEFT, 0, false, "Static", sunkenLabel},
            {FormField::HelloLine, ControlKind::Edit, "", 60, 180, 200, 22, edit},
            {3112, ControlKind::Other, "Re:", 262, 180, 40, 22, SS_LEFT, 0, false, "Static", sunkenLabel},
            {FormField::ReLine, ControlKind::Edit, "", 304, 180, 200, 22, edit},
            {3113, ControlKind::Other, "Bye:", 506, 180, 40, 22, SS_LEFT, 0, false, "Static", sunkenLabel},
            {FormField::ByeLine, ControlKind::Edit, "", 548, 180, 228, 22, edit},
        });
    } else {
        rows.insert(rows.end(), {
            {3111, ControlKind::Other, "BCC:", 8, 180, 40, 24, SS_LEFT, 0, false, "Static", sunkenLabel},
            {IdBcc, ControlKind::Edit, "", 48, 180, 728, 24, edit},
        });
    }
    rows.push_back({IdGrid, ControlKind::Grid, "14, 1", 8, 210, 770, 420, WS_VSCROLL});
    return rows;
}

void BuildAddressBook(HWND dlg, AddressBookState& s) {
    s.window = dlg;
    // Set at the start, so any way out that selects nothing returns the list as it came.
    s.outcome.BccListText = s.request->BccListText;
    SetWindowIcon(dlg, 1024);
    CenterWindow(dlg, 0);
    AddControls(dlg, ControlsOf(s), XPPlaceHCenter | XPPlaceVCenter);
    AddPictureBox(dlg, IdPhotoBox, 364, 42, 90, 90, 0);  // no edge: 90 x 90 of picture
    // The grid exists from AddControls on; SetUpGrid and FillGrid below depend on this handle.
    s.grid = GetDlgItem(dlg, IdGrid);
    // Owned by the state and deleted on WM_DESTROY.
    s.tick = LoadBitmapA(AppInstance, "TICK_BMP");
    AddTooltip(dlg, FormField::SenderSignature);

    if (ModeOf(s) == AddressBookMode::BlindCopy) {
        const std::string& list = s.request->BccListText;
        SetText(dlg, IdBcc, list.empty() ? BlindCopyPrompt : list);
    }
    std::string bytes;
    // The window still opens after a read error, so the user sees the message and the form with
    // it.
    if (!ReadBook(bytes)) FileError(dlg, GetLastError());
    HWND mail = GetDlgItem(dlg, FormField::SenderAddress);
    // The combo box keeps its own copy of each string, so the temporary list may go away after the
    // loop.
    for (const std::string& address : DistinctSenderAddresses(bytes))
        SendMessageA(mail, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(address.c_str()));
    HWND servers = GetDlgItem(dlg, FormField::SendServer);
    for (const std::string& title : SendAccountTitles())
        SendMessageA(servers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));

    // The separator and the columns have to be set before FillGrid sends row texts.
    SetUpGrid(s);
    FillGrid(s, bytes);
    if (!s.request->SearchText.empty()) {
        // Must come after FillGrid: the search reads the row names noted there, and filling would
        // empty the form again.
        SetText(dlg, IdSearch, s.request->SearchText);  // the search runs on the change
        // Selects the whole text, so the next key typed replaces it.
        SendDlgItemMessageA(dlg, IdSearch, EM_SETSEL, 0, -1);
    }
    SetFocus(GetDlgItem(dlg, IdSearch));
}

bool AnswerGrid(AddressBookState& s, const GridNotifyRecord& record) {
    const int row = record.row, column = record.column;
    switch (record.code) {
    case GN_CLICK:
        s.currentRow = row;
        SendMessageA(s.grid, GM_SET_FOCUS_CELL, static_cast<WPARAM>(column), row);
        // A click can also report the header as row 0 or the space below the last row; those have
        // no record to show.
        if (row > 0 && row <= s.recordCount) {
            // After a sort the row is no longer the record number, so the number is taken from the
            // hidden column 14.
            AddressRecordToForm(s, GridGetNumber(s.grid, 14, row));
            if (column == 1) ToggleCheck(s, row);
        }
        SetFocus(s.grid);
        return true;
    case GN_DOUBLE_CLICK:
        s.currentRow = row;
        // Blind copy works with check marks, so a double click selects nothing there. In maintain
        // mode SelectAddresses itself returns without doing anything.
        if (s.request->ComposeOwner && ModeOf(s) != AddressBookMode::BlindCopy) {
            Sleep(500);
            SelectAddresses(s.window);
        }
        return true;
    case GN_HEADER_CLICK:
        // Columns 1 and 2 hold the check mark and its flag and are not sorted by.
        if (column >= 3 && column <= GridColumns && s.recordCount > 0) {
            SendMessageA(s.grid, GM_SET_SORT_ROWS, 1, s.recordCount);
            SendMessageA(s.grid, GM_SORT, static_cast<WPARAM>(column), GRID_SORT_TEXT_TOGGLE);
            SendMessageA(s.grid, GM_REDRAW, 0, 0);
            // Search and row lookups go by the noted lists, which the sort has just made out of
            // date.
            NoteRows(s);
        }
        return true;
    case GN_NOTIFY_1525:
    case GN_ROW_CHANGE: s.currentRow = row; return true;
    // Claims the press in the check-mark column; the dialog procedure passes this answer on to the
    // grid as the message result.
    case GN_BUTTON_DOWN: return column == 1;
    default: return false;
    }
}

INT_PTR CALLBACK AddressBookProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildAddressBook(dlg, *reinterpret_cast<AddressBookState*>(lParam));
        // FALSE keeps the focus that BuildAddressBook put in the search box; TRUE would let the
        // dialog manager move it to the first control.
        return FALSE;
    case WM_COMMAND:
        // Fires for typing and for text set by code, which is how a search text in the request
        // starts its search.
        if (LOWORD(wParam) == IdSearch && HIWORD(wParam) == EN_CHANGE) {
            SearchAddressBook(dlg);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Tested before the grid, because a tooltip request does not come from the grid and the id
        // test below would turn it away.
        if (IsTooltipTextRequest(header) && TooltipControlId(header) == FormField::SenderSignature) {
            const std::string signature = Text(dlg, FormField::SenderSignature);
            if (ShowToolTips && !ansi::Trim(signature).empty())
                SetTooltipText(const_cast<NMHDR*>(header), signature);
            return TRUE;
        }
        // Past this test the message comes from the grid, so lParam may be read as a
        // GridNotifyRecord; for other controls it points to a different structure.
        if (header->idFrom != IdGrid) return FALSE;
        const bool answered = AnswerGrid(StateOf(dlg), *reinterpret_cast<const GridNotifyRecord*>(lParam));
        // A dialog procedure's return value just says whether it handled the message; the result
        // the grid sees goes through DWLP_MSGRESULT. It is nonzero for a press in column 1 and 0
        // for the other codes.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, answered && reinterpret_cast<const GridNotifyRecord*>(lParam)->code ==
                                                                   GN_BUTTON_DOWN);
        return answered;
    }
    case WM_DESTROY: {
        AddressBookState& s = StateOf(dlg);
        // The bitmap belongs to this opening and would leak on each one without this; setting the
        // handle to null prevents a second delete.
        if (s.tick) DeleteObject(s.tick);
        s.tick = nullptr;
        return FALSE;
    }
    }
    // Each case above returns, so this sees the remaining messages. The pairs are first and last
    // id of the labels and of the fields.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{3100, 3115, LabelText, LabelBack}, {3116, 3133, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

AddressBookOutcome ShowAddressBook(HWND owner, const AddressBookRequest& request) {
    AddressBookState state;
    // A pointer to the caller's object, good because the modal call below ends before this
    // function returns.
    state.request = &request;
    const WindowShape shape{{"", 0, 0, 780, 642, WS_POPUP | DS_MODALFRAME | WS_BORDER, 0}, AddressBookProc,
                            CommandsOf(request.Mode)};
    // On a failure the dialog may never have been built, so the blind-copy list is copied from the
    // request here; the caller gets back what it gave.
    if (RunModalWindow(owner, shape, state) == -1) {
        MessageBoxA(owner, "Cannot create window", "", MB_OK);
        state.outcome.BccListText = request.BccListText;
    }
    PumpMessages(15);
    return state.outcome;
}

// A call set here is used by later openings; one already open has filled its server box. Passing
// null takes the source away again.
void SetSendAccountTitles(SendAccountTitlesCall call) { g_accountTitles = call; }

std::vector<std::string> SendAccountTitles() { return g_accountTitles ? g_accountTitles() : std::vector<std::string>{}; }
