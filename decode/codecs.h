#pragma once
// The text codecs of received mail: encoded words, base64, quoted-printable, uuencode, and the
// conversion of the known charsets to the program's code page (Windows-1252). Pure functions over
// byte strings; no window code, so they build natively too.
#include <cstdint>
#include <string>
#include <string_view>

// The charset tags that DecodeEncodedWords converts, one text split at its blanks.
extern const char* const EncodedWordTags;

// Decodes the RFC 2047 encoded words of a header value ("=?charset?B|Q?payload?=") and converts
// each one from its charset to Windows-1252. Only white space between two encoded words is
// dropped; a word whose encoding letter is neither B nor Q is kept as it stands; a word without
// its closing "?=" runs to the end of the text. Never fails.
std::string DecodeEncodedWords(const std::string& text);

// Bytes of a named charset (any case, e.g. "iso-8859-2", "UTF-8", "UTF-16", whose byte order
// mark is read and dropped) converted to Windows-1252;
// characters the code page lacks become their plain letter where there is one, else "?".
// Names it does not know come back unchanged. `known` (optional) tells whether it knew the name.
std::string CharsetToAnsi(std::string_view charset, std::string_view bytes, bool* known = nullptr);

// Strict UTF-8 to Windows-1252: one output byte per character, and one "?" for each stray byte
// and each broken sequence (overlong forms, surrogates and truncated sequences included).
std::string Utf8ToAnsi(std::string_view utf8);

// The Windows-1252 byte for one code point: its own byte, else the plain letter or sign that
// stands in for it, else '?'.
unsigned char CodePointToAnsi(uint32_t codePoint);

// Base64 from the start of `text` up to the first character that is not of the alphabet, "="
// or a line break (the end of the view counts as such a character). CR and LF are skipped; a
// group with padding ends the decoding after its fourth character; a last group of fewer than
// four characters gives nothing. `out` receives the bytes, replacing what it held. Returns the
// number of characters read before the one that ended the decoding.
size_t DecodeBase64Part(std::string_view text, std::string& out);

// Base64 of any length: characters outside the alphabet are skipped wherever they stand,
// leftover bits (fewer than eight) are dropped.
std::string Base64Decode(std::string_view text);
// The same into `out`, replacing what it held and reusing its memory.
void Base64Decode(std::string_view text, std::string& out);
// Standard base64 with "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);

// Quoted-printable as RFC 2045 has it, in one left-to-right pass, for the bytes of a MIME part:
// "=XX" (either case) gives its byte, "=" at a line end (CR LF or bare LF, trailing blanks
// allowed) joins the lines, an "=" that starts neither stays as it stands.
std::string DecodeQuotedPrintable(std::string_view text);
// The same into `out`, replacing what it held and reusing its memory.
void DecodeQuotedPrintable(std::string_view text, std::string& out);

// The quoted-printable undoing of a message text shown as plain text, in one pass: "=E2=80=A6"
// gives the ellipsis 0x85, soft line breaks are joined, "=20" before a line break is dropped,
// "=09" gives a tab and "=XX" with upper-case digits for 0x20 to 0xFE gives its byte; anything
// else stays, and a byte that a code gives is never read again as part of another code.
std::string DecodeQpText(std::string_view text);
// The same into `out`, replacing what it held and reusing its memory.
void DecodeQpText(std::string_view text, std::string& out);

// The two fixed decoding tables of the HTML view page: the soft line breaks over the whole text
// first, then every other row in one pass.
enum class QpTable { Plain, Html };
std::string DecodeQpTable(std::string_view text, QpTable table);

// Finds the first uuencoded block ("begin <mode> <name>" up to a line "end"), decodes it and
// returns its bytes, honouring each line's count character. `fileName` receives the block's
// name and `text` the encoded lines; `messageCopy` (the caller's working copy of the message)
// gets the block's text replaced by the file name wherever it occurs. Returns the empty text
// and changes nothing when there is no complete block.
std::string UuDecode(std::string& text, std::string& fileName, std::string& messageCopy);
