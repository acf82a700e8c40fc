#pragma once
// The commands of the main window in one table: its buttons, its keys, the Ctrl+L entries and the
// notification-area menu. A button acts on a click only; the key and Ctrl+L roads to the same
// command do the same work but leave the keyboard focus where it is, while the buttons of the
// commands that open another window give it back to the accounts list.
#include <windows.h>
#include <span>
#include <string>
#include <vector>
#include "toolkit/dialog.h"

// Command numbers of the main window's keys.
enum : WORD {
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
    CmdSearchNotes = 1034,     // the Ctrl+L entry of Notes (its button also gives the focus back)
};

// The table: one row per command.
std::span<const CommandRow> MainCommands();

// Runs the row of a WM_COMMAND as the window's host does (a click or a key; other notifications
// of a row's control do nothing), for a window made without the table; false when no row has
// the id.
bool RunMainCommand(HWND mainWindow, WORD id, WORD code);

// The workers, for the table and other callers.
void ShowAccountsCommand();
// F7: the address book (the photo box shows the default photo afterwards).
void ShowAddressBookCommand();
void NewMessage();
// F6: a new message opened as stationery; the main window comes to the front afterwards.
void NewStationery();
void ShowHelp();
// F9: the settings window; its Message Rules button opens the rules next.
void ShowPreferences();
// Colors: the colours and fonts window over the main window.
void ShowColors();
void ShowLog();
// Run: the RUN list over the main window; its command is run with the shell, the main window
// first leaving the topmost band.
void ShowRunList();
// Either star: the credits window; the main window comes to the front afterwards.
void ShowCredits();
void ShowNotes();
// Starts the calendar program from its own folder, not waited for.
void ShowCalendar();
// Zoom of the header grids, 100 to 390 per cent in steps of 10; both repaint the grids.
void ZoomIn();
void ZoomOut();
// The Zoom a zoom command leaves: below 100 counts as 100; step +10 or -10 within 100 to 390.
int NextZoom(int zoom, int step);
// Delete key: the chosen row of each header grid gets the "Del" mark, or loses it.
void ToggleDeleteMarks();
// Ctrl+L: the command search over the table's entries, then the chosen one's worker.
void SearchMainCommands(HWND mainWindow);
// The worker of command search entry `number`; false (nothing run) for a number without an entry.
bool RunMainSearchEntry(HWND mainWindow, int number);
// The entries' names and keys as the search lists them.
void FillMainCommandLists(std::vector<std::string>& names, std::vector<std::string>& keys);
// Exit button and Esc: the pending marks may keep the window open.
void ExitProgram(HWND mainWindow);
// Gives the accounts list the height for AccountCount accounts and the background picture below
// it what is left, after the accounts have changed. The list keeps its side of the window.
void FitAccountsList();
