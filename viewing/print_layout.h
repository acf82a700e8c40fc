#pragma once
#include <string>
#include <vector>

// Plain-text printing laid out as lines on pages: a header over the viewer's text, each line
// indented by ten blanks and wrapped at 80 columns, 60 lines to a page.
namespace print_layout {

constexpr int LinesPerPage = 60;
constexpr int Columns = 80;
constexpr int Indent = 10;

struct PrintedLine {
    int page;          // from 0
    int line;          // on its page, from 1 to LinesPerPage
    std::string text;  // with its indent
};

// The viewer's text with trailing blanks, carriage returns and line feeds removed.
std::string TrimViewerText(const std::string& text);
// The lines to print: "Message from : ", "Subject      : " and 50 "-" over the text; tabs become
// eight blanks; lines of more than 70 "-" or "=" only are cut to 70.
std::vector<std::string> DocumentLines(const std::string& correspondent, const std::string& subject,
                                       const std::string& text);
// One line as printed pieces: indented, cut at the last blank within 80 columns (the blank dropped),
// or at 80 columns when there is none.
std::vector<std::string> WrapLine(const std::string& line);
// Every piece of every line with its page and place; a page begins only when a line follows.
std::vector<PrintedLine> LayOut(const std::vector<std::string>& lines);

}  // namespace print_layout
