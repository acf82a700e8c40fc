#pragma once
// The compose editor's own markup translated for the themed page: line-break tags, code
// blocks, protected quote tags, the theme script include, sentence spacing and the text region
// of a complete page. Pure text work; builds natively.
#include <functional>
#include <optional>
#include <string>

// "<BR />", then "<BR>", then "<br>" become "<br />" ("<Br>" stays).
std::string NormalizeBreakTags(const std::string& text);

// What kind of document a text is: a complete page has a body pair.
struct DocumentKind {
    bool htmlPair = false, headPair = false, bodyPair = false;
};
DocumentKind DocumentKindOf(const std::string& text, bool forwardAsPage);

// In a complete page: the lines between "<!-- OM TEXT START -->" and "<!-- OM TEXT END -->" get
// "<br />" before each line break, unless the region already holds "<br>", "<br />" or "<p>".
std::string ReworkTextRegion(const std::string& text);

// Runs `pass` (the smiley pass) over the text with the first code block blanked out, putting
// the block back afterwards; with two code blocks the pass is not run at all.
void RunOutsideCodeBlock(std::string& text, const std::function<void(std::string&)>& pass);

// "[quote]" and "[unquote]" inside a code block become "[xoute]" and "[xnquote]" (same
// lengths), so no quotation box is made of them; RestoreQuoteTags turns them back.
void ProtectQuoteTags(std::string& text);
std::string RestoreQuoteTags(const std::string& text);
// "[QUOTE]" or "[quote]" followed by a line break loses the break.
std::string JoinQuoteLineBreak(const std::string& text);

enum class IncludeResult { NoMarker, Included, LeftAsText };
// The "[[" path "]]" include of the theme's script file: only a path equal to `scriptFile`
// (letter case ignored) whose text `read` returns is replaced by that text between marker
// comments; anything else stays as typed.
IncludeResult IncludeThemeScript(std::string& text, const std::string& scriptFile,
                                 const std::function<std::optional<std::string>(const std::string&)>& read);

// ".", "?" or "!" followed by two blanks outside a tag: the first blank becomes "&nbsp;".
std::string SpaceSentences(const std::string& text);

// Each "[code]" ... "[/code]" becomes a text area sized to its lines, its text HTML-escaped.
std::string CodeBlocksToTextAreas(const std::string& text);
