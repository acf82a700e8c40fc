#pragma once
// A window's picture as it is on the screen, saved as a 24-bit bitmap file, and the folder of the
// running test program (the build's test folder) to put such pictures in.
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

// Other tests share the display: the window is put on top of them, and copied once two looks in
// a row agree (it has repainted). False when the window is gone or the file cannot be written.
bool SaveWindowPicture(HWND window, const std::string& path);
// A window's client area as it is on the screen: its top-level window is put on top of the other
// tests' windows and the area read once two looks in a row agree. Empty when the window is gone.
struct ClientPixels {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;  // row by row from the top
    // The colour at a client point; CLR_INVALID outside the area.
    COLORREF At(int x, int y) const;
};
ClientPixels ReadClientPixels(HWND window);
// A window of this process drawn into memory by its own painting (WM_PRINTCLIENT), so that other
// tests' windows on the shared display cannot cover it. For controls that answer WM_PRINTCLIENT.
ClientPixels PrintedClientPixels(HWND window);
// The folder of the running program, with a trailing backslash.
std::string TestProgramFolder();
// A picture of the window saved under `name` in that folder.
inline bool SaveTestPicture(HWND window, const std::string& name) {
    return SaveWindowPicture(window, TestProgramFolder() + name);
}

}  // namespace testing_support
