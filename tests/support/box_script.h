#pragma once
// Answers the program's message boxes of the test's own thread in a set order, from a timer that
// each box's own loop serves.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/window_helpers.h"
#include "toolkit/message_box.h"

namespace testing_support {

// A box's text without the line breaks that centre a short text in it.
inline std::string Unpadded(const std::string& text) { return text.substr(std::min(text.size(), text.find_first_not_of("\r\n"))); }

// The program message box's text and buttons, short.
namespace BoxIds {
constexpr int BoxText = MessageBoxId::Text, BoxOk = MessageBoxId::Ok, BoxYes = MessageBoxId::Yes,
              BoxNo = MessageBoxId::No, BoxCancel = MessageBoxId::Cancel;
}
using namespace BoxIds;

// Answers the program's boxes of this thread in turn from a timer that each box's own loop
// serves: every answer names the button to press and may first run a step of the test. The text
// of every box is kept; boxes beyond the answers are closed.
class BoxScript {
public:
    struct Answer {
        int button;
        std::function<void()> before;
    };
    explicit BoxScript(std::vector<Answer> answers) : answers_(std::move(answers)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 30, &BoxScript::Tick);
    }
    ~BoxScript() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        BoxScript* self = current_;
        HWND box = self ? testing_support::ThreadWindowWith(BoxText) : nullptr;
        if (!box || self->done_.count(box)) return;
        const size_t n = self->texts_.size();
        const int button = n < self->answers_.size() ? self->answers_[n].button : 0;
        HWND control = button ? GetDlgItem(box, button) : nullptr;
        if (button && !control && ++self->waits_ < 60) return;  // the box is still being built
        self->waits_ = 0;
        self->done_.insert(box);
        char text[8192] = {};
        GetDlgItemTextA(box, BoxText, text, sizeof text);
        self->texts_.push_back(Unpadded(text));
        if (n < self->answers_.size() && self->answers_[n].before) self->answers_[n].before();
        if (control)
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        else
            PostMessageA(box, WM_CLOSE, 0, 0);
    }
    static inline BoxScript* current_ = nullptr;
    std::vector<Answer> answers_;
    std::vector<std::string> texts_;
    std::set<HWND> done_;
    int waits_ = 0;
    UINT_PTR timer_ = 0;
};

}  // namespace testing_support
