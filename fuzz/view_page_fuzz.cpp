// The view page builder, the MIME page cleaner and the link pass on arbitrary messages. The HTML
// page and every HTML part of a cleaned MIME page must declare their set and, past that, be pages
// the cleaner has nothing left to take from, and a line of escaped text must come out of the link pass with nothing but anchors
// added.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/text_util.h"
#include "decode/html_sanitiser.h"
#include "decode/link_runs.h"
#include "decode/mime_parts.h"
#include "decode/page_charset.h"
#include "decode/view_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    ViewPageInput in;
    in.message = text;
    in.previewText = text;
    ViewPage page = BuildViewPageText(in);
    // Past the declaration of its set at the top, the page is clean.
    if (page.kind == ViewPageKind::Html && WithCharsetMeta(SanitiseHtml(page.text), page.charset) != page.text)
        __builtin_trap();

    const std::string cleaned = SanitiseMimeHtmlParts(text);
    const MimeTree tree = ParseMime(cleaned);
    for (const MimePart& p : tree.parts) {
        if (p.mediaType != "text/html" || !p.hasBody || p.isContainer) continue;
        const std::string html = DecodePartBody(cleaned, p);
        const MimeParam* charset = FindParam(p.typeParams, "charset");
        if (!charset || WithCharsetMeta(SanitiseHtml(html), ParamText(*charset)) != html) __builtin_trap();
    }

    // One line of text whose markup is all escaped: only anchors may bring a "<", ">" or quote.
    if (text.find_first_of("<>\"\r=") == std::string::npos && ansi::FindNoCase(text, "incredimail") == ansi::npos) {
        ResetLinkSkipFlags();
        const std::string out = LinkifyHtmlBody(text);
        for (size_t i = 0; i < out.size();) {
            if (out.compare(i, 3, "<a ") == 0) {
                size_t open = out.find('>', i);
                size_t close = out.find("</a>", i);
                if (open == std::string::npos || close == std::string::npos || close < open) __builtin_trap();
                if (out.substr(open + 1, close - open - 1).find_first_of("<>\"") != std::string::npos) __builtin_trap();
                i = close + 4;
            } else {
                if (out[i] == '<' || out[i] == '>' || out[i] == '"') __builtin_trap();
                ++i;
            }
        }
    }
    return 0;
}
