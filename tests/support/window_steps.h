#pragma once
// Steps run one per tick of a thread timer that a modal window's own loop serves, on the
// window's thread, once the window is shown; a tick inside a message box's loop runs the next
// step too (to answer the box). A step returns false to run again at the next tick. When no step
// ends within the patience, or the window stays open that long after the last one, the window
// is ended and the run counts as forced.
#include <windows.h>

#include <functional>
#include <vector>

namespace testing_support {

class WindowSteps {
public:
    using Step = std::function<bool(HWND)>;

    // `window` gives the window the steps act on, or null while it is not there.
    WindowSteps(std::function<HWND()> window, DWORD patienceMs) : window_(std::move(window)), patience_(patienceMs) {}

    // Runs `open`, which returns once the window has closed, with the steps ticking inside it.
    void Run(std::vector<Step> steps, const std::function<void()>& open, UINT tickMs = 100) {
        steps_ = std::move(steps);
        next_ = 0;
        inStep_ = forced_ = false;
        lastStep_ = GetTickCount();
        current_ = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, tickMs, &WindowSteps::Tick);
        open();
        KillTimer(nullptr, timer);
        current_ = nullptr;
    }
    bool AllRan() const { return next_ == steps_.size(); }
    bool Forced() const { return forced_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        WindowSteps* s = current_;
        if (!s || s->inStep_) return;
        HWND w = s->window_();
        if (!w || !IsWindowVisible(w)) return;
        if (GetTickCount() - s->lastStep_ > s->patience_) {
            s->forced_ = true;  // the steps did not finish or did not close the window
            s->next_ = s->steps_.size();
            EndDialog(w, 0);
            return;
        }
        if (s->next_ >= s->steps_.size()) return;
        s->inStep_ = true;
        const bool done = s->steps_[s->next_](w);
        s->inStep_ = false;
        if (done) {
            ++s->next_;
            s->lastStep_ = GetTickCount();
        }
    }

    static inline WindowSteps* current_ = nullptr;
    std::function<HWND()> window_;
    DWORD patience_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool inStep_ = false, forced_ = false;
    DWORD lastStep_ = 0;
};

}  // namespace testing_support
