#pragma once
// The character set of the pages written for the browser control. The control guesses the set
// of a page that declares none (UTF-7 among its guesses), and it reads a UTF-7 or UTF-16 text
// other than the cleaner does: so every HTML text is brought into a set in which markup is plain
// ASCII before it is cleaned, and the page declares that set. Pure text work.
#include <string>
#include <string_view>

// The program's code page: the set of every page whose own set is not kept.
extern const char* const PageCharset;

struct PageHtml {
    std::string html;     // the text, in `charset`
    std::string charset;  // what the page declares (lower case)
};

// `html` in a set the page can declare. `declared` is the part's charset parameter (empty: the
// set the text's own <meta> names, if any); a byte order mark at the start decides over both.
// UTF-7, UTF-16 and ISO-2022-JP are decoded to PageCharset; the sets that keep ASCII as ASCII
// (UTF-8, the ISO-8859 and Windows sets and the like) stay as they are; a text that names no set
// is taken as PageCharset; one in a set this cannot read is shown as text, escaped, in a <pre>.
PageHtml HtmlForPage(std::string_view html, std::string_view declared);
// True when that text is `html` itself or its end (past a byte order mark): `text` is then
// that part of `html` and `charset` what the page declares; false when it must be made anew.
bool HtmlForPageInPlace(std::string_view html, std::string_view declared, std::string_view& text,
                        std::string& charset);

// The <meta> that declares `charset`, put at the top of the head: right after the first <head>
// tag when it starts within the first 512 bytes, else at the very start, where a browser's first
// look for a declaration finds it.
std::string WithCharsetMeta(std::string_view html, std::string_view charset);
// The same <meta> put into `html` where it stands.
void InsertCharsetMeta(std::string& html, std::string_view charset);
// `html` cleaned (SanitiseHtmlInto) into `out` with that <meta> put in, as InsertCharsetMeta
// puts it, without moving the whole text to make room.
void SanitiseWithCharsetMetaInto(std::string_view html, std::string_view charset, std::string& out);
