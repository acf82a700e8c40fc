#pragma once
// Header texts of outgoing mail that hold bytes outside printable ASCII: RFC 2047 encoded words
// in the program's code page, and file names also as RFC 2231 parameters, folded so that no line
// passes HeaderLineLimit characters, no encoded word 75, and no character is split. Printable
// ASCII goes out as it stands. Pure functions over byte strings; no window code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest line the folding makes (an over-long plain word cannot be folded and stays whole).
constexpr size_t HeaderLineLimit = 76;

// The charset a header text is declared in: "ISO-8859-1", or "windows-1252" when the text holds
// one of that code page's own characters (0x80..0x9F: the euro sign, curly quotes, dashes).
std::string HeaderCharset(std::string_view text);

// True when the text can go out as it stands: blanks and printable ASCII only, and nothing that a
// reader would take for the start of an encoded word ("=?", a charset, "?Q?" or "?B?").
bool IsPlainHeaderText(std::string_view text);

// An unstructured field such as Subject: "Subject: " + text as one line when the text is plain;
// otherwise the words that are not plain become encoded words (neighbouring ones as one run, so
// the blanks between them survive), the plain words stay, and the lines are folded before a word.
std::vector<std::string> UnstructuredFieldLines(std::string_view field, std::string_view text);

// An address field (From, To, Cc, Reply-To) whose value is a list of `"name" <address>`,
// `name <address>` or bare addresses separated by commas: a display name that is not plain becomes
// encoded words made only of characters a phrase allows; everything else stays. A value without
// such a name is one line, as it stands.
std::vector<std::string> AddressFieldLines(std::string_view field, std::string_view value);

// A file-name parameter of a part header, as lines that each start with a blank and follow a
// first line ending in ";". A plain name: ` parameter="name"`. Otherwise, with `extended`, the
// RFC 2231 form ` parameter*=charset''%XX...`, cut into numbered sections (` parameter*0*=...;`,
// ` parameter*1*=...`) when it does not fit a line; without `extended`, encoded words inside the
// quotes (` parameter="=?charset?Q?...?="`), folded between words.
std::vector<std::string> FileNameParameterLines(std::string_view parameter, std::string_view name, bool extended);
