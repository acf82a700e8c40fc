#pragma once
// One search step of the find dialogs, apart from any window: where the next match of the search
// text starts in the editor's text, without regard to case, from a remembered position. A step
// never wraps round: at the end of the text it says so and the next step starts at the top.
#include <cstddef>
#include <functional>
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

// The start of the next match of a lower-case search text at or after a 0-based position of the
// text, or std::string::npos.
using MatchFinder = std::function<size_t(const std::string& lowerNeedle, size_t from)>;

// The same step over a text of `length` characters searched through `find`.
FindStepResult FindStep(FindMemory& memory, int& fromStart, const std::string& searchText, size_t length,
                        const MatchFinder& find, size_t advance);

// Replace All's copy of the editor's text: read once, in lower case, and kept in step with each
// replacement by the shift of the text behind it, so that the search after a replacement needs no
// new reading. Positions are those of the editor's present text.
class ReplaceAllScan {
public:
    explicit ReplaceAllScan(const std::string& text) { Reset(text); }
    void Reset(const std::string& text);

    // The characters [start, end) replaced by `length` others. False when the range reaches before
    // the end of the last replacement: the copy cannot follow and must be read anew.
    bool Replaced(size_t start, size_t end, size_t length);
    // A search from `from` can be answered: it starts behind the last replacement.
    bool Covers(size_t from) const { return from >= clean_; }
    // The next match from a covered position, or std::string::npos.
    size_t Find(const std::string& lowerNeedle, size_t from) const;
    size_t Length() const { return lower_.size() + clean_ - cleanRead_; }

private:
    std::string lower_;     // the text as read, in lower case
    size_t clean_ = 0;      // where the text still as read starts now...
    size_t cleanRead_ = 0;  // ...and where that was in the text as read
};
