#pragma once
// Small pure string helpers over Windows-1252 text, shared by every layer above the kits.
// No window code here: these build natively too. Positions are 0-based; npos means "none".
#include <string>
#include <string_view>

namespace ansi {

constexpr size_t npos = std::string::npos;

// Windows-1252 letter case as the system's CharUpperA/CharLowerA give it (accented letters,
// Š/š, Œ/œ, Ž/ž and Ÿ/ÿ included; ß and µ have no other case).
char ToUpper(char c);
char ToLower(char c);
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);

// Case-insensitive search; an empty pattern is never found.
size_t FindNoCase(std::string_view text, std::string_view pattern, size_t from = 0);
// The last occurrence that starts at or before `before` (default: anywhere).
size_t RFindNoCase(std::string_view text, std::string_view pattern, size_t before = npos);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Blanks (0x20 only) off both ends.
std::string Trim(std::string_view text);
// Every character of `set` off both ends, in any order and number.
std::string Strip(std::string_view text, std::string_view set);
// The same as a view into `text`.
std::string_view StripView(std::string_view text, std::string_view set);
// Every occurrence of `from` replaced by `to`, left to right, inserted text never rescanned.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Same, finding `from` without regard to case.
std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to);
// Runs of blanks become one blank.
std::string CollapseBlanks(std::string_view text);
// Every byte below 0x20 and DEL become a blank, so a value can never start a new line of a file.
std::string ControlsToBlanks(std::string_view text);
// Every byte of `set` removed.
std::string RemoveChars(std::string_view text, std::string_view set);
// "&", "<" and ">" (and '"' when `quotes`) written as HTML references, so that a page shows the
// text as it stands.
std::string EscapeHtml(std::string_view text, bool quotes = true);
// The same written into `out` (its memory reused); `text` must not lie in `out`.
void EscapeHtmlInto(std::string_view text, std::string& out, bool quotes = true);

// True for a text of one or more digits 0-9 and nothing else.
bool AllDigits(std::string_view text);

// 0..15 for 0-9, A-F, a-f; -1 otherwise.
int HexValue(char c);
// 0..15 for 0-9 and A-F only; -1 otherwise.
int UpperHexValue(char c);

// The first `c` at or after `from`, else npos. Sixteen bytes at a time where the processor has
// SSE2: the C library's memchr that the program gets under Wine looks at one byte at a time.
size_t FindByte(std::string_view text, char c, size_t from = 0);
// The first `a` or `b` at or after `from`, else npos; a word at a time.
size_t FindEitherByte(std::string_view text, char a, char b, size_t from = 0);
// The first `what` at or after `from` (exact case), found through FindByte; npos when none or empty.
size_t Find(std::string_view text, std::string_view what, size_t from = 0);
// The last `c`, and the last `what` (exact case), looking back from the end sixteen bytes at a
// time; npos when none.
size_t FindLastByte(std::string_view text, char c);
size_t FindLast(std::string_view text, std::string_view what);

// Where the line that starts at `pos` ends: the position of its LF (or of the CR of a CR LF),
// else the text's length. `next` receives where the following line starts.
size_t LineEnd(std::string_view text, size_t pos, size_t* next = nullptr);

// A whole number with "," between the groups of three digits ("-1,234"; 0 gives "0").
std::string GroupThousands(long long value);
// A number as the program puts it into a message: one leading blank when not negative (" 12",
// "-3").
std::string NumberText(long long value);
}  // namespace ansi
