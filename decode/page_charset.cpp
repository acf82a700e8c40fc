#include "decode/page_charset.h"

#include "text/text_util.h"
#include "decode/codecs.h"
#include "decode/html_sanitiser.h"

#include <algorithm>

const char* const PageCharset = "windows-1252";

namespace {

using ansi::npos;

// Sets whose bytes below 0x80 are ASCII, kept as the part declares them.
constexpr std::string_view kAsciiSets[] = {
    "us-ascii", "ascii", "utf-8", "utf8", "unicode-1-1-utf-8", "latin1", "l1", "cp819", "ibm819",
    "iso-8859-8-i", "gb2312", "gbk", "gb18030", "cp936", "x-gbk", "euc-cn", "big5", "big5-hkscs",
    "cn-big5", "x-x-big5", "shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "windows-31j",
    "euc-jp", "x-euc-jp", "euc-kr", "ks_c_5601-1987", "cp949", "windows-949", "koi8-r", "koi8-u",
    "tis-620", "windows-874", "macintosh", "x-mac-roman", "x-mac-cyrillic", "ibm866", "cp866",
    "ibm437", "cp437", "ibm850", "cp850", "ibm852", "cp852"};

// Sets the codecs read, under the names mail programs give them.
struct ReadSet {
    std::string_view name, codecName;
};
constexpr ReadSet kReadSets[] = {
    {"utf-7", "UTF-7"},           {"unicode-1-1-utf-7", "UTF-7"}, {"csunicode11utf7", "UTF-7"},
    {"unicode-2-0-utf-7", "UTF-7"}, {"x-unicode-2-0-utf-7", "UTF-7"}, {"x-unicode20utf7", "UTF-7"},
    {"utf-16", "UTF-16"},         {"unicode", "UTF-16"},          {"ucs-2", "UTF-16"},
    {"iso-10646-ucs-2", "UTF-16"}, {"csunicode", "UTF-16"},       {"unicode-1-1", "UTF-16"},
    {"utf-16le", "UTF-16LE"},     {"utf-16be", "UTF-16BE"},       {"unicodefffe", "UTF-16BE"},
    {"iso-2022-jp", "ISO-2022-JP"}, {"csiso2022jp", "ISO-2022-JP"}};

bool Digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == npos; }

bool KeepsAscii(std::string_view set) {
    for (std::string_view prefix : {"iso-8859-", "iso8859-", "iso_8859-", "windows-125", "cp125", "x-cp125"})
        if (set.starts_with(prefix) && Digits(set.substr(prefix.size()))) return true;
    for (std::string_view name : kAsciiSets)
        if (set == name) return true;
    return false;
}

bool IsSetChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// A set name as written, quotes and blanks around it taken off, in lower case.
std::string SetName(std::string_view text) { return ansi::Lower(ansi::Strip(text, " \t\r\n\"'")); }

// The set the first <meta> that names one declares ("charset=" in its charset or content).
std::string MetaSet(std::string_view html) {
    for (size_t at = ansi::FindNoCase(html, "<meta"); at != npos; at = ansi::FindNoCase(html, "<meta", at + 5)) {
        const size_t end = std::min(html.find('>', at), html.size());
        const std::string tag = ansi::Lower(html.substr(at, end - at));
        const size_t key = tag.find("charset");
        if (key == npos) continue;
        size_t i = tag.find_first_not_of(" \t\r\n", key + 7);
        if (i == npos || tag[i] != '=') continue;
        i = tag.find_first_not_of(" \t\r\n\"'", i + 1);
        if (i == npos) continue;
        size_t j = i;
        while (j < tag.size() && IsSetChar(tag[j])) ++j;
        if (j > i) return tag.substr(i, j - i);
    }
    return std::string();
}

bool HasZeroByte(std::string_view text) { return text.find('\0') != npos; }

}  // namespace

namespace {

// What HtmlForPage does with a text: keeps it from `skip` on, declaring `charset`; decodes it by
// `read`; or, with neither, shows it as text.
struct PagePlan {
    bool keep = false;
    size_t skip = 0;
    std::string charset = PageCharset;
    const ReadSet* read = nullptr;
};

PagePlan PlanPage(std::string_view html, std::string_view declared) {
    std::string set = SetName(declared);
    if (set.empty()) set = MetaSet(html);
    if (html.starts_with("\xEF\xBB\xBF")) return {true, 3, "utf-8"};
    if (html.starts_with("\xFF\xFE") || html.starts_with("\xFE\xFF")) set = "utf-16";
    if (set.empty()) return {true};
    if (KeepsAscii(set)) return {true, 0, set};
    for (const ReadSet& r : kReadSets) {
        if (set != r.name) continue;
        // Text that names UTF-16 but has no zero byte was made narrow on the way: it is read as
        // the page's own.
        if (r.codecName.starts_with("UTF-16") && !HasZeroByte(html)) return {true};
        return {false, 0, PageCharset, &r};
    }
    return {};
}

}  // namespace

PageHtml HtmlForPage(std::string_view html, std::string_view declared) {
    const PagePlan plan = PlanPage(html, declared);
    if (plan.keep) return {std::string(html.substr(plan.skip)), plan.charset};
    if (plan.read) return {CharsetToAnsi(plan.read->codecName, html), PageCharset};
    return {"<pre>" + ansi::EscapeHtml(html) + "</pre>", PageCharset};
}

bool HtmlForPageInPlace(std::string_view html, std::string_view declared, std::string_view& text,
                        std::string& charset) {
    PagePlan plan = PlanPage(html, declared);
    if (!plan.keep) return false;
    text = html.substr(plan.skip);
    charset = std::move(plan.charset);
    return true;
}

namespace {

std::string CharsetMeta(std::string_view charset) {
    return "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + std::string(charset) + "\">";
}

// Where the <meta> goes: after the first <head> tag near the top, else at the start.
size_t CharsetMetaPlace(std::string_view html) {
    const size_t head = ansi::FindNoCase(html.substr(0, std::min<size_t>(html.size(), 512)), "<head");
    if (head != npos && head + 5 < html.size() && std::string_view(" \t\r\n/>").find(html[head + 5]) != npos) {
        const size_t gt = html.find('>', head);
        if (gt != npos) return gt + 1;
    }
    return 0;
}

}  // namespace

std::string WithCharsetMeta(std::string_view html, std::string_view charset) {
    const std::string meta = CharsetMeta(charset);
    const size_t at = CharsetMetaPlace(html);
    std::string out;
    out.reserve(html.size() + meta.size());
    out.append(html.substr(0, at));
    out += meta;
    out.append(html.substr(at));
    return out;
}

void InsertCharsetMeta(std::string& html, std::string_view charset) {
    html.insert(CharsetMetaPlace(html), CharsetMeta(charset));
}

void SanitiseWithCharsetMetaInto(std::string_view html, std::string_view charset, std::string& out) {
    // The <meta> first and the page after it; then the part of the page that goes before the
    // <meta> (its start up to the head tag, near the top) is turned round with it.
    const std::string tag = CharsetMeta(charset);
    out.assign(tag);  // not a move: the memory `out` holds is used again
    const size_t meta = tag.size();
    AppendSanitisedHtml(html, out);
    const size_t at = CharsetMetaPlace(std::string_view(out).substr(meta));
    if (at > 0) std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(meta),
                            out.begin() + static_cast<std::ptrdiff_t>(meta + at));
}
