/*
 * Neutral results for each page piece: the functions that take a text by reference leave it as it
 * is, the bool ones return false, and the others return an empty string or list that a caller can
 * append without effect.
 */
#include "send/builder_extras.h"

void ApplySmileys(std::string&) {}
bool MakeSimpleQuoteBoxes(std::string&) { return false; }
bool TakeFullScreenBlock(std::string&, std::string&) { return false; }
bool MakeRichQuoteBox(std::string&) { return false; }
std::string ClosingLines() { return ""; }
std::vector<std::string> FullScreenHeadLines() { return {}; }
std::string FullScreenOpening() { return ""; }
std::string FullScreenClosing(const std::string&) { return ""; }
std::string FullScreenScript() { return ""; }
std::vector<std::string> TableBackgroundPictures(const std::string&, const std::string&) { return {}; }
std::string HiddenTablePictures(const std::vector<std::string>&) { return ""; }
std::string PageMovementScript(int, int, const std::vector<std::string>&) { return ""; }
std::vector<std::string> QuoteToggleScript() { return {}; }
