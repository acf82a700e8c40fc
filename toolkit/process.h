#pragma once
// Message pump, key strokes, screen size, Windows services and window finders.
#include <windows.h>
#include <cstdint>
#include <string>

// Handles up to `rounds` pending window messages (the program uses 5, 10 or 15) as a dialog loop
// would: the keys of the message's dialog (SetDialogKeys), then dialog navigation, else translate
// and dispatch. A round with nothing pending yields the processor. Long work calls it between
// steps so that windows repaint and a Stop button can be pressed.
void PumpMessages(int rounds = 5);

// Big and small window icon: ids 32512 to 32517 are system icons, any other id an icon resource
// of the window's own module.
void SetWindowIcon(HWND window, int iconId);

// One synthetic key stroke into the focused window, 10 ms after each event.
void PressKey(WORD virtualKey);
void PressKeyWithModifier(WORD modifierKey, WORD virtualKey);
// A left click where the mouse pointer is: button down, 10 ms, button up, 10 ms.
void ClickAtCursor();

struct ScreenSize {
    int32_t height;
    int32_t width;
};
void GetScreenSize(ScreenSize& size);

// True when a Win32 service of that name (letter case ignored) is in the given state
// (SERVICE_ACTIVE or SERVICE_STATE_ALL). A list box handle that is not 0 is emptied and filled with
// the service names (first box) or display names (second box) up to the one found. An empty name
// only fills the boxes.
bool FindService(DWORD state, const std::string& serviceName, HWND serviceList, HWND displayList);

// A search over the top-level windows by the start of their title.
struct WindowSearch {
    std::string WindowSearchTitle;  // in: the title FindNamedWindowProc looks for
    int WindowFound = 0;            // out: 1 when a window matched
    std::string FoundWindowTitle;   // out: the title last read
};
// EnumWindows callbacks, given a WindowSearch* as their LPARAM: each stops the enumeration with
// WindowFound = 1 when a window title begins with "Ostra Mail Info/Help", "Ostra Mail - WYSIWYG"
// or WindowSearchTitle (letter case ignored).
BOOL CALLBACK FindInfoWindowProc(HWND window, LPARAM search);
BOOL CALLBACK FindWysiwygWindowProc(HWND window, LPARAM search);
BOOL CALLBACK FindNamedWindowProc(HWND window, LPARAM search);

