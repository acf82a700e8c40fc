#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Ini text read the way the Windows profile reader reads it, and written the way the program
// writes its ini files, as plain functions over strings.

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

using IniFile = std::vector<IniSection>;

// Splits ini text into sections and key lines. Lines may end in CR LF or LF. Blanks and tabs
// around section names, keys and values are dropped, a value wholly enclosed in matching double
// or single quotes loses them, a value ends at a NUL, lines starting with ";" are comments, and
// a line without "=" is a key with an empty value. Lines before the first section belong to a
// nameless section that no lookup finds.
IniFile ParseIniText(std::string_view text);

// The value of one key as the profile reader gives it into a buffer of maxLength + 1 bytes:
// section and key compared without regard to letter case, the first occurrence in the file wins,
// empty for a missing section or key, cut to maxLength characters.
std::string IniValue(const IniFile& ini, std::string_view section, std::string_view key,
                     size_t maxLength = 255);

// The keys of parsed ini text indexed once, for files read key by key: Value gives what IniValue
// gives, without a search through the file for each key.
class IniIndex {
public:
    explicit IniIndex(const IniFile& ini);
    std::string Value(std::string_view section, std::string_view key, size_t maxLength = 255) const;

private:
    std::unordered_map<std::string, std::string> values_;  // folded "section\nkey": the first value
};

// Appends "[name]" or "key=value" and CR LF. A line break inside a value would start a new line
// that the reader takes for another key or section, so CR and LF in values become blanks.
void AppendIniSection(std::string& out, std::string_view name);
void AppendIniKey(std::string& out, std::string_view key, std::string_view value);

// ASCII letter case folded, as the profile reader compares names.
bool IniNamesEqual(std::string_view a, std::string_view b);
