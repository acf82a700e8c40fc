/*
 * Reads INI text into sections and entries, looks values up and writes sections and keys back as
 * text. ParseIniText keeps file order and duplicates. IniValue scans that list on each call, while
 * IniIndex folds it once into a map for repeated lookups; both let the first match win and give an
 * empty string when there is none.
 */
#include "base/ini_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IniNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

IniFile ParseIniText(std::string_view text) {
    IniFile ini;
    // Makes ini.back() valid from the first line on, and fixes index 0 as the nameless section
    // that lookups skip.
    ini.push_back({});  // lines ahead of the first section header
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            // The last bracket closes the name, so "[a]b]" is section "a]b" and text after it is
            // dropped. A line without one falls through and is kept as an entry.
            size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                ini.push_back({std::string(TrimBlanks(line.substr(1, close - 1))), {}});
                continue;
            }
        }
        IniEntry entry;
        // The first "=" divides the line, so a value may hold more of them. Without any, the whole
        // line is a key with an empty value.
        size_t eq = line.find('=');
        std::string_view key = eq == std::string_view::npos ? line : line.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
        value = TrimBlanks(value);
        if (size_t nul = value.find('\0'); nul != std::string_view::npos) value = value.substr(0, nul);
        // Strips one matching pair of quotes. Blanks inside it survive because trimming came
        // earlier, and the size check keeps a lone quote as the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        entry.key = std::string(TrimBlanks(key));
        entry.value = std::string(value);
        ini.back().entries.push_back(std::move(entry));
    }
    return ini;
}

std::string IniValue(const IniFile& ini, std::string_view section, std::string_view key, size_t maxLength) {
    // The nameless leading section is never found: a lookup always names a section.
    for (size_t s = 1; s < ini.size(); ++s) {
        // A repeated section does not end the search: a key missing from the first one is still
        // found in a later one.
        if (!IniNamesEqual(ini[s].name, section)) continue;
        for (const IniEntry& entry : ini[s].entries)
            if (IniNamesEqual(entry.key, key)) return entry.value.substr(0, maxLength);
    }
    return {};
}

namespace {

// Section and key folded as the profile reader compares them; a line break is in neither.
std::string IndexKey(std::string_view section, std::string_view key) {
    std::string folded;
    folded.reserve(section.size() + key.size() + 1);
    for (char c : section) folded += FoldCase(c);
    // Keeps the two parts apart, so section "ab" with key "c" differs from "a" with "bc". Parsed
    // names cannot hold it, as the text is split there.
    folded += '\n';
    for (char c : key) folded += FoldCase(c);
    return folded;
}

}  // namespace

IniIndex::IniIndex(const IniFile& ini) {
    // The nameless leading section is left out, as IniValue never finds it; the first wins.
    for (size_t s = 1; s < ini.size(); ++s)
        for (const IniEntry& entry : ini[s].entries) values_.try_emplace(IndexKey(ini[s].name, entry.key), entry.value);
}

std::string IniIndex::Value(std::string_view section, std::string_view key, size_t maxLength) const {
    const auto found = values_.find(IndexKey(section, key));
    return found == values_.end() ? std::string() : found->second.substr(0, maxLength);
}

void AppendIniSection(std::string& out, std::string_view name) {
    out += '[';
    out += name;
    out += "]\r\n";
}

void AppendIniKey(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    // A line break would end the entry and make the rest a line of its own when read back. Each
    // character becomes one blank, so CR LF leaves two.
    for (char c : value) out += (c == '\r' || c == '\n') ? ' ' : c;
    out += "\r\n";
}
