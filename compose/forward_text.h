#pragma once
// The text of a message forwarded as the original: its "=XX" codes decoded, and its page cut
// into the part the editor shows and the parts around it. Pure functions.
#include <string>

// Outside "<script" ... "</script" sections and between a ">" and the next "<", every "=" with two
// upper-case hexadecimal digits of a value from 128 to 255 becomes the character of that value.
std::string DecodeForwardedText(const std::string& html);
// Every "=0D=0A" becomes CR LF.
std::string ExpandEncodedLineBreaks(const std::string& text);

// A forwarded page as the compose editor holds it: the editor shows `body`; `head` (up to and
// including the body tag and the line break after it) and `tail` (from the line break before the
// closing body tag) are put back around the text whenever the page is built.
struct ForwardedPage {
    std::string head, body, tail;
};
// Cuts at the first "<body ...>" and the last "</body"; a page without a body tag is cut at its
// html tags instead, and a text without either is all body. Head + body + tail is the page.
ForwardedPage SplitForwardedPage(const std::string& page);

// The empty text region put at the top of a forwarded page's body: the user's own lines go on its
// empty second line, and the builder gives them their line breaks.
extern const char* const ForwardNoteRegion;
// The line of the editor where the user's own text goes: the empty line of ForwardNoteRegion.
constexpr int ForwardNoteLine = 1;
