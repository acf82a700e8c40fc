#pragma once
// Text work of the outside WYSIWYG round trip and of the editor's script checks, apart from any
// window: the page the visual editor gives back cleaned of what it adds, the "[[...]]" spans
// stripped, and the line-number prefixes of the numbered script view removed.
#include <string>

// Removes every "[[" ... "]]" span (in place) and returns the text; "[[" without a later "]]"
// stays.
std::string& StripPlaceholders(std::string& text);

// The numbered view's text without the "[   1]  " prefixes at the starts of its lines: a prefix
// runs from a line's "[" to the next "]" and the two blanks after it, when they follow, and is
// removed when it holds only blanks, digits and brackets ("[note]  " stays).
std::string RemoveLineNumbers(const std::string& numbered);

// The page the visual editor gave back, cleaned: its doctype, generator and style lines gone,
// paragraphs made line breaks, "src  =" joined, tags broken over lines joined, and every script
// it reformatted given back as it was in the page it was sent.
std::string CleanReturnedPage(const std::string& sent, const std::string& returned);

// The window file's line: left, top, width and height, comma-separated, ended by CR LF.
std::string WindowFileLine(int left, int top, int width, int height);
