#pragma once
// The lines that end a themed message.
#include <string>
#include <vector>

// Mail-Me picture, home page, bottom spacer, tag line and advertisement line.
std::string ClosingLines();
