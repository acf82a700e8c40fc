/*
 * Filters names by lower-cased substring, returning positions in the original list so callers can
 * look up companion data, and reads a leading command number.
 */
#include "toolkit/command_filter.h"
#include "text/text_util.h"

std::vector<int> FilterCommands(const std::vector<std::string>& names, const std::string& filter) {
    std::vector<int> kept;
    kept.reserve(names.size());
    const std::string wanted = ansi::Lower(filter);
    for (size_t i = 0; i < names.size(); ++i)
        if (wanted.empty() || ansi::Lower(names[i]).find(wanted) != std::string::npos) kept.push_back(static_cast<int>(i));
    return kept;
}

int CommandNumberOf(const std::string& name) {
    // Two characters cap the number at 99; "123" reads as 12.
    const std::string head = name.substr(0, 2);
    size_t i = 0;
    while (i < head.size() && head[i] == ' ') ++i;
    int number = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) number = number * 10 + (head[i] - '0');
    return number;
}
