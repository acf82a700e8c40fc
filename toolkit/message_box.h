#pragma once
#include <windows.h>
#include <string>

// The program's message box: returns the pressed button's code (1 OK, 2 Cancel, 6 Yes, 7 No).
int ShowMessage(const std::string& text, UINT flags, const std::string& caption, HWND owner);
