/*
 * Exercises message pumping, window icons, screen size, the splitting of start targets, service
 * lookup, window search by title and the packing of an oversized log, using real windows, services
 * and files. The helper windows and the keys dialog write what reaches them into the shared record
 * seen, which the pumping tests clear before they post. Posted messages wait in the thread's queue
 * until PumpMessages runs, so a test posts, pumps and then reads the record.
 */
#include "toolkit/process.h"
#include "base/shell.h"
#include "app/log_packer.h"
#include <gtest/gtest.h>
#include "toolkit/dialog.h"
#include "support/temp_folder.h"
#include "support/window_watch.h"

namespace {

struct Seen {
    int user = 0;
    int command = 0;
};
Seen seen;

LRESULT CALLBACK RecordingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 7) ++seen.user;
    if (msg == WM_COMMAND) seen.command = LOWORD(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

HWND MakeWindow(const char* title) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ProcessTestWindow";
    // Registering the class again on later calls fails, which does no harm: the first registration
    // stays in force.
    RegisterClassA(&wc);
    return CreateWindowExA(0, "ProcessTestWindow", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST(PumpMessages, HandlesAtMostTheGivenNumberOfMessages) {
    HWND w = MakeWindow("pump");
    // Messages left by creating the window would use up part of the limit of five, so the queue is
    // emptied first.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    seen = {};
    for (int i = 0; i < 12; ++i) PostMessageA(w, WM_USER + 7, 0, 0);
    PumpMessages(5);
    EXPECT_EQ(5, seen.user);
    // Seven of the twelve messages remain, fewer than the limit of 15, so the call has to return
    // once the queue is empty rather than wait.
    PumpMessages(15);
    EXPECT_EQ(12, seen.user);
    DestroyWindow(w);
}

INT_PTR CALLBACK KeysDialogProc(HWND, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND) seen.command = LOWORD(wp);
    return msg == WM_INITDIALOG;
}

TEST(PumpMessages, UsesTheDialogsKeysAndKeepsAQuit) {
    DialogFrame frame{"keys", 0, 0, 200, 100, WS_POPUP | WS_CAPTION, 0};
    HWND dlg = CreateModelessDialog(nullptr, frame, KeysDialogProc, 0);
    ASSERT_NE(nullptr, dlg);
    SetDialogKeys(dlg, {{VK_F10, 1012}, {VK_ESCAPE, 1013}});
    seen = {};
    // The key is posted as a plain message, so command 1012 shows that PumpMessages consulted the
    // dialog's key table.
    PostMessageA(dlg, WM_KEYDOWN, VK_F10, 0);
    PumpMessages(10);
    EXPECT_EQ(1012, seen.command);

    // A pump that swallowed the quit message would keep the program's outer loop from ending.
    // Taking it out of the queue below also spares later tests a stray quit.
    PostQuitMessage(3);
    PumpMessages(5);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request is kept";
    EXPECT_EQ(3, static_cast<int>(m.wParam));
    DestroyWindow(dlg);
}

TEST(SetWindowIcon, GivesBigAndSmallIcons) {
    HWND w = MakeWindow("icon");
    SetWindowIcon(w, 32516);  // IDI_INFORMATION
    EXPECT_NE(0, SendMessageA(w, WM_GETICON, ICON_BIG, 0));
    EXPECT_NE(0, SendMessageA(w, WM_GETICON, ICON_SMALL, 0));
    DestroyWindow(w);
}

TEST(GetScreenSize, HeightFirstThenWidth) {
    ScreenSize s{};
    GetScreenSize(s);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), s.height);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), s.width);
    static_assert(sizeof(ScreenSize) == 8);
}

TEST(SplitShellTarget, LocalFilesWebAddressesAndXnview) {
    // The target is cut after ".exe" and the quotes around parameters are dropped: "-a" "b"
    // becomes -a b. The XnView row differs: its whole text stays the file, the parameters become
    // -browser and it does not count as local. Neither does a bare notepad.exe without a drive.
    struct Row {
        std::string target, file, parameters;
        bool local;
    } rows[] = {
        {"http://www.example.com/", "http://www.example.com/", "", false},
        {"mailto:someone@example.com", "mailto:someone@example.com", "", false},
        {"C:\\Program Files\\app.exe", "C:\\Program Files\\app.exe", "", true},
        {"C:\\tools\\edit.exe  \"C:\\my docs\\a.txt\"", "C:\\tools\\edit.exe", "C:\\my docs\\a.txt", true},
        {"C:\\tools\\run.exe \"-a\" \"b\"", "C:\\tools\\run.exe", "-a b", true},
        {"C:\\XnView\\xnview.exe \"C:\\pics\"", "C:\\XnView\\xnview.exe \"C:\\pics\"", "-browser", false},
        {"notepad.exe", "notepad.exe", "", false},
    };
    for (const Row& r : rows) {
        ShellTarget t = SplitShellTarget(r.target);
        EXPECT_EQ(r.file, t.file) << r.target;
        EXPECT_EQ(r.parameters, t.parameters) << r.target;
        EXPECT_EQ(r.local, t.local) << r.target;
    }
}

TEST(FindService, FindsWinesServicesByNameInAnyCase) {
    EXPECT_TRUE(FindService(SERVICE_STATE_ALL, "rpcss", nullptr, nullptr));
    EXPECT_TRUE(FindService(SERVICE_STATE_ALL, "RPCSS", nullptr, nullptr));
    EXPECT_FALSE(FindService(SERVICE_STATE_ALL, "stunnel-missing", nullptr, nullptr));
    // A leading part of a name is not enough; the whole name must match.
    EXPECT_FALSE(FindService(SERVICE_STATE_ALL, "rpcs", nullptr, nullptr));
}

TEST(FindService, FillsTheListBoxes) {
    HWND owner = MakeWindow("services");
    HWND names = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    HWND shown = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    // A leftover entry shows that the box is emptied before it is filled.
    SendMessageA(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old entry"));
    // An empty name matches no service, so the result is false although both boxes are filled.
    EXPECT_FALSE(FindService(SERVICE_STATE_ALL, "", names, shown));
    LRESULT count = SendMessageA(names, LB_GETCOUNT, 0, 0);
    EXPECT_GT(count, 0);
    EXPECT_EQ(count, SendMessageA(shown, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(LB_ERR, SendMessageA(names, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("old entry")));
    EXPECT_NE(LB_ERR, SendMessageA(names, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("RpcSs")));
    DestroyWindow(owner);
}

TEST(FindWindowProcs, StopAtTheFirstMatchingTitle) {
    HWND info = MakeWindow("Ostra Mail Info/Help - Contents");
    HWND editor = MakeWindow("Ostra Mail - WYSIWYG editor");
    HWND named = MakeWindow("Mailbox Folder Explorer");

    // One search object serves each walk in turn, so a callback must reset WindowFound when a
    // title does not match; otherwise the 1 from an earlier walk would remain where 0 is expected.
    WindowSearch search;
    const LPARAM param = reinterpret_cast<LPARAM>(&search);
    EnumWindows(FindInfoWindowProc, param);
    EXPECT_EQ(1, search.WindowFound);
    EXPECT_EQ("Ostra Mail Info/Help - Contents", search.FoundWindowTitle);

    EnumWindows(FindWysiwygWindowProc, param);
    EXPECT_EQ(1, search.WindowFound);
    EXPECT_EQ("Ostra Mail - WYSIWYG editor", search.FoundWindowTitle);

    // The searched title may differ in case and be just a part of the window's title; one extra
    // letter, as in the next search, ends the match.
    search.WindowSearchTitle = "mailbox folder";
    EnumWindows(FindNamedWindowProc, param);
    EXPECT_EQ(1, search.WindowFound);
    EXPECT_EQ("Mailbox Folder Explorer", search.FoundWindowTitle);

    search.WindowSearchTitle = "mailbox folders";
    EnumWindows(FindNamedWindowProc, param);
    EXPECT_EQ(0, search.WindowFound);

    // The fixed titles are compared exactly.
    DestroyWindow(info);
    // The matching window had to go first, or the walk would still find it and hide the difference
    // in case.
    HWND lower = MakeWindow("ostra mail info/help");
    EnumWindows(FindInfoWindowProc, param);
    EXPECT_EQ(0, search.WindowFound);
    DestroyWindow(lower);
    DestroyWindow(editor);
    DestroyWindow(named);
}

TEST(ZipLogFile, PacksOnlyALogAboveItsLimitWithBothProgramsPresent) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    // A harmless program that ends at once stands in for the packer.
    std::string packer = std::string(system) + "\\hostname.exe";
    // The limit is the setting times 256000 bytes for settings 1 to 4, and the log must be larger:
    // 4 gives 1024000, so packing starts at 1024001. With 0, 5 or an empty setting even 5000000
    // bytes are left alone. The size is judged before the files, and ZIPLOG before ZLIB, as the
    // row with neither file shows.
    struct Row {
        std::string setting;
        long long size;  // -1: no log
        bool zipLog, zlib, brokenZipLog;
        ZipLogResult expected;
    } rows[] = {
        {"4", 1024000, true, true, false, ZipLogResult::NotNeeded},  // exactly the limit
        {"4", 1024001, true, true, false, ZipLogResult::Started},
        {"1", 256001, false, true, false, ZipLogResult::ZipLogMissing},
        {"1", 256001, false, false, false, ZipLogResult::ZipLogMissing},
        {"2", 512001, true, false, false, ZipLogResult::ZlibMissing},
        {"3", 768000, false, false, false, ZipLogResult::NotNeeded},
        {"3", 768001, true, true, true, ZipLogResult::StartFailed},
        {"0", 5000000, false, false, false, ZipLogResult::NotNeeded},
        {"5", 5000000, false, false, false, ZipLogResult::NotNeeded},
        {"", 5000000, false, false, false, ZipLogResult::NotNeeded},
        {"1", -1, false, false, false, ZipLogResult::NotNeeded},
    };
    for (const Row& r : rows) {
        TempFolder t;
        std::string log = t.Path() + "om-log.txt";
        if (r.size >= 0) {
            HANDLE h = CreateFileA(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            LARGE_INTEGER at;
            at.QuadPart = r.size;
            // Moving the end of the file sets the size without writing the data.
            SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
            SetEndOfFile(h);
            CloseHandle(h);
        }
        if (r.zipLog) {
            if (r.brokenZipLog) t.Write("ziplog.exe", "not a program");
            else ASSERT_TRUE(CopyFileA(packer.c_str(), (t.Path() + "ziplog.exe").c_str(), FALSE));
        }
        if (r.zlib) t.Write("zlib.dll", "x");
        EXPECT_EQ(r.expected, PackLogFile(t.Path(), log, r.setting)) << r.setting << " " << r.size;
        char here[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, here);
        // A directory that is a process's current one cannot be removed, so this must come before
        // t goes out of scope.
        SetCurrentDirectoryA(here);  // let the folder go
    }
}

TEST(ZipLogFile, MessagesForTheMissingFiles) {
    EXPECT_EQ("Cannot ZIP the Log file, ZIPLOG.EXE program not found.", ZipLogMessage(ZipLogResult::ZipLogMissing));
    EXPECT_EQ("Cannot ZIP the Log file, ZLIB.DLL file not found.", ZipLogMessage(ZipLogResult::ZlibMissing));
    EXPECT_EQ("", ZipLogMessage(ZipLogResult::NotNeeded));
    EXPECT_EQ("", ZipLogMessage(ZipLogResult::Started));
}
