/*
 * Takes the first line of the working theme and the lines of the old history, lets
 * UpdatedComposeHistory work out the new list, and rewrites the whole history file only when that
 * reports a change.
 */
#include "compose/compose_history.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "compose/compose_texts.h"
#include <string>
#include <vector>

namespace {

std::string PathOr(const std::string& path, const char* name) { return path.empty() ? ProgramFolder + name : path; }

// The CR LF lines of a text; a last line without CR LF counts, an empty text has none.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // After a last line without CR LF this lands beyond the end of the text, which ends the
        // loop.
        start = end + 2;
    }
    return lines;
}

}  // namespace

void RecordComposeHistory() {
    std::string theme;
    if (!ReadWholeFile(PathOr(AppPaths.WorkingThemePath, "om-theme.tmp"), theme)) return;
    // Without a line end the whole text is the line; a file that begins with one gives an empty
    // line, and nothing is recorded.
    const std::string line = theme.substr(0, theme.find_first_of("\r\n"));
    if (line.empty()) return;

    const std::string historyPath = PathOr(AppPaths.ThemeHistoryPath, "om-hist.dat");
    std::string history;
    ReadWholeFile(historyPath, history);  // a missing history starts empty
    bool changed = false;
    const std::vector<std::string> lines =
        UpdatedComposeHistory(line, LinesOf(history), Settings.Save.HistoryMaxNumber, changed);
    if (!changed) return;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    WriteFileReplacing(historyPath, bytes);
}
