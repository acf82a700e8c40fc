#include "send/page_movement.h"

std::vector<std::string> TableBackgroundPictures(const std::string&, const std::string&) { return {}; }
std::string HiddenTablePictures(const std::vector<std::string>&) { return ""; }
std::string PageMovementScript(int, int, const std::vector<std::string>&) { return ""; }
