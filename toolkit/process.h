#pragma once
// Message pump, key strokes, screen size, opening files with their programs, Windows services,
// window finders and the log packer.
#include <windows.h>
#include <cstdint>
#include <string>

// Handles up to `rounds` pending window messages (the program uses 5, 10 or 15) as a dialog loop
// would: the keys of the message's dialog (SetDialogKeys), then dialog navigation, else translate
// and dispatch. A round with nothing pending yields the processor. Long work calls it between
// steps so that windows repaint and a Stop button can be pressed.
void PumpMessages(int rounds = 5);

// Big and small window icon: ids 32512 to 32517 are system icons, any other id an icon resource
// of the window's own module.
void SetWindowIcon(HWND window, int iconId);

// One synthetic key stroke into the focused window, 10 ms after each event.
void PressKey(WORD virtualKey);
void PressKeyWithModifier(WORD modifierKey, WORD virtualKey);

struct ScreenSize {
    int32_t height;
    int32_t width;
};
void GetScreenSize(ScreenSize& size);

// How ShellOpen starts a target: the file or address to open and its parameters; local is set
// for a target whose second character is ":", which must name an existing file.
struct ShellTarget {
    std::string file;
    std::string parameters;
    bool local = false;
};
ShellTarget SplitShellTarget(const std::string& target);
// Opens a program, file or web address with the shell verb "open" and waits a second. Closes an
// open POP3 session first; a missing local file is reported and not opened. Opening from the
// main window hides and minimises it first. Always returns 1.
int ShellOpen(HWND window, const std::string& target);

// Shows the file in the note pad over the owner, optionally finding a text at once (the last
// occurrence when searchUp is non-zero); returns 1 when the note pad has closed.
int OpenInNotePad(HWND owner, const std::string& file, const std::string& searchText, int searchUp);

// True when a Win32 service of that name (letter case ignored) is in the given state
// (SERVICE_ACTIVE or SERVICE_STATE_ALL). A list box handle that is not 0 is emptied and filled with
// the service names (first box) or display names (second box) up to the one found. An empty name
// only fills the boxes.
bool FindService(DWORD state, const std::string& serviceName, HWND serviceList, HWND displayList);

// EnumWindows callbacks: each stops the enumeration with WindowFound = 1 when a window title
// begins with "Ostra Mail Info/Help", "Ostra Mail - WYSIWYG" or WindowSearchTitle (letter case
// ignored). FoundWindowTitle holds the title last read.
extern int WindowFound;
extern std::string FoundWindowTitle;
extern std::string WindowSearchTitle;
BOOL CALLBACK FindInfoWindowProc(HWND window, LPARAM unused);
BOOL CALLBACK FindWysiwygWindowProc(HWND window, LPARAM unused);
BOOL CALLBACK FindNamedWindowProc(HWND window, LPARAM unused);

// Packing the log at shut-down with the outside program ziplog.exe (and its zlib.dll) of the
// program folder, when the log is larger than the ZIPLOG setting's limit ("1" to "4": 256000 to
// 1024000 bytes; any other value: never).
enum class ZipLogResult {
    NotNeeded,        // no log, a log within its limit, or packing switched off
    ZipLogMissing,    // ziplog.exe is not in the program folder
    ZlibMissing,      // zlib.dll is not in the program folder
    Started,          // ziplog.exe was started; it packs the log on its own
    StartFailed,      // ziplog.exe is there but would not start
};
// Does the work and tells what happened; shows nothing.
ZipLogResult PackLogFile(const std::string& programFolder, const std::string& logPath,
                         const std::string& zipLogSetting);
// The message the user gets for a result; "" when there is nothing to say.
std::string ZipLogMessage(ZipLogResult result);
// PackLogFile, then the message of its result, if any.
void ZipLogFile(const std::string& programFolder, const std::string& logPath, const std::string& zipLogSetting);
