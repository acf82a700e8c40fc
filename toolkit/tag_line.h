#pragma once
// Choosing a tag line from the text of a tag-line file.
#include <cstdint>
#include <string>

// Line `pick` modulo the number of lines (CR LF separated, a last line without CR LF counts),
// with every double quote turned into an apostrophe; "" for an empty text.
std::string TagLineOf(const std::string& fileText, uint64_t pick);
