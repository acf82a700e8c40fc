/*
 * Edits the texts behind the preview, theme and attach commands as plain strings. A theme-script
 * line added here has the shape the removal looks for, and a dialog answer is first turned into
 * lines, which the question and the attachments field then both use.
 */
#include "compose/compose_tool_texts.h"

#include <vector>

#include "text/text_util.h"

std::string PreviewBodyText(const std::string& text) { return ansi::Trim(text).empty() ? "YOUR TEXT HERE" : text; }

std::string UnifiedLineBreakTags(std::string_view body) {
    // The search respects case, so a spelling such as "<Br>" is left alone.
    std::string out = ansi::ReplaceAll(body, "<BR />", "<br />");
    out = ansi::ReplaceAll(out, "<BR>", "<br />");
    return ansi::ReplaceAll(out, "<br>", "<br />");
}

bool RemoveThemeScriptLines(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool removed = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 4, "\r\n[[") == 0) {
            const size_t end = text.find("\r\n", i + 4);
            const size_t lineBreak = text.find_first_of("\r\n", i + 4);
            // The closing brackets must end the same line, and end >= i + 6 keeps them from
            // overlapping the opening ones. In "A\r\n[[x]]\r\nB" the match starts at 1 and end is
            // 8; copying resumes there, giving "A\r\nB".
            if (end != std::string::npos && lineBreak == end && end >= i + 6 && text.compare(end - 2, 2, "]]") == 0) {
                removed = true;
                // The line break after it separates what follows (and is looked at again, for a
                // script line right after); at the end it goes too.
                i = end + 2 == text.size() ? text.size() : end;
                continue;
            }
        }
        out += text[i++];
    }
    if (removed) text = std::move(out);
    return removed;
}

std::string WithThemeScriptLine(std::string text, const std::string& scriptPath) {
    // The line break in front is what lets RemoveThemeScriptLines find the line again, even when
    // the text was empty.
    if (!text.ends_with("\r\n")) text += "\r\n";
    return text + "[[" + scriptPath + "]]\r\n";
}

std::string CleanAttachmentField(const std::string& field) {
    // A blank field comes back exactly as typed, not emptied.
    if (ansi::Trim(field).empty()) return field;
    std::string text = ansi::ReplaceAll(field, " ;", ";");
    text = ansi::ReplaceAll(text, "; ", ";");
    return ansi::Strip(text, " ;");
}

std::string ChosenFilesLines(std::string_view answer) {
    while (!answer.empty() && answer.back() == '\0') answer.remove_suffix(1);
    // The length 1 is needed: a view made from the literal alone would stop at the zero and be
    // empty. Trailing zeros are gone by now, so no empty lines follow the last name.
    return ansi::ReplaceAll(answer, std::string_view("\0", 1), "\r\n");
}

std::string ChosenFilesQuestion(const std::string& lines) {
    if (lines.find("\r\n") == std::string::npos) return "You selected this file:\r\n\r\n" + lines;
    return "You selected these files:\r\n\r\nFolder = " + lines;
}

AttachedFiles AddChosenFiles(const std::string& field, const std::string& lines) {
    AttachedFiles result;
    // Loses its trailing ";" so that the join below does not double it.
    const std::string existing = ansi::Strip(field, " ;");
    std::string list;
    if (lines.find("\r\n") == std::string::npos) {
        list = lines;
        result.lastAttached = lines;
    } else {
        std::vector<std::string> parts;
        for (size_t at = 0;;) {
            const size_t end = lines.find("\r\n", at);
            parts.push_back(lines.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 2;
        }
        // With several files the first line is the folder and the rest are bare names. "C:\d",
        // "a.txt", "b.txt" become "C:\d\a.txt;C:\d\b.txt;".
        std::string folder = parts[0];
        if (!folder.ends_with("\\")) folder += "\\";
        for (size_t k = 1; k < parts.size(); ++k)
            if (!parts[k].empty()) list += folder + parts[k] + ";";
        // Blanks and backslashes off its end only.
        result.lastAttached = parts[0];
        while (!result.lastAttached.empty() && (result.lastAttached.back() == ' ' || result.lastAttached.back() == '\\'))
            result.lastAttached.pop_back();
    }
    result.field = existing.empty() ? list : existing + ";" + list;
    return result;
}
