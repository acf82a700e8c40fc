#pragma once
// Checks on the texts tests read back from files, controls and servers.
#include <string>

#include "text/text_util.h"

namespace testing_support {

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text without its carriage returns, for comparing lines however they end.
inline std::string NoCr(const std::string& text) { return ansi::RemoveChars(text, "\r"); }

}  // namespace testing_support
