#pragma once
// The three progress windows: POP3 (lines 3801-3803, bar 3806, Stop 3807), message (lines
// 3901-3903, bar 3906, Stop 3907) and sending (lines 4001-4003, bar 4006). Each lives beside its
// caller's loop; the loops let window messages through so that Stop is seen.
#include <windows.h>
#include <string>

// Set while the mail watch runs: the POP3 progress window then stays away.
extern int WatchRunning;
// The message preview window when one is open (progress windows centre over it), else 0.
extern HWND PreviewWindow;

extern HWND Pop3ProgressWindow;
extern int Pop3ProgressOpen;
extern int StopRequest;
void ShowPop3Progress();
void SetPop3Progress(int level, const std::string& text);
void HidePop3Progress();

extern HWND MessageProgressWindow;
extern int MessageProgressOpen;
extern int MessageStopRequest;
extern int OfferMessageStop;
void ShowMessageProgress();
void SetMessageProgress(int level, const std::string& text);
void HideMessageProgress();

extern HWND SendingProgressWindow;
void ShowSendingProgress(HWND parent);

// "BAR000_BMP" .. "BAR100_BMP" for a percentage (capped at 100, below 10 changes nothing).
std::string ProgressBarResourceName(int percentage);
void SetProgressBar(HWND window, int barControl, int percentage);
