/*
 * Runs five steps over the theme files in a fixed order. Each step first looks whether its work is
 * already done, so a finished one is passed over at later starts. The steps hand over through the
 * files on disk: the conversion yields the theme file, the rename and the built-in themes edit it,
 * and the theme scroll-bar file is derived from its records. A step that returns false stops the
 * chain, and the last Windows error is then shown.
 */
#include "themes/theme_upgrade.h"

#include <windows.h>

#include "base/files.h"
#include "base/paths.h"
#include "base/record_line.h"
#include "base/safe_write.h"
#include "text/text_util.h"
#include "cards/page_scrollbar.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "toolkit/message_box.h"

namespace {

void ShowThemeUpgradeError(DWORD error) {
    char* text = nullptr;
    // Windows allocates the buffer and stores its address in text, hence the cast of &text and the
    // LocalFree below. When no message is found, text stays null and the bare number is shown.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text ? ansi::Trim(text) : "Error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    ShowMessage(message, MB_OK, ProgramTitle, nullptr);
}

// Every step rewrites its file through a temporary one, so a failure leaves the old file whole.
bool ConvertOldThemeFile() {
    const std::string oldPath = ProgramFolder + "om-theme.fit";
    if (FileExists(AppPaths.ThemeFilePath) || !FileExists(oldPath)) return true;
    std::string old;
    if (!ReadWholeFile(oldPath, old)) return false;
    std::string text;
    for (const std::string& line : RecordLines(old)) {
        ThemeRecord r;
        if (ReadOldThemeLine(line, r)) text += WriteThemeLine(r) + "\r\n";
    }
    // The old file is deleted only once the new one is written, so a failed write can be tried
    // again at the next start.
    if (!WriteFileReplacing(AppPaths.ThemeFilePath, text)) return false;
    return DeleteFileA(oldPath.c_str()) != 0;
}

bool RenameNothingTheme() {
    if (!FileExists(AppPaths.ThemeFilePath)) return true;
    std::string text;
    if (!ReadWholeFile(AppPaths.ThemeFilePath, text)) return false;
    // The search runs on an upper-case copy, but the nine characters (seven letters and two
    // quotes) are then taken from the text itself at the same position, so ReplaceAll gets the
    // spelling the file uses. The quotes in the pattern keep a longer name containing the word
    // from matching.
    const size_t at = ansi::Upper(text).find("\"NOTHING\"");
    if (at != std::string::npos) {
        const std::string written = text.substr(at, 9);
        if (!WriteFileReplacing(AppPaths.ThemeFilePath, ansi::ReplaceAll(text, written, "\"Plain Text\""))) return false;
    }
    const std::string oldPicture = AppPaths.ThemePicsFolder + "nothing.bmp";
    const std::string newPicture = AppPaths.ThemePicsFolder + "plain text.bmp";
    // MoveFileA fails when its target exists, so a picture already under the new name is kept and
    // does not count as an error.
    if (FileExists(oldPicture) && !FileExists(newPicture) && !MoveFileA(oldPicture.c_str(), newPicture.c_str()))
        return false;
    return true;
}

bool AddBuiltInThemes() {
    std::string text;
    if (FileExists(AppPaths.ThemeFilePath) && !ReadWholeFile(AppPaths.ThemeFilePath, text)) return false;
    const std::string upper = ansi::Upper(text);
    const bool hasDefault = upper.find("\"DEFAULT\"") != std::string::npos;
    const bool hasPlain = upper.find("\"PLAIN TEXT\"") != std::string::npos;
    if (hasDefault && hasPlain && FileExists(AppPaths.ThemeFilePath)) return true;
    // A last line without a line break would run together with the record added next.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    if (!hasDefault) text += WriteThemeLine(DefaultThemeRecord(ProgramFolder)) + "\r\n";
    if (!hasPlain) text += WriteThemeLine(PlainTextThemeRecord(ProgramFolder)) + "\r\n";
    return WriteFileReplacing(AppPaths.ThemeFilePath, text);
}

// The folder of a file about to be written, made when an earlier version lacked it.
void MakeFolderOf(const std::string& path) { MakeFolder(path.substr(0, path.find_last_of('\\'))); }

bool WriteThemeScrollbarFile() {
    if (FileExists(AppPaths.ThemeScrollbarPath)) return true;
    MakeFolderOf(AppPaths.ThemeScrollbarPath);
    std::string themes;
    if (!ReadWholeFile(AppPaths.ThemeFilePath, themes)) return false;
    // The shared ThemeScrollbarColors serves as the work record: the default parts are set once,
    // then the loop overwrites only the name and the quick values for each theme.
    SetDefaultScrollbarParts(ThemeScrollbarColors);
    std::string text;
    for (const ThemeRecord& r : ReadThemeFileText(themes)) {
        ThemeScrollbarColors.Name = r[TfName];
        ThemeScrollbarColors.Quick = 1;
        ThemeScrollbarColors.QuickBase = static_cast<int>(RecordNumber(r[TfBarBaseColor]));
        ThemeScrollbarColors.QuickFace = static_cast<int>(RecordNumber(r[TfBarFaceColor]));
        text += WriteScrollbarLine(ThemeScrollbarColors, ScrollbarSpares) + "\r\n";
    }
    return WriteFileReplacing(AppPaths.ThemeScrollbarPath, text);
}

bool WritePageScrollbarFile() {
    if (FileExists(AppPaths.PageScrollbarPath)) return true;
    MakeFolderOf(AppPaths.PageScrollbarPath);
    SetDefaultScrollbarParts(ThemeScrollbarColors);
    ThemeScrollbarColors.QuickBase = 12632256;
    ThemeScrollbarColors.QuickFace = 12632256;
    return WriteFileReplacing(AppPaths.PageScrollbarPath, WriteScrollbarLine(ThemeScrollbarColors, ScrollbarSpares) + "\r\n");
}

}  // namespace

void UpgradeThemeFile() {
    for (bool (*step)() : {ConvertOldThemeFile, RenameNothingTheme, AddBuiltInThemes, WriteThemeScrollbarFile,
                           WritePageScrollbarFile})
        if (!step()) {
            ShowThemeUpgradeError(GetLastError());
            return;
        }
    // Reached only when every step has succeeded.
    LoadPageScrollbarColors();
}
