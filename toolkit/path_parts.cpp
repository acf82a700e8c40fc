/*
 * Takes paths and file-dialog texts apart purely as strings; whether a path is an existing file is
 * for the caller to find out and pass in.
 */
#include "toolkit/path_parts.h"
#include "text/text_util.h"

namespace {

bool IsBlank(const std::string& text) { return ansi::Trim(text).empty(); }

}  // namespace

std::string FileNameFromPath(const std::string& path) {
    // The dot may stand anywhere: "C:\v1.2\notes" gives "notes".
    if (IsBlank(path) || path.find('.') == std::string::npos) return "";
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPartOf(const std::string& path, bool isExistingFile, const std::string& dataFolder) {
    if (IsBlank(path)) return dataFolder;
    const size_t slash = path.rfind('\\');
    if (isExistingFile) return slash == std::string::npos ? path : path.substr(0, slash);
    const size_t dot = path.rfind('.');
    // "C:\docs\a.txt" gives "C:\docs", while "C:\v1.2\notes", whose dot comes before the last
    // backslash, is returned whole as a folder.
    if (slash != std::string::npos && dot != std::string::npos && slash < dot) return path.substr(0, slash);
    const size_t last = path.find_last_not_of('\\');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string DialogFilterText(const std::string& filter) {
    std::string text = filter;
    for (char& c : text)
        if (c == '|') c = '\0';
    // This zero and the string's own terminator make the double zero that ends a filter list.
    return text + '\0';
}

std::string ChosenFileText(const std::string& buffer, bool severalFiles) {
    // The pair is built by count because a literal of zeros would convert to an empty string.
    const size_t end = severalFiles ? buffer.find(std::string(2, '\0')) : buffer.find('\0');
    return end == std::string::npos ? buffer : buffer.substr(0, end);
}
