/*
 * Plans, opens, runs and closes the main window. OpenMainWindow makes sure there is an account,
 * loads the accounts, plans size and place into a MainWindowState on its stack and runs the window
 * modally with it. WM_INITDIALOG then builds the window and its controls and starts the clock
 * thread, the grids and the first work of the run. MainGeometry carries the measured size from the
 * building step to the later ones, so measuring has to come before the controls are made. Closing
 * stops the clock, saves the place and removes the tray icon.
 */
#include "app/main_window.h"
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <memory>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "contacts/address_book.h"
#include "compose/compose_window.h"
#include "mailbox/outbox_count.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/check_commands.h"
#include "receive/accounts_window.h"
#include "receive/header_grids.h"
#include "app/main_commands.h"
#include "app/main_layout.h"
#include "app/main_state.h"
#include "app/main_tray.h"
#include "receive/mail_watch.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

namespace {

int TodaysDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wDay;
}

bool CalendarPresent() { return FileExists(AppPaths.CalendarProgramPath); }

// The controls from the table, then what the table does not say: the icons' places and the
// captions' alignment, the clock's font and the pictures of the user's own.
void CreateControls(HWND dlg, MainWindowState& state, const MainMeasures& m) {
    const MainControlFacts facts{AccountCount, TodaysDay(), CalendarPresent(), Settings.Options.DoNotShowPhoto != 0,
                                 Settings.Options.ListAtLeft != 0};
    const std::vector<ControlRow> rows = MainControlRows(m, facts);
    // The placement given here centres the icon. Buttons without a caption, such as the zoom and
    // calendar buttons, keep it; the loop below changes those that have both an icon and a
    // caption.
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    for (const ControlRow& r : rows) {
        if (r.kind != ControlKind::Button || !r.icon || !*r.caption) continue;
        // A captioned button has its icon at the left; Exit's caption keeps to the right.
        HWND button = GetDlgItem(dlg, r.id);
        SetXPButtonImagePlacement(button, XPPlaceLeft | XPPlaceVCenter, FALSE);
        SetXPButtonTextFormat(button, (r.id == MainId::Exit ? DT_RIGHT : 0) | DT_VCENTER | DT_SINGLELINE, FALSE);
    }
    SendDlgItemMessageA(dlg, MainId::Clock, WM_SETFONT, reinterpret_cast<WPARAM>(state.clockFont), FALSE);

    // A picture of the user's own replaces the built-in background.
    HWND background = GetDlgItem(dlg, MainId::Background);
    // The control is missing when the accounts list left no room for the picture.
    if (background && FileExists(AppPaths.BackgroundPicturePath)) {
        HANDLE picture = LoadImageA(nullptr, AppPaths.BackgroundPicturePath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        if (picture) {
            HANDLE old = reinterpret_cast<HANDLE>(SendMessageA(background, STM_SETIMAGE, IMAGE_BITMAP,
                                                               reinterpret_cast<LPARAM>(picture)));
            // STM_SETIMAGE hands back the bitmap shown before, and from then on nobody else frees
            // it.
            if (old && old != picture) DeleteObject(old);
        }
    }
    SetPictureBoxFile(GetDlgItem(dlg, MainId::PhotoBox), AppPaths.NoPhotoPicturePath);
}

// At start: a reminder of unsent mail, or, with an empty outbox, away with the blind-copy lists
// that the last group mailing left.
void RemindOfOutbox(HWND dlg) {
    const int unsent = CountOutboxMessages();
    if (unsent >= 1) {
        ShowMessage(OutboxReminderText(unsent), MB_ICONINFORMATION, ProgramTitle, dlg);
        return;
    }
    // The lists are numbered without gaps from 1, and the first missing number ends the loop: with
    // files 1, 2 and 4, the fourth stays. The number goes up even if a file cannot be deleted, so
    // the loop still ends.
    for (int n = 1;; ++n) {
        const std::string list = ProgramFolder + "OM_Data\\OM_Groups\\BCCSL" + std::to_string(n) + ".TXT";
        if (!FileExists(list)) break;
        DeleteFileA(list.c_str());
    }
}

// Takes the size from the window as it stands, not from the plan, so PlaceWindow has to run first.
// LayoutMainWindow and the cursor's start position use the values stored here.
void MeasureWindow(HWND dlg) {
    RECT r;
    GetWindowRect(dlg, &r);
    MainGeometry.Origin = {r.left, r.top};
    MainGeometry.Size = {r.right - r.left, r.bottom - r.top};
    const MainMeasures m = ComputeMainMeasures(MainGeometry.Size.cx, MainGeometry.Size.cy, GetSystemMetrics(SM_CYCAPTION));
    MainGeometry.MenuColumnWidth = m.menuColumnWidth;
    MainGeometry.Third = m.third;
    MainGeometry.ButtonAreaHeight = m.buttonAreaHeight;
}

MainMeasures MeasuresNow() {
    return ComputeMainMeasures(MainGeometry.Size.cx, MainGeometry.Size.cy, GetSystemMetrics(SM_CYCAPTION));
}

// A window smaller than the screen keeps the planned place and size. One as large as the screen is
// then laid over start.placement: "F" on a 1280 x 1024 screen whose work area ends at 994 becomes
// 1280 x 994 at 0, 0.
void PlaceWindow(HWND dlg, const MainWindowState& start) {
    SetWindowPos(dlg, nullptr, start.x, start.y, start.width, start.height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (start.fit.smallerThanScreen) return;
    const RECT& p = start.placement;
    if (start.fit.wideLaptopCase) {
        RECT r;
        GetWindowRect(dlg, &r);
        SetWindowPos(dlg, nullptr, LeadingNumber(Settings.Save.MainLeft), p.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(dlg, nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Keeps the clock and the calendar button's day up to date, once a second, until the window
// stops it. The thread holds its own share of the flags: it is not waited for.
DWORD WINAPI ClockThread(void* share) {
    // Takes over the heap-made share from StartClock, so it is released however the function ends.
    // The flags stay valid after the window's state is gone, because this share still holds them.
    std::unique_ptr<std::shared_ptr<MainClock>> owned(static_cast<std::shared_ptr<MainClock>*>(share));
    MainClock& clock = **owned;
    HWND dlg = clock.window;
    CoInitialize(nullptr);
    int shownMinute = -1;
    WORD shownDay = 0;
    // The flag is looked at once a pass, so the thread may go on for about a second after the
    // window has set it.
    while (!clock.stop) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // Minutes since midnight, 0 to 1439: 21:07 is 1267. The -1 above matches none of them, so
        // the first pass draws the clock.
        const int minute = now.wHour * 60 + now.wMinute;
        // The refresh flag is read and cleared only when the minute is unchanged. A request that
        // falls together with a new minute therefore stays set and draws the clock once more on
        // the next pass.
        if (minute != shownMinute || clock.refresh.exchange(0)) {
            shownMinute = minute;
            // Setting the text sends a message to the window's thread and waits for it. If closing
            // the window waited for this thread, the two could block each other.
            SetDlgItemTextA(dlg, MainId::Clock, ClockText(now.wHour, now.wMinute, Settings.Options.TIME24 != 0).c_str());
        }
        if (now.wDay != shownDay) {
            // The first pass only notes the day: the button got today's icon when it was made.
            if (shownDay != 0) {
                HWND button = GetDlgItem(dlg, MainId::Calendar);
                // Uses the same numbering as the control table, 300 plus the day. The placement is
                // set again after the icon, and the button is redrawn once at the end.
                SetXPButtonIcon(button, SmallIcon(300 + now.wDay), XPImageNormal, FALSE);
                SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
                RedrawXPButton(button);
            }
            shownDay = now.wDay;
        }
        Sleep(1000);
    }
    CoUninitialize();
    return 0;
}

void StartClock(HWND dlg, MainWindowState& state) {
    state.clock = std::make_shared<MainClock>();
    state.clock->window = dlg;
    state.clock->refresh = 1;
    // CreateThread passes a single pointer, so a share of its own is put on the heap for it. The
    // thread frees it; if no thread was made, it is deleted here.
    auto* share = new std::shared_ptr<MainClock>(state.clock);
    HANDLE thread = CreateThread(nullptr, 0, ClockThread, share, 0, nullptr);
    // Closing the handle does not end the thread, it just gives up a handle that is not needed.
    if (thread) CloseHandle(thread);
    else delete share;
}

// The order matters: the font must exist before CreateControls gives it to the clock, and the
// window must be placed before it is measured and measured before its controls are laid out.
// MainWindow is set first because other code finds the window through it.
void BuildWindow(HWND dlg, MainWindowState& state) {
    MainWindow = dlg;
    state.backgroundColor = Settings.Colors.MainBorderColor;
    state.background = CreateSolidBrush(state.backgroundColor);
    state.clockFont = CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    SetWindowTextA(dlg, state.caption.c_str());
    PlaceWindow(dlg, state);
    SetWindowIcon(dlg, 1024);
    MeasureWindow(dlg);
    CreateControls(dlg, state, MeasuresNow());
    // The tooltips of the command table are added once this message is done.
    DialogTooltipWindow(dlg);
    PumpMessages(5);
    RemindOfOutbox(dlg);
    // Calling an empty std::function throws, hence the test.
    if (state.windowReady) state.windowReady();
}

// Reading a record fills the shared CurrentAccountRecord, so after a hit it holds the first active
// account. A record that cannot be read is passed over and the search goes on.
bool AnyActiveAccount() {
    for (int n = 1; n <= CountAccountRecords(); ++n)
        if (ReadAccountRecord(n) && CurrentAccountRecord.Active[0] == '1') return true;
    return false;
}

bool IsLetterPackage(const std::string& path) {
    const size_t n = path.size();
    // The length test comes first because n - 4 would wrap round to a huge number for a shorter
    // text.
    return n >= 4 && (path.compare(n - 4, 4, ".omf") == 0 || path.compare(n - 4, 4, ".imf") == 0);
}

// The window's own start: clock, grids, cursor, layout, and the first work of the run.
void StartWindow(HWND dlg, MainWindowState& state) {
    StartClock(dlg, state);
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    BuildMainHeaderGrid(dlg, MainId::MainGrid);
    BuildKnownHeaderGrid(dlg, MainId::KnownGrid);
    const bool listAtLeft = Settings.Options.ListAtLeft != 0;
    if (!Settings.Options.NoAutoCursor) {
        // Aims at the middle of the menu column on the side where it will stand. With a width of
        // 1024 and a column of 194 that is x 107 at the left or 1024 - 10 - 97 = 917 at the right.
        const int x = listAtLeft ? MainGeometry.Size.cx - 10 - MainGeometry.MenuColumnWidth / 2 : MainGeometry.MenuColumnWidth / 2 + 10;
        MoveCursorToButton(dlg, x, 80, 0);
    }
    // The controls were made with the menu column at the left and the list column hidden, so one
    // swap is due here, after the grids are built. Redraw 0 also shows what was hidden.
    if (listAtLeft) LayoutMainWindow(0);
    if (Settings.Options.RunAtStartUp && AnyActiveAccount()) {
        CheckAllAccounts();
    } else if (!CommandLine.empty()) {
        // The path is not handed over: CommandLine keeps it for a letter package, while any other
        // text is cleared.
        if (IsLetterPackage(CommandLine)) {
            OpenComposeWindow(dlg, {});  // at start-up no mailbox window is open
        } else {
            CommandLine.clear();
        }
    } else {
        SetFocus(GetDlgItem(dlg, MainId::AccountsGrid));
    }
}

// Every ending passes here: the clock stops and the window's place is kept for the next run.
void CloseMainWindow(HWND dlg, MainWindowState& state) {
    CloseWatchStatusWindow();
    // The thread is told to stop and not waited for; it may still make one more pass.
    if (state.clock) state.clock->stop = 1;
    RECT r;
    if (GetWindowRect(dlg, &r)) {
        SetMainWindowPlace(std::to_string(r.top), std::to_string(r.left));
    }
    RemoveTrayIcon(dlg);
    // EndDialog marks the dialog as ended; the window is destroyed after this message returns, and
    // WM_DESTROY then frees the brush and the font.
    EndDialog(dlg, 0);
}

// A dialog procedure's return value says just whether the message was handled. The answer to the
// notification itself has to go through DWLP_MSGRESULT.
INT_PTR NotifyResult(HWND dlg, LRESULT result) {
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, result);
    return TRUE;
}

// The grids' notifications; the tooltips come from the command table.
INT_PTR OnNotify(HWND dlg, LPARAM lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The same pointer read as the grids' larger record. It is valid only for notifications from
    // the grids, so it is used only after the id has been matched.
    auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
    switch (header->idFrom) {
    case MainId::AccountsGrid: return NotifyResult(dlg, AccountsGridClick(record));
    case MainId::KnownGrid: return NotifyResult(dlg, KnownHeaderGridClick(record));
    case MainId::MainGrid: return NotifyResult(dlg, MainHeaderGridClick(record));
    }
    return FALSE;
}

INT_PTR CALLBACK MainWindowProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindowState* state = WindowState<MainWindowState>(dlg);
    // Messages that come before the state is attached to the window get the default handling.
    if (!state) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        BuildWindow(dlg, *state);
        StartWindow(dlg, *state);
        // FALSE tells Windows to leave the keyboard focus where StartWindow put it.
        return FALSE;
    case WM_CLOSE:
        CloseMainWindow(dlg, *state);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the four lowest bits of wParam itself, so they are masked off before
        // comparing.
        switch (wParam & 0xFFF0) {
        // TRUE stops the command here, so no WM_CLOSE follows; FALSE lets the default handling
        // send it. Once exitConfirmed is set, the question is not asked again.
        case SC_CLOSE:
            // Refused while the pending marks keep the window open.
            return !state->exitConfirmed && !TestPendingMarks(1);
        case SC_MINIMIZE:
            HideInTray(dlg);
            return TRUE;
        }
        return FALSE;
    case TrayIconMessage:
        OnTrayMessage(dlg, lParam);
        return TRUE;
    case WM_CTLCOLORDLG:
        // A new colour scheme brings a new border colour: the brush follows it.
        if (state->backgroundColor != Settings.Colors.MainBorderColor) {
            if (state->background) DeleteObject(state->background);
            state->backgroundColor = Settings.Colors.MainBorderColor;
            state->background = CreateSolidBrush(state->backgroundColor);
        }
        // This message is one of those whose answer is returned directly and not through
        // DWLP_MSGRESULT. The brush still belongs to the state and must live as long as the window
        // paints with it.
        return reinterpret_cast<INT_PTR>(state->background);
    case WM_DESTROY:
        // Does nothing when CloseMainWindow has already removed the icon; it covers a window
        // destroyed some other way.
        RemoveTrayIcon(dlg);
        if (state->background) DeleteObject(state->background);
        if (state->clockFont) DeleteObject(state->clockFont);
        state->background = nullptr;
        state->clockFont = nullptr;
        return FALSE;
    case WM_NOTIFY:
        return OnNotify(dlg, lParam);
    }
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam,
                                  {{MainId::Clock, MainId::Clock, LabelText, LabelBack},
                                   {MainId::AccountsGrid, MainId::MainGrid, 26, 27}});
    return FALSE;
}

// A first run: no account yet. Asks until the user enters one or gives up; true when there is one.
bool EnsureAccounts() {
    // The records are counted anew each round, so leaving the accounts window without an entry
    // brings the question back. Cancel ends the loop after a last message.
    while (CountAccountRecords() == 0) {
        if (ShowMessage("First enter one or more servers, please", MB_OKCANCEL | MB_ICONINFORMATION, "WELCOME !",
                        nullptr) != IDOK) {
            ShowMessage("Cannot run without Server definition. See the Help for information, please",
                        MB_ICONINFORMATION, "WELCOME !", nullptr);
            break;
        }
        OpenAccountsDialog(nullptr);
    }
    if (AccountCount > 0) return true;
    ShowMessage("Please see the chapter: Main Window - Commands - Accounts.", MB_ICONEXCLAMATION, ProgramTitle, nullptr);
    ShellExecuteA(nullptr, "open", AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    return false;
}

// Every start: the address book's sending accounts follow the account titles.
void AlignAddressBookWithAccounts() {
    std::vector<std::string> titles, servers;
    // Stops at the first record that cannot be read. Title and server are added together, so the
    // same position in both lists means the same account.
    for (int n = 1; n <= CountAccountRecords() && ReadAccountRecord(n); ++n) {
        titles.push_back(AccountFieldText(CurrentAccountRecord.Title));
        servers.push_back(ansi::Lower(AccountFieldText(CurrentAccountRecord.SmtpServer)));
    }
    AlignAddressBook(AppPaths.AddressBookPath, titles, servers);
}

// The window's size from OMSIZE, cut to the screen, and its place from MainLeft and MainTop.
void PlanWindow(MainWindowState& start) {
    HDC screen = GetDC(nullptr);
    MainGeometry.ScreenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT work{};
    // If the work area cannot be had, the whole screen stands in for it.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

    ScreenFacts facts;
    facts.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    facts.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    facts.workWidth = work.right - work.left;
    facts.workHeight = work.bottom - work.top;
    facts.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    facts.menuHeight = GetSystemMetrics(SM_CYMENU);

    const OptionsKeys& options = Settings.Options;
    const MainWindowSizeChoice size = ChooseMainWindowSize(options.OMSIZE, options.OMSIZEWIDTH, options.OMSIZEHEIGHT,
                                                           facts.screenWidth, facts.screenHeight);
    // Saves the letter used, not the one asked for: "H" lowered to "D" on a 1366 x 768 screen is
    // kept as "D", and the next start begins its search there.
    SetMainWindowSize(size.letter);
    start.caption = MainWindowCaption(ProgramTitle);
    start.fit = FitMainWindow(size, facts);
    if (start.fit.wideLaptopCase) {
        // Works on copies, which are then stored as the new place. This has to come before x and y
        // are read from Settings.Save below.
        std::string top = Settings.Save.MainTop, left = Settings.Save.MainLeft;
        KeepWideLaptopWindowOnScreen(top, left);
        SetMainWindowPlace(top, left);
    }
    // An empty or unreadable setting gives 0, the left or top edge of the screen.
    start.x = LeadingNumber(Settings.Save.MainLeft);
    start.y = LeadingNumber(Settings.Save.MainTop);
    start.width = start.fit.width;
    start.height = start.fit.height;
    start.placement = {0, 0, work.right, work.bottom};
}

}  // namespace

// The state can live on the stack because the modal run returns after the window has ended; the
// clock thread, which may last longer, holds its own share of its flags. The accounts must be
// loaded before the window opens, since their number sets the height of the accounts list, and
// PlanWindow must run before the shape takes its values.
void OpenMainWindow(HWND parent, std::function<void()> releaseStartMarker) {
    MainWindowState state;
    state.windowReady = std::move(releaseStartMarker);
    if (!EnsureAccounts()) {
        // This copy gives up: a later start must not wait for it.
        if (state.windowReady) state.windowReady();
        return;
    }
    LoadAccounts();
    AlignAddressBookWithAccounts();
    PlanWindow(state);
    const WindowShape shape{{state.caption, state.x, state.y, state.width, state.height,
                           WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN |
                               WS_CLIPSIBLINGS,
                           WS_EX_APPWINDOW},
                          MainWindowProc, MainCommands()};
    RunModalWindow(parent, shape, state);
    // Code that finds the window through this handle, such as LayoutMainWindow, then returns
    // without doing anything.
    MainWindow = nullptr;
}
