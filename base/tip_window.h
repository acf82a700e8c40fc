#pragma once
// The tip window: a longer help or warning text under its title, read aloud on F12. The warning
// titled "GMAIL MESSAGES" offers to switch itself off (the NoGMailWarning setting).
#include <windows.h>
#include <string>

// Shows the tip (TipTitle, TipText) over the owner, centred over the main window, modal. With the
// title "GMAIL MESSAGES" while NoGMailWarning is 0 it carries the check box, whose state OK (only
// OK) stores in NoGMailWarning.
void ShowTipWindow(HWND owner, const std::string& title, const std::string& text);

namespace TipId {
enum : int { Title = 7701, Frame = 7702, Text = 7703, CheckLabel = 7704, Check = 7705, Ok = 7710 };
}
