#include "app/main_window.h"
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "contacts/address_book.h"
#include "compose/compose_window.h"
#include "mailbox/compose_form.h"
#include "mailbox/outbox_count.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/check_commands.h"
#include "receive/accounts_window.h"
#include "receive/header_grids.h"
#include "app/main_commands.h"
#include "app/main_layout.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

int ExitConfirmed = 0;
std::atomic<int> ClockStop{0};
std::atomic<int> ClockRefresh{0};

namespace {

constexpr UINT kTrayIconId = 1;

// Start-up's release of its start marker, called just before the loop runs.
std::function<void()> g_windowReady;

// What OpenMainWindow worked out before the window exists.
struct MainWindowStart {
    std::string caption;
    int x, y, width, height;
    MainWindowFit fit;
    RECT placement;  // the normal position for a window as large as the screen
};

HBRUSH g_background = nullptr;
HFONT g_clockFont = nullptr;
bool g_trayIconShown = false;

struct MenuButton {
    int id;
    const char* caption;
    int icon;
};
constexpr MenuButton kMenuButtons[] = {
    {2030, "Inbox", 186},          {2031, "Outbox", 187},           {2032, "Sent", 188},
    {2033, "Log", 189},            {2027, "F1 - Info", 114},        {2035, "F2 - View", 177},
    {2036, "F3 - Reply", 178},     {2037, "F4 - Forward", 179},     {2034, "F5 - New Message", 176},
    {2038, "F6 - Stationery", 161}, {2039, "F7 - Address Book", 180}, {2041, "F8 - Accounts", 182},
    {2040, "F9 - Preferences", 181}, {2044, "Run", 184},            {2043, "Watch", 183},
    {2042, "Colors", 103},         {2045, "Notes", 185},
};

const char* TooltipText(int id) {
    switch (id) {
    case 2012: return "Click here to Log-Off from Server";
    case 2013: return "Check Active Server(s)";
    case 2016: return "Add marked messages to Black List";
    case 2014: return "Delete Marked message(s) from server";
    case 2015: return "Sender is O.K. - Add to White List - Do NOT add to Address Book";
    case 2020: return "Unknown/Known split";
    case 2021: return "Unknown only";
    case 2022: return "Known only";
    case 2023: return "All in one list";
    case 2017: return "DOWNLOAD marked message(s) and store in INBOX";
    case 2024: return "Calendar/Agenda";
    case 2025: return "Zoom IN";
    case 2026: return "Zoom OUT";
    case 2029: return "End program";
    }
    return "";
}

void GiveIcon(HWND button, int icon, UINT placement) {
    SetXPButtonIcon(button, SmallIcon(icon), XPImageNormal, FALSE);
    SetXPButtonImagePlacement(button, placement, FALSE);
}

int TodaysDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wDay;
}

bool CalendarPresent() { return FileExists(AppPaths.CalendarProgramPath); }

HWND AddPicture(HWND dlg, int id, const char* bitmap, DWORD style, const ControlPlace& p) {
    return AddControl(dlg, "Static", bitmap, SS_BITMAP | SS_REALSIZECONTROL | style, p.x, p.y, p.w, p.h, id);
}

// The list view that shows a sender's photo as its background picture.
void ShowPhotoFile(HWND photoBox, const std::string& path) {
    LVBKIMAGEA image{};
    image.ulFlags = LVBKIF_SOURCE_URL;
    std::string url = path.substr(0, 260);
    image.pszImage = url.data();
    image.cchImageMax = static_cast<UINT>(url.size());
    SendMessageA(photoBox, LVM_SETBKIMAGEA, 0, reinterpret_cast<LPARAM>(&image));
}

// Every control, in the order stars, connection pictures, accounts list, background picture,
// photo box and dog, menu buttons, top row, clock, calendar, zoom, exit, header grids.
void CreateControls(HWND dlg, const MainMeasures& m) {
    const bool listAtLeft = Settings.Options.ListAtLeft != 0;
    for (const ControlPlace& p : MainControlPlaces(m, AccountCount)) {
        HWND control = nullptr;
        switch (p.id) {
        case MainId::StarLeft:
        case MainId::StarRight:
            control = AddPicture(dlg, p.id, "STAR_BMP", SS_NOTIFY, p);
            break;
        case MainId::Connected:
            control = AddPicture(dlg, p.id, "GREEN_BMP", SS_NOTIFY, p);
            ShowWindow(control, SW_HIDE);
            break;
        case MainId::NotConnected:
            control = AddPicture(dlg, p.id, "RED_BMP", 0, p);
            break;
        case MainId::AccountsGrid:
            control = AddGrid(dlg, p.id, "3, 1", WS_VSCROLL | WS_TABSTOP, p.x, p.y, p.w, p.h);
            break;
        case MainId::Background:
            control = AddPicture(dlg, p.id, BackgroundPictureName(AccountCount), SS_SUNKEN, p);
            break;
        case MainId::PhotoBox:
            control = AddControl(dlg, WC_LISTVIEWA, "", LVS_ICON | LVS_NOCOLUMNHEADER, p.x, p.y, p.w, p.h, p.id,
                                 WS_EX_STATICEDGE);
            break;
        case MainId::DogPicture:
            control = AddPicture(dlg, p.id, "DOG-ICO_BMP", 0, p);
            break;
        case MainId::Clock:
            control = AddLabel(dlg, p.id, "", p.x, p.y, p.w, p.h, SS_CENTER | SS_CENTERIMAGE);
            SetWindowLongPtrA(control, GWL_EXSTYLE, GetWindowLongPtrA(control, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
            SetWindowPos(control, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_clockFont), FALSE);
            break;
        case MainId::MainGrid:
        case MainId::KnownGrid:
            control = AddGrid(dlg, p.id, "19, 1", WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, p.x, p.y, p.w, p.h);
            break;
        default:
            control = AddButton(dlg, p.id, "", p.x, p.y, p.w, p.h);
            break;
        }
        // Hidden until the columns have swapped sides.
        if (listAtLeft && control && (IsListColumnControl(p.id) || p.id == MainId::AccountsGrid))
            ShowWindow(control, SW_HIDE);
    }

    for (const MenuButton& b : kMenuButtons) {
        HWND button = GetDlgItem(dlg, b.id);
        SetWindowTextA(button, b.caption);
        GiveIcon(button, b.icon, XPPlaceLeft | XPPlaceVCenter);
        SetXPButtonTextFormat(button, DT_VCENTER | DT_SINGLELINE, FALSE);
    }
    const struct {
        int id;
        const char* caption;
    } captions[] = {{2013, "Check"}, {2016, "BL"}, {2014, "Del"}, {2015, "WL"}, {2017, "D/L"}, {MainId::Exit, "Exit"}};
    for (const auto& c : captions) SetWindowTextA(GetDlgItem(dlg, c.id), c.caption);
    for (int i = 0; i < 4; ++i) GiveIcon(GetDlgItem(dlg, 2020 + i), 105 + i, XPPlaceHCenter | XPPlaceVCenter);
    GiveIcon(GetDlgItem(dlg, MainId::Calendar), 300 + TodaysDay(), XPPlaceHCenter | XPPlaceVCenter);
    GiveIcon(GetDlgItem(dlg, 2025), 112, XPPlaceHCenter | XPPlaceVCenter);
    GiveIcon(GetDlgItem(dlg, 2026), 113, XPPlaceHCenter | XPPlaceVCenter);
    HWND exitButton = GetDlgItem(dlg, MainId::Exit);
    GiveIcon(exitButton, 125, XPPlaceLeft | XPPlaceVCenter);
    SetXPButtonTextFormat(exitButton, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, FALSE);
    if (!CalendarPresent()) ShowWindow(GetDlgItem(dlg, MainId::Calendar), SW_HIDE);

    // A picture of the user's own replaces the built-in background.
    HWND background = GetDlgItem(dlg, MainId::Background);
    if (background && FileExists(AppPaths.BackgroundPicturePath)) {
        HANDLE picture = LoadImageA(nullptr, AppPaths.BackgroundPicturePath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        if (picture) {
            HANDLE old = reinterpret_cast<HANDLE>(SendMessageA(background, STM_SETIMAGE, IMAGE_BITMAP,
                                                               reinterpret_cast<LPARAM>(picture)));
            if (old && old != picture) DeleteObject(old);
        }
    }

    HWND photoBox = GetDlgItem(dlg, MainId::PhotoBox);
    ShowPhotoFile(photoBox, AppPaths.NoPhotoPicturePath);
    const bool noPhoto = Settings.Options.DoNotShowPhoto != 0;
    ShowWindow(photoBox, noPhoto ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dlg, MainId::DogPicture), noPhoto ? SW_SHOW : SW_HIDE);
}

void AddTooltips(HWND dlg) {
    DialogTooltipWindow(dlg);
    PumpMessages(5);
    for (int id = 2012; id <= 2045; ++id)
        if (GetDlgItem(dlg, id)) AddTooltip(dlg, id);
}

// At start: a reminder of unsent mail, or, with an empty outbox, away with the blind-copy lists
// that the last group mailing left.
void RemindOfOutbox(HWND dlg) {
    const int unsent = CountOutboxMessages();
    if (unsent >= 1) {
        ShowMessage(OutboxReminderText(unsent), MB_ICONINFORMATION, ProgramTitle, dlg);
        return;
    }
    for (int n = 1;; ++n) {
        const std::string list = ProgramFolder + "OM_Data\\OM_Groups\\BCCSL" + std::to_string(n) + ".TXT";
        if (!FileExists(list)) break;
        DeleteFileA(list.c_str());
    }
}

void SetMainKeys(HWND dlg) {
    SetDialogKeys(dlg, {
                           {VK_F1, CmdKeyInfo},
                           {VK_F2, CmdKeyView},
                           {VK_F3, CmdKeyReply},
                           {VK_F4, CmdKeyForward},
                           {VK_F5, CmdKeyNewMessage},
                           {VK_F6, CmdKeyStationery},
                           {VK_F7, CmdKeyAddressBook},
                           {VK_F8, CmdKeyAccounts},
                           {VK_F9, CmdKeyPreferences},
                           {VK_F10, CmdScreenCapture},
                           {VK_ESCAPE, CmdClose},
                           {VK_DELETE, CmdKeyDelete},
                           {'L', CmdKeySearch, FCONTROL},
                           {VK_SPACE, CmdKeyClick, FCONTROL},
                           {VK_RETURN, CmdKeyEnter},
                       });
}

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

void PlaceWindow(HWND dlg, const MainWindowStart& start) {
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

void BuildWindow(HWND dlg, const MainWindowStart& start) {
    MainWindow = dlg;
    ExitConfirmed = 0;
    g_background = CreateSolidBrush(Settings.Colors.MainBorderColor);
    g_clockFont = CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    SetWindowTextA(dlg, start.caption.c_str());
    PlaceWindow(dlg, start);
    SetWindowIcon(dlg, 1024);
    MeasureWindow(dlg);
    CreateControls(dlg, ComputeMainMeasures(MainGeometry.Size.cx, MainGeometry.Size.cy, GetSystemMetrics(SM_CYCAPTION)));
    AddTooltips(dlg);
    RemindOfOutbox(dlg);
    SetMainKeys(dlg);
    if (g_windowReady) g_windowReady();
}

void StartClock(HWND dlg) {
    ClockStop = 0;
    ClockRefresh = 1;
    HANDLE thread = CreateThread(nullptr, 0, ClockThread, dlg, 0, nullptr);
    if (thread) CloseHandle(thread);
}

bool AnyActiveAccount() {
    for (int n = 1; n <= CountAccountRecords(); ++n)
        if (ReadAccountRecord(n) && CurrentAccountRecord.Active[0] == '1') return true;
    return false;
}

bool IsLetterPackage(const std::string& path) {
    const size_t n = path.size();
    return n >= 4 && (path.compare(n - 4, 4, ".omf") == 0 || path.compare(n - 4, 4, ".imf") == 0);
}

// The window's own start: clock, grids, cursor, layout, and the first work of the run.
void StartWindow(HWND dlg) {
    StartClock(dlg);
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    BuildMainHeaderGrid(dlg, MainId::MainGrid);
    BuildKnownHeaderGrid(dlg, MainId::KnownGrid);
    const bool listAtLeft = Settings.Options.ListAtLeft != 0;
    if (!Settings.Options.NoAutoCursor) {
        const int x = listAtLeft ? MainGeometry.Size.cx - 10 - MainGeometry.MenuColumnWidth / 2 : MainGeometry.MenuColumnWidth / 2 + 10;
        MoveCursorToButton(dlg, x, 80, 0);
    }
    if (listAtLeft) LayoutMainWindow(0);
    if (Settings.Options.RunAtStartUp && AnyActiveAccount()) {
        CheckAllAccounts();
    } else if (!CommandLine.empty()) {
        if (IsLetterPackage(CommandLine)) {
            ComposeIsNewMessage = 0;
            OpenComposeWindow(dlg);
        } else {
            CommandLine.clear();
        }
    } else {
        SetFocus(GetDlgItem(dlg, MainId::AccountsGrid));
    }
}

void RemoveTrayIcon(HWND dlg) {
    if (!g_trayIconShown) return;
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = dlg;
    data.uID = kTrayIconId;
    Shell_NotifyIconA(NIM_DELETE, &data);
    g_trayIconShown = false;
}

// Minimising puts the window into the notification area instead.
void HideInTray(HWND dlg) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = dlg;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = TrayIconMessage;
    data.hIcon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1024), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    lstrcpynA(data.szTip, "Ostra Mail", sizeof data.szTip);
    g_trayIconShown = Shell_NotifyIconA(NIM_ADD, &data) != 0;
    if (data.hIcon) DestroyIcon(data.hIcon);
    // Without a notification area the window would be lost: it is then minimised as usual.
    ShowWindow(dlg, g_trayIconShown ? SW_HIDE : SW_MINIMIZE);
}

void ShowFromTray(HWND dlg) {
    RemoveTrayIcon(dlg);
    ShowWindow(dlg, SW_SHOW);
}

void TrayMenu(HWND dlg) {
    SetForegroundWindow(dlg);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, CmdTrayShow, "&Show Ostra Mail");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, CmdTrayExit, "E&xit");
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, dlg, nullptr);
    PostMessageA(dlg, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void OnTrayMessage(HWND dlg, LPARAM lParam) {
    if (IsWindowVisible(dlg)) return;
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDBLCLK: ShowFromTray(dlg); break;
    case WM_RBUTTONDOWN: TrayMenu(dlg); break;
    }
}

// Every ending passes here: the clock stops and the window's place is kept for the next run.
// The clock thread is not waited for: its last write to a window that is gone does nothing.
void CloseMainWindow(HWND dlg) {
    ClockStop = 1;
    RECT r;
    if (GetWindowRect(dlg, &r)) {
        SetMainWindowPlace(std::to_string(r.top), std::to_string(r.left));
    }
    RemoveTrayIcon(dlg);
    EndDialog(dlg, 0);
}

void OnCommand(HWND dlg, WORD id, WORD code) {
    if (RunMainCommand(dlg, id, code)) return;
    switch (id) {
    case CmdScreenCapture:
        CaptureDialog(dlg);
        return;
    case MainId::Calendar:
        if (code == BN_CLICKED) ShowCalendar();
        return;
    case CmdTrayShow:
        ShowFromTray(dlg);
        Sleep(100);
        return;
    case CmdTrayExit:
        RemoveTrayIcon(dlg);
        SendMessageA(dlg, WM_CLOSE, 0, 0);
        return;
    }
}

INT_PTR NotifyResult(HWND dlg, LRESULT result) {
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR OnNotify(HWND dlg, LPARAM lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
    switch (header->idFrom) {
    case MainId::AccountsGrid: return NotifyResult(dlg, AccountsGridClick(record));
    case MainId::KnownGrid: return NotifyResult(dlg, KnownHeaderGridClick(record));
    case MainId::MainGrid: return NotifyResult(dlg, MainHeaderGridClick(record));
    }
    AnswerTooltip(lParam, [](int id) { return std::string(TooltipText(id)); });
    return FALSE;
}

INT_PTR CALLBACK MainWindowProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        BuildWindow(dlg, *reinterpret_cast<const MainWindowStart*>(lParam));
        StartWindow(dlg);
        return FALSE;
    case WM_CLOSE:
        CloseMainWindow(dlg);
        return TRUE;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Refused while the pending marks keep the window open.
            return !ExitConfirmed && !TestPendingMarks(1);
        case SC_MINIMIZE:
            HideInTray(dlg);
            return TRUE;
        }
        return FALSE;
    case TrayIconMessage:
        OnTrayMessage(dlg, lParam);
        return TRUE;
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(g_background);
    case WM_DESTROY:
        RemoveTrayIcon(dlg);
        if (g_background) DeleteObject(g_background);
        if (g_clockFont) DeleteObject(g_clockFont);
        g_background = nullptr;
        g_clockFont = nullptr;
        return FALSE;
    case WM_NOTIFY:
        return OnNotify(dlg, lParam);
    case WM_COMMAND:
        OnCommand(dlg, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam, {{2000, 2002, 28, 29}, {2003, 2010, 26, 27}});
    return FALSE;
}

// A first run: no account yet. Asks until the user enters one or gives up; true when there is one.
bool EnsureAccounts() {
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
    for (int n = 1; n <= CountAccountRecords() && ReadAccountRecord(n); ++n) {
        titles.push_back(AccountFieldText(CurrentAccountRecord.Title));
        servers.push_back(ansi::Lower(AccountFieldText(CurrentAccountRecord.SmtpServer)));
    }
    AlignAddressBook(AppPaths.AddressBookPath, titles, servers);
}

// The window's size from OMSIZE, cut to the screen, and its place from MainLeft and MainTop.
MainWindowStart PlanWindow() {
    HDC screen = GetDC(nullptr);
    MainGeometry.ScreenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT work{};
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
    SetMainWindowSize(size.letter);
    MainWindowStart start{};
    start.caption = MainWindowCaption(ProgramTitle);
    start.fit = FitMainWindow(size, facts);
    if (start.fit.wideLaptopCase) {
        std::string top = Settings.Save.MainTop, left = Settings.Save.MainLeft;
        KeepWideLaptopWindowOnScreen(top, left);
        SetMainWindowPlace(top, left);
    }
    start.x = LeadingNumber(Settings.Save.MainLeft);
    start.y = LeadingNumber(Settings.Save.MainTop);
    start.width = start.fit.width;
    start.height = start.fit.height;
    start.placement = {0, 0, work.right, work.bottom};
    return start;
}

}  // namespace

void OpenMainWindow(HWND parent, std::function<void()> releaseStartMarker) {
    g_windowReady = std::move(releaseStartMarker);
    if (!EnsureAccounts()) {
        // This copy gives up: a later start must not wait for it.
        if (g_windowReady) g_windowReady();
        return;
    }
    LoadAccounts();
    AlignAddressBookWithAccounts();
    MainWindowStart start = PlanWindow();
    DialogFrame frame{start.caption, start.x, start.y, start.width, start.height,
                      WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN |
                          WS_CLIPSIBLINGS,
                      WS_EX_APPWINDOW};
    RunModalDialog(parent, frame, MainWindowProc, reinterpret_cast<LPARAM>(&start));
    MainWindow = nullptr;
}

void LayoutMainWindow(int redraw) {
    HWND dlg = MainWindow;
    if (!dlg) return;
    std::vector<ControlPlace> places;
    for (int id = 2000; id <= 2060; ++id) {
        HWND control = GetDlgItem(dlg, id);
        if (!control) continue;
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        places.push_back({id, r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    const bool listAtLeft = Settings.Options.ListAtLeft != 0;
    SwapMainColumns(places, listAtLeft);
    for (const ControlPlace& p : places) MoveWindow(GetDlgItem(dlg, p.id), p.x, p.y, p.w, p.h, FALSE);
    if (redraw) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        return;
    }
    if (!listAtLeft) return;
    for (const ControlPlace& p : places) {
        if (p.id == MainId::Connected || p.id == MainId::PhotoBox || p.id == MainId::DogPicture) continue;
        if (p.id == MainId::Calendar && !CalendarPresent()) continue;
        ShowWindow(GetDlgItem(dlg, p.id), SW_SHOW);
    }
    const bool noPhoto = Settings.Options.DoNotShowPhoto != 0;
    ShowWindow(GetDlgItem(dlg, MainId::PhotoBox), noPhoto ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dlg, MainId::DogPicture), noPhoto ? SW_SHOW : SW_HIDE);
}

void FitAccountsList() {
    HWND dlg = MainWindow;
    if (!dlg) return;
    const MainMeasures m = ComputeMainMeasures(MainGeometry.Size.cx, MainGeometry.Size.cy, GetSystemMetrics(SM_CYCAPTION));
    const std::vector<ControlPlace> places = MainControlPlaces(m, AccountCount);
    auto placeOf = [&](int id) -> const ControlPlace* {
        for (const ControlPlace& p : places)
            if (p.id == id) return &p;
        return nullptr;
    };
    auto leftOf = [&](HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return static_cast<int>(r.left);
    };
    HWND grid = GetDlgItem(dlg, MainId::AccountsGrid);
    const ControlPlace* list = placeOf(MainId::AccountsGrid);
    if (!grid || !list) return;
    const int left = leftOf(grid);
    SetWindowPos(grid, nullptr, left, list->y, list->w, list->h, SWP_NOZORDER | SWP_NOACTIVATE);

    HWND background = GetDlgItem(dlg, MainId::Background);
    const ControlPlace* picture = placeOf(MainId::Background);
    if (!picture) {
        if (background) ShowWindow(background, SW_HIDE);
        return;
    }
    if (!background) {
        ControlPlace p = *picture;
        p.x = left;
        background = AddPicture(dlg, MainId::Background, BackgroundPictureName(AccountCount), SS_SUNKEN, p);
    } else if (!FileExists(AppPaths.BackgroundPicturePath)) {
        HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), BackgroundPictureName(AccountCount), IMAGE_BITMAP, 0, 0, 0);
        HANDLE old = reinterpret_cast<HANDLE>(
            SendMessageA(background, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
        if (old && old != bitmap) DeleteObject(old);
    }
    SetWindowPos(background, nullptr, left, picture->y, picture->w, picture->h, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(background, SW_SHOW);
    InvalidateRect(dlg, nullptr, TRUE);
}

DWORD WINAPI ClockThread(void* mainWindow) {
    HWND dlg = static_cast<HWND>(mainWindow);
    CoInitialize(nullptr);
    int shownMinute = -1;
    WORD shownDay = 0;
    while (!ClockStop) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        const int minute = now.wHour * 60 + now.wMinute;
        if (minute != shownMinute || ClockRefresh.exchange(0)) {
            shownMinute = minute;
            SetDlgItemTextA(dlg, MainId::Clock, ClockText(now.wHour, now.wMinute, Settings.Options.TIME24 != 0).c_str());
        }
        if (now.wDay != shownDay) {
            // The first pass only notes the day: the button got today's icon when it was made.
            if (shownDay != 0) {
                HWND button = GetDlgItem(dlg, MainId::Calendar);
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

void ShowCalendar() {
    const std::string& program = AppPaths.CalendarProgramPath;
    const std::string folder = program.substr(0, program.find_last_of('\\') + 1);
    SetCurrentDirectoryA(folder.c_str());
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
