#pragma once
// The two progress windows of receiving: POP3 (lines 3801-3803, bar 3806, Stop 3807) and message
// (lines 3901-3903, bar 3906, Stop 3907). Each lives beside its caller's loop; the loops let
// window messages through so that Stop is seen. (The sending window, lines 4001-4003 and bar
// 4006, is send/sending_progress_window.h.)
#include <windows.h>
#include <string>

// The windows and the flags their loops and buttons share, one set for the program.
struct ProgressWindowFlags {
    // Set while the mail watch runs: the POP3 progress window then stays away.
    int WatchRunning = 0;
    // The message preview window when one is open (progress windows centre over it), else 0.
    HWND PreviewWindow = nullptr;

    HWND Pop3ProgressWindow = nullptr;
    int Pop3ProgressOpen = 0;
    int StopRequest = 0;  // Stop or Esc of the POP3 window: the loop ends at its next test

    HWND MessageProgressWindow = nullptr;
    int MessageProgressOpen = 0;
    int MessageStopRequest = 0;  // Stop of the message window
};
extern ProgressWindowFlags ProgressWindows;

void ShowPop3Progress();
void SetPop3Progress(int level, const std::string& text);
void HidePop3Progress();

// OfferMessageStop 1: the window has a Stop button. Opening clears MessageStopRequest.
void ShowMessageProgress(int OfferMessageStop = 0);
void SetMessageProgress(int level, const std::string& text);
void HideMessageProgress();

// The bar pictures: toolkit/progress_bar.h.
#include "toolkit/progress_bar.h"
