#pragma once
// A window of the test's own standing in for the main window: the control classes, a fresh temp
// folder, the main window's measures, a popup dialog the size of the screen, and the clock, the
// accounts list and the two header lists at their places.
#include <windows.h>
#include <string>
#include "base/main_window_state.h"
#include "egrid32pro.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace stand_in {

// A dialog procedure that only accepts the dialog.
inline INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Registers the grid and button classes and makes the brushes; the grid class's registration
// result (0 when it failed).
inline int RegisterControls() {
    const int grid = REGISTEREGPCLASS("EGRID32");
    RegisterXPButtonClass();
    CreateBrushTable();
    return grid;
}

// Makes a fresh temp folder and sets `folder` to its path (ending in a backslash).
inline bool MakeTempFolder(std::string& folder) {
    folder = testing_support::NewTempFolderPath();
    return CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
}

// The measures of a 1280 x 1024 main window; `withThird` also sets the third that sizes the
// accounts list.
inline void SetMainMeasures(bool withThird = true) {
    MainGeometry.Size = {1280, 1024};
    MainGeometry.MenuColumnWidth = 246;
    if (withThird) MainGeometry.Third = 334;
    MainGeometry.ButtonAreaHeight = 525;
}

// A visible popup dialog of 1280 x 1000 at the top left of the screen.
inline HWND OpenDialog(const char* caption, DLGPROC proc = QuietProc) {
    DialogFrame frame{caption, 0, 0, 1280, 1000, WS_POPUP | WS_VISIBLE, 0};
    return CreateModelessDialog(nullptr, frame, proc, 0);
}

// The clock label showing `time`.
inline HWND AddClock(HWND dlg, const char* time) { return AddLabel(dlg, MainId::Clock, time, 10, 900, 80, 20); }

// The empty accounts list at the top of the menu column.
inline HWND AddAccountsGrid(HWND dlg, int height) { return AddGrid(dlg, MainId::AccountsGrid, "3, 1", WS_VSCROLL, 10, 13, 241, height); }

// The empty header lists: the main one and below it the known senders' one.
inline void AddHeaderGrids(HWND dlg, int mainHeight = 300, int knownTop = 354, int knownHeight = 605) {
    AddGrid(dlg, MainId::MainGrid, "19, 1", WS_VSCROLL, 262, 45, 1008, mainHeight);
    AddGrid(dlg, MainId::KnownGrid, "19, 1", WS_VSCROLL, 262, knownTop, 1008, knownHeight);
}

// Sets the two header lists up as the program does.
inline void BuildHeaderGrids(HWND dlg) {
    BuildMainHeaderGrid(dlg, MainId::MainGrid);
    BuildKnownHeaderGrid(dlg, MainId::KnownGrid);
}

}  // namespace stand_in
