#include "compose/find_steps.h"

#include "text/text_util.h"

FindStepResult FindStep(FindMemory& memory, int& fromStart, const std::string& searchText, const std::string& text,
                        size_t advance) {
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
    const size_t at = memory.nextPosition - 1 <= text.size() ? ansi::Lower(text).find(needle, memory.nextPosition - 1)
                                                            : std::string::npos;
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
