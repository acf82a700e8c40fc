#pragma once
// One search step of the find dialogs, apart from any window: where the next match of the search
// text starts in the editor's text, without regard to case, from a remembered position. A step
// never wraps round: at the end of the text it says so and the next step starts at the top.
#include <cstddef>
#include <string>

// The memory of one dialog: its search text in lower case as last used and the 1-based position
// where its next search starts (0 = none).
struct FindMemory {
    std::string lastLower;
    size_t nextPosition = 0;
};

struct FindStepResult {
    bool searched = false;  // false: a blank search text, nothing was done
    bool found = false;     // false after a search: the end of the text was reached
    size_t start = 0;       // the match, 0-based, for the length of the search text
    size_t length = 0;
};

// A step for `searchText` in `text`. `fromStart` (shared by the dialogs) restarts at the top and
// is cleared by the step; a changed search text sets it, the end of the text sets it again. A
// match at 1-based p moves the next search to p + `advance` (1 for Find; the length of the
// replacement for Replace, so that the next search starts behind the pasted replacement).
FindStepResult FindStep(FindMemory& memory, int& fromStart, const std::string& searchText, const std::string& text,
                        size_t advance);
