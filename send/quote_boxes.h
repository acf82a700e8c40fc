#pragma once
// The quotation boxes of a reply: the "[QUOTE]" ... "[UNQUOTE]" marks of the text become boxes
// in the theme's quoted font, colours and picture. Pure text work; builds natively.
#include <string>
#include <vector>

// The theme's quoted-text fields as the boxes write them.
struct QuoteBoxStyle {
    std::string face;            // written without quote characters in the rich box
    int size = 11;               // points; the simple box always says 11pt
    std::string color;           // six hexadecimal digits
    std::string backGroundColor; // six hexadecimal digits
    bool bold = false, italic = false;
    int border = 0;              // the table's border width
    bool picture = false;        // the quoted background picture exists: the table has no bgcolor
};

// Every "[QUOTE]" ... "[UNQUOTE]" (or "[quote]" ... "[unquote]") as a simple scrolling division,
// for a text that holds a script; true when the boxes were made (always, once asked).
bool MakeSimpleQuoteBoxes(std::string& text, const QuoteBoxStyle& style);
// The first "[QUOTE]" ... "[UNQUOTE]" (any case) as the rich quotation table, its content kept
// and framed by the quotation marker comments; later tags stay as text. Without `button` (the
// full-screen view is on) the box gets no unfold button and its ids end in 0. True when the box
// got its button, so that the page needs the toggle script.
bool MakeRichQuoteBox(std::string& text, const QuoteBoxStyle& style, bool button);
// The page script that unfolds and folds the rich box, a line each.
std::vector<std::string> QuoteToggleScript();
