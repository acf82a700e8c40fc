#pragma once
// Answers the program's boxes while a test waits in them. A helper thread finds each box of this
// process as it comes up, on whatever thread, keeps its text and presses the button of the next
// answer; a box after the last answer, or one without the answer's button, is closed as its close
// box would (Cancel) and kept as well. Every "Done!" notice gets OK and is counted, without taking
// an answer. The newest answerer alive is the one that acts: an older one (a fixture's) waits until
// it has gone, so that no two answerers race for a box.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/window_helpers.h"
#include "base/done_box.h"
#include "toolkit/message_box.h"

class BoxAnswers {
public:
    struct Answer {
        Answer(const char* button) : caption(button) {}
        Answer(std::string button, std::function<void()> before = nullptr)
            : caption(std::move(button)), first(std::move(before)) {}
        std::string caption;          // the button to press: "OK", "Yes", "No" or "Cancel"
        std::function<void()> first;  // run before the press, inside the box's own loop on the
                                      // thread that made the answers; it must not wait for a box
    };
    // Picks each box's button from its text, on the thread that made the answers, inside the
    // box's own loop; "" closes the box.
    using Chooser = std::function<std::string(const std::string& text)>;

    // No answers: closes every box and keeps its text, and answers the "Done!" notices.
    BoxAnswers() : BoxAnswers(std::vector<Answer>{}, nullptr) {}
    BoxAnswers(std::initializer_list<Answer> answers) : BoxAnswers(std::vector<Answer>(answers), nullptr) {}
    explicit BoxAnswers(const std::vector<std::string>& captions)
        : BoxAnswers(std::vector<Answer>(captions.begin(), captions.end()), nullptr) {}
    explicit BoxAnswers(Chooser choose) : BoxAnswers(std::vector<Answer>{}, std::move(choose)) {}
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;
    ~BoxAnswers() {
        stop_ = true;
        testing_support::JoinAnsweringSent(worker_);
        if (stepTimer_) KillTimer(nullptr, stepTimer_);
        std::lock_guard<std::mutex> lock(Shared());
        Live().erase(std::find(Live().begin(), Live().end(), this));
    }

    // The texts of the message boxes answered or closed so far, in order, without the line breaks
    // that centre a short text in its box.
    std::vector<std::string> Texts() const {
        // A box being answered is pressed before its text is kept: wait for the text, so that a
        // test back from the box finds it.
        while (answering_) Sleep(1);
        std::lock_guard<std::mutex> lock(textsMutex_);
        return texts_;
    }
    // The "Done!" notices answered so far.
    int DoneNotices() const { return doneNotices_; }

private:
    BoxAnswers(std::vector<Answer> answers, Chooser choose) : answers_(std::move(answers)), choose_(std::move(choose)) {
        if (choose_ || std::any_of(answers_.begin(), answers_.end(), [](const Answer& a) { return a.first != nullptr; })) {
            stepThread_ = GetCurrentThreadId();
            stepTimer_ = SetTimer(nullptr, 0, 20, &BoxAnswers::RunPendingStep);
        }
        {
            std::lock_guard<std::mutex> lock(Shared());
            Live().push_back(this);
        }
        worker_ = std::thread([this] { Work(); });
    }

    enum class Kind { None, Message, Done };
    struct Found {
        HWND box = nullptr;
        Kind kind = Kind::None;
    };
    static constexpr DWORD kPollMs = 20, kBuildMs = 2000, kGoneMs = 20000, kStepMs = 20000;

    static std::mutex& Shared() {
        static std::mutex mutex;
        return mutex;
    }
    // The answerers alive, oldest first.
    static std::vector<BoxAnswers*>& Live() {
        static std::vector<BoxAnswers*> live;
        return live;
    }
    // The boxes an answerer has taken and that are still there.
    static std::set<HWND>& Taken() {
        static std::set<HWND> taken;
        return taken;
    }

    static Kind KindOf(HWND w) {
        if (GetDlgItem(w, DoneBoxId::Text) && GetDlgItem(w, DoneBoxId::Ok)) return Kind::Done;
        if (GetDlgItem(w, MessageBoxId::Text)) return Kind::Message;
        return Kind::None;
    }
    // Takes a visible box of this process that no answerer has, when this is the newest answerer.
    Found TakeBox() {
        std::lock_guard<std::mutex> lock(Shared());
        if (stop_ || Live().back() != this) return {};
        for (auto it = Taken().begin(); it != Taken().end();) it = IsWindow(*it) ? std::next(it) : Taken().erase(it);
        Found found;
        EnumWindows([](HWND w, LPARAM param) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || Taken().count(w)) return TRUE;
            const Kind kind = KindOf(w);
            if (kind == Kind::None) return TRUE;
            *reinterpret_cast<Found*>(param) = {w, kind};
            return FALSE;
        }, reinterpret_cast<LPARAM>(&found));
        if (found.box) Taken().insert(found.box);
        return found;
    }

    // The box's button with the caption; with none given, its first button.
    static HWND ButtonOf(HWND box, const std::string& caption = "") {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (testing_support::ClassOf(c) == "XPBUTTON" && (caption.empty() || testing_support::TextOf(c) == caption))
                return c;
        return nullptr;
    }
    static void Press(HWND box, HWND button) {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    bool WaitFor(const std::function<bool()>& done, DWORD ms) const {
        for (const DWORD start = GetTickCount(); !done(); Sleep(kPollMs))
            if (stop_ || GetTickCount() - start > ms) return false;
        return true;
    }

    void Work() {
        while (!stop_) {
            const Found found = TakeBox();
            if (!found.box) {
                Sleep(kPollMs);
                continue;
            }
            if (found.kind == Kind::Done) {
                ++doneNotices_;
                Press(found.box, GetDlgItem(found.box, DoneBoxId::Ok));
            } else {
                AnswerMessage(found.box);
            }
            WaitFor([&] { return !IsWindow(found.box) || !IsWindowVisible(found.box); }, kGoneMs);
        }
    }

    void AnswerMessage(HWND box) {
        WaitFor([&] { return ButtonOf(box) != nullptr; }, kBuildMs);  // the box may still be being built
        HWND field = GetDlgItem(box, MessageBoxId::Text);
        std::string text(GetWindowTextLengthA(field) + 1, '\0');
        text.resize(GetWindowTextA(field, text.data(), static_cast<int>(text.size())));
        text.erase(0, std::min(text.size(), text.find_first_not_of("\r\n")));
        Answer answer("");
        if (choose_) RunOnMakingThread([&] { answer.caption = choose_(text); });
        else if (next_ < answers_.size()) answer = answers_[next_++];
        if (answer.first) RunOnMakingThread(answer.first);
        HWND button = answer.caption.empty() ? nullptr : ButtonOf(box, answer.caption);
        ++answering_;
        if (button) Press(box, button);
        else PostMessageA(box, WM_CLOSE, 0, 0);
        // Kept once answered: what the test posts after seeing the text comes after the answer.
        {
            std::lock_guard<std::mutex> lock(textsMutex_);
            texts_.push_back(text);
        }
        --answering_;
    }

    void RunOnMakingThread(const std::function<void()>& step) {
        stepDone_ = false;
        pendingStep_ = &step;
        if (WaitFor([&] { return stepDone_.load(); }, kStepMs) || pendingStep_.exchange(nullptr)) return;
        while (!stepDone_) Sleep(kPollMs);  // taken just now: it is running
    }
    // Runs a step the worker waits on, from a timer of the thread that made the answers.
    static void CALLBACK RunPendingStep(HWND, UINT, UINT_PTR, DWORD) {
        BoxAnswers* self = nullptr;
        const std::function<void()>* step = nullptr;
        {
            std::lock_guard<std::mutex> lock(Shared());
            for (BoxAnswers* a : Live())
                if (a->stepThread_ == GetCurrentThreadId() && (step = a->pendingStep_.exchange(nullptr))) {
                    self = a;
                    break;
                }
        }
        if (!step) return;
        (*step)();
        self->stepDone_ = true;
    }

    std::vector<Answer> answers_;
    Chooser choose_;
    size_t next_ = 0;  // the worker's
    mutable std::mutex textsMutex_;
    std::vector<std::string> texts_;
    std::atomic<int> doneNotices_{0};
    std::atomic<int> answering_{0};  // a box pressed whose text is not kept yet
    std::atomic<const std::function<void()>*> pendingStep_{nullptr};
    std::atomic<bool> stepDone_{false};
    DWORD stepThread_ = 0;
    UINT_PTR stepTimer_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
