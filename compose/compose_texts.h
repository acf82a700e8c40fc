#pragma once
// Texts the compose window makes from its settings and its editor: the tag line, the compose
// history, the line-numbered view and the no-reply warning. Pure functions.
#include <string>
#include <vector>

// A tag stripped of blanks and "+" at both ends and written as "+++ " + tag + " +++"; empty when
// nothing is left.
std::string WrapTagLine(const std::string& tag);

// The tag line field's text by YourTagOption: "1" the wrapped `pickedLine` (a random line of the
// tag file), "2" the wrapped YourTagLine, "3" empty; any other option sets `option` to "2" and
// `tagLine` to "+++ My #1 Tag line is: I LOVE OSTRA MAIL! +++" and shows that text unchanged.
std::string ComposeTagLineText(std::string& option, std::string& tagLine, const std::string& pickedLine);

// The history file's lines after the working-theme line `line` is recorded: appended when no line
// equals it, then cut to the last `maxLines` (25 when below 1); `changed` tells whether the file
// must be rewritten.
// An empty line, or one naming "\om_data\om_system\om_temp" in any case, changes nothing.
std::vector<std::string> UpdatedComposeHistory(const std::string& line, std::vector<std::string> lines,
                                               int maxLines, bool& changed);

// The line-numbered copy of the text: "[" + number right-aligned in 4 (last four digits above
// 9999) + "]  " + line + CR LF for every CR LF-separated line.
std::string NumberedViewText(const std::string& text);

// True for an addressee that begins, lower-cased, with one of the no-reply prefixes.
bool IsNoReplyAddress(const std::string& address);
// The warning's text for that address.
std::string NoReplyWarningText(const std::string& address);
