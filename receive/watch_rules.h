#pragma once
// The rules of the mail watch that need no window: the watched words, the alert of a cycle, the
// status window's lines, place and caption, and the options of the Watch dialog.
#include <array>
#include <string>
#include <vector>

// The numeric value of a text as a number field reads it: blanks, then an optional minus and
// the digits up to the first other character; 0 when there are none.
long long WatchNumberValue(const std::string& text);

// Every blank-separated word of the three fields, upper-cased, in field order; none when
// anyText is 1 (every change alerts then).
std::vector<std::string> WatchWordList(const std::array<std::string, 3>& words, int anyText);

// The alert of one cycle. rows are the header rows found now (fields joined by character 255);
// previousTotal the number of rows at the start of the cycle.
struct WatchAlertDecision {
    bool alert = false;  // the number of rows changed (and, in word mode, a row holds a word)
    bool match = false;  // a row holds a watched word
};
// One pass over the rows: each row is upper-cased once and searched for the words; the first
// word found ends the search.
WatchAlertDecision DecideWatchAlert(const std::vector<std::string>& rows, int previousTotal, int anyText,
                                    const std::vector<std::string>& words);

// One account of the status list.
struct WatchAccountLine {
    char active = '0';  // the Active flag as stored
    std::string title;  // trimmed
    int watchCount = 0;
};
// The lines at opening: "  Account  3" for every account whose Active is not "0" (numbered
// from 1 in the order given).
std::vector<std::string> WatchOpeningLines(const std::vector<WatchAccountLine>& accounts);
// The lines of a cycle for the accounts with Active "1": the count ("  4" TAB "- Home") of those
// up to and including account number checkedUpTo, "?" TAB "- Home" for the later ones (0: none
// checked yet).
std::vector<std::string> WatchCycleLines(const std::vector<WatchAccountLine>& accounts, int checkedUpTo);

// The Watch dialog's options as its fields hold them.
struct WatchDialogFields {
    std::array<std::string, 3> words;
    int anyText = 0;
    int doNotPopUp = 0;
    std::string pause;
    std::string sound;
};
// Start: ANY empties the words; no word and ANY off turns ANY on; a pause below 1 becomes "1".
WatchDialogFields WatchStartOptions(WatchDialogFields fields);
// The pause field at opening: the stored pause when it is at least 1, else "3".
std::string WatchOpeningPause(const std::string& stored);
// The + and - buttons: one more (no upper bound); one less while above 1, else unchanged.
std::string WatchPausePlus(const std::string& pause);
std::string WatchPauseMinus(const std::string& pause);

// The status window's place on the screen. limitX and limitY are a full-screen window's client
// width and height less the window's own width and height.
struct WatchWindowPlace {
    int left = 0, top = 0;
    bool corner = false;  // placed at the bottom right: the settings take the new place
};
WatchWindowPlace PlaceWatchWindow(const std::string& savedLeft, const std::string& savedTop, int limitX, int limitY);

// The status window's outer size in pixels for its lines.
struct WatchWindowSize {
    int width = 0, height = 0;
};
WatchWindowSize SizeWatchWindow(int width60Units, int captionHeight, int borderHeight, int lineHeight, int lines);

// What follows the seconds left in the caption during the pause: " MAIL!" when the window
// cannot be seen and this cycle found a watched word.
std::string WatchCaptionSuffix(bool windowSeen, bool match);
