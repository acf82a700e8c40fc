#include "compose/forward_text.h"

#include <cctype>

namespace {
int UpperHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(const std::string& text, size_t at, const char* word) {
    for (size_t k = 0; word[k]; ++k) {
        if (at + k >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != word[k]) return false;
    }
    return true;
}
}  // namespace

std::string DecodeForwardedText(const std::string& html) {
    std::string out;
    out.reserve(html.size());
    bool inText = false, inScript = false;
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            if (inScript) {
                if (StartsWithNoCase(html, i, "</script")) inScript = false;
            } else if (StartsWithNoCase(html, i, "<script")) {
                inScript = true;
            }
            inText = false;
        } else if (c == '>') {
            inText = !inScript;
        } else if (c == '=' && inText && i + 2 < html.size()) {
            const int hi = UpperHexValue(html[i + 1]), lo = UpperHexValue(html[i + 2]);
            if (hi >= 8 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string ExpandEncodedLineBreaks(const std::string& text) {
    static const std::string code = "=0D=0A";
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, from)) {
        out.append(text, from, at - from);
        out += "\r\n";
        from = at + code.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}
