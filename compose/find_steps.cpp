/*
 * Works out search steps on strings and positions alone. The FindStep that takes a text hands a
 * finder to the other one, which keeps the position and the restart flag. ReplaceAllScan can serve
 * as such a finder, mapping positions in its unchanged copy to the edited text.
 */
#include "compose/find_steps.h"

#include "text/text_util.h"

FindStepResult FindStep(FindMemory& memory, int& fromStart, const std::string& searchText, const std::string& text,
                        size_t advance) {
    return FindStep(memory, fromStart, searchText, text.size(), [&](const std::string& needle, size_t from) {
        // Lowers the whole text for each search, a cost ReplaceAllScan avoids.
        return ansi::Lower(text).find(needle, from);
    }, advance);
}

FindStepResult FindStep(FindMemory& memory, int& fromStart, const std::string& searchText, size_t length,
                        const MatchFinder& find, size_t advance) {
    FindStepResult result;
    if (ansi::Trim(searchText).empty()) return result;
    result.searched = true;
    const std::string needle = ansi::Lower(searchText);
    if (needle != memory.lastLower) {
        memory.lastLower = needle;
        fromStart = 1;
    }
    if (fromStart) {
        fromStart = 0;
        memory.nextPosition = 1;
    }
    if (memory.nextPosition == 0) memory.nextPosition = 1;
    const size_t at = memory.nextPosition - 1 <= length ? find(needle, memory.nextPosition - 1) : std::string::npos;
    if (at == std::string::npos) {
        memory.nextPosition = 0;
        fromStart = 1;
        return result;
    }
    result.found = true;
    result.start = at;
    result.length = needle.size();
    memory.nextPosition = at + 1 + advance;
    return result;
}

void ReplaceAllScan::Reset(const std::string& text) {
    lower_ = ansi::Lower(text);
    clean_ = cleanRead_ = 0;
}

bool ReplaceAllScan::Replaced(size_t start, size_t end, size_t length) {
    // A refused range leaves both offsets as they were.
    if (start < clean_ || end < start || end > Length()) return false;
    // Replacing [10, 14) by 6 characters first sets cleanRead_ to 14 and clean_ to 16. A hit at 20
    // in the copy is then reported by Find as 16 + (20 - 14) = 22.
    cleanRead_ += end - clean_;
    clean_ = start + length;
    return true;
}

size_t ReplaceAllScan::Find(const std::string& lowerNeedle, size_t from) const {
    if (!Covers(from)) return std::string::npos;
    const size_t at = lower_.find(lowerNeedle, cleanRead_ + (from - clean_));
    return at == std::string::npos ? at : clean_ + (at - cleanRead_);
}
