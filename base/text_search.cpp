#include "base/text_search.h"
#include "text/text_util.h"
#include <cstring>

namespace {

// The HTML checks search the same long text many times in a row: keep its upper-cased copy.
// The cache is keyed on the text itself, so a changed text can never be served a stale copy.
struct UpperCache {
    std::string original;
    std::string upper;
};
thread_local UpperCache cache;

const std::string& UpperHaystack(const std::string& haystack) {
    if (cache.original.size() != haystack.size() ||
        std::memcmp(cache.original.data(), haystack.data(), haystack.size()) != 0) {
        cache.original = haystack;
        cache.upper = ansi::Upper(haystack);
    }
    return cache.upper;
}

}  // namespace

std::string& CapitalizeWords(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) text[i] = ansi::ToUpper(text[i]);
    }
    return text;
}

int FindTextNoCase(int start, const std::string& haystack, const std::string& needle) {
    if (haystack.empty() || needle.empty()) {
        cache = UpperCache();
        return 0;
    }
    const std::string& text = UpperHaystack(haystack);
    std::string word = ansi::Upper(needle);
    long long length = static_cast<long long>(text.size());
    if (start >= 0) {
        long long from = start == 0 ? 0 : start - 1;
        if (from >= length) return 0;
        size_t at = text.find(word, static_cast<size_t>(from));
        return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    }
    // The match must end within the first length + start + 1 characters.
    long long limit = length + start + 1;
    long long lastStart = limit - static_cast<long long>(word.size());
    if (lastStart < 0) return 0;
    size_t at = text.rfind(word, static_cast<size_t>(lastStart));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}
