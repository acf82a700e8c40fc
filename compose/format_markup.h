#pragma once
// The markup the editor's formatting commands put in place of the selection: wrapped, aligned,
// reformatted, indented in a block, made a list or a code block. Pure text, no window.
#include <string>
#include <string_view>

// The align dialog's answer: 0 cancel, 1 left, 2 right, 3 center, 4 justify, 5 reformat.
struct AlignChoiceValue {
    enum : int { Cancel = 0, Left = 1, Right = 2, Center = 3, Justify = 4, Reformat = 5 };
};

// "<tag>" + selection + "</tag>", line breaks included.
std::string WrapInTag(std::string_view tag, std::string_view selection);

// The selection's lines joined into running text: " " CR LF, then CR LF " ", then CR LF each
// become one blank.
std::string ReformatLines(std::string_view selection);

// The selection aligned by the choice (1 to 5); any other choice reformats.
std::string AlignedText(int choice, std::string_view selection);

// The indented block. The selection loses its CR, LF and blanks at both ends; with a border the
// block carries the colour (six hex digits), the width as typed (a width that is no whole number
// counts as blank and gives "1") and the style word.
std::string BlockquoteText(std::string_view selection, bool border, std::string_view colorHex,
                           std::string_view width, std::string_view style);

// A list of the selection's lines ("<ul type=" or "<ol type=" with its type), or with the opening
// "[CODE]" the code block in lower-case tags. CR LF pairs leading and trailing the selection stay
// outside the list.
std::string ListText(std::string_view selection, std::string_view opening, std::string_view type);

// True when the text is a whole number: an optional sign and at least one digit, blanks around.
bool IsWholeNumber(std::string_view text);
