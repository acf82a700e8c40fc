/*
 * Shows a modal message box over the given parent and returns once it is closed.
 */
#include "receive/main_window.h"

void OpenMainWindow(HWND parent) { MessageBoxA(parent, "Ostra Mail VOVU", "Ostra Mail VOVU", MB_OK); }
