#pragma once
// The pieces of a themed page that are still to come: smileys, quotation boxes, the closing
// lines, the full-screen view and moving backgrounds. The builder calls each at its place; until
// each is built it changes nothing and writes nothing.
#include <string>
#include <vector>

// The smiley codes of the text become pictures.
void ApplySmileys(std::string& text);
// The quotation boxes in their simple form, for a text that holds a script; true when made.
bool MakeSimpleQuoteBoxes(std::string& text);
// Takes the "[startfsbody]" ... "[endfsbody]" block out of the text; true when there was one.
bool TakeFullScreenBlock(std::string& text, std::string& block);
// The first quotation box as the rich quotation table; true when the box got a toggle button.
bool MakeRichQuoteBox(std::string& text);
// Mail-Me picture, home page, bottom spacer, tag line and advertisement line.
std::string ClosingLines();
// Pop-up style and script of the full-screen view for the head; its open button and division
// start, its end and hidden division, and its script for the body.
std::vector<std::string> FullScreenHeadLines();
std::string FullScreenOpening();
std::string FullScreenClosing(const std::string& block);
std::string FullScreenScript();
// Table background pictures named in the text and in the full-screen block; hidden copies of
// them for the end of the text; the page script that moves the background or the tables.
std::vector<std::string> TableBackgroundPictures(const std::string& text, const std::string& fullScreenBlock);
std::string HiddenTablePictures(const std::vector<std::string>& pictures);
std::string PageMovementScript(int moveVertical, int moveHorizontal, const std::vector<std::string>& pictures);
// The script that opens and closes the rich quotation box.
std::vector<std::string> QuoteToggleScript();
