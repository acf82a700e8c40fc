#include "send/quote_boxes.h"

bool MakeSimpleQuoteBoxes(std::string&) { return false; }
bool MakeRichQuoteBox(std::string&) { return false; }
std::vector<std::string> QuoteToggleScript() { return {}; }
