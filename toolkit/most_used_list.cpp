/*
 * Converts the folder-use file between its bytes and a list of records, without touching the disk.
 * ParseFolderUses cuts the bytes into lines and calls Field twice on each, once for the folder and
 * once for the count; FolderUseLines writes the quoted form back. Counts stay text throughout, so
 * "0" is matched as a string and an empty count is kept.
 */
#include "toolkit/most_used_list.h"

#include <algorithm>

namespace {

// One field of a record: a quoted text up to its closing quote, or a bare text up to the comma.
std::string Field(const std::string& line, size_t& at) {
    while (at < line.size() && line[at] == ' ') ++at;
    // For "C:\Docs","3" the first call returns C:\Docs and leaves at on the quote before 3, ready
    // for the next call. At the end of the line a call returns an empty text.
    std::string text;
    if (at < line.size() && line[at] == '"') {
        const size_t close = line.find('"', at + 1);
        // Without a closing quote the rest of the line is the field.
        const size_t end = close == std::string::npos ? line.size() : close;
        text = line.substr(at + 1, end - at - 1);
        at = end == line.size() ? end : end + 1;
        while (at < line.size() && line[at] != ',') ++at;
    } else {
        const size_t comma = line.find(',', at);
        const size_t end = comma == std::string::npos ? line.size() : comma;
        text = line.substr(at, end - at);
        const size_t last = text.find_last_not_of(' ');
        text.erase(last == std::string::npos ? 0 : last + 1);
        at = end;
    }
    if (at < line.size()) ++at;  // the comma
    return text;
}

}  // namespace

std::string WithDriveBackslash(const std::string& folder) {
    return folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
}

std::vector<FolderUse> ParseFolderUses(const std::string& bytes) {
    std::vector<FolderUse> records;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Accepts lines ending in "\r\n" as well as "\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        size_t at = 0;
        FolderUse record;
        record.Folder = WithDriveBackslash(Field(line, at));
        record.Count = Field(line, at);
        records.push_back(record);
    }
    return records;
}

std::string FolderUseLines(const std::vector<FolderUse>& records) {
    std::string bytes;
    for (const FolderUse& r : records)
        if (r.Count != "0") bytes += "\"" + r.Folder + "\",\"" + r.Count + "\"\r\n";
    return bytes;
}

std::string FolderUsesWithout(const std::vector<FolderUse>& records, const std::string& missingFolder) {
    std::vector<FolderUse> kept = records;
    // Compares exactly, case included. Parsed records hold "C:\" for a bare drive, so
    // missingFolder must come in that form to match; later records of the same folder stay.
    const auto missing = std::find_if(kept.begin(), kept.end(), [&](const FolderUse& r) { return r.Folder == missingFolder; });
    if (missing != kept.end()) kept.erase(missing);
    return FolderUseLines(kept);
}
