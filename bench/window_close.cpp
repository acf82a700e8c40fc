// Times how long a window takes to go after a real mouse click on its closing button: the No of
// a question, the Stop of the POP3 progress window, the Done of the note pad, and the Exit of the
// real program (until its main window is gone and until the process has ended). Prints the
// fastest, the middle and the slowest of a few runs, in milliseconds.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "accessories/notepad.h"
#include "receive/progress_windows.h"
#include "support/mouse_click.h"
#include "support/window_helpers.h"
#include "support/program_folder.h"
#include "support/account_bytes.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

using testing_support::ClickAndTimeUntil;
using testing_support::WindowGone;

namespace {

constexpr int kRuns = 5;

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty() || ms.front() < 0) {
        std::printf("%-46s did not close\n", what);
        return;
    }
    std::printf("%-46s %8.1f %8.1f %8.1f ms (min, median, max of %zu)\n", what, ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
}

// The first visible window of this process whose title starts so, or that holds a child of that id.
HWND FindOwnWindow(const std::function<bool(HWND)>& fits) {
    struct Search {
        const std::function<bool(HWND)>* fits;
        HWND found = nullptr;
    } search{&fits};
    EnumWindows([](HWND w, LPARAM p) {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || !(*s->fits)(w)) return TRUE;
        s->found = w;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForOwnWindow(const std::function<bool(HWND)>& fits) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(5))
        if (HWND w = FindOwnWindow(fits)) return w;
    return nullptr;
}

// A modal window run on this thread; a helper thread waits for it, lets it settle, clicks.
double TimeModal(const std::function<void()>& run, const std::function<bool(HWND)>& fits,
                 const std::function<HWND(HWND)>& buttonOf) {
    std::atomic<double> ms{-1};
    std::thread clicker([&] {
        HWND window = WaitForOwnWindow(fits);
        if (!window) return;
        Sleep(200);
        ms = ClickAndTimeUntil(buttonOf(window), [window] { return WindowGone(window); });
    });
    run();
    testing_support::JoinAnsweringSent(clicker);
    return ms;
}

double TimeQuestion() {
    return TimeModal([] { ShowMessage("Remove Server : Home ?", MB_YESNO | MB_DEFBUTTON2, "bench", nullptr); },
                     [](HWND w) { return GetDlgItem(w, MessageBoxId::No) != nullptr; },
                     [](HWND w) { return GetDlgItem(w, MessageBoxId::No); });
}

double TimeNotePad(const std::string& file) {
    return TimeModal([&] { ShowNotePad(nullptr, {file, "", 0}); },
                     [](HWND w) { return GetDlgItem(w, NotePadId::Done) != nullptr; },
                     [](HWND w) { return GetDlgItem(w, NotePadId::Done); });
}

// The POP3 window beside a loop that lets messages through between its items, as a check does.
double TimePop3Stop() {
    ProgressWindows.StopRequest = 0;
    ShowPop3Progress();
    HWND window = ProgressWindows.Pop3ProgressWindow;
    if (!window) return -1;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 200;) PumpMessages(5);
    std::atomic<double> ms{-1};
    std::atomic<bool> finished{false};
    std::thread clicker([&] {
        ms = ClickAndTimeUntil(GetDlgItem(window, 3807), [window] { return WindowGone(window); });
        finished = true;
    });
    while (!finished) {
        PumpMessages(5);
        Sleep(1);
    }
    testing_support::JoinAnsweringSent(clicker);
    HidePop3Progress();
    return ms;
}

// The real program: Exit clicked once its main window is up; until the window is gone, and until
// the process has ended.
void TimeExit(std::vector<double>& windowGone, std::vector<double>& ended) {
    testing_support::TempProgramFolder folder;
    if (!folder.Ready() ||
        !testing_support::WriteBytes(folder.File("om-srv50.dat"), testing_support::AccountRecordBytes({.title = "Home"})) ||
        !folder.Start())
        return;
    HWND main = folder.WaitForWindow("Ostra Mail VOVU", 30000);
    if (!main) return;
    Sleep(500);
    HWND exitButton = GetDlgItem(main, 2029);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    windowGone.push_back(ClickAndTimeUntil(exitButton, [main] { return WindowGone(main); }, 20000));
    if (!folder.WaitForExit(30000)) return;
    QueryPerformanceCounter(&now);
    ended.push_back(1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
}

}  // namespace

int main() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterXPButtonClass();
    CreateBrushTable();
    CreateFontTable();
    SetAutoCursorEnabled(false);

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string note = std::string(temp) + "oml-bench-note.txt";
    testing_support::WriteBytes(note, "a note\r\n");

    std::vector<double> question, pad, stop, exitWindow, exitProcess;
    for (int i = 0; i < kRuns; ++i) question.push_back(TimeQuestion());
    Report("question: click on No until the box is gone", question);
    for (int i = 0; i < kRuns; ++i) stop.push_back(TimePop3Stop());
    Report("POP3 progress: click on Stop until gone", stop);
    for (int i = 0; i < kRuns; ++i) pad.push_back(TimeNotePad(note));
    Report("note pad: click on Done until gone", pad);
    DeleteFileA(note.c_str());
    for (int i = 0; i < 3; ++i) TimeExit(exitWindow, exitProcess);
    Report("program: click on Exit until the window is gone", exitWindow);
    Report("program: click on Exit until the process ended", exitProcess);
    return 0;
}
