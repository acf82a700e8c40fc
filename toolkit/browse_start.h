#pragma once
// The folder browser's start folder, kept while the browser settles: under Wine the browser now
// and then selects nothing or a folder above the start, at once or just after it shows, so for a
// short while the start is put back whenever another folder is selected. Once the user has done
// anything in the browser, what is selected is the user's and is left alone. Pure: the browser
// code reports what happens, this decides.
#include <string>
#include <string_view>

struct BrowseStartKeeper {
    std::string StartFolder;
    int Checks = 0;            // checks made so far
    bool UserActed = false;    // a key, a click or a choice of the user's in the browser
    bool Selecting = false;    // inside the program's own selection of the start
};

// How many checks (a quarter of a second apart) put the start back at most.
constexpr int BrowseStartChecks = 6;

// Whether a selection the browser reports, and that the program did not make, is the user's:
// nothing, the browser's root (given as ""), the start itself and a folder above it are what the
// browser selects of its own accord; any other folder was chosen. Paths compare without regard
// to letter case or a trailing backslash.
bool SelectionIsUsers(std::string_view selectedPath, std::string_view startFolder);

// A key or a mouse button pressed in the browser.
void NoteBrowseInput(BrowseStartKeeper& keeper);
// The browser reports `selectedPath` selected ("" for its root or a folder without a path).
void NoteBrowseSelection(BrowseStartKeeper& keeper, std::string_view selectedPath);
// A check is due: true when the start is to be put back if it is not selected; false when the
// checks are over (the user acted, or the time is up), and stay over.
bool TakeBrowseStartCheck(BrowseStartKeeper& keeper);
