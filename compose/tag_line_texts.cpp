/*
 * Steps through a tag-line file's text for the dialog's search and decides what a changed sender
 * name leads to. Nothing is kept between calls: the search's place is in the caller's `position`.
 */
#include "compose/tag_line_texts.h"

#include "base/text_search.h"
#include "text/text_util.h"

const char* const BuiltInTagText = "My #1 Tag line is: I LOVE OSTRA MAIL!";

std::optional<std::string> NextMatchingTagLine(std::string_view fileText, size_t& position, std::string_view upperSearch) {
    while (position < fileText.size()) {
        size_t end = fileText.find('\n', position);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(position, end - position);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Moved before the test, so lines that don't match are passed for good. In
        // "a\r\nOstra\r\n" a search for "OST" goes from 0 to 3, then returns "Ostra" with
        // `position` at 10, the end.
        position = end < fileText.size() ? end + 1 : end;
        if (!line.empty() && ansi::Upper(line).find(upperSearch) != std::string::npos) return std::string(line);
    }
    return std::nullopt;
}

std::string BareTagLine(std::string_view tagLine) { return ansi::Strip(tagLine, " +"); }

SenderNameChange DecideSenderNameChange(const std::string& yourName, const std::string& typed) {
    if (yourName.empty()) return {};
    // Compared before capitalising, so a change of letter case alone is taken without a question.
    if (ansi::Lower(yourName) == ansi::Lower(typed)) return {SenderNameChange::TakeTyped, typed};
    std::string name = typed;
    CapitalizeWords(name);
    if (name == "!") return {};
    return {SenderNameChange::Ask, name};
}

std::string SenderNameQuestion(const std::string& oldName, const std::string& newName) {
    return "Change name from :\r\n\r\n" + oldName + "\r\nto :\r\n" + newName + "\r\n\r\nAre you sure?";
}
