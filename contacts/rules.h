#pragma once
// Message rules (om_rules.txt): mail from an address, from a domain, or with given words in the
// subject goes to a folder of its own. One line per rule: "from","words","folder" and CR LF.
// The file keeps the order the rules window shows; the first rule that matches wins.
#include <string>
#include <string_view>
#include <vector>

struct MessageRule {
    std::string From;    // address, "@domain", or empty (a subject rule)
    std::string Words;   // phrase the subject must contain; empty = any subject
    std::string Folder;  // full path of the target folder
};

// ---- Pure functions ---------------------------------------------------------------------------

// The rules of a file's text, in file order. Each line gives three quoted fields separated by
// commas (an unquoted field runs to the next comma); missing fields are empty, empty lines are
// skipped.
std::vector<MessageRule> ParseRules(std::string_view fileText);
// The file text of the rules, one line each ended by CR LF.
std::string FormatRules(const std::vector<MessageRule>& rules);
// A rule as the window stores it: From lower-cased without "<", ">" and double quotes; Words
// without double quotes; Folder without double quotes, lower-cased.
MessageRule CleanRule(std::string_view from, std::string_view words, std::string_view folder);
// The shown order: sorted on From ignoring case (stable), then within one address the rules
// with subject words before the one without.
std::vector<MessageRule> OrderRules(std::vector<MessageRule> rules);
// True when a rule with the same From and Words (letter case ignored) is in the list.
bool RuleIsDuplicate(const std::vector<MessageRule>& rules, const MessageRule& rule);

// The index of the first rule that matches a message from `sender` (its bare address) with
// `subject`, or -1. Fields, sender and subject are compared trimmed and lower-cased:
// From without "@" is a subject rule (matches when Words is not empty and the subject contains
// it); "@domain" matches every sender of that domain; any other From matches that address; an
// address or domain rule with Words also needs the subject to contain them.
int MatchRule(const std::vector<MessageRule>& rules, std::string_view sender, std::string_view subject);

// ---- The rules file ---------------------------------------------------------------------------

// The folder the first matching rule names for a message (its raw text, header at least), or ""
// when none matches or there is no rules file. The folder is created when missing. Used by the
// download and by the preview window's save alike.
std::string RuleFolderFor(const std::string& message);
// Same over rules already loaded, for callers that apply them to many messages.
std::string RuleFolderFor(const std::vector<MessageRule>& rules, const std::string& message);

// Reads the rules file; a missing file is an empty list.
std::vector<MessageRule> LoadRules(const std::string& rulesPath);
// Writes the whole file through a temporary file. False when it could not be written.
bool SaveRules(const std::string& rulesPath, const std::vector<MessageRule>& rules);
// Once per run: om_rules.BAK becomes a copy of the rules file as it is now (an older one is
// replaced), and the rules file is rewritten with CR LF line ends. Later calls do nothing.
void BackUpRulesOnce(const std::string& rulesPath);
// For tests: the next BackUpRulesOnce copies again.
void ResetRulesBackupFlag();
