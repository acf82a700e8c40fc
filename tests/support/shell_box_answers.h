/*
 * A worker thread scans the top-level windows with short pauses and hands the first matching
 * dialog from the window search back to its loop. The loop posts the button's click and counts it.
 * The stop flag and the count are atomic because the worker and the owner's thread share them.
 */
#pragma once
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "support/window_helpers.h"

// Answers the shell's own question boxes (a standard dialog with plain buttons) from a thread:
// presses the button whose text, without "&", is `caption`, for each box that comes up.
class ShellBoxAnswers {
public:
    explicit ShellBoxAnswers(std::string caption) : caption_(std::move(caption)) {
        worker_ = std::thread([this] {
            while (!stop_) {
                Search search{caption_};
                EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
                if (search.button) {
                    ++answered_;
                    // Posted, not sent, so the worker does not wait inside the box's own handling
                    // of the click.
                    PostMessageA(search.box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(search.button), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(search.button));
                    // Gives the box up to 10 seconds to go, so that the next scan does not click
                    // and count it again while it closes.
                    const DWORD start = GetTickCount();
                    while (IsWindow(search.box) && GetTickCount() - start < 10000) Sleep(10);
                }
                Sleep(20);
            }
        });
    }
    ~ShellBoxAnswers() {
        stop_ = true;
        testing_support::JoinAnsweringSent(worker_);
    }
    int Answered() const { return answered_; }

private:
    struct Search {
        std::string caption;
        HWND box = nullptr, button = nullptr;
    };
    static BOOL CALLBACK Visit(HWND w, LPARAM param) {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        // Returning TRUE goes on to the next window; FALSE below ends the search with the box and
        // button filled in.
        if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || testing_support::ClassOf(w) != "#32770") return TRUE;
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            std::string text = testing_support::TextOf(c);
            // "&Yes" is compared as "Yes".
            text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
            if (testing_support::ClassOf(c) == "Button" && text == s->caption) {
                s->box = w;
                s->button = c;
                return FALSE;
            }
        }
        return TRUE;
    }
    std::string caption_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread worker_;
};
