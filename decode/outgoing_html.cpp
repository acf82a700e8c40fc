/*
 * Prepares HTML for sending in two independent ways, working on whole texts in memory. Typed CR LF
 * breaks are turned into tags by first marking their positions in a bit array as long as the text,
 * and then copying the text once with the marks applied; a bare LF is never taken for a break.
 * File references are looked up in a copy of the loaded file with its scripts blanked, gathered as
 * edits by position, and applied to the real text at the end. Both ways depend on offsets staying
 * valid between finding and changing, so nothing may alter a text's length in between.
 */
#include "decode/outgoing_html.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/text_util.h"

namespace {

// The position is clamped to the text's size because substr throws when it starts past the end;
// there the word is compared with an empty view.
bool At(const std::string& text, size_t pos, const char* word) {
    return ansi::StartsWithNoCase(std::string_view(text).substr(pos < text.size() ? pos : text.size()), word);
}

bool IsCrLf(const std::string& text, size_t pos) {
    return pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n';
}

// Table cells: line breaks in a cell's text that do not follow a tag.
void MarkCellBreaks(const std::string& text, std::vector<bool>& mark) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (At(text, i, "<textarea")) {
            size_t j = ansi::FindNoCase(text, "</textarea>", i);
            // Without a closing tag the rest of the text belongs to the block, so this pass ends;
            // marks already made stay.
            if (j == ansi::npos) return;
            i = j + 11;
        } else if (At(text, i, "<script")) {
            size_t j = ansi::FindNoCase(text, "</script", i);
            if (j == ansi::npos) return;
            i = j + 7;
        } else if (At(text, i, "<style")) {
            size_t j = ansi::FindNoCase(text, "</style", i);
            if (j == ansi::npos) return;
            i = j + 6;
        } else if (At(text, i, "<td")) {
            // The search for the cell's end starts at the tag's own '>', so attributes are not
            // taken for cell text. A cell that is never closed is stepped over and gets no marks
            // here.
            size_t gt = text.find('>', i);
            size_t close = gt == std::string::npos ? ansi::npos : ansi::FindNoCase(text, "</td", gt);
            if (close == ansi::npos) {
                ++i;
                continue;
            }
            size_t from = gt + 1;
            if (IsCrLf(text, from) && from + 2 <= close) from += 2;
            // With a nested table, the "</td" found above is the inner cell's end, not this one's.
            // Moving on by one character lets the scan reach the inner cells and treat each as a
            // cell of its own.
            if (ansi::FindNoCase(std::string_view(text).substr(from, close - from), "<table") != ansi::npos) {
                ++i;
                continue;
            }
            bool inTag = false;
            for (size_t k = from; k < close; ++k) {
                if (text[k] == '<') inTag = true;
                else if (text[k] == '>') inTag = false;
                else if (!inTag && IsCrLf(text, k) && k + 1 < close + 1 && !(k > 0 && text[k - 1] == '>')) mark[k] = true;
            }
            // Resumes just inside the "</td", so the text already handled is not scanned again.
            i = close + 1;
        } else {
            ++i;
        }
    }
}

// Running text: a break counts when the last tag before it is followed by visible text.
void MarkTextBreaks(const std::string& text, std::vector<bool>& mark) {
    // Text before the first tag counts as running text, so a message without any tags has its
    // breaks marked too.
    bool inText = true;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            inText = false;
            const char* close = nullptr;
            size_t skip = 0;
            if (At(text, i, "<script")) close = "</script", skip = 7;
            else if (At(text, i, "<textarea")) close = "</textarea", skip = 11;
            else if (At(text, i, "<style")) close = "</style", skip = 6;
            // For script and style the scan resumes on the last letter of the closing name, so the
            // '>' that follows is still met and decides about the text after the block.
            if (close) {
                size_t j = ansi::FindNoCase(text, close, i);
                if (j == ansi::npos) return;
                i = j + skip;
                continue;
            }
        } else if (c == '>') {
            // Looks ahead to the next tag: in "<p>CR LF<b>" only white space lies between, so the
            // break is left alone, while in "<p>CR LF Hi" the word makes it count. With no further
            // tag, everything to the end counts.
            size_t next = text.find('<', i + 1);
            if (next == std::string::npos) {
                inText = true;
            } else {
                inText = false;
                for (size_t k = i + 1; k < next && !inText; ++k)
                    if (text[k] != ' ' && text[k] != '\t' && text[k] != '\r' && text[k] != '\n') inText = true;
            }
        } else if (inText && IsCrLf(text, i)) {
            mark[i] = true;
        }
        ++i;
    }
}

FILE* OpenForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

bool Exists(const std::string& path) {
    // Existence is tested by opening for reading, so a file that cannot be opened counts as
    // missing.
    if (path.empty()) return false;
    FILE* f = OpenForReading(path);
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool ReadAll(const std::string& path, std::string& bytes) {
    FILE* f = OpenForReading(path);
    if (!f) return false;
    char block[65536];
    size_t n;
    bytes.clear();
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
    std::fclose(f);
    return true;
}

std::string NameOf(const std::string& value) {
    size_t slash = value.find_last_of("\\/");
    return slash == std::string::npos ? value : value.substr(slash + 1);
}

}  // namespace

std::string EscapeBlocksForEditing(const std::string& html, int) {
    // This must come before the marking, since the replacement lengthens the text and the marks
    // are indexes into the changed one.
    const std::string text = ansi::ReplaceAll(ansi::ReplaceAll(html, "<s>", "&lt;s&gt;"), "<S>", "&lt;S&gt;");
    std::vector<bool> mark(text.size(), false);
    MarkCellBreaks(text, mark);
    MarkTextBreaks(text, mark);
    // The passes only set marks and never clear them, so the result is their union. This one adds
    // breaks straight after a closing format tag even when only white space follows, which the
    // running-text pass leaves out.
    for (const char* tag : {"</u>", "</U>", "</b>", "</B>", "</i>", "</I>", "</font>", "</FONT>"}) {
        const std::string t = tag;
        for (size_t at = text.find(t); at != std::string::npos; at = text.find(t, at + 1))
            if (IsCrLf(text, at + t.size())) mark[at + t.size()] = true;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        if (!mark[i] || !IsCrLf(text, i)) {
            out += text[i++];
            continue;
        }
        out += "<br />\r\n";
        i += 2;
        size_t blanks = 0;
        while (i + blanks < text.size() && text[i + blanks] == ' ') ++blanks;
        if (blanks >= 2) {
            // A single blank stays as it is. Of 25 blanks, 20 become "&nbsp;" and the other 5 are
            // copied as plain blanks by the next rounds.
            const size_t n = blanks > 20 ? 20 : blanks;
            for (size_t k = 0; k < n; ++k) out += "&nbsp;";
            i += n;
        }
    }
    return out;
}

std::string CheckReferencedFiles(const std::string& path, std::vector<std::string>* messages) {
    auto tell = [&](const std::string& m) {
        if (messages) messages->push_back(m);
    };
    std::string result;
    if (!ReadAll(path, result)) {
        tell(path + "\r\nnot found...");
        return "";
    }
    // References inside scripts are not checked. The copy keeps every position of the text.
    std::string search = result;
    for (size_t s = ansi::FindNoCase(search, "<script"); s != ansi::npos; s = ansi::FindNoCase(search, "<script", s)) {
        size_t e = ansi::FindNoCase(search, "</script", s);
        if (e == ansi::npos) break;
        // Overwriting with blanks instead of erasing keeps offsets in the copy equal to those in
        // the result. It also removes the "<script" just found, so the next search cannot hit it
        // again.
        for (size_t k = s; k < e; ++k) search[k] = ' ';
        s = e + 1;
    }
    const size_t slash = path.find_last_of("\\/");
    // Keeps its trailing separator so that a bare name can be appended; it is empty when the path
    // names no folder.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);

    // Each mended reference is replaced where it stands, never elsewhere in the text.
    struct Edit {
        // Offset and length refer to the text as loaded, before any edit is applied.
        size_t at, length;
        std::string text;
    };
    std::vector<Edit> edits;

    const char* const attributes[4] = {"src=", "src =", "background=", "background ="};
    for (int check = 1; check <= 4; ++check) {
        const std::string attribute = attributes[check - 1];
        for (size_t at = ansi::FindNoCase(search, attribute); at != ansi::npos;
             at = ansi::FindNoCase(search, attribute, at + attribute.size())) {
            const size_t from = at + attribute.size();
            size_t gt = search.find('>', at);
            std::string tag = search.substr(from, gt == std::string::npos ? std::string::npos : gt - from);
            // Line breaks are exchanged one for one with blanks, so that a value on the next line
            // is found and offsets within the tag still match the text.
            for (char& c : tag)
                if (c == '\r' || c == '\n') c = ' ';
            size_t lead = tag.find_first_not_of(' ');
            if (lead == std::string::npos) lead = tag.size();
            tag = tag.substr(lead);
            const size_t valueAt = from + lead;
            const std::string checkText = "Check " + std::to_string(check) + "\r\n\r\n";
            if (tag.empty() || tag[0] != '"') {
                size_t blank = tag.find(' ');
                if (blank == std::string::npos) continue;
                std::string value = tag.substr(0, blank);
                if (value.empty() || ansi::FindNoCase(value, "http:") != ansi::npos) continue;
                if (ansi::StartsWithNoCase(value, "cid:")) {
                    tell(checkText + value + "\r\nis an incorrect file name.");
                } else if (!Exists(value)) {
                    const std::string beside = folder + NameOf(value);
                    // The replacement brings its own quotes, because the folder's path may hold
                    // blanks, which would end an unquoted value.
                    if (Exists(beside)) edits.push_back({valueAt, value.size(), "\"" + beside + "\""});
                    else tell(checkText + value + "\r\nnot found...");
                }
                continue;
            }
            size_t closeQuote = tag.find('"', 1);
            if (closeQuote == std::string::npos || closeQuote == 1) continue;
            const std::string written = tag.substr(1, closeQuote - 1);
            std::string value = written;
            if (ansi::FindNoCase(value, "http:") != ansi::npos) continue;
            if (ansi::StartsWithNoCase(value, "file:")) {
                value.erase(0, 5);
                value.erase(0, value.find_first_not_of('/'));
                for (char& c : value)
                    if (c == '/') c = '\\';
            }
            if (ansi::StartsWithNoCase(value, "cid:")) {
                tell(value + "\r\nis an incorrect file name.");
            } else if (!(Exists(value) && value.find(':') != std::string::npos)) {
                const std::string beside = folder + NameOf(value);
                if (Exists(beside)) value = beside;
                else tell(checkText + value + "\r\nnot found...");
            }
            // Also true for a "file:" address whose file was found, so the plain path replaces it.
            // The offset skips the opening quote, and both quotes stay in place.
            if (value != written) edits.push_back({valueAt + 1, written.size(), value});
        }
    }
    // <param name="filename" value="...">
    for (size_t at = ansi::FindNoCase(search, "<param"); at != ansi::npos; at = ansi::FindNoCase(search, "<param", at + 6)) {
        // The name and the value are sought up to the end of the line rather than to the '>', so
        // both must stand on the line where the tag begins.
        size_t end = ansi::LineEnd(search, at);
        const std::string line = search.substr(at, end - at);
        if (ansi::FindNoCase(line, "\"filename\"") == ansi::npos) continue;
        size_t v = ansi::FindNoCase(line, "value");
        size_t open = v == ansi::npos ? std::string::npos : line.find('"', v);
        size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
        if (close == std::string::npos || close == open + 1) continue;
        const std::string value = line.substr(open + 1, close - open - 1);
        if (ansi::FindNoCase(value, "http:") != ansi::npos) continue;
        if (ansi::StartsWithNoCase(value, "cid:")) {
            tell(value + "\r\nis an incorrect file name.");
        } else if (!Exists(value)) {
            const std::string beside = folder + NameOf(value);
            if (Exists(beside)) edits.push_back({at + open + 1, value.size(), beside});
            else tell("Check 09\r\n\r\n" + value + "\r\nnot found...");
        }
    }
    // From the back, so that the places of the earlier ones stay right.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    size_t limit = std::string::npos;
    for (const Edit& e : edits) {
        // After an edit at 50, one at 48 with length 4 would reach 52, into text already replaced,
        // and is dropped. A second edit of the same place is dropped likewise.
        if (e.at + e.length > limit) continue;  // overlapping: the later one already stands
        result.replace(e.at, e.length, e.text);
        limit = e.at;
    }
    return result;
}
