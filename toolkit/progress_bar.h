#pragma once
// The bar picture of the progress windows: a static control showing "BAR000_BMP" to
// "BAR100_BMP".
#include <windows.h>
#include <string>

// "BAR000_BMP" .. "BAR100_BMP" for a percentage (capped at 100, below 10 changes nothing).
std::string ProgressBarResourceName(int percentage);
// Shows the bar control of the window with the picture of the percentage.
void SetProgressBar(HWND window, int barControl, int percentage);
// The bitmap the bar shows goes with its window: call it when the window is destroyed.
void FreeProgressBar(HWND window, int barControl);
