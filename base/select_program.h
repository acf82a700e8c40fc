#pragma once
// The Select Program dialog: the graphics programs of om_capt.dat, from which the settings
// window's Graphics Viewer is chosen.
#include <windows.h>

struct SelectProgramOutcome {
    int SelectProgramChanged = 0;  // 1 when Add or Remove changed the list
};
// Modal over the owner. A chosen program becomes [Graphics] Program and is shown in the owner's
// viewer box (control 8908) when it has one.
SelectProgramOutcome ShowSelectProgram(HWND owner);

namespace SelectProgramId {
enum : int { Grid = 3604, Ok = 3605, Add = 3606, Remove = 3607, ViewerBox = 8908 };
}
