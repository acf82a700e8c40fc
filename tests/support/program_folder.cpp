/*
 * Gives each TempProgramFolder object a private copy of the program in a new temp folder, runs it
 * as a child process and drives its windows from the test. The constructor copies the files from
 * the build's dist folder; Start builds the child's environment and fills process_, on which
 * finding windows, waiting and killing depend. Windows are looked up again by process id on each
 * poll, so no window handle is kept between calls. The destructor ends a program that still runs
 * before it deletes the folder, because files in use resist deletion. The free functions for
 * bytes, snapshots and tree removal work on plain paths and need no running program.
 */
#include "support/program_folder.h"
#include <shlwapi.h>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace testing_support {

const char* const ProgramFiles[5] = {"OML.exe", "EGRID32PRO.dll", "ctlpack.dll", "pwrspell.dll", "words.db3"};

namespace {

// Folds only ASCII A to Z ('A' is 65, plus 32 gives 'a', 97), so the result does not depend on the
// locale. Paths, variable names and file names are compared through it because Windows ignores
// case in them.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// The build's dist folder as a Windows path: under Wine the build gives a Unix path.
std::string DistFolder() {
    std::string dist = OML_DIST_DIR;
    // A leading slash marks a Unix path. The converter exists only under Wine, so it is looked up
    // at run time; where it is absent or returns null, dist keeps its text and only its slashes
    // are turned below.
    if (!dist.empty() && dist[0] == '/') {
        using DosNameProc = WCHAR*(CDECL*)(const char*);
        auto toDos = reinterpret_cast<DosNameProc>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name"));
        if (WCHAR* wide = toDos ? toDos(dist.c_str()) : nullptr) {
            char narrow[MAX_PATH * 2] = {};
            WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
            // The converter allocates its result on the process heap, so it has to be freed there
            // by the caller.
            HeapFree(GetProcessHeap(), 0, wide);
            dist = narrow;
        }
    }
    std::replace(dist.begin(), dist.end(), '/', '\\');
    if (dist.empty() || dist.back() != '\\') dist += '\\';
    return dist;
}

// One kit file is enough to rule a folder out. The missing backslash is added before probing, or
// "C:\kit" would be tested as "C:\kitctlpack.dll".
bool HoldsAnyKitFile(std::string folder) {
    if (folder.empty()) return false;
    if (Lower(folder) == Lower(OML_DIST_DIR)) return true;
    if (folder.back() != '\\') folder += '\\';
    for (const char* name : {"ctlpack.dll", "pwrspell.dll", "EGRID32PRO.dll"})
        if (GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    return false;
}

// The search path without the folders that hold kit files, so that a DLL left out of the program
// folder is really missing for the program.
std::string PathWithoutKits(const std::string& path) {
    std::string result;
    size_t start = 0;
    // The test is <= because start ends at size + 1: "A;B" has size 3, so start goes 0, 2, 4 and
    // the loop stops. Empty entries are dropped, and a semicolon is written only between kept
    // entries.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string entry = path.substr(start, end - start);
        if (!entry.empty() && !HoldsAnyKitFile(entry)) result += (result.empty() ? "" : ";") + entry;
        start = end + 1;
    }
    return result;
}

// The prefix with its equals sign is 17 characters long; Start cuts the value off at the same
// offset.
bool IsDllOverrides(const std::string& entry) { return Lower(entry.substr(0, 17)) == "winedlloverrides="; }

// Wine gives a child process the DLL load order of its own start, whatever the environment passed
// says; a per-program registry entry does reach it. "mscoree,mshtml=;riched32=d" becomes one
// value per library: "native", "builtin", both in the order given, or "" for disabled.
void WriteDllOverrides(const std::string& keyPath, const std::string& overrides) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    size_t start = 0;
    while (start < overrides.size()) {
        size_t end = overrides.find(';', start);
        if (end == std::string::npos) end = overrides.size();
        std::string item = overrides.substr(start, end - start);
        size_t equals = item.find('=');
        std::string libraries = item.substr(0, equals), mode;
        // Only the letters n and b count, in their order: "n,b" gives "native,builtin". The mode
        // "d", an empty mode and an item without an equals sign all leave "", which disables the
        // library.
        for (char c : equals == std::string::npos ? std::string() : item.substr(equals + 1)) {
            if (c == 'n' || c == 'b') mode += std::string(mode.empty() ? "" : ",") + (c == 'n' ? "native" : "builtin");
        }
        size_t from = 0;
        // Each name in the comma list gets the same mode, so "mscoree,mshtml=" writes two values
        // with empty text. The size passed includes the terminating null, as REG_SZ data needs.
        while (from <= libraries.size()) {
            size_t comma = libraries.find(',', from);
            if (comma == std::string::npos) comma = libraries.size();
            std::string library = libraries.substr(from, comma - from);
            if (!library.empty())
                RegSetValueExA(key, library.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(mode.c_str()),
                               static_cast<DWORD>(mode.size() + 1));
            from = comma + 1;
        }
        start = end + 1;
    }
    RegCloseKey(key);
}

// Builds the environment block for CreateProcessA from this process's own variables with the extra
// entries on top. An extra entry replaces an inherited one of the same name, so a PATH given in
// extra is used as it stands, without the kit filter.
std::vector<char> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    char* block = GetEnvironmentStringsA();
    for (const char* p = block; *p; p += std::strlen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsA(block);

    // The search for the equals sign starts at index 1 because Windows keeps entries such as
    // "=C:=C:\work", whose name itself begins with one.
    auto nameOf = [](const std::string& entry) { return Lower(entry.substr(0, entry.find('=', 1))); };
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        std::string name = nameOf(entry);
        // Wine puts WINEPATH into the program's search path, which could bring back folders that
        // PathWithoutKits takes out.
        if (name == "winepath") continue;
        if (name == "path") kept.push_back(entry.substr(0, 5) + PathWithoutKits(entry.substr(5)));
        else kept.push_back(entry);
    }
    for (const std::string& entry : extra) {
        // The overrides reach the child through the registry, which Start writes before it creates
        // the process.
        if (IsDllOverrides(entry)) continue;
        std::string name = nameOf(entry);
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const std::string& e) { return nameOf(e) == name; }),
                   kept.end());
        kept.push_back(entry);
    }
    std::vector<char> result;
    for (const std::string& entry : kept) {
        result.insert(result.end(), entry.begin(), entry.end());
        result.push_back('\0');
    }
    // Each entry ends in its own null; this further one marks the end of the block.
    result.push_back('\0');
    return result;
}

struct EnumState {
    DWORD processId;
    bool all;
    std::vector<HWND>* windows;
};

// EnumWindows walks the windows of the whole desktop, so the owner's process id picks out the
// program's. Returning TRUE keeps the walk going.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == state->processId && (state->all || IsWindowVisible(window))) state->windows->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// EnumChildWindows also visits the children of children, so the list covers nested controls
// without recursion here. Hidden ones are included.
std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::string WithoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// Here root ends in a backslash and relative is empty or ends in one, so they join directly:
// "C:\t\" and "OM_Data\" search "C:\t\OM_Data\*". Keys are lower-cased relative paths, so two
// snapshots compare equal when only the case of names differs.
void SnapshotInto(const std::string& root, const std::string& relative, std::map<std::string, std::string>& out) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((root + relative + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        std::string path = relative + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[Lower(path)] = "<dir>";
            SnapshotInto(root, path + "\\", out);
        } else {
            std::string bytes;
            ReadBytes(root + path, bytes);
            out[Lower(path)] = bytes;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

// Z: is Wine's usual drive for the Unix root, so OML_DIST_DIR has to be a Unix path here:
// "/b/dist" and "om-theme.dat" give "Z:\b\dist\om-theme.dat".
std::string DistPath(const std::string& relative) {
    std::string path = std::string("Z:") + OML_DIST_DIR + "/" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

const char* const ShippedThemeFiles[10] = {
    "om-theme.dat",
    "OM_Data\\OM_Stationery\\sea breeze.bmp",
    "OM_Data\\OM_Stationery\\autumn paper.bmp",
    "OM_Data\\OM_Stationery\\night sky.bmp",
    "OM_Data\\OM_Sounds\\chime.wav",
    "OM_Data\\OM_System\\ThemePics\\Sea Breeze.bmp",
    "OM_Data\\OM_System\\ThemePics\\Autumn Paper.bmp",
    "OM_Data\\OM_System\\ThemePics\\Night Sky.bmp",
    "OM_Data\\OM_System\\ThemePics\\Default.bmp",
    "OM_Data\\OM_System\\ThemePics\\Plain Text.bmp",
};

// The folder must end in a backslash, since names are appended directly. Parents stand before
// their subfolders in the list because CreateDirectoryA makes one level at a time; a level that
// already exists does no harm. The first failed copy returns false and leaves the earlier files in
// place.
bool CopyShippedThemes(const std::string& folder) {
    for (const char* sub : {"OM_Data", "OM_Data\\OM_Stationery", "OM_Data\\OM_Sounds", "OM_Data\\OM_System",
                            "OM_Data\\OM_System\\ThemePics"})
        CreateDirectoryA((folder + sub).c_str(), nullptr);
    for (const char* file : ShippedThemeFiles)
        if (!CopyFileA(DistPath(file).c_str(), (folder + file).c_str(), FALSE)) return false;
    return true;
}

// Only picks a name and creates nothing. Process id, tick count and counter together keep parallel
// test processes and quick repeated calls apart; the counter is atomic, so threads draw different
// numbers. A name already on disk is passed over.
std::string NewTempFolderPath(const std::string& prefix) {
    static std::atomic<int> counter{0};
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string base = temp;
    if (!base.empty() && base.back() != '\\') base += '\\';
    for (;;) {
        std::string path = base + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount()) + "-" + std::to_string(counter++) + "\\";
        if (!PathExists(path)) return path;
    }
}

// Trailing backslashes are stripped before the query, but a path of three characters is left
// alone, so that "C:\" remains the drive's root and does not become "C:".
bool PathExists(const std::string& path) {
    std::string p = path;
    while (p.size() > 3 && p.back() == '\\') p.pop_back();
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Empty content skips the write, as CREATE_ALWAYS has already left the file at zero length.
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    CloseHandle(file);
    return ok;
}

// Sharing is wide open, so a file the program holds open can still be read, as long as the
// program's own sharing mode permits it. An existing empty file gives true with empty bytes;
// FileOrMissing uses that to tell it from a missing one.
bool ReadBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return true;
}

std::string FileOrMissing(const std::string& path) {
    std::string bytes;
    return ReadBytes(path, bytes) ? bytes : "<missing>";
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::string root = folder;
    if (!root.empty() && root.back() != '\\') root += '\\';
    SnapshotInto(root, "", out);
    return out;
}

// Results of the single deletions are ignored because a folder that still holds something cannot
// be removed, so the final PathExists tells the outcome. A folder that was never there counts as
// deleted.
bool DeleteTree(const std::string& folder) {
    std::string root = folder;
    while (!root.empty() && root.back() == '\\') root.pop_back();
    // An empty root would turn the search into "\*", the root of the current drive.
    if (root.empty()) return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((root + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = root + "\\" + name;
            // A read-only file cannot be deleted, so its attributes are reset first.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(root.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(root.c_str());
    return !PathExists(root);
}

// The search for backslashes starts at index 3, past the drive's "C:\", and the backslash added at
// the end makes the last level get created too. An empty leaveOut matches no name, so the full set
// is copied. A missing folder or a failed copy shows only in ready_; nothing is thrown.
TempProgramFolder::TempProgramFolder(const std::string& subfolder, const std::string& leaveOut) {
    root_ = NewTempFolderPath();
    path_ = root_ + subfolder;
    if (!path_.empty() && path_.back() != '\\') path_ += '\\';
    // Create every level of the program folder.
    for (size_t pos = path_.find('\\', 3); pos != std::string::npos; pos = path_.find('\\', pos + 1))
        CreateDirectoryA(path_.substr(0, pos).c_str(), nullptr);
    std::string dist = DistFolder();
    ready_ = PathExists(path_);
    for (const char* name : ProgramFiles) {
        if (Lower(name) == Lower(leaveOut)) continue;
        if (!CopyFileA((dist + name).c_str(), (path_ + name).c_str(), FALSE)) ready_ = false;
    }
}

TempProgramFolder::~TempProgramFolder() {
    if (Running()) Kill();
    if (process_.hProcess) CloseHandle(process_.hProcess);
    // Removes the per-program key together with its DllOverrides subkey, so no registry entry
    // outlives the test.
    if (!overridesKey_.empty()) SHDeleteKeyA(HKEY_CURRENT_USER, overridesKey_.c_str());
    // The program's files may stay locked for a moment after it ends.
    for (int attempt = 0; attempt < 50 && !DeleteTree(root_); ++attempt) Sleep(100);
}

// With DLL overrides the program runs from a renamed copy beside the original, which is deleted
// with the folder but does show up in snapshots of it. The registry must be written before
// CreateProcessA, because the load order is read as the process starts.
bool TempProgramFolder::Start(const std::vector<std::string>& environment) {
    std::string exe = path_ + "OML.exe";
    for (const std::string& entry : environment) {
        if (!IsDllOverrides(entry)) continue;
        // A program file of its own name, so that the overrides touch no other run.
        std::string name = "OML-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) + ".exe";
        if (!CopyFileA(exe.c_str(), (path_ + name).c_str(), FALSE)) return false;
        exe = path_ + name;
        overridesKey_ = "Software\\Wine\\AppDefaults\\" + name;
        WriteDllOverrides(overridesKey_ + "\\DllOverrides", entry.substr(17));
    }
    // The quotes keep a path with spaces together as one argument.
    std::string command = "\"" + exe + "\"";
    std::vector<char> block = ChildEnvironment(environment);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, block.data(), path_.c_str(), &startup,
                        &process_))
        return false;
    // Only the process handle is needed later, by Running, WaitForExit and Kill; the destructor
    // closes it.
    CloseHandle(process_.hThread);
    process_.hThread = nullptr;
    return true;
}

bool TempProgramFolder::Running() const {
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> TempProgramFolder::TopLevelWindows(bool all) const {
    std::vector<HWND> windows;
    if (!process_.dwProcessId) return windows;
    EnumState state{process_.dwProcessId, all, &windows};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return windows;
}

// GetWindowTextA does not fetch the text of a control in another process, so WM_GETTEXT is sent
// instead. The timeout keeps a hung program from blocking the test. Text beyond 4095 characters is
// cut.
std::string TempProgramFolder::TextOf(HWND window) {
    char text[4096] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &length))
        GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> TempProgramFolder::WindowTexts(HWND window) {
    std::vector<std::string> texts{TextOf(window)};
    for (HWND child : Descendants(window)) texts.push_back(TextOf(child));
    return texts;
}

// Looks at least once, even with a timeout of 0. The unsigned subtraction stays right when the
// tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32 ms. A slow window can stretch a pass past
// the timeout, since each TextOf may wait two seconds.
HWND TempProgramFolder::WaitForWindow(const std::string& titlePrefix, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    do {
        for (HWND window : TopLevelWindows())
            if (TextOf(window).compare(0, titlePrefix.size(), titlePrefix) == 0) return window;
        if (!Running()) {
            // A last look: the windows of an ended program are gone.
            return nullptr;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// Returns the top-level window, even when the text was found in one of its controls. The match is
// case-sensitive and may lie anywhere in the text.
HWND TempProgramFolder::WaitForText(const std::string& text, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    do {
        for (HWND window : TopLevelWindows())
            for (const std::string& shown : WindowTexts(window))
                if (shown.find(text) != std::string::npos) return window;
        if (!Running()) return nullptr;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

std::string TempProgramFolder::AllTexts() const {
    std::string all;
    for (HWND window : TopLevelWindows())
        for (const std::string& text : WindowTexts(window)) all += text + "\n";
    return all;
}

// The caption is given without ampersands: "Yes" finds a button labelled "&Yes". True means the
// keys were posted, not that the program has acted on them, so wait for the effect afterwards.
bool TempProgramFolder::PressButton(const std::string& caption, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    do {
        for (HWND window : TopLevelWindows()) {
            for (HWND child : Descendants(window)) {
                if (!IsWindowVisible(child) || WithoutAmpersands(TextOf(child)) != caption) continue;
                // Space on the button, as a keyboard user presses it: unlike a mouse click it
                // does not depend on where the one shared cursor of the display happens to be.
                PostMessageA(child, WM_KEYDOWN, VK_SPACE, 0x00390001);
                // Posting, unlike sending, returns at once even if the button opens a modal
                // dialog. The two top bits set here mark a key that was down and is now released.
                PostMessageA(child, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
                return true;
            }
        }
        if (!Running()) return false;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// Only asks the visible windows to close and does not wait; WaitForExit has to follow to learn
// whether the program ended.
void TempProgramFolder::Close() const {
    for (HWND window : TopLevelWindows()) PostMessageA(window, WM_CLOSE, 0, 0);
}

// A program that overruns the timeout is killed, so after false it is not left running, and
// exitCode is not written.
bool TempProgramFolder::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!process_.hProcess) return false;
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        Kill();
        return false;
    }
    if (exitCode) GetExitCodeProcess(process_.hProcess, exitCode);
    return true;
}

void TempProgramFolder::Kill() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 99);
    // TerminateProcess returns before the process is gone, so this waits up to ten seconds for the
    // end. The handle stays open, and a later WaitForExit can still read the exit code, 99 if the
    // kill ended it.
    WaitForSingleObject(process_.hProcess, 10000);
}

}  // namespace testing_support
