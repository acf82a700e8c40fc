#pragma once
// Texts of the tag-line dialog and of the sender-name field: the search through a tag-line file,
// the line the dialog starts with, and what a changed sender name asks. Pure functions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The fixed tag line a first run starts with.
extern const char* const BuiltInTagText;

// The next line of a tag-line file's text, from `position` on, whose upper-case form contains
// `upperSearch`; an empty search matches every non-empty line. Lines end in CR LF (a lone LF
// counts too, a last line needs none). `position` moves past the line found, or to the end of
// the text when there is none (nullopt).
std::optional<std::string> NextMatchingTagLine(std::string_view fileText, size_t& position, std::string_view upperSearch);

// A tag line with every blank and "+" taken from both ends.
std::string BareTagLine(std::string_view tagLine);

// What leaving the sender-name field does with the typed name.
struct SenderNameChange {
    enum Kind { KeepOld, TakeTyped, Ask } kind = KeepOld;
    std::string name;  // TakeTyped: the typed name; Ask: the name asked about
};
// No known name: nothing (the field keeps what was typed). The same name apart from letter case:
// taken as typed. Otherwise the typed name with capitalised words is asked about, except "!",
// which puts the old name back without asking.
SenderNameChange DecideSenderNameChange(const std::string& yourName, const std::string& typed);
// The question for a changed sender name.
std::string SenderNameQuestion(const std::string& oldName, const std::string& newName);
