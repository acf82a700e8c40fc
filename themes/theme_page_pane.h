#pragma once
// The hosted browser of the theme windows' page panes: the page shown (NAVIGATE, then REFRESH),
// and whether the control can show pages at all.
#include <windows.h>
#include <oaidl.h>

#include <string>

// The browser control of the "AtlAxWin" pane, shown `path`: NAVIGATE, a pause of `pause` ms,
// REFRESH, another pause. Null, and nothing shown, when the pane holds no control or the control
// has no document to show the page in (a browser without its rendering engine). The caller
// releases it.
IDispatch* OpenPageInPane(HWND pane, const std::string& path, DWORD pause);

// NAVIGATE to `path`, a pause, REFRESH and a pause, on a control OpenPageInPane gave.
void ShowPageAgain(IDispatch* browser, const std::string& path, DWORD pause);
