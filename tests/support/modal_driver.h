#pragma once
// Drives a modal window that the test's own thread is blocked in, found by a control it holds
// (the toolkit's boxes have no title): a helper thread waits, bounded, for a visible top-level
// window of this process with a child of that id, then runs the steps on it once. Steps talk to
// the window with sent and posted messages, as a user's input would reach it.
#include <windows.h>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include "support/window_helpers.h"

class ModalDriver {
public:
    ModalDriver(int controlId, std::function<void(HWND)> steps, DWORD timeoutMs = 20000)
        : id_(controlId), steps_(std::move(steps)) {
        worker_ = std::thread([this, timeoutMs] {
            const DWORD start = GetTickCount();
            while (!stop_ && GetTickCount() - start < timeoutMs) {
                if (HWND w = Find(id_)) {
                    seen_ = true;
                    steps_(w);
                    return;
                }
                Sleep(20);
            }
        });
    }
    ~ModalDriver() {
        stop_ = true;
        testing_support::JoinAnsweringSent(worker_);
    }
    bool Seen() const { return seen_; }

    // A visible top-level window of this process holding a child with the id.
    static HWND Find(int controlId) {
        struct Search {
            int id;
            HWND found;
        } search{controlId, nullptr};
        EnumWindows([](HWND w, LPARAM param) {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || !GetDlgItem(w, s->id)) return TRUE;
            s->found = w;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // A button's click as its own control reports it.
    static void Click(HWND dlg, int buttonId) {
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, buttonId)));
    }

    // Waits, bounded, until the window is gone.
    static bool WaitClosed(HWND w, DWORD timeoutMs = 10000) {
        const DWORD start = GetTickCount();
        while (IsWindow(w)) {
            if (GetTickCount() - start > timeoutMs) return false;
            Sleep(10);
        }
        return true;
    }

private:
    int id_;
    std::function<void(HWND)> steps_;
    std::atomic<bool> seen_{false};
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
