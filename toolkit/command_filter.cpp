#include "toolkit/command_filter.h"

namespace {

// Lower case of the program's ANSI code page for letters A-Z and the accented capitals.
char Lower(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 32);
    return c;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = Lower(c);
    return text;
}

}  // namespace

std::vector<int> FilterCommands(const std::vector<std::string>& names, const std::string& filter) {
    std::vector<int> kept;
    kept.reserve(names.size());
    const std::string wanted = Lowered(filter);
    for (size_t i = 0; i < names.size(); ++i)
        if (wanted.empty() || Lowered(names[i]).find(wanted) != std::string::npos) kept.push_back(static_cast<int>(i));
    return kept;
}

int CommandNumberOf(const std::string& name) {
    const std::string head = name.substr(0, 2);
    size_t i = 0;
    while (i < head.size() && head[i] == ' ') ++i;
    int number = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) number = number * 10 + (head[i] - '0');
    return number;
}
