#pragma once
// The commands of the main window: its buttons, its keys and the notification-area menu. Each
// button acts on a click only; the key road to the same command does the same work.
#include <windows.h>
#include <string>
#include <vector>

// Command numbers of the main window's keys.
enum : WORD {
    CmdKeyInfo = 1001,         // F1
    CmdKeyView = 1002,         // F2
    CmdKeyReply = 1003,        // F3
    CmdKeyForward = 1005,      // F4
    CmdKeyDelete = 1020,       // Delete
    CmdKeySearch = 1022,       // Ctrl+L
    CmdKeyClick = 1023,        // Ctrl+Space
    CmdKeyEnter = 1028,        // Enter
    CmdKeyNewMessage = 1029,   // F5
    CmdKeyStationery = 1030,   // F6
    CmdKeyAddressBook = 1031,  // F7
    CmdKeyPreferences = 1032,  // F9
    CmdKeyAccounts = 1033,     // F8
};

// Runs the command of a WM_COMMAND that reached the main window; false when it is none of the
// commands handled here.
bool RunMainCommand(HWND mainWindow, WORD id, WORD code);

// The workers, for the buttons, the keys and other callers.
void ShowAccountsCommand();
void NewMessage();
// F6: a new message opened as stationery; the main window comes to the front afterwards.
void NewStationery();
void ShowHelp();
void ShowLog();
void ShowNotes();
// Zoom of the header grids, 100 to 390 per cent in steps of 10; both repaint the grids.
void ZoomIn();
void ZoomOut();
// The Zoom a zoom command leaves: below 100 counts as 100; step +10 or -10 within 100 to 390.
int NextZoom(int zoom, int step);
// Delete key: the chosen row of each header grid gets the "Del" mark, or loses it.
void ToggleDeleteMarks();
// Ctrl+L: the command search over the main window's commands, then the chosen one's worker.
void SearchMainCommands();
// The worker of command search entry `number`; false (nothing run) for a number without an entry.
bool RunMainSearchEntry(int number);
// The entries' names and keys as the search lists them.
void FillMainCommandLists(std::vector<std::string>& names, std::vector<std::string>& keys);
// Exit button and Esc: the pending marks may keep the window open.
void ExitProgram(HWND mainWindow);
