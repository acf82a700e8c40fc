#include "send/full_screen.h"

bool TakeFullScreenBlock(std::string&, std::string&) { return false; }
std::vector<std::string> FullScreenHeadLines() { return {}; }
std::string FullScreenOpening() { return ""; }
std::string FullScreenClosing(const std::string&) { return ""; }
std::string FullScreenScript() { return ""; }
