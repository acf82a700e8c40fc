#include "receive/progress_windows.h"

int WatchRunning = 0;
HWND PreviewWindow = nullptr;
HWND Pop3ProgressWindow = nullptr;
int Pop3ProgressOpen = 0;
int StopRequest = 0;
HWND MessageProgressWindow = nullptr;
int MessageProgressOpen = 0;
int MessageStopRequest = 0;
int OfferMessageStop = 0;
HWND SendingProgressWindow = nullptr;

// The windows are being built: nothing is shown yet.
void ShowPop3Progress() {}
void SetPop3Progress(int, const std::string&) {}
void HidePop3Progress() {}
void ShowMessageProgress() {}
void SetMessageProgress(int, const std::string&) {}
void HideMessageProgress() {}
void ShowSendingProgress(HWND) {}
std::string ProgressBarResourceName(int) { return ""; }
void SetProgressBar(HWND, int, int) {}
