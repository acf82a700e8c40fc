/*
 * Makes the compose window's small texts from the values passed in, without touching windows or
 * files. The tag-line choice can also correct the option and tag it was given, through references.
 */
#include "compose/compose_texts.h"
#include "text/text_util.h"
#include <algorithm>
#include <iterator>

namespace {

constexpr const char* BuiltInTagLine = "+++ My #1 Tag line is: I LOVE OSTRA MAIL! +++";
constexpr int DefaultHistoryLines = 25;

}  // namespace

std::string WrapTagLine(const std::string& tag) {
    // Stripping first makes the result stable: "Hi" and "+++ Hi +++" both give "+++ Hi +++", so
    // wrapping twice adds nothing.
    const std::string core = ansi::Strip(tag, " +");
    return core.empty() ? std::string() : "+++ " + core + " +++";
}

std::string ComposeTagLineText(std::string& option, std::string& tagLine, const std::string& pickedLine) {
    if (option == "1") return WrapTagLine(pickedLine);
    if (option == "2") return WrapTagLine(tagLine);
    if (option == "3") return "";
    // Reached for an unknown or empty option. The caller's settings are repaired, so the next call
    // takes the "2" branch.
    option = "2";
    tagLine = BuiltInTagLine;
    return tagLine;
}

std::vector<std::string> UpdatedComposeHistory(const std::string& line, std::vector<std::string> lines,
                                               int maxLines, bool& changed) {
    changed = false;
    // This return comes before the cut, so an over-long list is left as it is.
    if (line.empty() || ansi::Lower(line).find("\\om_data\\om_system\\om_temp") != std::string::npos) return lines;
    if (maxLines < 1) maxLines = DefaultHistoryLines;
    const auto keep = static_cast<size_t>(maxLines);
    // A line already present keeps its old place; it is not moved to the end.
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
        lines.push_back(line);
        changed = true;
    }
    if (lines.size() > keep) {
        // Drops the oldest lines from the front: with a limit of 25, a 26th line pushes out the
        // first.
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
        changed = true;
    }
    return lines;
}

std::string NumberedViewText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 16);
    size_t start = 0;
    for (unsigned number = 1;; ++number) {
        std::string digits = std::to_string(number);
        // Keeps the column four wide: 12345 shows as "2345".
        if (digits.size() > 4) digits.erase(0, digits.size() - 4);
        out += '[';
        out.append(4 - digits.size(), ' ');
        out += digits;
        out += "]  ";
        const size_t end = text.find("\r\n", start);
        // The last line has no line break to end it, so it is taken to the end of the text. Text
        // ending in CR LF therefore gets one more numbered, empty line.
        out.append(text, start, end == std::string::npos ? std::string::npos : end - start);
        out += "\r\n";
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return out;
}

bool IsNoReplyAddress(const std::string& address) {
    static const char* const prefixes[] = {"noreply@", "no_reply@", "no-reply@", "do-not-reply@", "do_not_reply@"};
    const std::string lower = ansi::Lower(address);
    // Each prefix includes the "@", so "noreply@" matches but "noreply-info@" does not.
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return lower.starts_with(prefix); });
}

std::string NoReplyWarningText(const std::string& address) {
    return "ATTENTION\r\n\r\nAre you sure you want to send a message to...\r\n\r\n" + ansi::Lower(address) + " ?";
}
