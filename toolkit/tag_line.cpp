/*
 * Splits the text into start and length pairs, then copies out just the line that pick lands on.
 */
#include "toolkit/tag_line.h"
#include <vector>

std::string TagLineOf(const std::string& fileText, uint64_t pick) {
    std::vector<std::pair<size_t, size_t>> lines;  // start, length
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find("\r\n", start);
        if (end == std::string::npos) end = fileText.size();
        lines.emplace_back(start, end - start);
        start = end + 2;
    }
    if (lines.empty()) return "";
    // With 3 lines, pick 7 takes index 1; the empty check above keeps the modulo from dividing by
    // zero.
    const auto [at, length] = lines[pick % lines.size()];
    std::string line = fileText.substr(at, length);
    for (char& c : line)
        if (c == '"') c = '\'';
    return line;
}
