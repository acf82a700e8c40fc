#pragma once
// Closes every message box of the test's thread that shows one of the marker texts (by default
// every box), keeping what each showed. It works from a timer of the test's thread, which the
// box's own loop serves.
#include <windows.h>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

class MessageBoxCloser {
public:
    explicit MessageBoxCloser(std::vector<std::string> markers = {""}) : markers_(std::move(markers)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 50, &MessageBoxCloser::Tick);
    }
    ~MessageBoxCloser() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    const std::vector<std::string>& Shown() const { return shown_; }

private:
    static constexpr int BoxTextId = 8302;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_) EnumThreadWindows(GetCurrentThreadId(), &MessageBoxCloser::Visit, 0);
    }
    static BOOL CALLBACK Visit(HWND window, LPARAM) {
        HWND textControl = GetDlgItem(window, BoxTextId);
        if (!IsWindowVisible(window) || !textControl) return TRUE;
        char text[8192] = {};
        GetWindowTextA(textControl, text, sizeof text);
        for (const std::string& marker : current_->markers_)
            if (std::string(text).find(marker) != std::string::npos && current_->closed_.insert(window).second) {
                current_->shown_.push_back(text);
                PostMessageA(window, WM_CLOSE, 0, 0);
                break;
            }
        return TRUE;
    }
    static inline MessageBoxCloser* current_ = nullptr;
    std::vector<std::string> markers_;
    std::vector<std::string> shown_;
    std::set<HWND> closed_;
    UINT_PTR timer_ = 0;
};

}  // namespace testing_support
