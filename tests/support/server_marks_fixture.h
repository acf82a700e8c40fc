#pragma once
// A program folder with accounts, the main window's three grids in a window of the test's own,
// rows of the header table with marks set in the cells, and a hand that answers the program's
// message boxes while a command runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "receive/pop3.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "support/stand_in_main_window.h"

namespace server_marks {

// One header row as the check writes it, with the user's marks.
struct HeaderRow {
    int account = 1;
    int number = 1;
    std::string del;       // "Del" or ""
    std::string download;  // "D/L" or ""
    long long octets = 0;
    std::string subject = "Hello";
    std::string address = "ann@example.test";
    std::string listMark;          // "BL" or ""
    std::string senderMark = " ";  // "#", "!", "\xAE" or " "
    std::string picture = "Z";
    std::string sender = "Ann";
    std::string date = "05 Mar 2007 09:14:37";
};

inline std::string RowText(const HeaderRow& r) {
    char octets[16];
    std::snprintf(octets, sizeof octets, "%12lld", r.octets);
    const std::string cells[19] = {std::to_string(r.account), std::to_string(r.number), r.listMark, r.del, " ", " ",
                                   r.picture, " ", r.sender, r.download, r.subject, "1 K", r.date, "200703050914",
                                   r.address, r.address, octets, " ", r.senderMark};
    std::string text;
    for (const std::string& c : cells) text += c + '\xFF';
    return text;
}

class Fixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        folder = testing_support::NewTempFolderPath();
        ProgramFolder = folder;
        for (const char* f : {"", "OM_Data", "OM_Data\\mailbox", "OM_Data\\mailbox\\INBOX", "OM_Data\\mailbox\\OUTBOX"})
            ASSERT_TRUE(CreateDirectoryA((folder + f).c_str(), nullptr)) << f;
        inbox = folder + "OM_Data\\mailbox\\INBOX\\";
        AppPaths.CurrentMailboxFolder = inbox;
        AppPaths.BlackListPath = folder + "om-black.dat";
        AppPaths.WhiteListPath = folder + "om-white.dat";
        AppPaths.BlockedDomainsPath = folder + "om-dom.dat";
        AppPaths.AddressBookPath = folder + "om-abook.dat";
        AppPaths.RulesPath = folder + "om_rules.txt";
        AccountFilePath = folder + "om-srv50.dat";
        Settings.Save.AskBlackList = 0;
        stand_in::SetMainMeasures(false);
        dlg = stand_in::OpenDialog("marks");
        ASSERT_NE(dlg, nullptr);
        MainWindow = dlg;
        stand_in::AddAccountsGrid(dlg, 70);
        stand_in::AddHeaderGrids(dlg);
        stand_in::BuildHeaderGrids(dlg);
        AccountsList.AccountsGrid = GetDlgItem(dlg, MainId::AccountsGrid);
        Pop3.SessionAccount = -1;
        ServerHeaderCount = 0;
        ServerMessageEntries.assign(1, ServerMessageEntry{});
        WaitingCounts.assign(1, 0);
        current = this;
        timer = SetTimer(nullptr, 0, 15, AnswerBoxes);
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        current = nullptr;
        Pop3Quit();
        Pop3.SessionAccount = -1;
        if (dlg) DestroyWindow(dlg);
        MainWindow = nullptr;
        AccountsList.AccountsGrid = nullptr;
        testing_support::DeleteTree(folder);
    }

    // Appends an account record for a POP3 server on the loopback interface.
    void AddAccount(int port, const std::string& login = "tester", const std::string& password = "secret",
                    const std::string& server = "127.0.0.1") {
        std::memset(&CurrentAccountRecord, ' ', sizeof CurrentAccountRecord);
        SetAccountField(CurrentAccountRecord.Title, "Test " + std::to_string(port));
        SetAccountField(CurrentAccountRecord.Authentication, "0");
        SetAccountField(CurrentAccountRecord.Active, "1");
        SetAccountField(CurrentAccountRecord.Hidden, "0");
        SetAccountField(CurrentAccountRecord.Ssl, "0");
        SetAccountField(CurrentAccountRecord.Pop3Server, server);
        SetAccountField(CurrentAccountRecord.SmtpServer, server);
        SetAccountField(CurrentAccountRecord.LogInName, login);
        SetAccountField(CurrentAccountRecord.Pop3Port, std::to_string(port));
        SetAccountField(CurrentAccountRecord.SmtpPort, "25");
        ASSERT_TRUE(StoreAccountPassword(CurrentAccountRecord, password));
        const int number = CountAccountRecords() + 1;
        ASSERT_TRUE(WriteAccountRecord(number));
        LoadAccounts();
        if (static_cast<int>(WaitingCounts.size()) <= number) WaitingCounts.resize(number + 1, 0);
    }

    // Fills a grid with the rows and the header table's entries with their messages.
    void SetRows(HWND grid, const std::vector<HeaderRow>& rows) {
        GridResetRows(grid, rows.empty() ? 1 : static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            GridSetRowText(grid, static_cast<int>(i + 1), RowText(rows[i]));
            ServerMessageEntries.push_back({rows[i].account, rows[i].number, 0});
            ++ServerHeaderCount;
        }
        (grid == HeaderLists.MainHeaderGrid ? HeaderLists.MainGridRows : HeaderLists.KnownGridRows) = static_cast<int>(rows.size());
    }

    std::string Cell(HWND grid, int column, int row) const { return GridGetText(grid, column, row); }

    // The files of a folder (names only), sorted.
    static std::vector<std::string> FilesIn(const std::string& dir) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA d;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &d);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(d.cFileName);
        } while (FindNextFileA(h, &d));
        FindClose(h);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Answers a box by its text: IDOK, IDYES or IDNO. Unset: OK or Yes.
    std::function<int(const std::string&)> answer;
    // The texts of the boxes shown, in order.
    std::vector<std::string> boxes;

    std::string folder, inbox;
    HWND dlg = nullptr;

private:
    static void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
        if (!current) return;
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM out) {
            if (IsWindowVisible(w) && GetDlgItem(w, 8302)) {
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&box));
        if (!box || GetPropA(box, "answered")) return;
        SetPropA(box, "answered", reinterpret_cast<HANDLE>(1));
        char text[4096] = {};
        GetDlgItemTextA(box, 8302, text, sizeof text);
        // Short texts are centred with empty lines ahead of them.
        std::string shown = text;
        shown.erase(0, shown.find_first_not_of("\r\n"));
        current->boxes.push_back(shown);
        int choice = current->answer ? current->answer(text) : IDYES;
        const bool yesNo = GetDlgItem(box, 8314) && IsWindowVisible(GetDlgItem(box, 8314));
        if (!yesNo) choice = IDOK;
        const int id = choice == IDYES ? 8314 : choice == IDNO ? 8315 : 8313;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    }
    static inline Fixture* current = nullptr;
    UINT_PTR timer = 0;
};

}  // namespace server_marks
