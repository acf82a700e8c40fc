#pragma once
// Runs the real OML.exe in a fresh temporary program folder and looks at it from outside:
// its windows and their texts, its buttons, its files.
#include <windows.h>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// The files of a program folder, copied from the build's dist folder.
extern const char* const ProgramFiles[5];  // OML.exe, EGRID32PRO.dll, ctlpack.dll, pwrspell.dll, words.db3

// A unique, not yet existing folder path under the temporary folder, with a trailing backslash.
std::string NewTempFolderPath(const std::string& prefix = "oml");
// Deletes a folder with everything in it; true when it is gone.
bool DeleteTree(const std::string& folder);
// Whole-file helpers for test fixtures.
bool WriteBytes(const std::string& path, const std::string& bytes);
bool ReadBytes(const std::string& path, std::string& bytes);
// The whole file, or "<missing>" when it cannot be opened.
std::string FileOrMissing(const std::string& path);
bool PathExists(const std::string& path);
// Every folder and file under a folder, by relative path in lower case: folders map to "<dir>",
// files to their contents.
std::map<std::string, std::string> Snapshot(const std::string& folder);

// A file of the build's dist folder (a path relative to it) as a Windows path.
std::string DistPath(const std::string& relative);
// The program's own themes as the build lays them out: the theme file, the stationery, the
// sound and the thumbnails, relative to a program folder.
extern const char* const ShippedThemeFiles[10];
// Copies them into `folder` (a program folder path with its trailing backslash), making the
// folders they need; false when one could not be copied.
bool CopyShippedThemes(const std::string& folder);

class TempProgramFolder {
public:
    // A fresh temporary folder; the program folder is `subfolder` inside it (created), or the
    // temporary folder itself. `leaveOut` names one of ProgramFiles not to copy.
    explicit TempProgramFolder(const std::string& subfolder = "", const std::string& leaveOut = "");
    // Ends a program still running and deletes the whole temporary folder.
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // The program folder, with a trailing backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& relative) const { return path_ + relative; }
    bool Ready() const { return ready_; }

    // Starts OML.exe there. `environment` holds "NAME=value" entries that replace or add to the
    // inherited environment. The kit DLLs are never found on the search path, only in the folder.
    // Wine ignores WINEDLLOVERRIDES in a child's environment, so such an entry ("riched32=d")
    // runs a copy of the program under a name of its own with the overrides registered for it.
    bool Start(const std::vector<std::string>& environment = {});
    bool Running() const;
    DWORD ProcessId() const { return process_.dwProcessId; }

    // The program's top-level windows (visible ones only unless `all`).
    std::vector<HWND> TopLevelWindows(bool all = false) const;
    // The window's own text followed by the texts of all its descendants.
    static std::vector<std::string> WindowTexts(HWND window);
    static std::string TextOf(HWND window);
    // Waits for a visible top-level window whose title starts with `prefix`; nullptr on timeout.
    HWND WaitForWindow(const std::string& titlePrefix, DWORD timeoutMs) const;
    // Waits for a visible top-level window that shows `text` in itself or any child; nullptr on timeout.
    HWND WaitForText(const std::string& text, DWORD timeoutMs) const;
    // All texts of all visible top-level windows, joined by line breaks.
    std::string AllTexts() const;
    // Presses (Space down and up) the first visible child whose caption, without "&", equals
    // `caption`, in any visible top-level window; false when none appears in time.
    bool PressButton(const std::string& caption, DWORD timeoutMs) const;
    // Posts WM_CLOSE to every visible top-level window of the program.
    void Close() const;
    // Waits for the program to end; on timeout it is killed and false returned.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Kill();

private:
    std::string root_;
    std::string path_;
    std::string overridesKey_;
    bool ready_ = false;
    PROCESS_INFORMATION process_{};
};

}  // namespace testing_support
