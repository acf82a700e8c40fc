// The header grids filled from the header table, driven by the mouse messages a user causes:
// which grid each message lands in, the marks, the pictures, sorting, dragging, mark all, the
// view modes and the sender photo.
#include <gtest/gtest.h>
#include "base/main_window_state.h"
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <functional>
#include <vector>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "receive/sender_photo.h"
#include "support/box_answers.h"
#include "support/program_folder.h"
#include "toolkit/mark_all_chooser.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/xpbutton.h"
#include "support/stand_in_main_window.h"
#include "support/window_helpers.h"

using testing_support::WriteBytes;

namespace {

// The separator goes into a row without any escaping, so a field text in the tests must not
// contain this byte; otherwise the fields after it would shift by one.
const char Sep = '\xFF';

// What a test says about one message; TableRow derives the remaining fields from it. The mark
// decides the grid in split view: in these tests "\xAE" and "!" lead to the known grid, "#" and a
// blank to the main grid, whatever the address book says about the address.
struct Message {
    int account, number;
    const char* priority;
    const char* sender;
    const char* subject;
    int octets;
    const char* address;
    const char* mark;  // field 19
};

// A row as the check writes it: 19 fields, fields 1 to 18 each followed by the separator.
std::string TableRow(const Message& m) {
    // The octet count is padded on the left to 12 characters further down, so that comparing the
    // texts gives the same order as comparing the numbers: "        5000" sorts before "
    // 70000".
    const std::string octets = std::to_string(m.octets);
    // Whole kilobytes, rounded down but at least 1: 900 octets give "1 K", 4096 give "4 K" and
    // 30000 give "29 K". Different octet counts can therefore show the same size.
    const std::string size = std::to_string(m.octets / 1024 < 1 ? 1 : m.octets / 1024) + " K";
    // The message number doubles as the day of the month, with two digits, so within an account a
    // higher number is a later date. Message 3 gets "03 Mar 2024 10:00" in field 13 and
    // "2024030310:00:00" in field 14.
    const std::string day = m.number < 10 ? "0" + std::to_string(m.number) : std::to_string(m.number);
    // Field n is f[n - 1]. Field 3 starts as "BL" in all rows, whoever the sender is, so that a
    // test can see the fill blank it where it does not belong. Field 15 holds the bare address and
    // field 16 the From text, which has "From " in front unless a test removes it.
    std::vector<std::string> f = {std::to_string(m.account), std::to_string(m.number), "BL", " ", " ", " ", m.priority, " ",
                                  m.sender, " ", m.subject, size, day + " Mar 2024 10:00", "202403" + day + "10:00:00",
                                  m.address, std::string("From ") + m.address, std::string(12 - octets.size(), ' ') + octets,
                                  " ", m.mark};
    std::string row;
    // The last field gets no separator, so a row holds 18 of them for 19 fields.
    for (size_t i = 0; i < f.size(); ++i) row += f[i] + (i + 1 < f.size() ? std::string(1, Sep) : "");
    return row;
}

// Replaces the whole table. Index 0 is a filler, so message n of the list stands at
// ServerHeaderRows[n] and the count leaves the filler out. The grids do not change until
// FillHeaderGrids is called.
void SetTable(const std::vector<Message>& messages) {
    ServerHeaderRows.assign(1, "");
    for (const Message& m : messages) ServerHeaderRows.push_back(TableRow(m));
    ServerHeaderCount = static_cast<int>(messages.size());
}

// Account and number of every filled row: "1/3".
std::vector<std::string> RowKeys(HWND grid) {
    std::vector<std::string> keys;
    for (int row = 1; row <= GridRowCount(grid); ++row) {
        std::string account = GridGetText(grid, 1, row);
        if (!account.empty()) keys.push_back(account + "/" + GridGetText(grid, 2, row));
    }
    return keys;
}

// Finds a row by its "account/number" key, because sorting and view changes move rows. The result
// is 0 when the key is missing, and 0 is also the title row, so a click on an unchecked result
// would sort the grid.
int RowOf(HWND grid, const std::string& key) {
    for (int row = 1; row <= GridRowCount(grid); ++row)
        if (GridGetText(grid, 1, row) + "/" + GridGetText(grid, 2, row) == key) return row;
    return 0;
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    // A text of blanks alone has no first non-blank and gives "". Once one is found, the search
    // from the end must succeed too, so the length cannot go wrong: "  BL " gives 5 - 1 - ...
    // counted from position 2 to 3, which is "BL".
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string AddressRecordFor(const std::string& address, const std::string& name, const std::string& photo) {
    AddressRecord r = NewAddressRecord();
    SetAddressField(r.ToAddress, address);
    SetAddressField(r.ToName, name);
    SetAddressField(r.PhotoFile, photo);
    return AddressRecordBytes(r);
}

// Stands in for the main window's message handling: the grids send their mouse events to their
// parent as WM_NOTIFY, and this passes them to the click handler of the grid whose control id the
// record carries.
INT_PTR CALLBACK GridHostProc(HWND dlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_NOTIFY) {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        int result = 0;
        if (record->controlId == MainId::MainGrid) result = MainHeaderGridClick(record);
        else if (record->controlId == MainId::KnownGrid) result = KnownHeaderGridClick(record);
        else return FALSE;
        // A dialog procedure cannot simply return the handler's result, since its own return value
        // says whether the message was handled. The result goes into DWLP_MSGRESULT, and TRUE
        // makes the dialog manager hand that to the sender.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, result);
        return TRUE;
    }
    return FALSE;
}

// Runs `act` on the first window of this thread that has the control `id`, once it is up, while
// a modal window runs.
std::function<void(HWND)> g_onWindow;
// The control that identifies the awaited window. This and g_onWindow hold a single request, so a
// second one set before the first has run replaces it.
int g_waitForId = 0;
// Called by the timer from inside the modal window's own message loop, the one place where test
// code can run while the test itself is blocked. As long as the window is missing it returns and
// tries again at the next tick.
void CALLBACK WatchForWindow(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND found = testing_support::ThreadWindowWith(g_waitForId);
    if (!found || !g_onWindow) return;
    // The timer and the stored action are cleared before the action runs. The action may pump
    // messages, and a further tick would then start it a second time.
    KillTimer(nullptr, timer);
    auto act = std::move(g_onWindow);
    g_onWindow = nullptr;
    act(found);
}

// Presses the button `button` of the window holding control `id` when it comes up.
void PressWhenShown(int id, int button) {
    // Call this before the step that opens the window, because that step does not return until the
    // window closes. The timer belongs to no window, so its ticks are delivered by whichever
    // message loop the thread is running.
    g_waitForId = id;
    g_onWindow = [button](HWND w) {
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, button)));
    };
    SetTimer(nullptr, 0, 20, WatchForWindow);
}

// A 24-bit picture of the window as the screen shows it, brought to the top and painted first.
void SaveScreenshot(HWND window, const std::string& path) {
    // The pixels are copied from the screen and not from the window, so a window lying on top
    // would end up in the picture.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    // Messages are dispatched for 300 ms so that paints and timers still waiting are dealt with
    // before the copy.
    for (DWORD until = GetTickCount() + 300; GetTickCount() < until;)
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the rows run from bottom to top, the order a bitmap file uses, so
    // the bits can be written out unchanged. At 24 bits there is no colour table, and the pixels
    // follow the two headers directly.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // GDI may batch its drawing; the flush makes sure that the copy has reached the memory before
    // the bits are read directly.
    GdiFlush();
    // Rows of a bitmap are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes of pixels,
    // and (15 + 3) & ~3 makes that 16.
    const DWORD size = static_cast<DWORD>(((w * 3 + 3) & ~3) * h);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(bits), size);
    WriteBytes(path, bytes);
    // The bitmap has to leave the device context first, since a bitmap that is still selected
    // cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// Gives each test its own folder, lists, settings and pair of grids in a real dialog. The tests
// then send mouse messages to the grids, which come back through GridHostProc to the click
// handlers, and read the result from the grids and the shared HeaderLists state.
class HeaderGrids : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        CoInitialize(nullptr);
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        ProgramFolder = folder;
        AppPaths.PhotoFolder = folder + "photos\\";
        CreateDirectoryA(AppPaths.PhotoFolder.c_str(), nullptr);
        AppPaths.NoPhotoPicturePath = AppPaths.PhotoFolder + "om-no_photo.jpg";
        AppPaths.AddressBookPath = folder + "om-abook.dat";
        AppPaths.BlackListPath = folder + "om-black.dat";
        AppPaths.WhiteListPath = folder + "om-white.dat";
        AppPaths.BlockedDomainsPath = folder + "om-dom.dat";
        ASSERT_TRUE(WriteBytes(AppPaths.BlackListPath, "spam@bad.test      01.03.2024 Spam\r\n"));
        ASSERT_TRUE(WriteBytes(AppPaths.WhiteListPath, "white@ok.test  White\r\n"));
        ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath,
                               AddressRecordFor("friend@known.test", "Good Friend", "friend.jpg") +
                                   AddressRecordFor("pal@known.test", "Old Pal", "No Photo")));
        ASSERT_TRUE(WriteBytes(AppPaths.PhotoFolder + "friend.jpg", "picture"));

        // Settings and HeaderLists are globals that outlive a test, so whatever a test may change,
        // such as the view mode, the sort order, photos off or the flag chooser, is put back here
        // before the grids are built.
        Settings.Font.Zoom = 100;
        Settings.Colors.MainColor = RGB(20, 30, 60);
        Settings.Colors.MainBkgColor = RGB(255, 255, 255);
        Settings.Colors.MainBorderColor = RGB(70, 90, 140);
        // Derived from the background colour, so it has to come after that is set.
        StripeColor = StripeColorFor(Settings.Colors.MainBkgColor);
        Settings.Options.ReverseSort = 0;
        Settings.Options.DoNotShowPhoto = 0;
        ScreenMetrics.ScreenWidth = 1280;
        stand_in::SetMainMeasures(false);
        HeaderLists.HeaderViewMode = 0;
        HeaderLists.Layout = {};
        SetHeaderFlagChooser(nullptr);
        // The pictures are the program's own resources.
        pictures = LoadLibraryExA((std::string(OML_DIST_DIR) + "/OML.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HeaderLists.HeaderPictureModule = pictures;

        dlg = stand_in::OpenDialog("grids", GridHostProc);
        ASSERT_NE(dlg, nullptr);
        MainWindow = dlg;
        stand_in::AddHeaderGrids(dlg, 400, 454, 500);
        AddPictureBox(dlg, MainId::PhotoBox, 78, 354, 90, 90);
        stand_in::BuildHeaderGrids(dlg);
        // CellPoint turns row numbers into positions with this height, so it is taken after the
        // measures and the screen width have been set.
        rowHeight = HeaderRowHeight(MainGeometry.ButtonAreaHeight, ScreenMetrics.ScreenWidth);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, possibly before the dialog was
        // made, hence the check.
        if (dlg) DestroyWindow(dlg);
        MainWindow = nullptr;
        HeaderLists.HeaderPictureModule = nullptr;
        testing_support::DeleteTree(folder);
    }

    // The centre of a cell in the grid's client area (the grids are not scrolled).
    POINT CellPoint(HWND grid, int column, int row) const {
        // The widths are asked for the same 1280 that SetUp puts into ScreenMetrics.ScreenWidth;
        // if the two differed, the clicks would land in other columns. The known grid has its own
        // set of widths.
        const auto widths = HeaderColumnWidths(1280, 246, grid == HeaderLists.KnownHeaderGrid);
        int x = 0;
        for (int c = 0; c < column; ++c) x += widths[c];
        // Row 0 is the title row, so no offset is added for it: with a row height of 20, row 0 is
        // hit at y = 10 and row 2 at y = 50.
        return {x + widths[column] / 2, row * rowHeight + rowHeight / 2};
    }
    // Press and Release are separate so that a drag can start in one row and end in another.
    // SendMessage returns after the grid and its parent have handled the message, so the outcome
    // can be checked straight away.
    void Press(HWND grid, int column, int row) {
        POINT p = CellPoint(grid, column, row);
        SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    void Release(HWND grid, int column, int row) {
        POINT p = CellPoint(grid, column, row);
        SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    void Click(HWND grid, int column, int row) {
        Press(grid, column, row);
        Release(grid, column, row);
    }
    // On a mark column this opens the modal mark-all window and returns once that has closed.
    // PressWhenShown must have been called before, or nothing would answer it.
    void RightClick(HWND grid, int column, int row) {
        POINT p = CellPoint(grid, column, row);
        SendMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageA(grid, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    // The texts of the message rows without surrounding blanks, because an unset mark may be "", "
    // " or "  " and the tests treat these alike.
    std::vector<std::string> Column(HWND grid, int column) const {
        std::vector<std::string> texts;
        for (int row = 1; row <= GridRowCount(grid); ++row) texts.push_back(Trimmed(GridGetText(grid, column, row)));
        return texts;
    }
    // The picture sits in column 6 while the priority or flag code it stands for is the text of
    // column 7, so the tests check the two separately.
    static bool HasPicture(HWND grid, int row) { return SendMessageA(grid, GM_GET_CELL_BITMAP, 6, row) != 0; }

    std::string folder;
    HWND dlg = nullptr;
    HMODULE pictures = nullptr;
    int rowHeight = 0;
};

// Five messages: unknown, known, black-listed, mailing list, and an unknown one whose sender text
// is a run of question marks.
const std::vector<Message> kMixed = {
    {1, 1, "3", "Stranger", "Hello", 2048, "stranger@x.test", " "},
    {1, 2, "1", "Good Friend", "Lunch", 4096, "friend@known.test", "\xAE"},
    {1, 3, "5", "Spammer", "Cheap", 900, "spam@bad.test", "#"},
    {2, 1, "3", "Some List", "Digest", 30000, "list@lists.test", "!"},
    {2, 2, "1", "\"??? ??\"", "Who", 1500, "other@x.test", " "},
};

}  // namespace

// Fills the same five messages in several view modes and both sort orders. In split view the mark
// in field 19 divides them, 1/2 and 2/1 going to the known grid; in mode 3 all five share the main
// grid. The reverse setting turns round the order inside each grid.
TEST_F(HeaderGrids, EachMessageLandsInTheGridOfItsSenderPerViewMode) {
    struct Case {
        int mode, reverse;
        std::vector<std::string> main, known;
    } cases[] = {
        {0, 0, {"1/1", "1/3", "2/2"}, {"1/2", "2/1"}},
        {0, 1, {"2/2", "1/3", "1/1"}, {"2/1", "1/2"}},
        {1, 0, {"1/1", "1/3", "2/2"}, {"1/2", "2/1"}},
        {3, 0, {"1/1", "1/2", "1/3", "2/1", "2/2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reverse " << c.reverse);
        // Emptying both grids in split view first keeps rows of the previous case from being
        // mistaken for the result of this one.
        HeaderLists.HeaderViewMode = 0;
        ServerHeaderCount = 0;
        FillHeaderGrids();  // both grids empty
        HeaderLists.HeaderViewMode = c.mode;
        Settings.Options.ReverseSort = c.reverse;
        SetTable(kMixed);
        FillHeaderGrids();
        EXPECT_EQ(RowKeys(HeaderLists.MainHeaderGrid), c.main);
        EXPECT_EQ(RowKeys(HeaderLists.KnownHeaderGrid), c.known);
        EXPECT_EQ(HeaderLists.MainGridRows, static_cast<int>(c.main.size()));
        if (c.mode != 3) {
            EXPECT_EQ(HeaderLists.KnownGridRows, static_cast<int>(c.known.size()));
        }

        // The black-listed sender comes up marked "BL" and "Del", and keeps "BL" in the table;
        // every other row's list mark is blanked in the table itself.
        const int spam = RowOf(HeaderLists.MainHeaderGrid, "1/3");
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 3, spam), "BL");
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, spam), "Del");
        // The blanked mark is two blanks, as wide as "BL". All five rows started out with "BL", so
        // the four changed ones show that the fill wrote back to the table and not just to the
        // grid.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(HeaderRowField(ServerHeaderRows[n], 3), n == 3 ? "BL" : "  ") << n;
        for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid})
            for (int row = 1; row <= GridRowCount(grid); ++row) {
                // Skipped in the main grid alone: the same row number in the known grid is a
                // different message.
                if (grid == HeaderLists.MainHeaderGrid && row == spam) continue;
                EXPECT_EQ(Trimmed(GridGetText(grid, 3, row)), "") << row;
                EXPECT_EQ(Trimmed(GridGetText(grid, 4, row)), "") << row;
            }
        // A sender text of question marks shows the From field.
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 9, RowOf(HeaderLists.MainHeaderGrid, "2/2")), "From other@x.test");
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 11, RowOf(HeaderLists.MainHeaderGrid, "1/1")), "Hello");
    }

    // Only known senders: the main grid keeps one empty row.
    HeaderLists.HeaderViewMode = 0;
    Settings.Options.ReverseSort = 0;
    // Messages 1/2 and 2/1, both marked for the known grid.
    SetTable({kMixed[1], kMixed[3]});
    FillHeaderGrids();
    EXPECT_EQ(GridRowCount(HeaderLists.MainHeaderGrid), 1);
    EXPECT_EQ(HeaderLists.MainGridRows, 0);
    for (int c = 1; c <= 19; ++c) EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, c, 1), "") << c;
    EXPECT_EQ(RowKeys(HeaderLists.KnownHeaderGrid), (std::vector<std::string>{"1/2", "2/1"}));

    // An emptied table empties both grids.
    ServerHeaderCount = 0;
    FillHeaderGrids();
    EXPECT_TRUE(RowKeys(HeaderLists.MainHeaderGrid).empty());
    EXPECT_TRUE(RowKeys(HeaderLists.KnownHeaderGrid).empty());
    EXPECT_EQ(HeaderLists.KnownGridRows, 0);
}

TEST_F(HeaderGrids, KnownSenderShownAsQuestionMarksGetsTheAddressBookName) {
    SetTable({{1, 1, "3", "\"???? ???? ????\"", "Hi", 100, "friend@known.test", "\xAE"},
              {1, 2, "3", "\"???? ???? ????\"", "Hi", 100, "nobody@known.test", "!"},
              {1, 3, "3", "\"?? ??\"", "Hi", 100, "pal@known.test", "\xAE"}});
    // The From field is looked up; the test rows' From fields are "From <address>", so make them bare.
    for (int n = 1; n <= 3; ++n) {
        std::string& row = ServerHeaderRows[n];
        size_t at = row.find("From ");
        // Removes the five characters of "From " and leaves the address and the separators, so the
        // row keeps its 19 fields. No sender or subject here contains that text, so the first hit
        // is field 16.
        row.erase(at, 5);
    }
    FillHeaderGrids();
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 9, 1), "Good Friend");
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 9, 2), "nobody@known.test");
    // This text has 7 characters with its quotes. The one in kMixed has 8 and is replaced in the
    // main grid.
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 9, 3), "\"?? ??\"");  // too short to be repaired
}

// Follows column 6 from the priorities of a fresh fill (1 and 5 have a picture, 3 has none)
// through flags chosen by clicks to a sort, checking the code in column 7 alongside.
TEST_F(HeaderGrids, PrioritiesAndFlagsShowTheirPictures) {
    ASSERT_NE(pictures, nullptr);
    SetTable(kMixed);
    FillHeaderGrids();
    const int stranger = RowOf(HeaderLists.MainHeaderGrid, "1/1"), spam = RowOf(HeaderLists.MainHeaderGrid, "1/3"),
              other = RowOf(HeaderLists.MainHeaderGrid, "2/2");
    EXPECT_FALSE(HasPicture(HeaderLists.MainHeaderGrid, stranger));  // priority 3: none
    EXPECT_TRUE(HasPicture(HeaderLists.MainHeaderGrid, spam));
    EXPECT_TRUE(HasPicture(HeaderLists.MainHeaderGrid, other));
    EXPECT_TRUE(HasPicture(HeaderLists.KnownHeaderGrid, 1));
    EXPECT_FALSE(HasPicture(HeaderLists.KnownHeaderGrid, 2));
    // One picture loaded stands in every cell that shows it.
    EXPECT_EQ(SendMessageA(HeaderLists.MainHeaderGrid, GM_GET_CELL_BITMAP, 6, other), SendMessageA(HeaderLists.KnownHeaderGrid, GM_GET_CELL_BITMAP, 6, 1));

    // The steps build on each other. Choice 3 stores "B"; choice 0 leaves that "B" standing, as a
    // cancelled chooser would; choice 1 stores "Z" and takes the picture away; choice 7 stores "F"
    // and brings one back.
    struct Step {
        int chosen;
        const char* code;
        bool picture;
    } steps[] = {{3, "B", true}, {0, "B", true}, {1, "Z", false}, {7, "F", true}, {1, "Z", false}};
    // Static, so that the lambda can read it without a capture. The lambda gives the step's choice
    // when it is asked on behalf of the main window and -1 otherwise, which ties the checks to the
    // right owner.
    static int s_choice;
    SetHeaderFlagChooser([](HWND owner) { return owner == MainWindow ? s_choice : -1; });
    for (const Step& s : steps) {
        s_choice = s.chosen;
        Click(HeaderLists.MainHeaderGrid, 6, other);
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 7, other), s.code) << s.chosen;
        EXPECT_EQ(HasPicture(HeaderLists.MainHeaderGrid, other), s.picture) << s.chosen;
    }
    // "No flag" on a priority row: a title click does not bring its priority picture back.
    Click(HeaderLists.MainHeaderGrid, 11, 0);
    // The title click sorts by subject and may move the message, so its row is looked up again.
    const int after = RowOf(HeaderLists.MainHeaderGrid, "2/2");
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 7, after), "Z");
    EXPECT_FALSE(HasPicture(HeaderLists.MainHeaderGrid, after));
    EXPECT_TRUE(HasPicture(HeaderLists.MainHeaderGrid, RowOf(HeaderLists.MainHeaderGrid, "1/3")));  // pictures follow their rows

    // A flag in the known grid too.
    s_choice = 4;
    Click(HeaderLists.KnownHeaderGrid, 6, 2);
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 7, 2), "C");
    EXPECT_TRUE(HasPicture(HeaderLists.KnownHeaderGrid, 2));

    // Leaves a picture of the filled grids next to the program's folder for a person to look at;
    // no check reads it.
    SaveScreenshot(dlg, std::string(OML_DIST_DIR) + "/../header_grids.bmp");
}

// Covers what a click does by column: mark columns switch their mark on and off, the others choose
// the message. Both share one selection, so a click in one grid sets that grid's current row and
// sets the other's to 0.
TEST_F(HeaderGrids, ClicksToggleMarksAndChooseTheMessage) {
    SetTable(kMixed);
    FillHeaderGrids();
    const int stranger = RowOf(HeaderLists.MainHeaderGrid, "1/1");
    struct Step {
        HWND grid;
        int column;
        const char* text;
    } steps[] = {
        {HeaderLists.MainHeaderGrid, 4, "Del"}, {HeaderLists.MainHeaderGrid, 4, ""}, {HeaderLists.MainHeaderGrid, 10, "D/L"}, {HeaderLists.MainHeaderGrid, 10, ""},
        {HeaderLists.MainHeaderGrid, 3, "BL"},  {HeaderLists.MainHeaderGrid, 3, ""}, {HeaderLists.KnownHeaderGrid, 4, "Del"}, {HeaderLists.KnownHeaderGrid, 10, "D/L"},
        {HeaderLists.KnownHeaderGrid, 4, ""},
    };
    for (const Step& s : steps) {
        const int row = s.grid == HeaderLists.MainHeaderGrid ? stranger : 1;
        Click(s.grid, s.column, row);
        EXPECT_EQ(Trimmed(GridGetText(s.grid, s.column, row)), s.text) << s.column;
        EXPECT_EQ(s.grid == HeaderLists.MainHeaderGrid ? HeaderLists.MainGridCurrentRow : HeaderLists.KnownGridCurrentRow, row);
        EXPECT_EQ(s.grid == HeaderLists.MainHeaderGrid ? HeaderLists.KnownGridCurrentRow : HeaderLists.MainGridCurrentRow, 0);
    }

    // The sender, subject, size and date columns choose the message and take its details.
    SelectedServerMessage = {};
    Click(HeaderLists.KnownHeaderGrid, 11, 1);
    EXPECT_EQ(SelectedServerMessage.Account, 1);
    EXPECT_EQ(SelectedServerMessage.Number, 2);
    EXPECT_EQ(SelectedServerMessage.PriorityLabel, "PRIORITY:HIGH - ");
    EXPECT_EQ(SelectedServerMessage.Sender, "Good Friend");
    EXPECT_EQ(SelectedServerMessage.Subject, "Lunch");
    // Field 12 holds "4 K"; the unit is left out.
    EXPECT_EQ(SelectedServerMessage.SizeK, "4");
    Click(HeaderLists.MainHeaderGrid, 13, RowOf(HeaderLists.MainHeaderGrid, "1/3"));
    EXPECT_EQ(SelectedServerMessage.Number, 3);
    EXPECT_EQ(SelectedServerMessage.PriorityLabel, "PRIORITY:LOW - ");
    EXPECT_EQ(HeaderLists.MainGridCurrentRow, RowOf(HeaderLists.MainHeaderGrid, "1/3"));
    EXPECT_EQ(HeaderLists.KnownGridCurrentRow, 0);

    // A busy grid refuses clicks.
    GridNotifyRecord click{};
    click.grid = HeaderLists.MainHeaderGrid;
    click.controlId = MainId::MainGrid;
    click.code = GN_CLICK;
    click.column = 4;
    click.row = stranger;
    HeaderLists.MainGridBusy = 1;
    EXPECT_EQ(MainHeaderGridClick(&click), 1);
    EXPECT_EQ(Trimmed(GridGetText(HeaderLists.MainHeaderGrid, 4, stranger)), "");
    HeaderLists.MainGridBusy = 0;
    EXPECT_EQ(MainHeaderGridClick(&click), 0);
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, stranger), "Del");
    // The handler leaves the busy mark cleared, so the next click is accepted.
    EXPECT_EQ(HeaderLists.MainGridBusy, 0);

    // Open requests on a mark column or an empty row are dealt with and open nothing.
    click.code = GN_DOUBLE_CLICK;
    EXPECT_EQ(MainHeaderGridClick(&click), 1);
    click.column = 9;
    EXPECT_EQ(MainHeaderGridClick(&click), 0);
    // The number was 3 after the click on 1/3, so the 1 shows that an open request on the sender
    // column chooses the message first.
    EXPECT_EQ(SelectedServerMessage.Number, 1);
    // The emptied grid keeps one blank row, so row 1 still exists and can be clicked.
    ServerHeaderCount = 0;
    FillHeaderGrids();
    click.row = 1;
    EXPECT_EQ(MainHeaderGridClick(&click), 1);
    click.code = GN_CLICK;
    click.column = 4;
    EXPECT_EQ(MainHeaderGridClick(&click), 1);
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, 1), "");
}

// A click in the list column would normally set "BL", as it does for an unknown sender. For one in
// the address book it shows a notice that names the address, leaves the list mark blank and sets
// "Del" instead.
TEST_F(HeaderGrids, ListMarkOfAnAddressBookSenderBecomesADeletionAfterTheNotice) {
    // Added to the address book after the check: the message is still in the main grid.
    SetTable({{1, 1, "3", "Pal", "Hi", 100, "pal@known.test", " "}, {1, 2, "3", "White", "Hi", 100, "white@ok.test", " "}});
    FillHeaderGrids();
    // Set up before the click, because the box is modal and the click does not return until it has
    // been answered.
    BoxAnswers boxes({"OK"});
    Click(HeaderLists.MainHeaderGrid, 3, 1);
    // With no box shown, the empty text makes the checks below fail with a message instead of
    // reading past the end of the list.
    const std::string shown = boxes.Texts().empty() ? "" : boxes.Texts()[0];
    EXPECT_NE(shown.find("pal@known.test"), std::string::npos) << shown;
    EXPECT_NE(shown.find("is in your OM ADDRESS BOOK."), std::string::npos) << shown;
    EXPECT_EQ(Trimmed(GridGetText(HeaderLists.MainHeaderGrid, 3, 1)), "");
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, 1), "Del");
}

// The cases run in order and depend on it: one direction switch serves all columns and turns at
// each title click. Clicks 1, 3 and 5 therefore sort upwards and clicks 2 and 4 downwards, even
// when the column changes in between.
TEST_F(HeaderGrids, TitleClicksSortTheRows) {
    SetTable({{1, 1, "3", "Cc", "beta", 5000, "c@x.test", " "},
              {1, 2, "3", "Aa", "Alpha", 300, "a@x.test", " "},
              {1, 3, "3", "Bb", "gamma", 70000, "b@x.test", " "},
              {2, 1, "3", "Dd", "delta", 1200, "d@x.test", " "}});
    FillHeaderGrids();
    struct Case {
        int column;
        std::vector<std::string> order;
    } cases[] = {
        {11, {"1/2", "1/1", "2/1", "1/3"}},  // subjects, letter case ignored
        {11, {"1/3", "2/1", "1/1", "1/2"}},  // the second click turns the order round
        {9, {"1/2", "1/3", "1/1", "2/1"}},
        {12, {"1/3", "1/1", "2/1", "1/2"}},  // by octets, the direction switch turned again
        {2, {"1/1", "1/2", "1/3", "2/1"}},   // account and number
    };
    for (const Case& c : cases) {
        // Set to a row so that the reset to 0 can be seen. After a sort the row number would point
        // at another message.
        HeaderLists.MainGridCurrentRow = 3;
        Click(HeaderLists.MainHeaderGrid, c.column, 0);
        EXPECT_EQ(RowKeys(HeaderLists.MainHeaderGrid), c.order) << c.column;
        EXPECT_EQ(HeaderLists.MainGridCurrentRow, 0);
    }
}

// A press in one row and a release in another copies the mark of the starting row to the rows
// between, in either direction. Rows outside the range keep theirs.
TEST_F(HeaderGrids, DraggingDownAMarkColumnCopiesTheStartMark) {
    std::vector<Message> six;
    const char* addresses[] = {"a@x.test", "b@x.test", "white@ok.test", "pal@known.test", "e@x.test", "f@x.test"};
    for (int n = 1; n <= 6; ++n) six.push_back({1, n, "3", "S", "Subject", 100, addresses[n - 1], " "});
    struct Case {
        int column, from, to;
        const char* startText;
        std::vector<std::string> expected;  // the column afterwards, rows 1 to 6
    } cases[] = {
        {4, 2, 5, "Del", {"", "Del", "Del", "Del", "Del", ""}},
        {4, 5, 2, "Del", {"", "Del", "Del", "Del", "Del", ""}},
        {10, 6, 4, "D/L", {"", "", "", "D/L", "D/L", "D/L"}},
        {4, 2, 5, "", {"Del", "", "", "", "", "Del"}},
        // The list mark: no "BL" for a white-listed sender or one in the address book.
        {3, 1, 6, "BL", {"BL", "BL", "", "", "BL", "BL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " from " << c.from << " to " << c.to);
        SetTable(six);
        FillHeaderGrids();
        if (std::string(c.startText).empty())
            for (int row = 1; row <= 6; ++row) GridSetText(HeaderLists.MainHeaderGrid, c.column, row, "Del");
        // Written straight into the cell, because a click would itself toggle the mark and leave
        // the starting value dependent on what was there before.
        GridSetText(HeaderLists.MainHeaderGrid, c.column, c.from, c.startText);
        Press(HeaderLists.MainHeaderGrid, c.column, c.from);
        Release(HeaderLists.MainHeaderGrid, c.column, c.to);
        EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, c.column), c.expected);
    }

    // A press in the other grid is no start of a drag here.
    SetTable(six);
    FillHeaderGrids();
    GridSetText(HeaderLists.MainHeaderGrid, 4, 1, "Del");
    Press(HeaderLists.MainHeaderGrid, 4, 1);
    GridNotifyRecord up{};
    up.grid = HeaderLists.KnownHeaderGrid;
    up.controlId = MainId::KnownGrid;
    up.code = GN_BUTTON_UP;
    up.column = 4;
    up.row = 1;
    // Button-up in the known grid ends the drag that the press in the main grid began. The release
    // on row 4 then finds no starting row, so the "Del" of row 1 is not copied down.
    KnownHeaderGridClick(&up);
    Release(HeaderLists.MainHeaderGrid, 4, 4);
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 4), (std::vector<std::string>{"Del", "", "", "", "", ""}));
}

// Five senders for the five outcomes in the list column: unlisted, black-listed, white-listed, in
// the address book, and one carrying "WL" by hand. The choice fills or clears all three mark
// columns, whichever one was right-clicked, but the list column follows the sender's standing.
TEST_F(HeaderGrids, MarkAllAndUnmarkAllFollowTheLists) {
    SetTable({{1, 1, "3", "A", "S", 100, "a@x.test", " "},
              {1, 2, "3", "Spam", "S", 100, "spam@bad.test", "#"},
              {1, 3, "3", "White", "S", 100, "white@ok.test", " "},
              {1, 4, "3", "Pal", "S", 100, "pal@known.test", " "},
              {1, 5, "3", "Listed", "S", 100, "e@x.test", " "}});
    FillHeaderGrids();
    GridSetText(HeaderLists.MainHeaderGrid, 3, 5, "WL");

    // IdMarkAll serves twice: as the control that identifies the chooser and as the button to
    // press. The Cancel and un-mark calls below wait for the same control and press another one.
    PressWhenShown(IdMarkAll, IdMarkAll);
    RightClick(HeaderLists.MainHeaderGrid, 10, 1);
    EXPECT_EQ(HeaderLists.HeaderMarkAll.ChoiceMade, 1);
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 10), (std::vector<std::string>(5, "D/L")));
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 4), (std::vector<std::string>(5, "Del")));
    // "BL" goes to the unlisted and the black-listed sender. The white-listed one and the one in
    // the address book stay blank, and an existing "WL" is not overwritten.
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 3), (std::vector<std::string>{"BL", "BL", "", "", "WL"}));

    // Cancel changes nothing and keeps the last choice.
    PressWhenShown(IdMarkAll, IdMarkAllCancel);
    // Row 0 shows that the title of a mark column offers the chooser as well.
    RightClick(HeaderLists.MainHeaderGrid, 4, 0);
    EXPECT_EQ(HeaderLists.HeaderMarkAll.ChoiceMade, 0);
    EXPECT_EQ(HeaderLists.HeaderMarkAll.MarkAllChoice, "check");
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 4), (std::vector<std::string>(5, "Del")));

    // UN-MARK ALL: the black-listed sender keeps "BL"; "WL" of a sender no longer white-listed goes.
    PressWhenShown(IdMarkAll, IdUnmarkAll);
    RightClick(HeaderLists.MainHeaderGrid, 3, 2);
    EXPECT_EQ(HeaderLists.HeaderMarkAll.MarkAllChoice, "uncheck");
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 10), (std::vector<std::string>(5, "")));
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 4), (std::vector<std::string>(5, "")));
    EXPECT_EQ(Column(HeaderLists.MainHeaderGrid, 3), (std::vector<std::string>{"", "BL", "", "", ""}));

    // The known grid offers it on its mark columns.
    SetTable({kMixed[1], kMixed[3]});
    FillHeaderGrids();
    PressWhenShown(IdMarkAll, IdMarkAll);
    RightClick(HeaderLists.KnownHeaderGrid, 4, 1);
    EXPECT_EQ(Column(HeaderLists.KnownHeaderGrid, 4), (std::vector<std::string>(2, "Del")));
    EXPECT_EQ(Column(HeaderLists.KnownHeaderGrid, 10), (std::vector<std::string>(2, "D/L")));
}

// Goes through the four views and back. The single views use the space of both grids, the split
// view restores the first positions, and messages moved into the one list return to their own
// grids with the marks set before.
TEST_F(HeaderGrids, ViewModesMoveTheGridsAndKeepEveryRowWithItsMarks) {
    SetTable(kMixed);
    FillHeaderGrids();
    RECT mainSplit, knownSplit;
    // The position in the dialog's client area, comparable between calls wherever the dialog
    // stands. The 2 makes MapWindowPoints treat the rectangle as its two corner points.
    auto place = [this](HWND grid) {
        RECT r;
        GetWindowRect(grid, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    mainSplit = place(HeaderLists.MainHeaderGrid);
    knownSplit = place(HeaderLists.KnownHeaderGrid);
    auto same = [](RECT a, RECT b) { return EqualRect(&a, &b) != FALSE; };

    EXPECT_EQ(ShowUnknownOnlyView(), 0);
    // Asking for the view that is already showing returns 1, a change of view 0.
    EXPECT_EQ(ShowUnknownOnlyView(), 1);
    EXPECT_EQ(HeaderLists.HeaderViewMode, 1);
    EXPECT_FALSE(IsWindowVisible(HeaderLists.KnownHeaderGrid));
    RECT r = place(HeaderLists.MainHeaderGrid);
    EXPECT_EQ(r.top, mainSplit.top);
    // The one visible grid reaches from the top of the main grid to the bottom of the known grid
    // in split view.
    EXPECT_EQ(r.bottom, knownSplit.bottom);
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 9, 0), "Unknown Only");

    EXPECT_EQ(ShowKnownOnlyView(), 0);
    EXPECT_EQ(HeaderLists.HeaderViewMode, 2);
    EXPECT_FALSE(IsWindowVisible(HeaderLists.MainHeaderGrid));
    EXPECT_TRUE(IsWindowVisible(HeaderLists.KnownHeaderGrid));
    r = place(HeaderLists.KnownHeaderGrid);
    EXPECT_EQ(r.top, mainSplit.top);
    EXPECT_EQ(r.bottom, knownSplit.bottom);
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 9, 0), "Known Only");

    EXPECT_EQ(ShowSplitView(), 0);
    EXPECT_EQ(HeaderLists.HeaderViewMode, 0);
    EXPECT_TRUE(same(place(HeaderLists.MainHeaderGrid), mainSplit));
    EXPECT_TRUE(same(place(HeaderLists.KnownHeaderGrid), knownSplit));
    EXPECT_TRUE(IsWindowVisible(HeaderLists.MainHeaderGrid) && IsWindowVisible(HeaderLists.KnownHeaderGrid));
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 9, 0), "New/Unknown");
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 9, 0), "Known");

    // Marks and flags travel with their rows into the one list and back.
    Click(HeaderLists.KnownHeaderGrid, 10, 2);                                 // 2/1 to download
    Click(HeaderLists.MainHeaderGrid, 4, RowOf(HeaderLists.MainHeaderGrid, "2/2"));        // 2/2 to delete
    GridSetText(HeaderLists.KnownHeaderGrid, 7, 1, "A");                       // 1/2 flagged red
    EXPECT_EQ(ShowAllMessagesView(), 0);
    EXPECT_EQ(ShowAllMessagesView(), 1);
    // The merged list is ordered by account and then by number, not with one grid's rows after the
    // other's.
    EXPECT_EQ(RowKeys(HeaderLists.MainHeaderGrid), (std::vector<std::string>{"1/1", "1/2", "1/3", "2/1", "2/2"}));
    EXPECT_EQ(HeaderLists.MainGridRows, 5);
    EXPECT_EQ(HeaderLists.KnownGridRows, 0);
    EXPECT_TRUE(RowKeys(HeaderLists.KnownHeaderGrid).empty());
    EXPECT_FALSE(IsWindowVisible(HeaderLists.KnownHeaderGrid));
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 9, 0), "All Messages");
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 10, RowOf(HeaderLists.MainHeaderGrid, "2/1")), "D/L");
    // Without the program's pictures no cell can show one, so the check is passed over when they
    // could not be loaded.
    EXPECT_TRUE(HasPicture(HeaderLists.MainHeaderGrid, RowOf(HeaderLists.MainHeaderGrid, "1/2")) || pictures == nullptr);

    EXPECT_EQ(ShowSplitView(), 0);
    EXPECT_EQ(RowKeys(HeaderLists.MainHeaderGrid), (std::vector<std::string>{"1/1", "1/3", "2/2"}));
    EXPECT_EQ(RowKeys(HeaderLists.KnownHeaderGrid), (std::vector<std::string>{"1/2", "2/1"}));
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 10, RowOf(HeaderLists.KnownHeaderGrid, "2/1")), "D/L");
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 7, RowOf(HeaderLists.KnownHeaderGrid, "1/2")), "A");
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, RowOf(HeaderLists.MainHeaderGrid, "2/2")), "Del");
    // Set by the fill for the black-listed sender and not by a click; it survives both moves as
    // well.
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, RowOf(HeaderLists.MainHeaderGrid, "1/3")), "Del");
    EXPECT_TRUE(same(place(HeaderLists.MainHeaderGrid), mainSplit));
    EXPECT_TRUE(same(place(HeaderLists.KnownHeaderGrid), knownSplit));

    // A fill in mode 3 puts every message into the main grid.
    ShowAllMessagesView();
    FillHeaderGrids();
    EXPECT_EQ(RowKeys(HeaderLists.MainHeaderGrid).size(), 5u);
    EXPECT_TRUE(RowKeys(HeaderLists.KnownHeaderGrid).empty());
}

// First looks up photo files by address, then follows the shared SenderPhoto state through clicks
// in both grids, and last through a reset with photos turned off and on again.
TEST_F(HeaderGrids, SenderPhotoFollowsTheChosenKnownSender) {
    struct Case {
        const char* address;
        std::string picture;
    } cases[] = {
        {"Friend@Known.test ", AppPaths.PhotoFolder + "friend.jpg"},
        {"pal@known.test", AppPaths.NoPhotoPicturePath},
        {"nobody@known.test", AppPaths.NoPhotoPicturePath},
    };
    for (const Case& c : cases) EXPECT_EQ(SenderPhotoFile(c.address), c.picture) << c.address;
    // The default photo is written again when it has gone.
    EXPECT_TRUE(testing_support::PathExists(AppPaths.NoPhotoPicturePath));

    // A row change in the known grid shows its sender; the main grid's click resets the box.
    SetTable({{1, 1, "3", "Good Friend", "Hi", 100, "friend@known.test", "\xAE"}});
    ServerHeaderRows[1].erase(ServerHeaderRows[1].find("From "), 5);
    FillHeaderGrids();
    Click(HeaderLists.KnownHeaderGrid, 11, 1);
    EXPECT_EQ(SenderPhoto.PhotoBoxSender, "friend@known.test");
    // The main grid has no messages here, just its blank row, and a click on that is enough to
    // empty the photo box.
    Click(HeaderLists.MainHeaderGrid, 11, 1);
    EXPECT_EQ(SenderPhoto.PhotoBoxSender, "");
    EXPECT_EQ(SenderPhoto.PhotoResetRequest, 0);

    // With photos off a reset request stays pending.
    Settings.Options.DoNotShowPhoto = 1;
    // The request is a flag that ResetSenderPhoto clears once it has done the reset. With photos
    // off it returns with the flag still set, so the same call after photos are back on carries it
    // out.
    SenderPhoto.PhotoResetRequest = 1;
    ResetSenderPhoto();
    EXPECT_EQ(SenderPhoto.PhotoResetRequest, 1);
    Settings.Options.DoNotShowPhoto = 0;
    ResetSenderPhoto();
    EXPECT_EQ(SenderPhoto.PhotoResetRequest, 0);
}
