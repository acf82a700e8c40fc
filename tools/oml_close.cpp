// Closes a running OML the way a user would: the caption's close command to its main window.
#include <windows.h>
#include <cstring>

static BOOL CALLBACK FindMain(HWND w, LPARAM out) {
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    if (IsWindowVisible(w) && std::strncmp(title, "Ostra Mail VOVU", 15) == 0) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

int main() {
    HWND main = nullptr;
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&main));
    if (!main) return 1;
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}
