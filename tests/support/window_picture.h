#pragma once
// A window's picture as it is on the screen, saved as a 24-bit bitmap file, and the folder of the
// running test program (the build's test folder) to put such pictures in.
#include <windows.h>
#include <string>

namespace testing_support {

// Other tests share the display: the window is put on top of them, and copied once two looks in
// a row agree (it has repainted). False when the window is gone or the file cannot be written.
bool SaveWindowPicture(HWND window, const std::string& path);
// The folder of the running program, with a trailing backslash.
std::string TestProgramFolder();

}  // namespace testing_support
