#include "decode/preview_text.h"

#include <exception>
#include <utility>

#include "decode/attachment_risk.h"
#include "decode/body_cleanup.h"
#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "text/text_util.h"

int PreviewBusy = 0;
std::string PlainMessageText;

namespace {

using sv = std::string_view;
constexpr size_t npos = std::string::npos;

// The leftovers of one part header (and of the one after it) go; a first line without any
// blank is encoded data, not text, and leaves nothing. Every marker missing ends the step.
std::string DropPartHeader(std::string t) {
    size_t c = ansi::FindNoCase(t, "content-type:");
    if (c == npos) return t;
    size_t b = t.find("\r\n\r\n", c);
    if (b == npos) return t;
    t.erase(0, b + 4);
    size_t y = ansi::FindNoCase(t, "content-type:");
    if (y == npos) return t;
    t.erase(0, y);
    b = t.find("\r\n\r\n");
    if (b != npos) t.erase(0, b + 4);
    size_t l = t.find("\r\n");
    if (l == npos) return t;
    if (sv(t).substr(0, l).find(' ') == npos) t.clear();
    return t;
}

}  // namespace

// "&#" with four decimal digits and ";": codes up to 255 are the program's own (Windows-1252)
// characters; a larger one is a Unicode character and becomes its Windows-1252 stand-in. A
// reference whose digits are no number, and "&#0000;", stay as written.
std::string ResolveFourDigitReferences(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    size_t pos = 0;
    for (size_t d = 0; (d = t.find("&#", d)) != npos;) {
        if (d + 6 >= t.size() || t[d + 6] != ';') {
            d += 7;
            continue;
        }
        int value = 0;
        bool number = true;
        for (size_t i = d + 2; i < d + 6; ++i) {
            if (t[i] < '0' || t[i] > '9') number = false;
            else value = value * 10 + (t[i] - '0');
        }
        if (!number || value == 0) {
            d += 1;
            continue;
        }
        out.append(t, pos, d - pos);
        // A control code other than a tab or a line break would be unreadable: "?" as for a
        // character the code page lacks.
        const bool control = (value < 32 && value != 9 && value != 10 && value != 13) || value == 127;
        out += control ? '?' : value <= 255 ? static_cast<char>(value) : static_cast<char>(CodePointToAnsi(value));
        pos = d + 7;
        d = pos;
    }
    out.append(t, pos);
    return out;
}


std::string FinishPreviewText(std::string_view cleaned, std::string_view tickerNote) {
    size_t start = cleaned.find_first_not_of(" \r\n");
    std::string t = DropPartHeader(std::string(start == npos ? sv() : cleaned.substr(start)));
    t = ResolveFourDigitReferences(t);
    t = ansi::ReplaceAll(t, "=0D=0A", "\r\n");
    for (int n = 2; n <= 14; ++n) {
        size_t p = t.find("\r\n" + std::string(n, '-') + "=_");
        if (p != npos) {
            t.resize(p);
            break;
        }
    }
    t += "\r\n";
    t += tickerNote;
    return t;
}

PlainTextPreview BuildPlainTextPreview(std::string& rawText, std::string& workingCopy, const ListOptions& listing,
                                       const std::function<bool(const std::string& question)>& askDisableTracking) {
    struct Busy {
        Busy() { PreviewBusy = 1; }
        ~Busy() { PreviewBusy = 0; }
    } busy;
    RiskWarningShown = 0;
    PlainTextPreview result;
    try {
        // A file stored by an earlier version begins with the server's status line: the MIME
        // parts and the clean-up read the message after it.
        const std::string_view message = WithoutStatusLine(rawText);
        workingCopy = message;
        std::string names;
        if (!ListAttachments(names, workingCopy, listing).Base64PartFlag) workingCopy = message;
        BodyCleanHooks hooks;
        hooks.rawMessage = &rawText;
        hooks.askDisableTracking = askDisableTracking;
        CleanedBody cleaned = CleanMessageBody(workingCopy, WholeMessage, hooks);
        workingCopy = std::move(cleaned.text);
        result.text = FinishPreviewText(workingCopy, cleaned.TickerNote);
        result.TickerNote = std::move(cleaned.TickerNote);
        PlainMessageText = result.text;
        result.ok = true;
    } catch (const std::exception& e) {
        result.ok = false;
        result.text = e.what();
    } catch (...) {
        result.ok = false;
        result.text = "Unknown error";
    }
    return result;
}

std::string TextAreaText(std::string_view text) {
    std::string area;
    area.reserve(text.size() + TextAreaPadding);
    area.append(text);
    area.append(TextAreaPadding, ' ');
    return area;
}
