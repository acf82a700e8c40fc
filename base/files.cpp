/*
 * Wraps the ANSI Windows file calls for the rest of the program: testing for files and folders,
 * creating, emptying and listing folders, converting path forms and wording system errors. The
 * existence tests carry the other work, as MakeFolder starts and ends with FolderExists and
 * LocateFile relies on FileExists. IsRoot marks the paths that need separate handling, because a
 * drive or share root cannot be created and often has attributes that would hide an ordinary
 * folder. Nothing is kept between calls.
 */
#include "base/files.h"
#include "text/text_util.h"
#include <windows.h>

namespace {

// "C:", "C:\" or "\\server\share\": roots have no directory entry of their own to search for.
bool IsRoot(const std::string& p) {
    if (p.size() == 2 && p[1] == ':') return true;
    if (p.size() == 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) return true;
    // Accepts "\\server\share" with or without its final backslash. "\\server" alone and
    // "\\server\share\x" are not roots.
    if (p.size() > 2 && p[0] == '\\' && p[1] == '\\') {
        size_t server = p.find('\\', 2);
        if (server == std::string::npos) return false;
        size_t share = p.find('\\', server + 1);
        return share == std::string::npos || share == p.size() - 1;
    }
    return false;
}

// The name after the last backslash; "" for a path without a dot (it names no file).
std::string FileNameOf(const std::string& path) {
    if (ansi::Trim(path).empty() || path.find('.') == std::string::npos) return {};
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

using PathConversion = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);

// Builds the result from the left, so each element is looked up below the already converted ones.
// An empty element, as at the start of "\\server", fails to convert and still adds its backslash,
// which keeps the leading pair.
std::string ConvertPath(const std::string& path, PathConversion convert) {
    std::string result;
    size_t start = 0;
    while (true) {
        size_t end = path.find('\\', start);
        std::string element = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string wanted = result + element;
        std::string converted;
        // The call without a buffer returns the size needed including the closing zero, the second
        // one the length without it. Resizing to that length drops the zero from the string; a
        // failure leaves n at 0 and the element as given.
        DWORD n = convert(wanted.c_str(), nullptr, 0);
        if (n > 0) {
            converted.resize(n);
            n = convert(wanted.c_str(), converted.data(), n);
            converted.resize(n);
        }
        result = (n > 0 ? converted : wanted) + "\\";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    while (!result.empty() && result.back() == '\\') result.pop_back();
    return result;
}

}  // namespace

bool FileExists(const std::string& name) {
    std::string n;
    for (char c : name)
        if (c != '\0') n += c;
    n = ansi::Trim(n);
    // Wildcards have to be refused before the search, since FindFirstFileA would match them
    // against any file.
    if (n.empty() || n.find_first_of("*?<>|") != std::string::npos) return false;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(n.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return !(fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool FolderExists(const std::string& path) {
    std::string p = path;
    if (p.find_first_of("*?<>|") != std::string::npos) return false;
    // Roots often carry the hidden and system marks; they are folders all the same.
    if (IsRoot(p)) {
        // "C:" alone means the current folder of that drive, so the backslash is needed to ask
        // about the root.
        if (p.size() == 2 && p[1] == ':') p += '\\';
        DWORD a = GetFileAttributesA(p.c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
    }
    while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    if (p.empty()) return false;
    DWORD a = GetFileAttributesA(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
           !(a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

void MakeFolder(const std::string& path) {
    if (path.empty() || FolderExists(path)) return;
    std::string p = path;
    while (p.size() > 1 && p.back() == '\\' && !IsRoot(p)) p.pop_back();
    // Create each missing level from the top down; the first failure is the one reported.
    size_t pos = 0;
    // Moves past the server and the share, which cannot be created as folders: for
    // "\\server\share\a\b" the first level tried is "\\server\share\a". A path that ends before
    // that has nothing to create.
    if (p.size() > 2 && p[0] == '\\' && p[1] == '\\') {
        pos = p.find('\\', 2);
        if (pos != std::string::npos) pos = p.find('\\', pos + 1);
        if (pos == std::string::npos) return;
    } else if (p.size() > 2 && p[1] == ':') {
        // Starts at the backslash after the drive, so "C:\a\b" gives the levels "C:\a" and
        // "C:\a\b".
        pos = 2;
    }
    while (true) {
        size_t next = p.find('\\', pos + 1);
        // For the last level next is npos, and substr then takes the whole path.
        std::string level = p.substr(0, next);
        // A level that appears between the check and the creation is no failure. Any existing
        // entry passes here, even a file; the check after the loop catches that.
        if (!level.empty() && !IsRoot(level) && GetFileAttributesA(level.c_str()) == INVALID_FILE_ATTRIBUTES &&
            !CreateDirectoryA(level.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            std::string text = path + "\r\n\r\n" + std::to_string(GetLastError());
            MessageBoxA(nullptr, text.c_str(), "Ostra Mail VOVU", MB_OK);
            return;
        }
        if (next == std::string::npos) break;
        pos = next;
    }
    if (!FolderExists(path)) {
        // A file of that name, or a folder marked hidden or system, is in the way.
        std::string text = path + "\r\n\r\n" + std::to_string(ERROR_ALREADY_EXISTS);
        MessageBoxA(nullptr, text.c_str(), "Ostra Mail VOVU", MB_OK);
    }
}

std::string LocateFile(const std::string& path, const std::string& fallbackFolder) {
    // The path as given wins; the fallback folder is tried only when it names no plain file. An
    // empty fallback leaves the bare name, which is looked up in the current folder.
    if (FileExists(path)) return path;
    std::string name = FileNameOf(path);
    if (name.empty()) return {};
    std::string folder = fallbackFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::string candidate = folder + name;
    return FileExists(candidate) ? candidate : std::string();
}

std::string ShortPathName(const std::string& path) { return ConvertPath(path, GetShortPathNameA); }

std::string LongPathName(const std::string& path) { return ConvertPath(path, GetLongPathNameA); }

void EmptyFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        // The listing also holds "." and "..", which are skipped here as folders. The continue
        // goes on to the loop's condition, so the search still advances.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string path = folder + "\\" + found.cFileName;
        // DeleteFileA refuses a read-only file, so the attributes are reset first. A file that
        // still cannot be deleted stays without a report.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

std::string SystemErrorText(unsigned long error) {
    char* message = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in message, hence
    // the cast of a pointer to the pointer; LocalFree must release it. IGNORE_INSERTS leaves marks
    // such as %1 in the text, as no arguments are passed for them.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text = message ? message : "Error " + std::to_string(error);
    if (message) LocalFree(message);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::vector<std::string> FilesEndingWith(const std::string& folder, const std::string& ending) {
    std::vector<std::string> names;
    std::string base = folder;
    if (!base.empty() && base.back() != '\\') base += '\\';
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((base + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // Takes names without the folder. Hidden and system files are listed too, unlike in
        // FileExists.
        if (ansi::EndsWithNoCase(found.cFileName, ending)) names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}
