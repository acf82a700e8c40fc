/*
 * Computes the mail watch's decisions and texts from plain values, with no state kept between
 * calls. WatchWordList prepares the upper-case words that DecideWatchAlert looks for in
 * upper-cased rows, so the two belong together. WatchNumberValue is the common reader for pauses
 * and saved window positions, which makes unreadable text count as 0 in all of them.
 */
#include "receive/watch_rules.h"

#include "text/text_util.h"

long long WatchNumberValue(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    const bool negative = text[i] == '-';
    if (negative || text[i] == '+') ++i;
    long long value = 0;
    // Digits stop counting once the value reaches a billion, so a long text cannot overflow:
    // "12345678901234" gives 1234567890. "12abc" gives 12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 1000000000LL) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

std::vector<std::string> WatchWordList(const std::array<std::string, 3>& words, int anyText) {
    std::vector<std::string> list;
    if (anyText == 1) return list;
    for (const std::string& field : words) {
        size_t start = 0;
        while (start < field.size()) {
            const size_t blank = field.find(' ', start);
            const size_t end = blank == std::string::npos ? field.size() : blank;
            // Skips the empty stretch between two blanks: "bank  home" gives BANK and HOME. An
            // empty word would be found in every row.
            if (end > start) list.push_back(ansi::Upper(std::string_view(field).substr(start, end - start)));
            start = end + 1;
        }
    }
    return list;
}

WatchAlertDecision DecideWatchAlert(const std::vector<std::string>& rows, int previousTotal, int anyText,
                                    const std::vector<std::string>& words) {
    WatchAlertDecision decision;
    const int total = static_cast<int>(rows.size());
    // No rows means no alert, even if there were some before. Otherwise any difference counts, so
    // a drop from 5 rows to 4 passes this test too.
    if (total == 0 || total == previousTotal) return decision;
    // match stays false here, as no word was looked for.
    if (anyText == 1) {
        decision.alert = true;
        return decision;
    }
    // All rows are searched, not just added ones, and a word may sit inside a longer one: BANK is
    // found in "ebanking".
    for (const std::string& row : rows) {
        const std::string upper = ansi::Upper(row);
        for (const std::string& word : words) {
            if (!word.empty() && upper.find(word) != std::string::npos) {
                decision.alert = decision.match = true;
                return decision;
            }
        }
    }
    return decision;
}

std::vector<std::string> WatchOpeningLines(const std::vector<WatchAccountLine>& accounts) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].active != '0') lines.push_back("  Account " + ansi::NumberText(static_cast<long long>(i) + 1));
    return lines;
}

// checkedUpTo counts inactive accounts as well. With flags 1, 0, 1 and checkedUpTo 2, the first
// account shows its count and the third shows "?".
std::vector<std::string> WatchCycleLines(const std::vector<WatchAccountLine>& accounts, int checkedUpTo) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < accounts.size(); ++i) {
        const WatchAccountLine& a = accounts[i];
        if (a.active != '1') continue;
        const bool checked = static_cast<int>(i) + 1 <= checkedUpTo;
        lines.push_back((checked ? ansi::NumberText(a.watchCount) : std::string("?")) + "\t- " + a.title);
    }
    return lines;
}

WatchDialogFields WatchStartOptions(WatchDialogFields fields) {
    // Must come before the blank test, which then sees the emptied words. Fields of blanks alone
    // count as no word and turn ANY on, since word mode without words would never alert.
    if (fields.anyText == 1)
        for (std::string& word : fields.words) word.clear();
    bool allBlank = true;
    for (const std::string& word : fields.words) allBlank = allBlank && ansi::Trim(word).empty();
    if (allBlank && fields.anyText == 0) fields.anyText = 1;
    // Only the value is tested, so "5 min" stays as typed, while "0" and "abc" become "1".
    if (WatchNumberValue(fields.pause) < 1) fields.pause = "1";
    return fields;
}

std::string WatchOpeningPause(const std::string& stored) { return WatchNumberValue(stored) >= 1 ? stored : "3"; }

std::string WatchPausePlus(const std::string& pause) { return std::to_string(WatchNumberValue(pause) + 1); }

std::string WatchPauseMinus(const std::string& pause) {
    const long long value = WatchNumberValue(pause);
    // At 1 or below the text itself is returned, so "abc" stays "abc" and the pause never steps
    // down to 0.
    return value > 1 ? std::to_string(value - 1) : pause;
}

WatchWindowPlace PlaceWatchWindow(const std::string& savedLeft, const std::string& savedTop, int limitX, int limitY) {
    WatchWindowPlace place;
    const long long left = WatchNumberValue(savedLeft), top = WatchNumberValue(savedTop);
    // Two zeros, which empty settings also give, mean no saved place. A single zero is a real
    // position at the edge.
    if (left == 0 && top == 0) {
        place.left = limitX;
        place.top = limitY;
        place.corner = true;
        return place;
    }
    // Limits the far side: a saved left of 1900 with limitX 1600 becomes 1600, so the window still
    // fits.
    place.left = static_cast<int>(left > limitX ? limitX : left);
    place.top = static_cast<int>(top > limitY ? limitY : top);
    return place;
}

WatchWindowSize SizeWatchWindow(int width60Units, int captionHeight, int borderHeight, int lineHeight, int lines) {
    WatchWindowSize size;
    size.width = width60Units + 10;
    // Room for one line more than counted, 2 pixels taller. Caption 20, border 1, line height 13
    // and 4 lines give 20 + 3 + 15 + 52 + 2 = 92.
    size.height = captionHeight + 3 * borderHeight + (lineHeight + 2) + lines * lineHeight + 2;
    return size;
}

std::string WatchCaptionSuffix(bool windowSeen, bool match) { return !windowSeen && match ? " MAIL!" : ""; }
