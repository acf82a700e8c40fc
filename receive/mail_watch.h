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
    // The module whose bitmaps the status window shows; the program's own when null.
    HMODULE WatchPictureModule = nullptr;
};
extern MailWatchState MailWatch;

// The status window's controls.
namespace WatchStatusId {
constexpr int List = 4451, Picture = 4454;
}

// The main window's Watch button: StartWatchMode, then the keyboard to the accounts grid.
void WatchButtonClick();
// Ends a running watch (at its next test); otherwise asks for the options and runs the watch
// until it ends.
void StartWatchMode();
// When the status window is open: ends it and waits 100 ms (main window closing, Exit).
void CloseWatchStatusWindow();

// What a cycle found, handed to the follower tests install.
struct WatchCycleReport {
    int cycle = 0;             // from 1
    bool alert = false;        // the count changed (and in word mode a row held a word)
    bool match = false;        // a row held a watched word
    bool alertGiven = false;   // the alert was given: not in the first cycle
};
// Called once the cycle's check is over, just before its pause; null for none.
using WatchCycleFollower = void (*)(const WatchCycleReport& report);
void SetWatchCycleFollower(WatchCycleFollower follower);
