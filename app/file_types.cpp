/*
 * Registers a file type under HKEY_CLASSES_ROOT from one comma-separated description, and
 * separately checks the registry and the disk for IncrediMail. WriteFileTypeKeys splits and tidies
 * the description, then takes its registry steps in order, stopping at the first failure and
 * leaving what is already written. A key has to be created before its value is set, because
 * SetDefaultValue only opens existing keys.
 */
#include "app/file_types.h"
#include "base/paths.h"
#include "base/files.h"
#include <windows.h>
#include <vector>

namespace {

// The result has at least one field: "" gives one empty field and "a,,b" gives three. Commas
// cannot be quoted, so one inside the description text makes a fifth field and the whole entry is
// refused.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

std::string StripBlanksAndDots(const std::string& text) {
    size_t first = text.find_first_not_of(" .");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" .") - first + 1);
}

// A key that already exists is opened and left as it is, and missing parent keys are created on
// the way.
LONG CreateAndClose(const std::string& key) {
    HKEY handle;
    LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    if (result == ERROR_SUCCESS) RegCloseKey(handle);
    return result;
}

LONG SetDefaultValue(const std::string& key, const std::string& value) {
    HKEY handle;
    LONG result = RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_SET_VALUE, &handle);
    if (result != ERROR_SUCCESS) return result;
    result = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return result;
}

}  // namespace

long WriteFileTypeKeys(const std::string& description, int mode) {
    std::vector<std::string> fields = SplitFields(description);
    if (fields.size() != 4) return FileTypeBadDescription;
    // Dots are stripped before one is added, so "txt" and ".txt" both give ".txt".
    std::string extension = "." + StripBlanksAndDots(LowerTrimmed(fields[0]));
    const std::string& progId = fields[1];
    std::string command = fields[2].empty() ? std::string() : "\"" + LowerTrimmed(fields[2]) + "\"";
    std::string commandKey = progId + "\\shell\\open\\command";

    LONG result = CreateAndClose(extension);
    if (result == ERROR_SUCCESS) result = SetDefaultValue(extension, progId);
    // This also creates the ProgID key above it, which the next step has to find.
    if (result == ERROR_SUCCESS) result = CreateAndClose(commandKey);
    if (result == ERROR_SUCCESS) result = SetDefaultValue(progId, fields[3]);
    if (result == ERROR_SUCCESS && mode == 1 && !command.empty()) result = SetDefaultValue(commandKey, command + " %1");
    return result;
}

long RegisterFileType(const std::string& description) { return WriteFileTypeKeys(description, 1); }

bool IncrediMailInstalled() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Incredimail", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    char value[MAX_PATH] = {};
    // One byte is held back for the terminator, since a registry string may be stored without one.
    DWORD type = 0, size = sizeof value - 1;
    LONG result = RegQueryValueExA(key, "InstallationPath", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    value[size < sizeof value ? size : sizeof value - 1] = '\0';
    return FileExists(std::string(value) + "\\bin\\IncMail.exe");
}
