/*
 * Keeps the main window's icon in the notification area and moves the window between there and the
 * screen. Hiding adds the icon first and then hides the window; showing removes the icon first.
 * The trayIconShown flag in the window's state records whether the icon exists.
 */
#include "app/main_tray.h"
#include <shellapi.h>
#include "app/main_state.h"
#include "toolkit/dialog.h"

namespace {

constexpr UINT kTrayIconId = 1;

void TrayMenu(HWND dlg) {
    // The window must be in the foreground, or the menu would stay open when the user clicks
    // elsewhere; the WM_NULL posted after it belongs to the same rule. The choice arrives at the
    // window as a WM_COMMAND.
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

}  // namespace

void RemoveTrayIcon(HWND dlg) {
    MainWindowState* state = WindowState<MainWindowState>(dlg);
    // The flag makes a repeated call harmless, as when closing and WM_DESTROY both come here.
    if (!state || !state->trayIconShown) return;
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = dlg;
    data.uID = kTrayIconId;
    Shell_NotifyIconA(NIM_DELETE, &data);
    state->trayIconShown = false;
}

void HideInTray(HWND dlg) {
    MainWindowState* state = WindowState<MainWindowState>(dlg);
    if (!state) return;
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = dlg;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = TrayIconMessage;
    data.hIcon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1024), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    lstrcpynA(data.szTip, "Ostra Mail", sizeof data.szTip);
    state->trayIconShown = Shell_NotifyIconA(NIM_ADD, &data) != 0;
    // The shell keeps its own copy of the icon, so this one can go at once.
    if (data.hIcon) DestroyIcon(data.hIcon);
    // Without a notification area the window would be lost: it is then minimised as usual.
    ShowWindow(dlg, state->trayIconShown ? SW_HIDE : SW_MINIMIZE);
}

void ShowFromTray(HWND dlg) {
    RemoveTrayIcon(dlg);
    ShowWindow(dlg, SW_SHOW);
}

void OnTrayMessage(HWND dlg, LPARAM lParam) {
    if (IsWindowVisible(dlg)) return;
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDBLCLK: ShowFromTray(dlg); break;
    case WM_RBUTTONDOWN: TrayMenu(dlg); break;
    }
}
