#include "accessories/notepad.h"
#include <fstream>
#include <iterator>

NotePadRequestFields NotePadRequest;

namespace {

constexpr char ClassName[] = "OML_NotePad";
constexpr int TextId = 150;

std::string TrimPath(const std::string& s) {
    size_t a = s.find_first_not_of(" \"");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \"");
    return s.substr(a, b - a + 1);
}

// The edit control wants CR LF line ends; files may have bare LF.
std::string WithCrLf(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 32);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
        out += s[i];
    }
    return out;
}

std::string Lower(std::string s) {
    if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

LRESULT CALLBACK NotePadProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        MoveWindow(GetDlgItem(w, TextId), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_CLOSE:
        // Give the owner back its input before this window goes, so it becomes the active one.
        if (HWND owner = GetWindow(w, GW_OWNER)) EnableWindow(owner, TRUE);
        DestroyWindow(w);
        return 0;
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(w, TextId));
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

void RegisterNotePadClass(HINSTANCE inst) {
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, ClassName, &wc)) return;
    wc.lpfnWndProc = NotePadProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = ClassName;
    RegisterClassA(&wc);
}

}  // namespace

void ShowNotePad(HWND owner) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    RegisterNotePadClass(inst);
    std::string path = TrimPath(NotePadRequest.FilePath);
    std::string text;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string caption = path.empty() ? "OM Pad" : "OM Pad - " + path;

    RECT r = {40, 40, 760, 560};
    if (owner) GetWindowRect(owner, &r);
    HWND pad = CreateWindowExA(0, ClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, owner, nullptr, inst, nullptr);
    if (!pad) return;
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                    ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                                0, 0, 10, 10, pad, reinterpret_cast<HMENU>(static_cast<INT_PTR>(TextId)), inst, nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    std::string shown = WithCrLf(text);
    SetWindowTextA(edit, shown.c_str());
    RECT client;
    GetClientRect(pad, &client);
    MoveWindow(edit, 0, 0, client.right, client.bottom, FALSE);

    // Find the search text at once, downwards from the top or upwards from the end.
    size_t at = std::string::npos;
    if (!NotePadRequest.SearchText.empty()) {
        std::string hay = Lower(shown), word = Lower(NotePadRequest.SearchText);
        at = NotePadRequest.SearchUp ? hay.rfind(word) : hay.find(word);
        if (at != std::string::npos)
            SendMessageA(edit, EM_SETSEL, at, at + word.size());
    } else if (NotePadRequest.SearchUp) {
        SendMessageA(edit, EM_SETSEL, shown.size(), shown.size());
    } else {
        SendMessageA(edit, EM_SETSEL, 0, 0);
    }

    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(pad, SW_SHOWNORMAL);
    SetFocus(edit);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    MSG m;
    while (IsWindow(pad)) {
        BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (got < 0) break;
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE && (m.hwnd == pad || IsChild(pad, m.hwnd))) {
            SendMessageA(pad, WM_CLOSE, 0, 0);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    if (IsWindow(pad)) DestroyWindow(pad);
}
