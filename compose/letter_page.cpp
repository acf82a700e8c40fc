/*
 * Sorts letter files by their endings, checks package member names and rewrites letter pages held
 * as strings, without touching a window or the disk. CleanPackagePage makes the line ends CR LF
 * first, because its reference step looks for that pair, and later puts the "YOUR TEXT HERE"
 * marker into the page's text cell. MergeIntoLetterPage then swaps such a marker for the writer's
 * text. Many searches run on a lower or upper-cased copy while the cut is made in the page itself,
 * so both must keep the same length.
 */
#include "compose/letter_page.h"

#include "text/text_util.h"

namespace {

const char* const TextMarker = "YOUR TEXT HERE";
const std::string CrLf = "\r\n";

bool EndsWithAny(std::string_view path, std::initializer_list<const char*> endings) {
    for (const char* ending : endings)
        if (ansi::EndsWithNoCase(path, ending)) return true;
    return false;
}

std::string FileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of('\\');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Writes the first `word` (found in any case) in upper case.
void UpperFirst(std::string& text, std::string_view word) {
    const size_t at = ansi::FindNoCase(text, word);
    if (at != ansi::npos) text.replace(at, word.size(), word);
}

// The line ends of the page made CR LF, whatever they were.
std::string CrLfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += CrLf;
            // A CR LF pair counts as one line end, so its LF is passed over: "a\r\nb" gets one
            // pair, while "a\n\rb" gets two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += CrLf;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Cuts the first remark block with both its marks. A page that lacks either mark stays whole, so
// an unclosed block cannot take the rest of the page with it.
void CutRemarkBlock(std::string& page) {
    const std::string lower = ansi::Lower(page);
    const size_t start = lower.find("<!--incrdixmlremarkstart>");
    if (start == std::string::npos) return;
    const std::string endMark = "<incrdixmlremarkend-->";
    const size_t end = lower.find(endMark, start);
    if (end == std::string::npos) return;
    page.erase(start, end + endMark.size() - start);
}

// References reduced to bare file names for one attribute ("src=", number 1 to 4).
void StripReferenceFolders(std::string& page, const std::string& attribute, int number,
                           std::vector<std::string>* reports) {
    // Numbers 3 and 4 are the two "background" spellings, the ones whose unquoted values are
    // rewritten too.
    const bool background = number >= 3;
    auto report = [&](const std::string& text) {
        if (reports) reports->push_back(text);
    };
    size_t at = 0;
    // The lower-cased copy is rebuilt after each replacement, since a shortened value shifts all
    // the text behind it.
    for (std::string lower = ansi::Lower(page); (at = lower.find(attribute, at)) != std::string::npos;
         at += attribute.size()) {
        // A dot in front means a script property such as "img.src=", not an attribute of a tag.
        if (at > 0 && page[at - 1] == '.') continue;
        const size_t from = at + attribute.size();
        const size_t gt = page.find('>', from);
        // The rest of the tag, or of the page when no ">" follows. Its line ends become blanks, so
        // a value written on the next line is still found.
        std::string tag = page.substr(from, gt == std::string::npos ? std::string::npos : gt - from);
        tag = ansi::ReplaceAll(tag, CrLf, " ");
        tag.erase(0, tag.find_first_not_of(' ') == std::string::npos ? tag.size() : tag.find_first_not_of(' '));
        if (tag.size() >= 2 && tag[0] == '\'' && tag[1] == '"') continue;
        std::string value;
        if (!tag.empty() && tag[0] == '"') {
            const size_t close = tag.find('"', 1);
            // For "c:\pics\a.gif" in quotes the closing quote is at 14, so 13 characters are taken
            // and the page ends up with "a.gif".
            value = tag.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            if (ansi::Trim(value).empty()) continue;
            if (ansi::StartsWithNoCase(value, "cid:")) {
                report(value + CrLf + "is an incorrect file name.");
                continue;
            }
            if (value.find('\\') == std::string::npos) continue;
            // Every quoted copy of this value changes at once; when the loop reaches the next copy
            // it finds no backslash and moves on.
            page = ansi::ReplaceAll(page, "\"" + value + "\"", "\"" + FileNameOf(value) + "\"");
        } else {
            const size_t blank = tag.find(' ');
            // An unquoted value counts when a blank ends it: "background=a.jpg bgcolor=red" yields
            // a.jpg, while "background=a.jpg>" is left as it is.
            if (blank == std::string::npos) continue;
            value = tag.substr(0, blank);
            if (value.empty()) continue;
            if (ansi::StartsWithNoCase(value, "cid:")) {
                report("Check " + std::to_string(number) + CrLf + CrLf + value + CrLf + "is an incorrect file name.");
                continue;
            }
            if (!background) continue;
            page = ansi::ReplaceAll(page, value, "\"" + FileNameOf(value) + "\"");
        }
        lower = ansi::Lower(page);
    }
}

// Works on the first body tag and on the first exact-case `name` inside it. A value without a
// double quote right after the name leaves the page unchanged.
void RemoveBodyAttribute(std::string& page, const std::string& name) {
    const size_t body = ansi::FindNoCase(page, "<body");
    if (body == ansi::npos) return;
    const size_t end = page.find('>', body);
    if (end == std::string::npos) return;
    const size_t at = page.find(name, body);
    if (at == std::string::npos || at > end) return;
    const size_t open = at + name.size();
    if (open >= page.size() || page[open] != '"') return;
    const size_t close = page.find('"', open + 1);
    if (close == std::string::npos) return;
    size_t cut = close + 1 - at;
    // One following blank goes too, so the neighbours stay one blank apart: X-FID="12" and its
    // blank make a cut of 11 characters.
    if (close + 1 < page.size() && page[close + 1] == ' ') ++cut;
    page.erase(at, cut);
}

// The cell's first "&nbsp;" gives way to the marker between two comment lines, provided it stands
// before the closing "</td>"; one in a later cell is not taken. The id is removed even when no
// marker was placed.
void MakeTextRegion(std::string& page) {
    const size_t cell = ansi::FindNoCase(page, "<td id=increditextregion");
    if (cell == ansi::npos) return;
    const size_t close = ansi::FindNoCase(page, "</td>", cell);
    const size_t space = page.find("&nbsp;", cell);
    if (close != ansi::npos && space != std::string::npos && space < close)
        page.replace(space, 6, CrLf + CrLf + "<!-- OM TEXT START -->" + CrLf + TextMarker + CrLf +
                                   "<!-- OM TEXT END -->" + CrLf + CrLf);
    page = ansi::ReplaceAll(page, "id=INCREDITEXTREGION", "");
}

// Removes each `name` (found in any case) through the second double quote after it.
void RemoveQuotedAttribute(std::string& page, std::string_view name) {
    // After an erase `at` already points at the text that moved up, so the search goes on from
    // there. Fewer than two quotes ahead end the loop.
    for (size_t at = ansi::FindNoCase(page, name); at != ansi::npos; at = ansi::FindNoCase(page, name, at)) {
        const size_t first = page.find('"', at + name.size());
        const size_t second = first == std::string::npos ? first : page.find('"', first + 1);
        if (second == std::string::npos) return;
        page.erase(at, second + 1 - at);
    }
}

// A tag goes when it holds "incredimail" in any case. After an erase the search stays in place,
// because the next tag may have moved there; a kept tag is stepped over, or it would be found
// forever.
void RemoveOwnMetaTags(std::string& page) {
    for (size_t at = ansi::FindNoCase(page, "<meta "); at != ansi::npos; at = ansi::FindNoCase(page, "<meta ", at)) {
        const size_t end = page.find('>', at);
        if (end == std::string::npos) return;
        if (ansi::FindNoCase(std::string_view(page).substr(at, end + 1 - at), "incredimail") != ansi::npos)
            page.erase(at, end + 1 - at);
        else
            at = end + 1;
    }
}

}  // namespace

bool IsRefusedLetterFile(std::string_view path) { return EndsWithAny(path, {".exe", ".com", ".bat", ".zip", ".pif"}); }

bool IsLetterPackage(std::string_view path) {
    return EndsWithAny(path, {".cab", ".imf", ".omf", ".imn", ".imi", ".imw"});
}

// Looks anywhere in the path, not just at its end. ".imf" and ".omf" are absent, which leaves them
// to be treated as page packages.
bool IsPicturePackage(std::string_view path) {
    for (const char* kind : {".imw", ".cab", ".imn", ".imi"})
        if (ansi::FindNoCase(path, kind) != ansi::npos) return true;
    return false;
}

// The dot survives, as just three letters are swapped: "Rose.IMF" gives "rose.htm". A name under
// three characters gets "htm" added, which also keeps the subtraction from wrapping.
std::string PackagePageName(std::string_view packageFileName) {
    std::string name = ansi::Lower(packageFileName);
    if (name.size() < 3) return name + "htm";
    return name.substr(0, name.size() - 3) + "htm";
}

bool IsSafeMemberName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    // Read as unsigned, since a signed char would make accented letters negative and fail them as
    // control characters.
    for (unsigned char c : name)
        if (c < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            return false;
    // Windows drops a closing dot or blank, so "a.htm." would write to a.htm, a different name
    // from the one checked.
    if (name.find("..") != std::string_view::npos || name.back() == '.' || name.back() == ' ') return false;
    // The system's device names open a device, not a file, whatever their ending.
    const std::string stem = ansi::Upper(name.substr(0, name.find('.')));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (stem == device) return false;
    // Ports are refused by a four-character stem: "com1.htm" fails, while "com10.htm" and
    // "company.htm" pass.
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '0' &&
        stem[3] <= '9')
        return false;
    return true;
}

std::string LetterWorkingCopy(std::string_view editorText) {
    std::string working = ansi::Trim(editorText);
    if (!working.empty() && !(working.size() >= 2 && working.compare(working.size() - 2, 2, CrLf) == 0))
        working += CrLf;
    return working;
}

bool IsBlankLetterText(std::string_view text) { return ansi::Strip(text, " \r\n\t").empty(); }

bool UpperLastTextMarker(std::string& text) {
    const size_t at = ansi::RFindNoCase(text, TextMarker);
    if (at == ansi::npos) return false;
    // 14 is the marker's length, so the text keeps its size and positions.
    text.replace(at, 14, TextMarker);
    return true;
}

std::string QuoteBorderColour(std::string_view page) {
    const std::string upper = ansi::Upper(page);
    const size_t body = upper.find("<BODY");
    if (body != std::string::npos)
        for (const char* mark : {" COLOR:#", " COLOR :#", " COLOR : #", " COLOR: #"}) {
            // Spellings are tried in list order, so a " COLOR:#" far down wins over an earlier "
            // COLOR: #". With " COLOR:#ff8000;" the result is "ff8000", in the page's own case.
            const size_t at = upper.find(mark, body);
            if (at == std::string::npos) continue;
            const size_t from = at + std::string_view(mark).size();
            return std::string(page.substr(from, 6));
        }
    return "0000FF";
}

std::string MergeIntoLetterPage(std::string page, std::string working, bool isNewMessage) {
    // The marker call stands first because it also changes the text of a new message; with the
    // tests swapped it would be skipped there.
    if (!UpperLastTextMarker(working) && !isNewMessage) working += CrLf + TextMarker + CrLf;
    UpperFirst(working, "[QUOTE]");
    UpperFirst(working, "[UNQUOTE]");
    const std::string colour = QuoteBorderColour(page);
    // The line end behind the opening mark goes first, so the quoted text starts directly after
    // the block quote's tag.
    working = ansi::ReplaceAll(working, "[QUOTE]" + CrLf, "[QUOTE]");
    working = ansi::ReplaceAll(working, "[QUOTE]",
                               "<BLOCKQUOTE STYLE=\"MARGIN-LEFT: 50px; MARGIN-RIGHT: 50px; PADDING: 20px; BORDER: #" +
                                   colour + " 2px dotted\">");
    working = ansi::ReplaceAll(working, "[UNQUOTE]", "</BLOCKQUOTE>");
    for (const char* br : {"<br>", "<BR>", "<BR />"}) working = ansi::ReplaceAll(working, br, "<br />");
    if (ansi::Trim(working).empty()) return page;
    const std::string dotted = std::string(TextMarker) + "...";
    // The dotted form is tried first, as replacing the bare marker would leave its three dots
    // behind the text. Each occurrence in the page receives the text.
    if (page.find(dotted) != std::string::npos) return ansi::ReplaceAll(page, dotted, working);
    return ansi::ReplaceAll(page, TextMarker, working);
}

std::string CleanPackagePage(std::string page, std::vector<std::string>* reports) {
    page = CrLfLines(page);
    CutRemarkBlock(page);
    const char* const attributes[4] = {"src=", "src =", "background=", "background ="};
    for (int n = 1; n <= 4; ++n) StripReferenceFolders(page, attributes[n - 1], n, reports);
    // The "=" is part of each name, which keeps "X-ASN=" from matching "X-ASNF=".
    for (const char* name : {"X-FDIS=", "X-FCAT=", "X-FCOL=", "X-FIT=", "X-FID=", "X-FVER=", "X-ASN=", "X-ASNF=",
                             "X-ASH=", "X-ASHF=", "X-AN=", "X-ANF=", "X-AP=", "X-APF=", "X-AD=", "X-ADF=",
                             "INCREDIFIXEDFORIMOL=", "SIGCOLOR=", "ORGYPOS="})
        RemoveBodyAttribute(page, name);
    // INCREDITEXTREGION is not listed here, because MakeTextRegion still has to find its cell by
    // that id.
    for (const char* id : {"id=INCREDIMAINTABLE", "id=INCREDIFOOTER", "id=INCREDISOUND", "id=INCREDIANIM",
                           "id=INCREDISETASATTACH", "id=INCREDITEXTLEFT", "id=INCREDITEXTRIGHT", "id=INCREDIHEADER"})
        page = ansi::ReplaceAll(page, id, "");
    MakeTextRegion(page);
    RemoveQuotedAttribute(page, "designtimesp=");
    RemoveQuotedAttribute(page, "designtimeurl=");
    RemoveOwnMetaTags(page);
    return page;
}
