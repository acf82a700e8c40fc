#pragma once
// Small steps of window tests: a window's text and class, keys as the keyboard sends them,
// bounded waits, the window of this thread that holds a given control, and joining a helper
// thread that talks to this thread's windows.
#include <windows.h>
#include <pthread.h>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

inline std::string TextOf(HWND w) {
    const int length = GetWindowTextLengthA(w);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextA(w, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// Joins a helper thread that may be waiting inside a message it sent to a window of this thread
// (reading a window's text sends WM_GETTEXT): those messages are answered until it has ended, so
// the join cannot deadlock. Nothing posted is taken from the queue.
inline void JoinAnsweringSent(std::thread& worker) {
    if (!worker.joinable()) return;
    HANDLE handle = static_cast<HANDLE>(pthread_gethandle(worker.native_handle()));
    while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    worker.join();
}

inline std::string ClassOf(HWND w) {
    char buf[64] = {};
    GetClassNameA(w, buf, sizeof buf);
    return buf;
}

// A key pressed and released on the control, posted.
inline void PressKey(HWND control, WPARAM key) {
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

// A key with a modifier (0 for none) pressed and released through the input queue, as a user does.
inline void SendKeyChord(WORD modifier, WORD key) {
    INPUT in[4]{};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = modifier;
    in[1].ki.wVk = key;
    in[2].ki.wVk = key;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = modifier;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(modifier ? 4 : 2, modifier ? in : in + 1, sizeof(INPUT));
    if (!modifier) {
        INPUT up = in[2];
        SendInput(1, &up, sizeof(INPUT));
    }
}

// How long a test waits for a window to do what it was asked.
inline constexpr DWORD kTimeout = 30000;

// Polls until `done` holds; false when it did not within timeoutMs.
inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = kTimeout, DWORD pollMs = 50) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(pollMs);
    }
    return true;
}

// The first visible top-level window of the calling thread with a child of the given id (the
// program's message box holds its text in 8302); nullptr when there is none.
inline HWND ThreadWindowWith(int controlId) {
    struct Search {
        int id;
        HWND found;
    } search{controlId, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM param) {
        auto* s = reinterpret_cast<Search*>(param);
        if (!IsWindowVisible(w) || !GetDlgItem(w, s->id)) return TRUE;
        s->found = w;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace testing_support
