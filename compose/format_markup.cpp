/*
 * Builds the markup that replaces a selection by joining strings: each function takes the text by
 * view and returns a new string, and nothing is kept between calls. Alignment falls back to the
 * line joiner, and the bordered block asks the whole-number test before it uses a width. The list
 * path turns inner line breaks into item boundaries and puts outer ones back outside the list.
 */
#include "compose/format_markup.h"

#include "text/text_util.h"

std::string WrapInTag(std::string_view tag, std::string_view selection) {
    std::string out = "<";
    out.append(tag).append(">").append(selection).append("</").append(tag).append(">");
    return out;
}

std::string ReformatLines(std::string_view selection) {
    // The passes that include a blank run before the bare CR LF pass, which would otherwise leave
    // that blank next to the new one and double the gap.
    std::string text = ansi::ReplaceAll(selection, " \r\n", " ");
    text = ansi::ReplaceAll(text, "\r\n ", " ");
    return ansi::ReplaceAll(text, "\r\n", " ");
}

std::string AlignedText(int choice, std::string_view selection) {
    const std::string s(selection);
    switch (choice) {
    case AlignChoiceValue::Left: return "<div align=\"left\">" + s + "</div>";
    case AlignChoiceValue::Right: return "<div align=\"right\">" + s + "</div>";
    case AlignChoiceValue::Center: return "<center>" + s + "</center>";
    case AlignChoiceValue::Justify: return "<div align=\"justify\">" + s + "</div>";
    default: return ReformatLines(selection);
    }
}

bool IsWholeNumber(std::string_view text) {
    const std::string t = ansi::Trim(text);
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // Refuses empty text and a lone sign, which have no digit to check.
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

std::string BlockquoteText(std::string_view selection, bool border, std::string_view colorHex,
                           std::string_view width, std::string_view style) {
    const std::string text = ansi::Strip(selection, "\r\n ");
    if (!border) return "<blockquote>" + text + "</blockquote>";
    // "3" stays "3", while "2.5" and an empty width both give "1".
    const std::string w = IsWholeNumber(width) ? std::string(width) : "1";
    return "<blockquote style=\"margin-left: 50px; margin-right: 50px; padding: 20px; border: #" +
           std::string(colorHex) + " " + w + "px " + std::string(style) + "\">" + text + "</blockquote>";
}

std::string ListText(std::string_view selection, std::string_view opening, std::string_view type) {
    const std::string s(selection);
    if (opening == "[CODE]") return "[code]\r\n" + s + "\r\n[/code]";
    // For "\r\nA\r\nB\r\n" lead and trail are both 1, and the stripped middle gives the two items
    // A and B.
    size_t lead = 0;
    while (lead * 2 + 1 < s.size() && s.compare(lead * 2, 2, "\r\n") == 0) ++lead;
    size_t trail = 0;
    while (trail * 2 + 2 <= s.size() && s.compare(s.size() - trail * 2 - 2, 2, "\r\n") == 0) ++trail;
    const std::string items = ansi::ReplaceAll(ansi::Strip(s, "\r\n"), "\r\n", "</li>\r\n<li>");
    std::string pairs;
    for (size_t i = 0; i < lead; ++i) pairs += "\r\n";
    // The opening stops at its equals sign, so the quotes around the type are added here.
    std::string out = pairs + std::string(opening) + "\"" + std::string(type) + "\">\r\n<li>" + items + "</li>" +
                      (opening == "<ul type=" ? "</ul>" : "</ol>");
    for (size_t i = 0; i < trail; ++i) out += "\r\n";
    return out;
}
