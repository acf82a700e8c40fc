#pragma once
#include <windows.h>

// Gives a rich edit control the object callback (pictures, context menu); the control's answer,
// non-zero on success.
LRESULT InstallRichEditOleCallback(HWND richEdit);
