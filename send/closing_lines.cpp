#include "send/closing_lines.h"

std::string ClosingLines() { return ""; }
