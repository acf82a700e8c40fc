#pragma once
// F10 of every window: the window's screen image saved through the graphics viewer, with the
// capture dialog when the viewer is i_view32.exe, else as a bitmap the viewer opens.
#include <windows.h>
#include <string>

// Writes the window's screen image to path as a 32-bit bitmap file (rows bottom-up): 1 when
// written, 0 for a window that does not exist or a failure, which is reported ("Error: ", the
// error number, a line break and the path).
int SaveWindowBitmap(HWND window, const std::string& path);

// Captures the window (start-up installs it as the dialogs' F10 handler). Without the viewer of
// [Graphics] Program it says "Screen capture program is not installed...".
void ShowScreenCapture(HWND window);

// The capture dialog's controls.
namespace ScreenCaptureId {
enum : int {
    FolderLabel = 10101, FileLabel = 10102, NumberLabel = 10103, NextLabel = 10104, SizeLabel = 10105,
    Full = 10106, FullLabel = 10107, ThreeQuarters = 10108, ThreeQuartersLabel = 10109, Half = 10110,
    HalfLabel = 10111, Quarter = 10112, QuarterLabel = 10113, Percent = 10114, PercentLabel = 10115,
    Size = 10116, Clipboard = 10117, ClipboardNote = 10118, ViewerOnly = 10119, ViewerOnlyNote = 10120,
    CustomLabel = 10121, PercentSign = 10122, CustomSizeLabel = 10123, WidthLabel = 10124, WidthPx = 10125,
    HeightLabel = 10126, HeightPx = 10127, KeepAspect = 10128, KeepAspectLabel = 10129,
    ClipboardLabel = 10130, ViewerOnlyLabel = 10131,
    FolderBox = 10135, FileBox = 10136, AddNumber = 10137, NumberBox = 10138, PercentBox = 10139,
    WidthBox = 10140, HeightBox = 10141, FolderButton = 10144, View = 10145, Ok = 10146, Cancel = 10147,
};
}

// The clock of the capture's waits, for tests (no real waits); null puts the system's back.
struct CaptureClock {
    unsigned (*ticks)();      // milliseconds, as GetTickCount
    int (*secondOfDay)();     // the local clock's second of the day
    void (*wait)(unsigned milliseconds);
};
void SetCaptureClock(const CaptureClock* clock);
