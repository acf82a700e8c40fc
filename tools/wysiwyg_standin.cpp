// A test-only stand-in for the outside WYSIWYG editor (never shipped). Started in the program
// folder with "om.htm" and a character 255, it appends one line to ome-calls.txt beside itself
// (its parameters, "|", its current folder, "|", whether a window titled "compose" of the program
// that started it was visible),
// opens a window titled "Ostra Mail - WYSIWYG" for three seconds and rewrites om.htm the way a
// visual editor does: a doctype line first, "STANDIN-EDIT" replaced by upper-case paragraphs, an
// image tag broken over two lines with "src  =", and every script given a blank line more.
// A file "leave-unchanged" beside it makes it leave om.htm alone.
#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace {

std::string Beside(const std::string& name) {
    char path[MAX_PATH] = {};
    std::string p(path, GetModuleFileNameA(nullptr, path, sizeof path));
    return p.substr(0, p.find_last_of('\\') + 1) + name;
}

bool ReadAll(const std::string& path, std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD got = 0;
    text.clear();
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return true;
}

void Write(const std::string& path, const std::string& text, bool append) {
    HANDLE file = CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, 0, nullptr,
                              append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD put = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(file);
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string Rewritten(std::string page) {
    ReplaceAll(page, "STANDIN-EDIT", "<P>Hello</P><P>&nbsp;</P><IMG\r\nalt=\"x\" src  =\"pic.gif\">");
    ReplaceAll(page, "</script", "\r\n</script");
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n" + page;
}

// The program that started this one: windows of tests running beside it share the display.
DWORD ParentProcess() {
    DWORD parent = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

// "1" or "0"; "?" when the starting program is not found.
std::string ParentsComposeVisible() {
    struct Search {
        DWORD process;
        bool visible;
    } search{ParentProcess(), false};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char title[16] = {};
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->process && GetWindowTextA(window, title, sizeof title) && std::string(title) == "compose" &&
                IsWindowVisible(window))
                s->visible = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.process) return "?";
    return search.visible ? "1" : "0";
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR parameters, int) {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    Write(Beside("ome-calls.txt"), std::string(parameters) + "|" + folder + "|" + ParentsComposeVisible() + "\r\n",
          true);

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "WysiwygStandIn";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("WysiwygStandIn", "Ostra Mail - WYSIWYG - om.htm", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 300, 200, nullptr, nullptr, instance, nullptr);
    std::string page;
    if (GetFileAttributesA(Beside("leave-unchanged").c_str()) == INVALID_FILE_ATTRIBUTES && ReadAll("om.htm", page))
        Write("om.htm", Rewritten(page), false);
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < 3000) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(20);
    }
    DestroyWindow(window);
    return 0;
}
