#pragma once
// A click of the real mouse: the cursor moves onto a window and the left button goes down and up
// through the input queue, so the window under the cursor gets the press and release a user's
// click gives. Tests that use it move the shared cursor and run alone.
#include <windows.h>
#include <functional>

namespace testing_support {

inline void ClickWithMouse(HWND target) {
    RECT r;
    GetWindowRect(target, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
}

// A window the user no longer sees: destroyed or hidden.
inline bool WindowGone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

// Clicks the target with the mouse and polls until `done` holds; the milliseconds from the
// press to then, or -1 when it did not hold within timeoutMs.
inline double ClickAndTimeUntil(HWND target, const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    RECT r;
    GetWindowRect(target, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QueryPerformanceCounter(&start);
    ClickWithMouse(target);
    for (;;) {
        QueryPerformanceCounter(&now);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (done()) return ms;
        if (ms > timeoutMs) return -1;
        Sleep(1);
    }
}

}  // namespace testing_support
