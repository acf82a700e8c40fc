#include "send/header_words.h"

#include <algorithm>

namespace {

constexpr size_t MaxEncodedWord = 75;
constexpr char HexDigits[] = "0123456789ABCDEF";

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Escaped(char mark, unsigned char c) { return {mark, HexDigits[c >> 4], HexDigits[c & 15]}; }

// One byte in the Q form that a phrase allows too, so one encoder serves every field.
std::string QToken(unsigned char c) {
    if (IsAsciiLetterOrDigit(c) || c == '!' || c == '*' || c == '+' || c == '-' || c == '/')
        return std::string(1, static_cast<char>(c));
    if (c == ' ') return "_";
    return Escaped('=', c);
}

// One byte of an RFC 2231 value: attribute characters as they are, the rest as "%XX".
std::string PercentToken(unsigned char c) {
    static constexpr std::string_view kept = "!#$&+-.^_`{|}~";
    if (IsAsciiLetterOrDigit(c) || kept.find(static_cast<char>(c)) != std::string_view::npos)
        return std::string(1, static_cast<char>(c));
    return Escaped('%', c);
}

// The lines of one field as they fill up; a line is broken only before a blank.
class Folder {
public:
    Folder(std::string start, size_t limit) : line_(std::move(start)), limit_(limit) {}

    // A piece that is never split, after its blank (a new line starts with that blank). It goes
    // to a new line when it does not fit here but would fit there.
    void Put(std::string_view blank, std::string_view piece) {
        const size_t wanted = blank.size() + piece.size();
        if (line_.size() + wanted > limit_ && !line_.empty() && (!fresh_ || wanted <= limit_)) Break();
        line_ += blank;
        line_ += piece;
        fresh_ = false;
    }
    // Text that sticks to what is already there (a comma, a closing quote).
    void Append(std::string_view text) { line_ += text; }

    // The bytes as encoded words: as many characters in each as its line and the word limit
    // allow, neighbouring words separated by a blank (which readers drop between encoded words).
    // A word that cannot take the rest ends after the last blank of the text it holds, where
    // there is one, so that no reader sees a word of the text cut in two.
    void PutEncoded(std::string_view blank, std::string_view bytes, const std::string& charset) {
        const std::string open = "=?" + charset + "?Q?", close = "?=";
        size_t i = 0;
        while (i < bytes.size()) {
            std::string token = QToken(static_cast<unsigned char>(bytes[i]));
            if (!fresh_ && Room(blank) < open.size() + token.size() + close.size()) Break();
            const size_t room = std::max(Room(blank), open.size() + token.size() + close.size());
            std::string word = open;
            size_t afterBlank = 0, wordAtBlank = 0;  // where the word could end after a blank
            const size_t first = i;
            while (word.size() + token.size() + close.size() <= room) {
                word += token;
                if (bytes[i] == ' ') afterBlank = i + 1, wordAtBlank = word.size();
                if (++i == bytes.size()) break;
                token = QToken(static_cast<unsigned char>(bytes[i]));
            }
            if (i < bytes.size() && afterBlank > first && afterBlank < i) {
                i = afterBlank;
                word.resize(wordAtBlank);
            }
            word += close;
            line_ += blank;
            line_ += word;
            fresh_ = false;
            blank = " ";
        }
    }

    std::vector<std::string> Lines() {
        lines_.push_back(line_);
        return std::move(lines_);
    }

private:
    size_t Room(std::string_view blank) const {
        const size_t used = line_.size() + blank.size();
        return std::min(MaxEncodedWord, used >= limit_ ? size_t(0) : limit_ - used);
    }
    void Break() {
        lines_.push_back(line_);
        line_.clear();
        fresh_ = true;
    }

    std::vector<std::string> lines_;
    std::string line_;
    size_t limit_;
    bool fresh_ = true;  // nothing on the line yet but its start: breaking would gain nothing
};

std::string OneEncodedWord(std::string_view bytes, const std::string& charset) {
    std::string word = "=?" + charset + "?Q?";
    for (unsigned char c : bytes) word += QToken(c);
    return word + "?=";
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The entries of an address list: split at the commas outside quotes and angle brackets.
std::vector<std::string_view> AddressEntries(std::string_view value) {
    std::vector<std::string_view> entries;
    bool quoted = false, angle = false;
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '<') {
            angle = true;
        } else if (c == '>') {
            angle = false;
        } else if (c == ',' && !angle) {
            entries.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    entries.push_back(value.substr(start));
    return entries;
}

struct Mailbox {
    std::string name;         // the display name, unquoted
    std::string_view rest;    // "<address>" and what follows it
    std::string_view whole;   // the entry, trimmed
    bool encode = false;      // the name goes out as encoded words
};

Mailbox ReadMailbox(std::string_view entry) {
    Mailbox m;
    m.whole = TrimBlanks(entry);
    if (m.whole.empty()) return m;
    bool quoted = false;
    size_t angle = std::string_view::npos;
    for (size_t i = 0; i < m.whole.size() && angle == std::string_view::npos; ++i) {
        const char c = m.whole[i];
        if (quoted && c == '\\') ++i;
        else if (c == '"') quoted = !quoted;
        else if (c == '<' && !quoted) angle = i;
    }
    if (angle == std::string_view::npos) return m;  // a bare address: nothing to encode
    std::string_view phrase = TrimBlanks(m.whole.substr(0, angle));
    m.rest = m.whole.substr(angle);
    if (phrase.size() >= 2 && phrase.front() == '"' && phrase.back() == '"') {
        for (size_t i = 1; i + 1 < phrase.size(); ++i) {
            if (phrase[i] == '\\' && i + 2 < phrase.size()) ++i;
            m.name += phrase[i];
        }
    } else {
        m.name = std::string(phrase);
    }
    m.encode = !m.name.empty() && !IsPlainHeaderText(m.name);
    return m;
}

}  // namespace

std::string HeaderCharset(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80 && c <= 0x9F) return "windows-1252";
    return "ISO-8859-1";
}

bool IsPlainHeaderText(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    // "=?", a charset without blanks, "?", the letter B or Q, "?": the start of an encoded word.
    for (size_t at = text.find("=?"); at != std::string_view::npos; at = text.find("=?", at + 1)) {
        const size_t q = text.find_first_of("? ", at + 2);
        if (q == std::string_view::npos || q == at + 2 || text[q] != '?' || q + 2 >= text.size()) continue;
        const char letter = text[q + 1];
        if ((letter == 'B' || letter == 'b' || letter == 'Q' || letter == 'q') && text[q + 2] == '?') return false;
    }
    return true;
}

std::vector<std::string> UnstructuredFieldLines(std::string_view field, std::string_view text) {
    std::string start = std::string(field) + ":";
    if (IsPlainHeaderText(text)) return {start + " " + std::string(text)};

    struct Word {
        std::string_view blank, text;
        bool plain;
    };
    std::vector<Word> words;
    for (size_t pos = 0; pos < text.size();) {
        const size_t blankStart = pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        const size_t wordStart = pos;
        while (pos < text.size() && text[pos] != ' ') ++pos;
        if (wordStart == pos) break;  // blanks at the end
        const std::string_view word = text.substr(wordStart, pos - wordStart);
        const std::string_view blank = text.substr(blankStart, wordStart - blankStart);
        // A plain word that no line could hold with its blanks goes encoded, so it can be cut.
        const bool plain = IsPlainHeaderText(word) && blank.size() + word.size() < HeaderLineLimit;
        words.push_back({blank, word, plain});
    }

    const std::string charset = HeaderCharset(text);
    Folder folder(start, HeaderLineLimit);
    for (size_t i = 0; i < words.size();) {
        std::string blank = " ";
        if (i > 0) blank = std::string(words[i].blank);
        else blank += words[i].blank;
        if (words[i].plain) {
            folder.Put(blank, words[i].text);
            ++i;
            continue;
        }
        // Neighbouring words that need encoding go as one run, their blanks inside it, and so
        // do all but one of the blanks before it.
        std::string run;
        if (blank.size() > 1) {
            run.assign(blank, 1, std::string::npos);
            blank = " ";
        }
        run += words[i].text;
        for (++i; i < words.size() && !words[i].plain; ++i) {
            run += words[i].blank;
            run += words[i].text;
        }
        folder.PutEncoded(blank, run, charset);
    }
    return folder.Lines();
}

std::vector<std::string> AddressFieldLines(std::string_view field, std::string_view value) {
    std::string start = std::string(field) + ":";
    std::vector<Mailbox> boxes;
    bool anyEncoded = false;
    for (std::string_view entry : AddressEntries(value)) {
        boxes.push_back(ReadMailbox(entry));
        anyEncoded |= boxes.back().encode;
    }
    if (!anyEncoded) return {start + " " + std::string(value)};

    const std::string charset = HeaderCharset(value);
    Folder folder(start, HeaderLineLimit);
    for (size_t k = 0; k < boxes.size(); ++k) {
        const Mailbox& m = boxes[k];
        if (m.encode) {
            // A name that one encoded word holds goes whole, on a line of its own if need be:
            // some readers put a blank between the encoded words of a name.
            const std::string word = OneEncodedWord(m.name, charset);
            if (word.size() <= MaxEncodedWord) folder.Put(" ", word);
            else folder.PutEncoded(" ", m.name, charset);
            folder.Put(" ", m.rest);
        } else {
            folder.Put(" ", m.whole);
        }
        if (k + 1 < boxes.size()) folder.Append(",");
    }
    return folder.Lines();
}

std::vector<std::string> FileNameParameterLines(std::string_view parameter, std::string_view name, bool extended) {
    const std::string param(parameter);
    if (IsPlainHeaderText(name)) return {" " + param + "=\"" + std::string(name) + "\""};
    const std::string charset = HeaderCharset(name);

    if (!extended) {
        // Room for the closing quote on the last line.
        Folder folder(" " + param + "=\"", HeaderLineLimit - 1);
        folder.PutEncoded("", name, charset);
        folder.Append("\"");
        return folder.Lines();
    }

    std::string value = charset + "''";
    for (unsigned char c : name) value += PercentToken(c);
    std::string single = " " + param + "*=" + value;
    if (single.size() <= HeaderLineLimit) return {single};

    // Numbered sections, each ending in ";" but the last; an "%XX" is never split.
    std::vector<std::string> lines;
    size_t i = 0;
    std::string line = " " + param + "*0*=" + charset + "''";
    bool empty = true;  // the section holds no character yet
    for (unsigned char c : name) {
        const std::string token = PercentToken(c);
        if (!empty && line.size() + token.size() + 1 > HeaderLineLimit) {
            lines.push_back(line + ";");
            line = " " + param + "*" + std::to_string(++i) + "*=";
        }
        line += token;
        empty = false;
    }
    lines.push_back(line);
    return lines;
}
