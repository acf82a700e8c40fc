// The preview of a 20 MB message: from opening the window until it shows the text (the listing,
// the clean-up and the text area filled), and the peak memory the process reached meanwhile over
// what it held before. Two messages: 20 MB of text in the body, and a short body with 20 MB of
// base64 attachments. Prints the fastest and the slowest of a few runs, and how long the window
// took to go after Done (under Xvfb without a window manager, Wine waits about two seconds for a
// window with a caption to be withdrawn).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "decode/codecs.h"
#include "mailbox/current_message.h"
#include "support/dialog_fixture.h"
#include "support/temp_folder.h"
#include "toolkit/dialog.h"
#include "viewing/preview_window.h"
#include "mailbox/viewer_state.h"
#include "process_memory.h"

namespace {

constexpr size_t kSize = 20u << 20;

std::string TextMessage() {
    std::string m = "From: Bench <bench@example.com>\r\nTo: you@example.com\r\nSubject: Long text\r\n\r\n";
    const std::string line = "The quick brown fox jumps over the lazy dog, www.example.com and a.b@c.d. Again!\r\n";
    while (m.size() < kSize) m += line;
    return m;
}

std::string AttachmentMessage() {
    std::mt19937 rng(20070305);
    std::string m =
        "From: Bench <bench@example.com>\r\nTo: you@example.com\r\nSubject: Ten parts\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\nContent-Type: text/plain\r\n\r\n"
        "Ten files for you.\r\n";
    std::string bytes(kSize / 10 * 3 / 4, '\0');
    for (int i = 0; i < 10; ++i) {
        for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
        const std::string b64 = Base64Encode(bytes);
        m += "--b1\r\nContent-Type: application/octet-stream; name=\"part" + std::to_string(i) +
             ".bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        for (size_t k = 0; k < b64.size(); k += 76) m += b64.substr(k, 76) + "\r\n";
    }
    return m + "--b1--\r\n";
}

std::chrono::steady_clock::time_point g_start;
double g_shownMs = 0;

void CALLBACK WhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dlg = Viewing.PreviewWindow;
    if (!dlg || !Viewing.PreviewShown || !IsWindowVisible(dlg)) return;
    KillTimer(nullptr, timer);
    g_shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(PreviewId::Done, 0), 0);
}

void Run(const char* what, const std::string& message) {
    double best = 1e300, worst = 0;
    SIZE_T peakOver = 0;
    double worstClose = 0;
    for (int run = 0; run < 3; ++run) {
        SetCurrentMessageText(message);
        CurrentMessage.Correspondent = "Bench";
        CurrentMessage.Subject = what;
        const PROCESS_MEMORY_COUNTERS before = Memory();
        g_start = std::chrono::steady_clock::now();
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, WhenShown);
        PreviewRequest request;
        OpenPreviewWindow(nullptr, request);
        KillTimer(nullptr, timer);
        const PROCESS_MEMORY_COUNTERS after = Memory();
        const double closedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count() - g_shownMs;
        worstClose = std::max(worstClose, closedMs);
        best = std::min(best, g_shownMs);
        worst = std::max(worst, g_shownMs);
        if (after.PeakWorkingSetSize > before.WorkingSetSize)
            peakOver = std::max(peakOver, after.PeakWorkingSetSize - before.WorkingSetSize);
        ClearCurrentMessage();
    }
    std::printf("%-28s shown after %6.0f ms fastest %6.0f ms slowest, closed %5.0f ms later at most;"
                " peak working set +%.0f MB\n",
                what, best, worst, worstClose, peakOver / 1048576.0);
}

}  // namespace

int main() {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    TempFolder program;
    ProgramFolder = program.Path();
    program.Folder("OM_Data");
    program.Folder("OM_Data\\Attached");
    MainGeometry.Size = {800, 600};
    std::printf("Preview of a 20 MB message (window opened until its text is shown)\n");
    // The peak is the process's: the smaller case first.
    Run("20 MB of base64 attachments", AttachmentMessage());
    Run("20 MB of text", TextMessage());
    return 0;
}
