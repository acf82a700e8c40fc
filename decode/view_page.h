#pragma once
// The text of the page a message is shown as in the browser view: which kind of page, the
// quoted-printable tables, the advertising cuts, the link pass, the numeric references, [code]
// blocks and the allow-list cleaner over the HTML page and over every HTML part of the MIME page.
// Pure text work; the caller writes the file.
#include <string>
#include <vector>

// The body start tag of every page the builder writes itself.
extern const char* const ViewBodyTag;

struct ViewPageInput {
    std::string message;                   // the working copy of the message
    std::string previewText;               // what the preview's text view holds
    std::vector<std::string> attachments;  // saved attachment names (without the list's heading)
    std::string attachedFolder;            // where they were saved, with its trailing "\"
};

enum class ViewPageKind { Html, Mime };  // om.htm, om.mht

struct ViewPage {
    std::string text;
    ViewPageKind kind = ViewPageKind::Html;
    bool base64Part = false;
    bool picturesShown = false;  // the page names the attachments: the caller unpacks them first
    std::string charset;         // the set the HTML page declares; empty for the MIME page
};

// Quoted-printable decoding by one of the view tables: the soft breaks first over the whole
// text, then every other code in one pass.
std::string DecodeViewPlainTable(const std::string& text);
std::string DecodeViewHtmlTable(const std::string& text);

// "&#N;" references made single bytes (N 32..254, but the quote, "&", apostrophe, "<" and ">"),
// after the typographic ones above 255 are given their Windows-1252 codes.
std::string ResolveNumericReferences(const std::string& text);

// Each "[code]...[/code]" made a text area without the breaks the page added.
std::string MakeCodeBlocks(const std::string& text);

// The advertising blocks and list footers that mail services add to HTML mail, cut out in a
// few passes over the text (certificate parts of one virus checker become attachments).
void CutAdvertBlocks(std::string& text);

// A MIME message or web archive with every text/html part (whatever its transfer encoding)
// decoded, brought into a set the page can declare (HtmlForPage), passed through SanitiseHtml,
// given the <meta> of that set and encoded again as it was; its Content-Type names the set too.
// Other headers, boundaries and the other parts stay byte for byte. Quoted-printable comes back in lines of at most 76 characters,
// base64 in lines of 76. Parts of a container that itself has an encoding are opened and cleaned
// too; when the text names an HTML part that the structure does not show, the whole text is
// cleaned as a page.
std::string SanitiseMimeHtmlParts(const std::string& message);
// The same into `out` (emptied first, its memory used again), which must not be `message`.
void SanitiseMimeHtmlPartsInto(const std::string& message, std::string& out);

// The whole page for the message; the HTML page has passed SanitiseHtml and declares its set at
// the top of its head, the MIME page has passed SanitiseMimeHtmlParts.
ViewPage BuildViewPageText(const ViewPageInput& in);
