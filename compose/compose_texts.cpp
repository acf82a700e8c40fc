#include "compose/compose_texts.h"

std::string WrapTagLine(const std::string&) { return {}; }
std::string ComposeTagLineText(std::string&, std::string&, const std::string&) { return {}; }
std::vector<std::string> UpdatedComposeHistory(const std::string&, std::vector<std::string> lines, int, bool& changed) {
    changed = false;
    return lines;
}
std::string NumberedViewText(const std::string&) { return {}; }
bool IsNoReplyAddress(const std::string&) { return false; }
std::string NoReplyWarningText(const std::string&) { return {}; }
