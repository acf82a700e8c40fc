/*
 * Keeps the message rules, which send a message to a folder by its sender and subject words.
 * LoadRules parses the file into MessageRule entries, MatchRule returns the first one that fits,
 * and RuleFolderFor turns that into a folder. Because the first match wins, the order set by
 * OrderRules affects the result. Rules should pass CleanRule before SaveRules, since FormatRules
 * writes quotes around the fields without escaping anything inside.
 */
#include "contacts/rules.h"

#include <algorithm>

#include "base/paths.h"
#include "decode/header_fields.h"
#include "text/text_util.h"
#include "base/files.h"
#include "base/safe_write.h"

namespace {

std::string LowerTrim(std::string_view text) { return ansi::Lower(ansi::Trim(text)); }

// The fields of one line: quoted texts (no quote inside), or bare texts up to the next comma.
std::vector<std::string> LineFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t i = 0;
    // The test allows i to equal the length, so a comma at the end of the line still yields a
    // last, empty field.
    while (i <= line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) close = line.size();
            field = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            while (i < line.size() && line[i] != ',') ++i;
        } else {
            size_t comma = line.find(',', i);
            if (comma == std::string_view::npos) comma = line.size();
            field = ansi::Trim(line.substr(i, comma - i));
            i = comma;
        }
        fields.push_back(field);
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return fields;
}

bool HasWords(const MessageRule& rule) { return !ansi::Trim(rule.Words).empty(); }

}  // namespace

std::vector<MessageRule> ParseRules(std::string_view fileText) {
    std::vector<MessageRule> rules;
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (ansi::Trim(line).empty()) continue;
        std::vector<std::string> f = LineFields(line);
        // Missing fields become empty and extra ones are dropped, so the three reads below are
        // always valid.
        f.resize(3);
        rules.push_back({f[0], f[1], f[2]});
    }
    return rules;
}

std::string FormatRules(const std::vector<MessageRule>& rules) {
    std::string text;
    for (const MessageRule& r : rules) text += "\"" + r.From + "\",\"" + r.Words + "\",\"" + r.Folder + "\"\r\n";
    return text;
}

// Quotes are removed because LineFields ends a field at the next one. The words keep their case;
// MatchRule lowers them when comparing.
MessageRule CleanRule(std::string_view from, std::string_view words, std::string_view folder) {
    // A line break would split the rule; the file holds one rule a line.
    return {ansi::Lower(ansi::RemoveChars(from, "<>\"\r\n")), ansi::RemoveChars(words, "\"\r\n"),
            ansi::Lower(ansi::RemoveChars(folder, "\"\r\n"))};
}

std::vector<MessageRule> OrderRules(std::vector<MessageRule> rules) {
    if (rules.size() < 2) return rules;
    std::stable_sort(rules.begin(), rules.end(), [](const MessageRule& a, const MessageRule& b) {
        return ansi::Lower(a.From) < ansi::Lower(b.From);
    });
    // Rules of one sender are neighbours after the sort. A rule without words fits every subject
    // and would hide those below it, so rules with words move up past it. Words and folder are
    // swapped together, as they form one decision. Each swap moves a rule with words up one place,
    // so the loop ends.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < rules.size(); ++i) {
            MessageRule& upper = rules[i];
            MessageRule& lower = rules[i + 1];
            if (ansi::EqualsNoCase(upper.From, lower.From) && !HasWords(upper) && HasWords(lower)) {
                std::swap(upper.Words, lower.Words);
                std::swap(upper.Folder, lower.Folder);
                swapped = true;
            }
        }
    }
    return rules;
}

// The folder is not compared: the same sender and words with another folder still count as a
// duplicate.
bool RuleIsDuplicate(const std::vector<MessageRule>& rules, const MessageRule& rule) {
    return std::any_of(rules.begin(), rules.end(), [&](const MessageRule& r) {
        return ansi::EqualsNoCase(r.From, rule.From) && ansi::EqualsNoCase(r.Words, rule.Words);
    });
}

// Returns the index of the first fitting rule, or -1. Sender, subject and rule texts are lowered,
// so case does not matter, and the words must appear in the subject as one piece of text.
int MatchRule(const std::vector<MessageRule>& rules, std::string_view sender, std::string_view subject) {
    const std::string who = LowerTrim(sender);
    const std::string about = ansi::Lower(subject);
    const size_t at = who.find('@');
    for (size_t i = 0; i < rules.size(); ++i) {
        const std::string from = LowerTrim(rules[i].From);
        const std::string words = LowerTrim(rules[i].Words);
        // A rule without a folder is passed over, so a later one can still match.
        if (LowerTrim(rules[i].Folder).empty()) continue;
        const bool wordsMatch = words.empty() || about.find(words) != std::string::npos;
        // Without an "@" the From text restricts nothing: such a rule works by its words alone,
        // for any sender, and is ignored when it has none.
        if (from.find('@') == std::string::npos) {
            if (!words.empty() && wordsMatch) return static_cast<int>(i);
            continue;
        }
        const bool applies = from[0] == '@' ? at != std::string::npos && who.substr(at) == from : who == from;
        if (applies && wordsMatch) return static_cast<int>(i);
    }
    return -1;
}

std::vector<MessageRule> LoadRules(const std::string& rulesPath) {
    std::string text;
    // An unreadable file gives no rules, so nothing matches.
    if (!ReadWholeFile(rulesPath, text)) return {};
    return ParseRules(text);
}

bool SaveRules(const std::string& rulesPath, const std::vector<MessageRule>& rules) {
    return WriteFileReplacing(rulesPath, FormatRules(rules));
}

std::string RuleFolderFor(const std::vector<MessageRule>& rules, const std::string& message) {
    const int hit = MatchRule(rules, GetSenderAddress(message), GetMessageSubject(message));
    if (hit < 0) return std::string();
    const std::string folder = ansi::Trim(rules[static_cast<size_t>(hit)].Folder);
    // The folder is requested here, before the caller gets its name. It cannot be blank, since
    // MatchRule skips such rules.
    MakeFolder(folder);
    return folder;
}

std::string RuleFolderFor(const std::string& message) { return RuleFolderFor(LoadRules(AppPaths.RulesPath), message); }

namespace {
bool RulesBackedUp = false;
}

void ResetRulesBackupFlag() { RulesBackedUp = false; }

void BackUpRulesOnce(const std::string& rulesPath) {
    if (RulesBackedUp) return;
    // Set before the work starts, so a failed attempt is not repeated until ResetRulesBackupFlag
    // is called.
    RulesBackedUp = true;
    std::string text;
    if (rulesPath.size() < 3 || !ReadWholeFile(rulesPath, text)) return;
    // The last three characters are taken as the extension: "rules.txt" gives "rules.BAK".
    const std::string backup = rulesPath.substr(0, rulesPath.size() - 3) + "BAK";
    // Without a written backup the rules file is left as it is.
    if (!WriteFileReplacing(backup, text)) return;
    // The lines again, each ended by CR LF.
    std::string lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines += line + "\r\n";
        start = end + 1;
    }
    // Rewrites the file only if a line ending differs: "a", LF, "b" becomes "a", CR LF, "b", CR
    // LF.
    if (lines != text) WriteFileReplacing(rulesPath, lines);
}
