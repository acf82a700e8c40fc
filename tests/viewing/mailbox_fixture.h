#pragma once
// A program folder with its mailbox folders and a host window holding the mailbox list as the
// mailbox window holds it; messages written as the download stores them.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "mailbox/mailbox_folders.h"
#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/stand_in_main_window.h"
#include "support/window_helpers.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "viewing/mailbox_grid.h"
#include "viewing/mailbox_rows.h"
#include "viewing/mailbox_window.h"
#include "viewing/pictures.h"

namespace mailbox_test {

// A stored message: the header lines the index and the lists read, and a short body.
inline std::string MessageText(const std::string& from, const std::string& subject, const std::string& date,
                               const std::string& body = "Hello.\r\n") {
    return "From: " + from + "\r\nTo: me@here.test\r\nSubject: " + subject + "\r\nDate: " + date +
           "\r\n\r\n" + body;
}

// The file name the download gives: marks, date, time, flag letter, subject.
inline std::string StoredName(const char* marks, int day, int hour, char flag, const std::string& subject) {
    char name[128];
    snprintf(name, sizeof name, "%s09-01-%02d %02d0000%c %s.eml", marks, day, hour, flag, subject.c_str());
    return name;
}

inline INT_PTR CALLBACK HostProc(HWND dlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == MailboxWindowId::Grid) {
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT,
                          MailboxGridClick(*WindowState<MailboxList>(dlg), reinterpret_cast<GridNotifyRecord*>(lParam)));
        return TRUE;
    }
    return FALSE;
}

// Runs `act` on the first window of this thread that shows the control `id`, from a timer, while
// a modal window of this thread runs.
struct WindowWatch {
    static std::function<void(HWND)>& Action() {
        static std::function<void(HWND)> action;
        return action;
    }
    static int& WaitedId() {
        static int id = 0;
        return id;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND found = testing_support::ThreadWindowWith(WaitedId());
        if (!found || !Action()) return;
        KillTimer(nullptr, timer);
        auto act = std::move(Action());
        Action() = nullptr;
        act(found);
    }
    static void When(int id, std::function<void(HWND)> act) {
        WaitedId() = id;
        Action() = std::move(act);
        SetTimer(nullptr, 0, 20, Tick);
    }
    static void Press(HWND window, int button) {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
    }
};

class MailboxFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        CoInitialize(nullptr);
        // Other tests share the display: the boxes and choosers leave the mouse alone.
        SetAutoCursorEnabled(false);
        ctlpack = LoadLibraryA((std::string(OML_DIST_DIR) + "/ctlpack.dll").c_str());
        pictures = LoadLibraryExA((std::string(OML_DIST_DIR) + "/OML.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(pictures, nullptr);
        ViewingPictureModule = pictures;
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        ProgramTitle = "Ostra Mail VOVU";
        UseProgramFolder(folder);
        Settings.Font.Zoom = 100;
        Settings.Colors.MainColor = RGB(20, 30, 60);
        Settings.Colors.MainBkgColor = RGB(255, 255, 255);
        Settings.Colors.MainBorderColor = RGB(70, 90, 140);
        Settings.Flags = {};
        stand_in::SetMainMeasures(false);
        CurrentFilePath.clear();
    }
    // The program folder with its mailbox folders, and the paths that lead into it.
    void UseProgramFolder(const std::string& programFolder) {
        folder = programFolder;
        ProgramFolder = folder;
        for (const char* sub : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Inbox", "OM_Data\\MAILBOX\\Outbox",
                                "OM_Data\\MAILBOX\\Sent", "OM_Data\\OM_System"})
            CreateDirectoryA((folder + sub).c_str(), nullptr);
        inbox = folder + "OM_Data\\MAILBOX\\Inbox\\";
        outbox = folder + "OM_Data\\MAILBOX\\Outbox\\";
        sent = folder + "OM_Data\\MAILBOX\\Sent\\";
        AppPaths.CurrentMailboxFolder = inbox;
        AppPaths.MostUsedMailboxesPath = folder + "OM_Data\\OM_System\\om_ifolders.dat";
        AppPaths.MostUsedFoldersPath = folder + "OM_Data\\OM_System\\om_pfolders.dat";
        AppPaths.AddressBookPath = folder + "om-abook.dat";
        AppPaths.NotesFilePath = folder + "om-notes.txt";
    }
    void TearDown() override {
        if (host) DestroyWindow(host);
        host = nullptr;
        list.pictures.Clear();
        ViewingPictureModule = nullptr;
        SetAutoCursorEnabled(true);
        testing_support::DeleteTree(folder);
    }

    // The list in a window of its own, with the controls the list shows and hides.
    void OpenList(const std::string& listed) {
        AppPaths.CurrentMailboxFolder = listed;
        if (!host) {
            const WindowShape shape{{"mailbox", 0, 0, 1240, 900, WS_POPUP | WS_VISIBLE, 0}, HostProc};
            host = CreateModelessWindow(nullptr, shape, list);
            ASSERT_NE(host, nullptr);
            for (int id : {MailboxWindowId::Extract, MailboxWindowId::Reply, MailboxWindowId::Rules,
                           MailboxWindowId::Forward, MailboxWindowId::Edit, MailboxWindowId::Send,
                           MailboxWindowId::Refresh})
                AddButton(host, id, "b", 10 + (id - 7800) * 10, 5, 10, 20);
            AddEdit(host, MailboxWindowId::FlagDescription, "", ES_READONLY, 400, 5, 150, 24);
            AddGrid(host, MailboxWindowId::Grid, "15, 1", WS_VSCROLL, 10, 35, 1200, 850);
            BuildMailboxGrid(list, host, MailboxWindowId::Grid, MailboxWindowId::FlagDescription);
        } else {
            FillMailboxGrid(list);
        }
    }

    std::string Write(const std::string& in, const std::string& name, const std::string& text) {
        const std::string path = in + name;
        EXPECT_TRUE(testing_support::WriteBytes(path, text));
        return path;
    }

    // Sends one grid notification to the list's window, as the grid does.
    void Notify(UINT code, int column, int row) {
        GridNotifyRecord record{};
        RECT client{0, 0, 1200, 850};
        record.grid = shown->MailboxGrid;
        record.controlId = MailboxWindowId::Grid;
        record.code = code;
        record.clientRect = &client;
        record.column = column;
        record.row = row;
        SendMessageA(GetParent(shown->MailboxGrid), WM_NOTIFY, MailboxWindowId::Grid, reinterpret_cast<LPARAM>(&record));
    }

    std::string Cell(int column, int row) const { return GridGetText(shown->MailboxGrid, column, row); }
    int Rows() const { return GridRowCount(shown->MailboxGrid); }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int row = 1; row <= Rows(); ++row) texts.push_back(Cell(column, row));
        return texts;
    }
    static std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::string& path : Column(MailboxColumn::Path)) names.push_back(NameOf(path));
        return names;
    }
    HBITMAP PictureAt(int column, int row) const {
        return reinterpret_cast<HBITMAP>(SendMessageA(shown->MailboxGrid, GM_GET_CELL_BITMAP, column, row));
    }
    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    static std::string Index(const std::string& in) { return testing_support::FileOrMissing(in + "omail.idx"); }

    std::string folder, inbox, outbox, sent;
    MailboxList list;            // the list of the fixture's own window
    MailboxList* shown = &list;  // the list the helpers read: that one or an open mailbox window's
    HWND host = nullptr;
    HMODULE ctlpack = nullptr, pictures = nullptr;
    BoxAnswers fixtureBoxes;  // OK on every "Done!" notice; closes a box no answerer of the test takes
};

}  // namespace mailbox_test
