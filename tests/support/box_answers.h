#pragma once
// Answers the program's message boxes while the test thread waits in them: a helper thread waits
// (bounded) for each box in turn, keeps its text and presses the button with the given caption.
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "support/window_helpers.h"

class BoxAnswers {
public:
    explicit BoxAnswers(std::vector<std::string> captions, DWORD timeoutMs = 20000) : captions_(std::move(captions)) {
        worker_ = std::thread([this, timeoutMs] {
            for (const std::string& caption : captions_) {
                HWND box = nullptr, button = nullptr;
                const DWORD start = GetTickCount();
                while (!stop_ && !box && GetTickCount() - start < timeoutMs) {
                    Search search{this, caption};
                    EnumWindows(&BoxAnswers::Visit, reinterpret_cast<LPARAM>(&search));
                    box = search.box;
                    button = search.button;
                    if (!box) Sleep(20);
                }
                if (!box) return;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    texts_.push_back(BoxText(box));
                    answered_.push_back(box);
                }
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                const DWORD gone = GetTickCount();
                while (IsWindow(box) && GetTickCount() - gone < timeoutMs) Sleep(10);
            }
        });
    }
    ~BoxAnswers() {
        stop_ = true;
        testing_support::JoinAnsweringSent(worker_);
    }
    // The texts of the boxes answered so far, in order.
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

    static std::string TextOf(HWND w) { return testing_support::TextOf(w); }
    static std::string ClassOf(HWND w) { return testing_support::ClassOf(w); }

private:
    struct Search {
        BoxAnswers* self;
        std::string caption;
        HWND box = nullptr;
        HWND button = nullptr;
    };
    // The text of the box's edit controls, joined, without the line breaks that centre a short
    // text in the box.
    static std::string BoxText(HWND box) {
        std::string text;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (ClassOf(c) == "Edit") text += TextOf(c);
        return text.substr(std::min(text.size(), text.find_first_not_of("\r\n")));
    }
    static BOOL CALLBACK Visit(HWND w, LPARAM param) {
        auto* search = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
        {
            std::lock_guard<std::mutex> lock(search->self->mutex_);
            for (HWND done : search->self->answered_)
                if (done == w) return TRUE;
        }
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (ClassOf(c) == "XPBUTTON" && TextOf(c) == search->caption) {
                search->box = w;
                search->button = c;
                return FALSE;
            }
        }
        return TRUE;
    }

    std::vector<std::string> captions_;
    std::vector<std::string> texts_;
    std::vector<HWND> answered_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
