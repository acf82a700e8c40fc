#pragma once
#include <windows.h>

// Builds and runs the main window; its modal loop is the program's main loop.
void OpenMainWindow(HWND parent);
