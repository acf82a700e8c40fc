#pragma once
#include <windows.h>

// The small modal "Done!" notice, centred over the main window with or without an owner;
// returns when OK is pressed. Its text takes the editor font size of the settings.
void ShowDoneBox(HWND owner);

// Its controls.
namespace DoneBoxId {
enum : int { Frame = 8001, Text = 8002, Ok = 8004 };
}
