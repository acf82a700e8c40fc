/*
 * Does the string work behind the editor's voice, spelling, read-aloud and case commands. MaskTags
 * and RestoreTags belong together: keep a copy, mask the text, have it checked, then put the tags
 * back from the copy.
 */
#include "compose/text_tools.h"

#include <cstdio>

#include "text/text_util.h"

std::string VoiceFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[48];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d%02d%02d.wav", year, day, month, hour, minute, second);
    return name;
}

bool IsWholePage(std::string_view text) {
    // The marks have no ">", so a tag with attributes is found too.
    const std::string lower = ansi::Lower(text);
    return lower.find("<html") != std::string::npos || lower.find("<body") != std::string::npos ||
           lower.find("<head") != std::string::npos;
}

std::string MaskTags(std::string text) {
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        const size_t close = text.find('>', open + 1);
        if (close == std::string::npos) break;
        for (size_t i = open + 1; i < close; ++i) text[i] = ' ';
        // Goes on after the ">". A "<" inside the tag has been blanked and opens no tag of its
        // own: "<a<b>" becomes "<   >".
        open = close;
    }
    return text;
}

namespace {

// The next "<" ... ">" pair at or after `from`: false when there is none.
bool NextTag(const std::string& text, size_t from, size_t& open, size_t& close) {
    open = text.find('<', from);
    if (open == std::string::npos) return false;
    close = text.find('>', open + 1);
    return close != std::string::npos;
}

}  // namespace

// Tags are paired by order, not by offset, so corrections may change the length. Kept
// "<b>Helo</b>" and checked "< >Hello<  >" give "<b>Hello</b>".
std::string RestoreTags(const std::string& kept, const std::string& checked) {
    std::string result;
    size_t keptFrom = 0, checkedFrom = 0;
    size_t keptOpen, keptClose, open, close;
    while (NextTag(kept, keptFrom, keptOpen, keptClose) && NextTag(checked, checkedFrom, open, close)) {
        result.append(checked, checkedFrom, open + 1 - checkedFrom);
        result.append(kept, keptOpen + 1, keptClose - keptOpen - 1);
        // Stays on the ">" so that the next append copies it along with the text after it.
        checkedFrom = close;
        keptFrom = keptClose + 1;
    }
    result.append(checked, checkedFrom, std::string::npos);
    return result;
}

// The quote goes first, so a "[[" inside it is not taken for the placeholder. A block without its
// closing mark stays. Offsets from the lower-case copy are used on `text`, so both must have the
// same length.
std::string TextToReadAloud(std::string text) {
    const std::string lower = ansi::Lower(text);
    const size_t quote = lower.find("[quote]");
    if (quote != std::string::npos) {
        const size_t unquote = lower.find("[unquote]", quote);
        if (unquote != std::string::npos) text.erase(quote, unquote + 9 - quote);
    }
    const size_t open = text.find("[[");
    if (open != std::string::npos) {
        const size_t close = text.find("]]", open);
        if (close != std::string::npos) text.erase(open, close + 2 - open);
    }
    return text;
}

std::string SwapLetterCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
