#pragma once
// The steps a user takes on a window's controls, as the controls report them to the window, and
// WindowSteps to run such steps inside a modal window's own loop.
//
// WindowSteps: steps run one per tick of a thread timer that a modal window's own loop serves,
// on the window's thread, once the window is shown; a tick inside a message box's loop runs the
// next step too (to answer the box). A step returns false to run again at the next tick. When no
// step ends within the patience, or the window stays open that long after the last one, the
// window is ended and the run counts as forced.
#include <windows.h>
#include <richedit.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A button's click as the button reports it to its window; returns once the window handled it.
inline void Press(HWND window, int id) {
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// The same click posted, for a button that opens a modal window or ends the window's loop: the
// caller goes on.
inline void PostPress(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// The command of a button's id without its control, as a window sends one to itself.
inline void SendButtonCommand(HWND window, int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Text typed into an edit control, which is then left: the window hears it lose the focus.
inline void TypeAndLeave(HWND window, int id, const std::string& text) {
    HWND box = GetDlgItem(window, id);
    SetWindowTextA(box, text.c_str());
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(box));
}

// A range of a rich edit control selected, as the mouse selects it.
inline void SelectRange(HWND editor, LONG from, LONG to) {
    CHARRANGE range{from, to};
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

inline CHARRANGE SelectionOf(HWND editor) {
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

// Whether the window's control is shown.
inline bool ControlVisible(HWND window, int id) { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }

// A screen-capture hook that records the window it was given, in g_captured.
inline HWND g_captured = nullptr;
inline void RecordCapture(HWND w) { g_captured = w; }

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
