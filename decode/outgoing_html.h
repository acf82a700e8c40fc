#pragma once
// HTML preparation for outgoing mail: typed line breaks made HTML line breaks, and the file
// references of a loaded HTML file checked and mended. No window code: files are looked at
// with the C library, and what the user must be told comes back as texts.
#include <string>
#include <vector>

// The text with "<s>"/"<S>" shown as text and every line break that stands in text content
// (outside tags; outside textarea, script and style blocks; not between two tags with only
// white space between them; in table-cell text not right after a tag; right after "</u>",
// "</b>", "</i>", "</font>" in either case) turned into "<br />" CR LF. Indents of 2 to 20
// blanks after such a break become "&nbsp;"s. The second argument is not used.
std::string EscapeBlocksForEditing(const std::string& html, int unused = 0);

// The text of an HTML file with its src= and background= references (and the "filename"
// values of <param> tags) mended: a file that is not where the reference says but lies beside
// the HTML file gets its full path there; "file:" addresses become paths. References inside
// scripts are not looked at. Each reference that cannot be mended adds one message to
// `messages` (when given). A missing HTML file gives "" and its own message. The file itself
// is not changed.
std::string CheckReferencedFiles(const std::string& path, std::vector<std::string>* messages = nullptr);
