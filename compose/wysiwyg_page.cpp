#include "compose/wysiwyg_page.h"

#include "text/text_util.h"

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

// Inserts CR LF CR LF before each "<!----" after "<body" that does not start a line.
void SeparateComments(std::string& page) {
    const size_t body = ansi::Lower(page).find("<body");
    if (body == std::string::npos) return;
    for (size_t at = page.find("<!----", body); at != std::string::npos; at = page.find("<!----", at)) {
        if (at < 2 || page.compare(at - 2, 2, "\r\n") != 0) {
            page.insert(at, "\r\n\r\n");
            at += 9;
        } else {
            at += 5;
        }
    }
}

void JoinSrcBlanks(std::string& page) {
    if (ansi::Lower(page).find("src ") == std::string::npos) return;
    for (const char* name : {"src", "SRC"})
        for (int n = 10; n >= 1; --n) ReplaceAll(page, name + std::string(static_cast<size_t>(n), ' ') + "=", "src=");
}

// Tags broken over lines (outside head, script and object) made one line.
void JoinTags(std::string& page) {
    static const char* const skipped[][2] = {{"<head", "</head"}, {"<script", "</script"}, {"<object", "</object"}};
    size_t at = 0;
    while ((at = page.find('<', at)) != std::string::npos) {
        const size_t close = page.find('>', at);
        if (close == std::string::npos) return;
        const std::string tag = page.substr(at, close + 1 - at);
        const std::string lower = ansi::Lower(tag);
        bool skip = false;
        for (const auto& pair : skipped) {
            if (lower.find(pair[0]) == std::string::npos) continue;
            const size_t end = ansi::Lower(page).find(pair[1], at + 1);
            if (end == std::string::npos) return;
            at = end;
            skip = true;
            break;
        }
        if (skip) continue;
        if (tag.find("\r\n") != std::string::npos) {
            std::string joined = tag;
            ReplaceAll(joined, "\r\n", " ");
            ReplaceAll(joined, "\t", " ");
            for (int n = 80; n >= 2; --n) ReplaceAll(joined, std::string(static_cast<size_t>(n), ' '), " ");
            ReplaceAll(page, tag, joined);
        }
        ++at;
    }
}

// The k-th script stretch, "<script" up to the "<" of "</script": false when there is none.
bool ScriptStretch(const std::string& page, const std::string& lower, size_t from, size_t& start, size_t& end) {
    start = lower.find("<script", from);
    if (start == std::string::npos) return false;
    end = lower.find("</script", start);
    if (end == std::string::npos) return false;
    ++end;
    (void)page;
    return true;
}

void RestoreScripts(const std::string& sent, std::string& page) {
    const std::string sentLower = ansi::Lower(sent);
    size_t sentFrom = 0, from = 0;
    for (;;) {
        const std::string lower = ansi::Lower(page);
        size_t sentStart, sentEnd, start, end;
        if (!ScriptStretch(sent, sentLower, sentFrom, sentStart, sentEnd) || !ScriptStretch(page, lower, from, start, end))
            return;
        const std::string original = sent.substr(sentStart, sentEnd - sentStart);
        if (page.compare(start, end - start, original) != 0) page.replace(start, end - start, original);
        sentFrom = sentEnd;
        from = start + original.size();
    }
}

}  // namespace

std::string& StripPlaceholders(std::string& text) {
    for (size_t open = text.find("[["); open != std::string::npos; open = text.find("[[", open)) {
        const size_t close = text.find("]]", open + 2);
        if (close == std::string::npos) break;
        text.erase(open, close + 2 - open);
    }
    return text;
}

std::string RemoveLineNumbers(const std::string& numbered) {
    std::string out;
    out.reserve(numbered.size());
    size_t line = 0;
    while (line < numbered.size()) {
        size_t next = numbered.find('\n', line);
        next = next == std::string::npos ? numbered.size() : next + 1;
        size_t keepFrom = line;
        if (numbered[line] == '[') {
            const size_t close = numbered.find(']', line);
            if (close != std::string::npos && close < next) {
                size_t end = close + 1;
                if (numbered.compare(end, 2, "  ") == 0) end += 2;
                if (numbered.find_first_not_of(" 1234567890[]", line) >= end) keepFrom = end;
            }
        }
        out.append(numbered, keepFrom, next - keepFrom);
        line = next;
    }
    return out;
}

std::string CleanReturnedPage(const std::string& sent, const std::string& returned) {
    const std::string q = "\"";
    std::string page = returned;
    ReplaceAll(page, "<!DOCTYPE HTML PUBLIC " + q + "-//W3C//DTD HTML 4.0 Transitional//EN" + q + ">\r\n", "");
    ReplaceAll(page, "<HTML><HEAD>", "<HTML>\r\n<HEAD>");
    ReplaceAll(page, "<HEAD><TITLE>", "<HEAD>\r\n<TITLE>");
    ReplaceAll(page, "\r\n<META content=" + q + "text/html; charset=unicode" + q + " http-equiv=Content-Type>",
               "\r\n<meta http-equiv=" + q + "Content-Type" + q + " content=" + q + "text/html; charset=iso-8859-1" + q + ">");
    ReplaceAll(page,
               "\r\n<STYLE>\r\nBODY {MARGIN-TOP: 1em; MARGIN-BOTTOM: 1em; MARGIN-LEFT: 1em; MARGIN-BOTTOM: 1em;}\r\n"
               "P {MARGIN:0}\r\n</STYLE>",
               "");
    ReplaceAll(page, "\r\n<META name=GENERATOR content=" + q + "MSHTML 8.00.6001.18828" + q + ">\r\n", "");
    ReplaceAll(page, "<P>&nbsp;</P>", "<br />");
    ReplaceAll(page, "</P>", "<br />");
    ReplaceAll(page, "<P>", "");
    ReplaceAll(page, "<BR>", "<br />");
    ReplaceAll(page, "&nbsp;", " ");
    SeparateComments(page);
    JoinSrcBlanks(page);
    JoinTags(page);
    RestoreScripts(sent, page);
    return page;
}

std::string WindowFileLine(int left, int top, int width, int height) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," + std::to_string(height) +
           "\r\n";
}
