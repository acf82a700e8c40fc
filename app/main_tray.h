#pragma once
// The main window in the notification area: minimising puts it there, a double click or the
// icon's menu brings it back.
#include <windows.h>

// The notification-area icon's callback message and its menu commands.
constexpr UINT TrayIconMessage = WM_USER + 400;  // 1424
constexpr WORD CmdTrayShow = 1426;
constexpr WORD CmdTrayExit = 1432;

// Minimising: the icon is added and the window hidden (minimised as usual without a
// notification area).
void HideInTray(HWND mainWindow);
// The icon goes (when it is there) and the window shows again.
void ShowFromTray(HWND mainWindow);
void RemoveTrayIcon(HWND mainWindow);
// TrayIconMessage: while the window is hidden, a double click shows it and a right click opens
// the icon's menu.
void OnTrayMessage(HWND mainWindow, LPARAM lParam);
