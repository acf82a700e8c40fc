#pragma once
// The text of a message forwarded as the original: its "=XX" codes decoded. Pure functions.
#include <string>

// Outside "<script" ... "</script" sections and between a ">" and the next "<", every "=" with two
// upper-case hexadecimal digits of a value from 128 to 255 becomes the character of that value.
std::string DecodeForwardedText(const std::string& html);
// Every "=0D=0A" becomes CR LF.
std::string ExpandEncodedLineBreaks(const std::string& text);
