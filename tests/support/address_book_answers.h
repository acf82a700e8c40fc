#pragma once
// Answers the address book window while a test waits in it (the compose window opens it for a new
// message and from its address button): a helper thread finds each address book window of this
// process as it comes up and either chooses the contact with the given address (a click on its
// row loads it into the form, then SELECT) or, with no address or none found, presses Cancel.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "contacts/address_book.h"
#include "support/window_helpers.h"
#include "toolkit/grid.h"
#include "toolkit/xpbutton.h"

namespace testing_support {

// A record with every field the form requires, for contacts a test chooses.
inline AddressRecord CompleteContact(const std::string& address, const std::string& name, const std::string& nick) {
    AddressRecord r = NewAddressRecord();
    SetAddressField(r.ToAddress, address);
    SetAddressField(r.ToName, name);
    SetAddressField(r.ToNickName, nick);
    SetAddressField(r.SenderName, "Me Myself");
    SetAddressField(r.SenderAddress, "me@home.example");
    SetAddressField(r.SenderSignature, "Me");
    SetAddressField(r.HelloLine, "Dear");
    SetAddressField(r.ReLine, "You wrote");
    SetAddressField(r.ByeLine, "Kind regards,");
    SetAddressField(r.SendServer, "Home");
    return r;
}

class AddressBookAnswers {
public:
    static constexpr int Grid = 3148, Select = 3140, Cancel = 3142, SearchBox = 3117, NewButton = 3137;

    // address "": every opening is cancelled.
    explicit AddressBookAnswers(std::string address = "") : address_(std::move(address)) {
        // The window's grid and buttons, whose classes the program registers at start-up.
        REGISTEREGPCLASS("EGRID32");
        RegisterXPButtonClass();
        worker_ = std::thread([this] { Work(); });
    }
    ~AddressBookAnswers() {
        stop_ = true;
        JoinAnsweringSent(worker_);
    }
    AddressBookAnswers(const AddressBookAnswers&) = delete;
    AddressBookAnswers& operator=(const AddressBookAnswers&) = delete;

    // The contact chosen at the next openings ("" cancels them).
    void Choose(const std::string& address) {
        std::lock_guard<std::mutex> lock(mutex_);
        address_ = address;
    }
    int Openings() const { return openings_; }

    // The row (from 1) whose "To" column holds the address, letter case aside; 0 when none.
    static int RowOf(HWND grid, const std::string& address) {
        for (int row = 1, rows = GridRowCount(grid); row <= rows; ++row)
            if (lstrcmpiA(GridGetText(grid, 4, row).c_str(), address.c_str()) == 0) return row;
        return 0;
    }
    // A click on a cell as the grid reports it.
    static void ClickCell(HWND window, int column, int row) {
        GridNotifyRecord record{};
        record.grid = GetDlgItem(window, Grid);
        record.controlId = Grid;
        record.code = GN_CLICK;
        record.column = column;
        record.row = row;
        SendMessageA(window, WM_NOTIFY, Grid, reinterpret_cast<LPARAM>(&record));
    }
    static void Press(HWND window, int id) {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }

private:
    static HWND FindWindowToAnswer(const std::set<HWND>& taken) {
        struct Search {
            const std::set<HWND>* taken;
            HWND found;
        } search{&taken, nullptr};
        EnumWindows([](HWND w, LPARAM param) {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || s->taken->count(w)) return TRUE;
            if (!GetDlgItem(w, SearchBox) || !GetDlgItem(w, Cancel) || !GetDlgItem(w, NewButton)) return TRUE;
            s->found = w;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    void Work() {
        std::set<HWND> taken;
        while (!stop_) {
            for (auto it = taken.begin(); it != taken.end();) it = IsWindow(*it) ? std::next(it) : taken.erase(it);
            HWND w = FindWindowToAnswer(taken);
            if (!w) {
                Sleep(20);
                continue;
            }
            taken.insert(w);
            ++openings_;
            std::string address;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                address = address_;
            }
            const int row = address.empty() ? 0 : RowOf(GetDlgItem(w, Grid), address);
            if (row > 0) {
                ClickCell(w, 3, row);
                Press(w, Select);
            } else {
                Press(w, Cancel);
            }
        }
    }

    std::mutex mutex_;
    std::string address_;
    std::atomic<int> openings_{0};
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// Cancels every address book opening from the first call until the test program ends, for tests
// that never choose a contact there.
inline void CancelAddressBookOpenings() { static AddressBookAnswers cancelEveryOpening; }

}  // namespace testing_support
