#pragma once
// The mail watch: the Active accounts checked in cycles while the main window is hidden and a
// small status window stays on top; new or matching mail is announced with a sound.
#include <windows.h>
#include <array>
#include <string>

// The watch's state for the run (WatchRunning itself is ProgressWindows.WatchRunning).
struct MailWatchState {
    std::array<std::string, 3> WatchWords;  // the dialog's word fields, never written to a file
    int WatchStatusOpen = 0;                 // 1 while the status window is open
    int WatchCheckingNow = 0;                // 1 while a cycle logs in and fetches
    HWND WatchStatusWindow = nullptr;
};
extern MailWatchState MailWatch;

// The main window's Watch button: StartWatchMode, then the keyboard to the accounts grid.
void WatchButtonClick();
// Ends a running watch, or asks for the options and runs the watch until it ends.
void StartWatchMode();
// When the status window is open: ends it and waits 100 ms (main window closing, Exit).
void CloseWatchStatusWindow();
