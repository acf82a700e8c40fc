// Opening an inbox of 10,000 indexed messages in the mailbox list until the list is filled, with
// the message files that opening reads (none: the list comes from omail.idx), beside the first
// listing that builds that index; then sorting by date and marking a whole column.
#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "mailbox/mailbox_folders.h"
#include "support/stand_in_main_window.h"
#include "support/window_helpers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/mark_all_chooser.h"
#include "viewing/mailbox_grid.h"
#include "viewing/mailbox_rows.h"
#include "viewing/mailbox_window.h"
#include "viewing/pictures.h"

namespace {

// Builds a temporary program folder with a filled inbox, indexes it, and then times opening that
// inbox in a mailbox grid on a plain host dialog. User actions are imitated by sending the dialog
// the grid's own notifications, which HostProc passes to MailboxGridClick with the shared g_list.
// Paths, settings and the index are prepared before the grid is built, and sorting and marking
// then work on the rows it holds.
const int MessageCount = 10000;

void PutFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

std::string Message(int n) {
    char date[64];
    // One message per minute: n = 61 gives 1 Jan 01:01:17, and a new day starts every 1440
    // messages.
    std::snprintf(date, sizeof date, "Thu, %d Jan 2009 %02d:%02d:17 +0100", 1 + n / 1440, (n / 60) % 24, n % 60);
    return "From: \"Sender " + std::to_string(n) + "\" <s" + std::to_string(n) + "@example.com>\r\n"
           "To: reader@example.net\r\nSubject: Message " + std::to_string(n) + "\r\nDate: " + date +
           "\r\n\r\n" + std::string(4000 + n % 3000, 'b');
}

template <class F>
double Millis(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The list of the host window.
MailboxList g_list;

INT_PTR CALLBACK HostProc(HWND dlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    // The record is first read as an NMHDR, so GridNotifyRecord has to keep controlId where idFrom
    // lies.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == MailboxWindowId::Grid) {
        // A dialog procedure's return value only says that the message was handled. The click's
        // actual result goes through DWLP_MSGRESULT, which is what SendMessageA returns to Notify.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, MailboxGridClick(g_list, reinterpret_cast<GridNotifyRecord*>(lParam)));
        return TRUE;
    }
    return FALSE;
}

// Sends rather than posts, so the call returns only when the click is fully handled. That lets
// Millis time the whole action, and lets the record live on this stack.
void Notify(UINT code, int column, int row) {
    GridNotifyRecord record{};
    record.grid = g_list.MailboxGrid;
    record.controlId = MailboxWindowId::Grid;
    record.code = code;
    record.column = column;
    record.row = row;
    SendMessageA(GetParent(g_list.MailboxGrid), WM_NOTIFY, MailboxWindowId::Grid, reinterpret_cast<LPARAM>(&record));
}

// Presses MARK ALL as soon as the chooser is up.
void CALLBACK PressMarkAll(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND chooser = testing_support::ThreadWindowWith(IdMarkAll);
    // The timer may fire before the chooser exists; it is left running and tries again at the next
    // tick.
    if (!chooser) return;
    // Stopped before the press, so the button is pressed once. A timer without a window has an id
    // chosen by the system, which arrives here as the timer argument.
    KillTimer(nullptr, timer);
    // Posted, so this callback returns to the message loop before the chooser acts on the press.
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IdMarkAll, BN_CLICKED), 0);
}

}  // namespace

int main() {
    stand_in::RegisterControls();
    CoInitialize(nullptr);
    // Loaded as a data file: its resources can be read, but none of its code runs.
    ViewingPictureModule =
        LoadLibraryExA((std::string(OML_DIST_DIR) + "/OML.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    ProgramFolder = std::string(temp) + "oml_bench_list_" + std::to_string(GetCurrentProcessId()) + "\\";
    const std::string inbox = ProgramFolder + "OM_Data\\MAILBOX\\Inbox\\";
    // CreateDirectoryA makes one level at a time, so parents come before children; the empty entry
    // is the program folder itself.
    for (const char* sub : {"", "OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Inbox"})
        CreateDirectoryA((ProgramFolder + sub).c_str(), nullptr);
    for (int n = 0; n < MessageCount; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "--09-01-05 %06d3 Message %d.eml", n, n);
        PutFile(inbox + name, Message(n));
    }
    // These globals are filled in before any list or index call below.
    AppPaths.CurrentMailboxFolder = inbox;
    AppPaths.AddressBookPath = ProgramFolder + "om-abook.dat";
    Settings.Font.Zoom = 100;
    Settings.Colors.MainBkgColor = RGB(255, 255, 255);
    stand_in::SetMainMeasures(false);

    unsigned long opened = MailboxIndexFilesOpened();
    const double first = Millis([&] { RebuildMailboxIndex(inbox); });
    std::printf("first listing of %d messages (builds omail.idx): %.1f ms (%lu files opened)\n", MessageCount, first,
                MailboxIndexFilesOpened() - opened);
    // Drops the table after the first listing, so that the opening timed below starts from the
    // index on disk.
    ReleaseMailboxIndexTable();

    DialogFrame frame{"mailbox", 0, 0, 1240, 900, WS_POPUP | WS_VISIBLE, 0};
    HWND host = CreateModelessDialog(nullptr, frame, HostProc, 0);
    AddGrid(host, MailboxWindowId::Grid, "15, 1", WS_VSCROLL, 10, 35, 1200, 850);
    opened = MailboxIndexFilesOpened();
    // Files can be opened by the index code or by the grid code, each with its own counter; the
    // figure printed is the sum of both differences.
    unsigned long lookedUp = MailboxGridFilesOpened();
    const double open = Millis([&] { BuildMailboxGrid(g_list, host, MailboxWindowId::Grid, 0); });
    std::printf("opening the inbox of %d indexed messages until the list is filled: %.1f ms (%lu message files "
                "opened, %d rows, %d pictures loaded)\n",
                MessageCount, open, MailboxIndexFilesOpened() - opened + MailboxGridFilesOpened() - lookedUp,
                GridRowCount(g_list.MailboxGrid), g_list.pictures.Loads());

    const double dateUp = Millis([] { Notify(GN_HEADER_CLICK, MailboxColumn::Date, 0); });
    // A second click on the same header, timed as the sort back the other way.
    const double dateDown = Millis([] { Notify(GN_HEADER_CLICK, MailboxColumn::Date, 0); });
    const double bySize = Millis([] { Notify(GN_HEADER_CLICK, MailboxColumn::Size, 0); });
    const double byFlag = Millis([] { Notify(GN_HEADER_CLICK, MailboxColumn::Flag, 0); });
    std::printf("sorting %d rows: by date %.1f ms, back %.1f ms, by size %.1f ms, by flag %.1f ms\n", MessageCount,
                dateUp, dateDown, bySize, byFlag);

    // Set before the click, because Notify does not return until the chooser has closed. The
    // timer's messages are delivered while the chooser waits, and that is how the press reaches
    // it. The wait for the first tick, about 10 ms, is part of the measured time.
    SetTimer(nullptr, 0, 10, PressMarkAll);
    const double markAll = Millis([] { Notify(GN_NOTIFY_1525, MailboxColumn::Del, 1); });
    std::printf("mark all of %d rows (the chooser included): %.1f ms, last row \"%s\"\n", MessageCount, markAll,
                GridGetText(g_list.MailboxGrid, MailboxColumn::Del, MessageCount).c_str());

    const double plain = Millis([] {
        // One call per row, which gives the cost of the writes alone to set against the mark all
        // figure.
        for (int row = 1; row <= MessageCount; ++row) GridSetText(g_list.MailboxGrid, MailboxColumn::Copy, row, "Copy");
    });
    std::printf("the same texts written cell by cell without the chooser: %.1f ms\n", plain);

    // The window goes first, so the grid no longer exists when the pictures are cleared.
    DestroyWindow(host);
    g_list.pictures.Clear();
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((inbox + "*").c_str(), &f);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // This takes omail.idx along with the messages, leaving the inbox empty for removal.
            if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((inbox + f.cFileName).c_str());
        } while (FindNextFileA(h, &f));
        FindClose(h);
    }
    // Innermost folder first, the reverse of creation, since RemoveDirectoryA refuses a folder
    // that still has something in it.
    for (const char* sub : {"OM_Data\\MAILBOX\\Inbox", "OM_Data\\MAILBOX", "OM_Data", ""})
        RemoveDirectoryA((ProgramFolder + sub).c_str());
    return 0;
}
