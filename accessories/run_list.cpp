/*
 * Converts between the list file's text and its entries, and works out the new list after a run or
 * a removal. The functions work on values alone: reading and writing the file is left to the
 * caller.
 */
#include "accessories/run_list.h"

#include <algorithm>

#include "text/text_util.h"

const std::vector<std::string>& DefaultRunEntries() {
    static const std::vector<std::string> entries = {
        "https://www.debian.org/",
        "https://www.openstreetmap.org/",
        "https://www.wikipedia.org/",
    };
    return entries;
}

std::vector<std::string> ReadRunListText(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        // LineEnd gives the end of this line and, through next, the start of the following one, so
        // the line break is in neither: "a\r\nb" gives "a" and "b".
        const size_t end = ansi::LineEnd(text, pos, &next);
        lines.push_back(text.substr(pos, end - pos));
        pos = next;
    }
    return lines;
}

std::string RunListText(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& e : entries) text += e + "\r\n";
    return text;
}

bool AddRunCommand(const std::vector<std::string>& entries, const std::string& command,
                   std::vector<std::string>& updated) {
    // Entries are copied while the search for a duplicate still runs, so on false `updated` may
    // hold part of the list and must not be used.
    updated.clear();
    for (const std::string& e : entries) {
        if (ansi::Trim(e).empty()) continue;
        if (ansi::EqualsNoCase(e, command)) return false;
        updated.push_back(e);
    }
    updated.push_back(command);
    // "Zip" and "abc" with the new "Mail" become abc, Mail, Zip; entries that differ only in case
    // keep their order.
    std::stable_sort(updated.begin(), updated.end(), [](const std::string& a, const std::string& b) {
        return ansi::Lower(a) < ansi::Lower(b);
    });
    return true;
}

// Found anywhere in the command, so quotes or arguments around the path do not matter.
bool IsOwnProgram(const std::string& command) { return ansi::FindNoCase(command, "\\oml.exe") != std::string::npos; }

std::vector<std::string> WithoutMarked(const std::vector<std::string>& entries, const std::vector<bool>& marked) {
    std::vector<std::string> kept;
    // An entry beyond the end of the marks counts as unmarked and is kept.
    for (size_t i = 0; i < entries.size(); ++i)
        if (i >= marked.size() || !marked[i]) kept.push_back(entries[i]);
    return kept;
}

std::string MarkedForRemovalText(int count) {
    return " " + std::to_string(count) + (count == 1 ? " record is " : " records are ") + "checkmarked for removal...";
}
