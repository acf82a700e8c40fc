#include "accessories/speed_read.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "accessories/rec_picture.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/safe_write.h"
#include "text/text_util.h"
#include "toolkit/picture_header.h"

namespace {

unsigned long g_picturesOpened = 0;

// The widths of omail.db's fields; a longer field makes the file stale.
constexpr size_t NameWidth = 256;
constexpr size_t TextWidth = 64;

struct FolderFile {
    std::string Name;
    unsigned long long Size = 0;
};

// The plain files of the folder (no folders, no hidden or system files), in the system's order.
std::vector<FolderFile> PlainFiles(const std::string& folder) {
    std::vector<FolderFile> files;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
        files.push_back({data.cFileName, static_cast<unsigned long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow});
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return files;
}

bool IsFile(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY); }

bool RemoveFile(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(path.c_str()) != 0;
}

// One quoted field of a line at `at`, then the comma or the end; false when the line has no
// such field.
bool QuotedField(std::string_view line, size_t& at, size_t width, bool last, std::string& text) {
    if (at >= line.size() || line[at] != '"') return false;
    const size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos || close - at - 1 > width) return false;
    text = ansi::Trim(line.substr(at + 1, close - at - 1));
    at = close + 1;
    if (last) return at == line.size();
    if (at >= line.size() || line[at] != ',') return false;
    ++at;
    return true;
}

struct KnownFile {
    std::string Pixels, KB;
};

// Reads omail.db against the folder's plain files (by lower-case name) and the number of listed
// files: the measures of its lines, or false when it is stale: a line that is not three quoted
// fields within their widths, more lines than listed files, a name twice, a line whose file is
// gone or has another size, or fewer lines than listed files.
bool ReadDatabase(const std::string& bytes, const std::unordered_map<std::string, unsigned long long>& sizes,
                  size_t listedCount, std::unordered_map<std::string, KnownFile>& known) {
    size_t lines = 0;
    for (size_t start = 0; start < bytes.size();) {
        size_t next = 0;
        const size_t end = ansi::LineEnd(bytes, start, &next);
        const std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = next > start ? next : bytes.size();
        if (++lines > listedCount) return false;
        size_t at = 0;
        std::string name;
        KnownFile file;
        if (!QuotedField(line, at, NameWidth, false, name) || !QuotedField(line, at, TextWidth, false, file.Pixels) ||
            !QuotedField(line, at, TextWidth, true, file.KB))
            return false;
        name = ansi::Lower(name);
        const auto size = sizes.find(name);
        if (size == sizes.end() || SpeedReadSizeText(size->second) != file.KB) return false;
        if (!known.emplace(name, file).second) return false;
    }
    return lines == listedCount;
}

// "640 x 480" for a picture file, "" for any other file.
std::string MeasuredPixels(const std::string& path) {
    if (PictureTypeOf(path).empty()) return "";
    ++g_picturesOpened;
    std::string width, height;
    MeasurePicture(path, width, height);
    if (width == "0") return "";
    if (!height.empty() && height[0] == '-') height.erase(0, 1);  // a top-down bitmap
    return width + " x " + height;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAllBytes(file, bytes);
    CloseHandle(file);
    return written;
}

}  // namespace

unsigned long SpeedReadPicturesOpened() { return g_picturesOpened; }

std::vector<PickerEntry> BuildSpeedReadFile(std::string& folder, const std::string& filter,
                                            const std::string& fallbackFolder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    if (!FolderExists(folder)) {
        folder = fallbackFolder;
        if (folder.empty() || folder.back() != '\\') folder += '\\';
    }
    const std::string earlierDatabase = folder + "om.db";
    if (IsFile(GetFileAttributesA(earlierDatabase.c_str()))) RemoveFile(earlierDatabase);

    // The folder is searched once; the database's lines are checked against this listing.
    const std::vector<FolderFile> files = PlainFiles(folder);
    std::unordered_map<std::string, unsigned long long> sizes;
    std::vector<size_t> listed;
    std::vector<std::string> lowerNames(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        lowerNames[i] = ansi::Lower(files[i].Name);
        sizes.emplace(lowerNames[i], files[i].Size);
        if (PickerListsName(filter, files[i].Name)) listed.push_back(i);
    }
    if (listed.empty()) return {};
    std::sort(listed.begin(), listed.end(), [&](size_t a, size_t b) {
        const int order = lowerNames[a].compare(lowerNames[b]);
        return order != 0 ? order < 0 : files[a].Name < files[b].Name;
    });

    const std::string databasePath = folder + "omail.db";
    const DWORD attributes = GetFileAttributesA(databasePath.c_str());
    // A folder of that name can never become the database.
    bool writable = attributes == INVALID_FILE_ATTRIBUTES || IsFile(attributes);
    bool valid = false;
    std::unordered_map<std::string, KnownFile> known;
    if (IsFile(attributes)) {
        std::string bytes;
        valid = ReadWholeFile(databasePath, bytes) && ReadDatabase(bytes, sizes, listed.size(), known);
        if (!valid) {
            known.clear();
            // One that cannot be deleted stays; the files are then listed without a database.
            writable = RemoveFile(databasePath);
        }
    }

    std::vector<PickerEntry> entries;
    entries.reserve(listed.size());
    std::string lines;
    for (size_t i : listed) {
        PickerEntry entry;
        entry.Name = files[i].Name;
        const auto line = known.find(lowerNames[i]);
        if (line != known.end()) {
            entry.Pixels = line->second.Pixels;
            entry.KB = line->second.KB;
        } else {
            entry.Pixels = MeasuredPixels(folder + files[i].Name);
            entry.KB = SpeedReadSizeText(files[i].Size);
            lines += "\"" + lowerNames[i] + "\",\"" + entry.Pixels + "\",\"" + entry.KB + "\"\r\n";
        }
        entries.push_back(std::move(entry));
    }

    if (valid) {
        // Lines only for files the database's filter did not take; a complete one stays as it is.
        if (!lines.empty()) AppendToFile(databasePath, lines);
        if (!(attributes & FILE_ATTRIBUTE_HIDDEN))
            SetFileAttributesA(databasePath.c_str(), (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_HIDDEN);
    } else if (writable && WriteFileReplacing(databasePath, lines)) {
        SetFileAttributesA(databasePath.c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    return entries;
}

unsigned long FileSizeOf(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    FindClose(find);
    return data.nFileSizeLow;
}

void WriteRecPicture() {
    const std::string& path = AppPaths.RecPicturePath;
    if (IsFile(GetFileAttributesA(path.c_str()))) RemoveFile(path);
    WriteFileReplacing(path, std::string(reinterpret_cast<const char*>(RecPicture), RecPictureSize));
}
