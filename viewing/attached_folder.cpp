#include "viewing/attached_folder.h"

#include <shellapi.h>

#include "base/paths.h"
#include "base/settings.h"
#include "decode/mime.h"
#include "mailbox/current_message.h"
#include "text/text_util.h"
#include "toolkit/process.h"

namespace {
void (*g_programStartStandIn)(const ProgramStart& start) = nullptr;
}  // namespace

void SetProgramStartStandIn(void (*standIn)(const ProgramStart& start)) { g_programStartStandIn = standIn; }

// The initialisers copy the old values before the body overwrites them. A nested run therefore
// saves the Attached folder, not the user's choice.
HandlerValues::HandlerValues()
    : unpackFolder_(Settings.Save.UnpackFolder), filePath_(CurrentFilePath), outer_(current_) {
    current_ = this;
    const std::string folder = AttachedFolder();
    Settings.Save.UnpackFolder = folder;
    CurrentFilePath = folder + "\\om.htm";
}

// Runs must end in reverse order of their start, as scoped objects do; otherwise current_ and the
// settings would return to the wrong run's values.
HandlerValues::~HandlerValues() {
    Settings.Save.UnpackFolder = unpackFolder_;
    CurrentFilePath = filePath_;
    current_ = outer_;
}

std::string* HandlerValues::UserUnpackFolder() {
    HandlerValues* run = current_;
    if (!run) return nullptr;
    while (run->outer_) run = run->outer_;
    return &run->unpackFolder_;
}

// ProgramFolder is joined without a separator, so it must already end in a backslash.
std::string AttachedFolder() { return ProgramFolder + "om_data\\Attached"; }

std::string MailerMessagePath() {
    return HandlerValues::Running() ? AttachedFolder() + "\\temp.eml" : ProgramFolder + "om.eml";
}

std::string UserUnpackFolder() {
    const std::string* saved = HandlerValues::UserUnpackFolder();
    return saved ? *saved : Settings.Save.UnpackFolder;
}

void SetUserUnpackFolder(const std::string& folder) {
    if (std::string* saved = HandlerValues::UserUnpackFolder()) *saved = folder;
    else Settings.Save.UnpackFolder = folder;
}

void RunShellVerb(const std::string& verb, const std::string& file, const std::string& parameters) {
    if (g_programStartStandIn) {
        g_programStartStandIn({verb, file, parameters, "", false});
        return;
    }
    ShellExecuteA(nullptr, verb.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                  SW_SHOWNORMAL);
}

namespace {

struct FolderWindowSearch {
    std::string name;  // the folder's own name, which begins the Explorer window's title
    HWND found = nullptr;
};

BOOL CALLBACK FindFolderWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<FolderWindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Skips this program's own windows, hidden ones and owned ones such as dialogs; returning TRUE
    // continues the enumeration.
    if (process == GetCurrentProcessId() || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    char title[MAX_PATH] = {};
    GetWindowTextA(window, title, sizeof title);
    if (ansi::StartsWithNoCase(title, search->name)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void ExploreFolderInFront(const std::string& folder) {
    if (g_programStartStandIn) {
        RunShellVerb("explore", folder);
        return;
    }
    // The program Explorer runs in may take the foreground.
    AllowSetForegroundWindow(ASFW_ANY);
    RunShellVerb("explore", folder);
    FolderWindowSearch search;
    // The search starts before a trailing backslash: "C:\Mail\Attached\" has 17 characters, so it
    // looks back from index 15, finds the slash at 7 and leaves "Attached" once the last backslash
    // is dropped.
    const size_t slash = folder.find_last_of('\\', folder.size() > 1 ? folder.size() - 2 : 0);
    search.name = folder.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!search.name.empty() && search.name.back() == '\\') search.name.pop_back();
    if (search.name.empty()) return;
    // At most 50 rounds of 100 ms, about five seconds plus the time spent on messages.
    for (int wait = 0; wait < 50 && !search.found; ++wait) {
        PumpMessages(1);
        Sleep(100);
        EnumWindows(FindFolderWindow, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.found) return;
    // Above every window of the program, topmost ones included, then in the normal band again.
    SetWindowPos(search.found, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(search.found, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(search.found);
}

void RunCommandLine(const std::string& commandLine, bool wait) {
    if (g_programStartStandIn) {
        g_programStartStandIn({"", "", "", commandLine, wait});
        return;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a non-const buffer, hence the copy.
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    if (wait) WaitForSingleObject(process.hProcess, INFINITE);
    // Closing the handles doesn't end the program; it only releases this process's references.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::string ChosenAttachmentName(HWND list) {
    const LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
    char name[MAX_PATH * 2] = {};
    // No selection gives -1. The length excludes the terminator, so 519 characters still fit the
    // 520-byte buffer and 520 are refused.
    if (at < 0 || SendMessageA(list, CB_GETLBTEXTLEN, at, 0) >= static_cast<LRESULT>(sizeof name)) return "";
    SendMessageA(list, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(name));
    if (!name[0] || name[0] == ' ' || std::string(name) == AttachmentListHeading) return "";
    return name;
}
