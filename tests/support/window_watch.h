#pragma once
// Drives a modal window that the test's own thread is blocked in: a helper thread waits (bounded)
// for a top-level window of this process whose title begins with the given text and acts on it.
// The action runs once, on the helper thread; the watch stops when it goes out of scope.
#include <windows.h>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include "support/window_helpers.h"

class WindowWatch {
public:
    WindowWatch(std::string titleStart, std::function<void(HWND)> act, DWORD timeoutMs = 15000)
        : title_(std::move(titleStart)), act_(std::move(act)) {
        worker_ = std::thread([this, timeoutMs] {
            DWORD start = GetTickCount();
            while (!stop_ && GetTickCount() - start < timeoutMs) {
                found_ = nullptr;
                EnumWindows(&WindowWatch::Visit, reinterpret_cast<LPARAM>(this));
                if (found_) {
                    seen_ = true;
                    act_(found_);
                    return;
                }
                Sleep(20);
            }
        });
    }
    // Stops waiting: a watch for a window that must not appear ends with the test's scope.
    ~WindowWatch() {
        stop_ = true;
        testing_support::JoinAnsweringSent(worker_);
    }
    bool Seen() const { return seen_; }

    static std::string TextOf(HWND w) { return testing_support::TextOf(w); }

private:
    static BOOL CALLBACK Visit(HWND w, LPARAM self) {
        auto* me = reinterpret_cast<WindowWatch*>(self);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
        if (TextOf(w).compare(0, me->title_.size(), me->title_) != 0) return TRUE;
        me->found_ = w;
        return FALSE;
    }

    std::string title_;
    std::function<void(HWND)> act_;
    HWND found_ = nullptr;
    std::atomic<bool> seen_{false};
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
