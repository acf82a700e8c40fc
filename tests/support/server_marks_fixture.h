#pragma once
// A program folder with accounts, the main window's three grids in a window of the test's own,
// rows of the header table with marks set in the cells, and an answerer of the program's boxes.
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
#include "support/box_answers.h"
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
    }
    void TearDown() override {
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

    // Answers a box by its text: IDOK, IDYES or IDNO. Unset: Yes.
    std::function<int(const std::string&)> answer;
    // The texts of the boxes shown, in order.
    std::vector<std::string> boxes;

    std::string folder, inbox;
    HWND dlg = nullptr;
    // A box without the button asked for (Yes on a box that only has OK) is closed; "Done!"
    // notices get OK.
    BoxAnswers answerer{BoxAnswers::Chooser([this](const std::string& text) {
        boxes.push_back(text);
        const int choice = answer ? answer(text) : IDYES;
        return std::string(choice == IDNO ? "No" : choice == IDOK ? "OK" : "Yes");
    })};
};

}  // namespace server_marks
