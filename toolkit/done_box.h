#pragma once
#include <windows.h>

// The small modal "Done!" notice over the owner; returns when OK is pressed.
void ShowDoneBox(HWND owner);
