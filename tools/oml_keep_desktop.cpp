// Keeps Wine's desktop process of a test display alive for the whole run. Without a program
// attached to it, the desktop process ends a few seconds after the last one; the next program
// that opens a window then starts a new one, which inherits that program's output pipe and keeps
// it open long after the program has ended. This one holds a hidden window until the wineserver
// is stopped.
#include <windows.h>

int main() {
    HWND keeper = CreateWindowExA(0, "STATIC", "desktop keeper", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!keeper) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
