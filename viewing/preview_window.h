#pragma once
#include <windows.h>

// Shows CurrentMessage in the modal preview window; returns when it has closed, leaving
// ViewerRequest for the opener.
void OpenPreviewWindow(HWND owner);
