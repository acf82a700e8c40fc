#pragma once
#include <windows.h>

// Shows the message in the working copy of CurrentMessage (an attached message; the raw copy
// keeps the message that carries it) in the attached-message window over the owner, modally.
void OpenAttachedMessageWindow(HWND owner);
