/*
 * Turns a message into numbered lines on pages for printing. DocumentLines puts a heading before
 * the text and splits it, WrapLine indents and breaks each line to the page's width, and LayOut
 * gives every piece its page and line.
 */
#include "viewing/print_layout.h"

namespace print_layout {

namespace {

bool OnlyRule(const std::string& line) {
    // The length test also keeps line[0] from being read on an empty line.
    if (line.size() <= 70) return false;
    const char c = line[0];
    return (c == '-' || c == '=') && line.find_first_not_of(c) == std::string::npos;
}

}  // namespace

std::string TrimViewerText(const std::string& text) {
    const size_t end = text.find_last_not_of(" \r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::vector<std::string> DocumentLines(const std::string& correspondent, const std::string& subject,
                                       const std::string& text) {
    std::string all = "Message from : " + correspondent + "\r\nSubject      : " + subject + "\r\n" +
                      std::string(50, '-') + "\r\n" + text + "\r\n";
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (c == '\t') {
            // A tab becomes eight blanks wherever it stands, not a step to the next tab stop.
            line.append(8, ' ');
        } else if (c == '\r') {
            // A line ends at a carriage return, and a line feed right after it is skipped. A rule
            // of 76 dashes is shortened to 70.
            lines.push_back(OnlyRule(line) ? line.substr(0, 70) : line);
            line.clear();
            if (i + 1 < all.size() && all[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(OnlyRule(line) ? line.substr(0, 70) : line);
    return lines;
}

std::vector<std::string> WrapLine(const std::string& line) {
    std::vector<std::string> pieces;
    std::string rest = line;
    do {
        const std::string s = std::string(Indent, ' ') + rest;
        if (s.size() <= Columns) {
            pieces.push_back(s);
            break;
        }
        size_t cut = std::string::npos;
        // Stops at Indent so that the indent's own blanks are never chosen, which would make no
        // progress. An empty line still yields one piece of blanks.
        for (size_t i = Columns - 1; i >= Indent; --i)
            if (s[i] == ' ') {
                cut = i;
                break;
            }
        if (cut == std::string::npos) {
            // A word too long for the line is cut at Columns.
            pieces.push_back(s.substr(0, Columns));
            rest = s.substr(Columns);
        } else {
            pieces.push_back(s.substr(0, cut));
            rest = s.substr(cut + 1);
        }
    } while (!rest.empty());
    return pieces;
}

std::vector<PrintedLine> LayOut(const std::vector<std::string>& lines) {
    std::vector<PrintedLine> printed;
    int page = 0, onPage = 0;
    for (const std::string& line : lines)
        for (std::string& piece : WrapLine(line)) {
            // A page is turned only when another piece follows, so a full last page adds no empty
            // one. Pages count from 0, lines from 1.
            if (onPage == LinesPerPage) {
                ++page;
                onPage = 0;
            }
            printed.push_back({page, ++onPage, std::move(piece)});
        }
    return printed;
}

}  // namespace print_layout
