/*
 * Rewrites the quotation tags of a message text, in place, as HTML boxes. The simple way replaces
 * every tag wherever it stands; the rich way rebuilds the text around the first pair and returns
 * whether the box has a button. That result tells the caller to add QuoteToggleScript, which finds
 * the button and the division by the ids the rich box wrote.
 */
#include "send/quote_boxes.h"

#include "text/text_util.h"

bool MakeSimpleQuoteBoxes(std::string& text, const QuoteBoxStyle& style) {
    const std::string open = "<br /><div align=\"center\"><div STYLE=\"overflow-y:scroll; padding:10px; font-family:'" +
                             style.face + "'; font-size:11pt; font-weight:normal; font-style:normal; color:#" +
                             style.color + "; background-color:#" + style.backGroundColor +
                             "; height:150px; width:80%; padding:20px; position:relative\"align=left>";
    // Lower-case tags are first turned into upper case, so one replacement serves both; a mixed
    // "[Quote]" stays as text. Tags are not paired here, so the text must hold them in balance.
    text = ansi::ReplaceAll(ansi::ReplaceAll(text, "[quote]", "[QUOTE]"), "[QUOTE]", open);
    // Two divisions close because `open` starts two, the centring one and the scrolling one.
    text = ansi::ReplaceAll(ansi::ReplaceAll(text, "[unquote]", "[UNQUOTE]"), "[UNQUOTE]", "</div></div>");
    return true;
}

bool MakeRichQuoteBox(std::string& text, const QuoteBoxStyle& style, bool button) {
    const size_t q = ansi::FindNoCase(text, "[QUOTE]"), u = ansi::FindNoCase(text, "[UNQUOTE]");
    if (q == ansi::npos || u == ansi::npos || u < q) return false;

    // Skips the 7 characters of the tag, then the line breaks at both ends of the content. For
    // "[QUOTE]\r\nHi\r\n[UNQUOTE]" `from` goes from 7 to 9 and `to` from 13 to 11, leaving "Hi".
    // Each loop stops at the other's position, so content of line breaks alone becomes empty.
    size_t from = q + 7, to = u;
    while (from < to && (text[from] == '\r' || text[from] == '\n')) ++from;
    while (to > from && (text[to - 1] == '\r' || text[to - 1] == '\n')) --to;

    // The toggle script addresses only ids ending in 1, so a box without a button stays out of its
    // reach.
    const std::string n = button ? "1" : "0";
    const std::string& c = style.color;
    std::string box = "<!-- *** START Ostra Mail QUOTE *** -->\r\n";
    box += "<table id=FIT_QUOTES_NN1 width=\"80%\" border=" + std::to_string(style.border) +
           " cellspacing=\"0\" cellpadding=\"20\" align=\"center\" valign=\"middle\"" +
           (style.picture ? ">" : " bgcolor=#" + style.backGroundColor + ">") + "\r\n";
    box += "<tr>\r\n<td>\r\n";
    if (button)
        box += "<button id=\"FIQuoteButton" + n + "\" style=\" border-right: #" + c + " 3px outset; border-top: #" + c +
               " 3px outset; z-index: 100 background: #" + style.backGroundColor + "; left: 0px; border-left: #" + c +
               " 3px outset; cursor: hand; color: #" + c + "; border-bottom: #" + c +
               " 3px outset; font-family: Wingdings; position: relative; top: 0px\" onclick=ShowFIQuote" + n +
               "()>&#0218</button>\r\n";
    box += "<div id=FIQuote" + n + " style=\"font-family:" + ansi::RemoveChars(style.face, "\"'") +
           "; font-size:" + std::to_string(style.size) + "pt;" +
           (style.bold ? " font-weight:bold;" : " font-weight:normal;") +
           (style.italic ? " font-style:italic;" : " font-style:normal;") +
           " width:100%; height:110px; overflow-y:scroll; padding:10px; color:#" + c + "\">\r\n";

    // The result is built apart because `q`, `u`, `from` and `to` are positions in the old text.
    std::string out;
    out.reserve(text.size() + box.size() + 96);
    out.append(text, 0, q);
    out += box;
    out.append(text, from, to - from);
    out += "</div></td></tr></table>\r\n<!-- *** END Ostra Mail QUOTE *** -->\r\n";
    // 9 is the length of "[UNQUOTE]".
    out.append(text, u + 9);
    text = std::move(out);
    return button;
}

// Switch1 is 0 while the box is folded at 110px, the height MakeRichQuoteBox gives it, and 1 while
// it is unfolded. VBScript ignores case, so "FIQuotebutton1" finds the id "FIQuoteButton1". "On
// Error Resume Next" lets the sub reach the line that makes the body visible again even if an
// element is missing.
std::vector<std::string> QuoteToggleScript() {
    return {"<script type=\"text/vbscript\">",
            "<!--",
            "DIM Switch1",
            "Switch1=0",
            "sub ShowFIQuote1()",
            "On Error Resume Next",
            "document.body.style.visibility=\"hidden\"",
            "if Switch1 = 0 then",
            "  FIQuotebutton1.innerhtml = \"&#217\"",
            "  FIQuote1.style.height=\"auto\"",
            "  Switch1 = 1",
            "else",
            "  FIQuotebutton1.innerhtml = \"&#218\"",
            "  FIQuote1.style.height=\"110px\"",
            "  FIQuote1.style.overflow=\"auto\"",
            "  Switch1 = 0",
            "end if",
            "document.body.style.visibility=\"visible\"",
            "end sub",
            "-->",
            "</script>"};
}
