#pragma once
// The quotation boxes of a reply: the "[QUOTE]" ... "[UNQUOTE]" marks of the text become boxes
// in the theme's quoted font, colours and picture.
#include <string>
#include <vector>

// The quotation boxes in their simple form, for a text that holds a script; true when made.
bool MakeSimpleQuoteBoxes(std::string& text);
// The first quotation box as the rich quotation table; true when the box got a toggle button.
bool MakeRichQuoteBox(std::string& text);
// The script that opens and closes the rich quotation box.
std::vector<std::string> QuoteToggleScript();
