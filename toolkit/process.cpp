/*
 * Pumps pending messages during long work, sets window icons, sends synthetic keys and clicks,
 * lists services and finds windows by title. The three EnumWindows callbacks share
 * TitleStartsWith, which leaves its result in the caller's WindowSearch. Keys and clicks go into
 * the system's input stream, so they reach whatever window has the focus or lies under the pointer
 * when they arrive.
 */
#include "toolkit/process.h"
#include "toolkit/dialog.h"
#include "text/text_util.h"
#include <vector>

namespace {

// A standard dialog has the class "#32770". A longer class name is cut to 15 characters and so
// cannot match.
bool IsDialog(HWND window) {
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    return lstrcmpA(cls, "#32770") == 0;
}

void KeyEvent(WORD key, DWORD flags) {
    keybd_event(static_cast<BYTE>(key), static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)), flags, 0);
    Sleep(10);
}

// Reads the window's title; false for a window without one.
bool ReadTitle(HWND window, WindowSearch& search) {
    char title[257] = {};
    GetWindowTextA(window, title, sizeof title);
    search.FoundWindowTitle = title;
    return !search.FoundWindowTitle.empty();
}

// WindowFound is cleared for each window, so a 1 survives only because a match returns FALSE and
// ends the enumeration. Windows without a title are passed over. An empty start matches the first
// window that has one.
BOOL TitleStartsWith(HWND window, LPARAM param, const std::string& start, bool ignoreCase) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(param);
    search.WindowFound = 0;
    if (!ReadTitle(window, search)) return TRUE;
    std::string head = search.FoundWindowTitle.substr(0, start.size());
    bool match = ignoreCase ? ansi::Lower(head) == ansi::Lower(start) : head == start;
    if (!match) return TRUE;
    search.WindowFound = 1;
    return FALSE;
}

}  // namespace

void PumpMessages(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(0);
            continue;
        }
        if (m.message == WM_QUIT) {
            // Leave the quit request for the loop that owns it.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        if (TranslateDialogKeys(&m)) continue;
        // The message may belong to a control, so the dialog is looked for at the root of its
        // window chain; a thread message has no window.
        HWND top = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
        if (top && IsDialog(top) && IsDialogMessageA(top, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void SetWindowIcon(HWND window, int iconId) {
    bool system = iconId >= 32512 && iconId <= 32517;
    HINSTANCE module = system ? nullptr : reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    // Shared icons: the system owns them, so nothing has to be freed when the window goes.
    auto load = [&](int metricX, int metricY) {
        return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
    };
    HICON big = load(SM_CXICON, SM_CYICON);
    HICON small = load(SM_CXSMICON, SM_CYSMICON);
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void PressKey(WORD virtualKey) {
    KeyEvent(virtualKey, 0);
    KeyEvent(virtualKey, KEYEVENTF_KEYUP);
}

// The modifier goes down first and up last, so that the key's whole stroke falls while it is held.
void PressKeyWithModifier(WORD modifierKey, WORD virtualKey) {
    KeyEvent(modifierKey, 0);
    KeyEvent(virtualKey, 0);
    KeyEvent(virtualKey, KEYEVENTF_KEYUP);
    KeyEvent(modifierKey, KEYEVENTF_KEYUP);
}

void ClickAtCursor() {
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &press, sizeof press);
    Sleep(10);
    press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &press, sizeof press);
    Sleep(10);
}

void GetScreenSize(ScreenSize& size) {
    size.height = GetSystemMetrics(SM_CYSCREEN);
    size.width = GetSystemMetrics(SM_CXSCREEN);
}

bool FindService(DWORD state, const std::string& serviceName, HWND serviceList, HWND displayList) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE);
    if (!manager) return false;
    DWORD needed = 0, count = 0, resume = 0;
    // With no buffer this call can only ask for the size: ERROR_MORE_DATA is the expected answer,
    // and success means that there is nothing to list.
    if (EnumServicesStatusA(manager, SERVICE_WIN32, state, nullptr, 0, &needed, &count, &resume) ||
        GetLastError() != ERROR_MORE_DATA) {
        CloseServiceHandle(manager);
        return false;
    }
    // The size in needed also covers the name strings stored behind the records, so this is a
    // buffer size, not a number of services. The extra record rounds up: 1000 bytes at 36 each
    // give 27 + 1 = 28 records, 1008 bytes.
    std::vector<ENUM_SERVICE_STATUSA> services(needed / sizeof(ENUM_SERVICE_STATUSA) + 1);
    DWORD bytes = static_cast<DWORD>(services.size() * sizeof(ENUM_SERVICE_STATUSA));
    resume = 0;
    count = 0;
    // A service added between the two calls can make the buffer too small; the records that did
    // fit are still used. Any other error leaves none.
    if (!EnumServicesStatusA(manager, SERVICE_WIN32, state, services.data(), bytes, &needed, &count, &resume))
        count = GetLastError() == ERROR_MORE_DATA ? count : 0;
    // The name pointers lead into the services buffer, so they stay valid after the manager is
    // closed.
    CloseServiceHandle(manager);

    if (serviceList) SendMessageA(serviceList, LB_RESETCONTENT, 0, 0);
    if (displayList) SendMessageA(displayList, LB_RESETCONTENT, 0, 0);
    std::string wanted = ansi::Lower(serviceName);
    for (DWORD i = 0; i < count; ++i) {
        const ENUM_SERVICE_STATUSA& s = services[i];
        if (serviceList) SendMessageA(serviceList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.lpServiceName));
        if (displayList) SendMessageA(displayList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.lpDisplayName));
        if (!wanted.empty() && ansi::Lower(s.lpServiceName ? s.lpServiceName : "") == wanted) return true;
    }
    return false;
}

BOOL CALLBACK FindInfoWindowProc(HWND window, LPARAM search) {
    return TitleStartsWith(window, search, "Ostra Mail Info/Help", false);
}

BOOL CALLBACK FindWysiwygWindowProc(HWND window, LPARAM search) {
    return TitleStartsWith(window, search, "Ostra Mail - WYSIWYG", false);
}

BOOL CALLBACK FindNamedWindowProc(HWND window, LPARAM search) {
    return TitleStartsWith(window, search, reinterpret_cast<WindowSearch*>(search)->WindowSearchTitle, true);
}

