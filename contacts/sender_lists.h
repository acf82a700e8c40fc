#pragma once
// The black list (om-black.dat), the white list (om-white.dat) and the blocked domains
// (om-dom.dat): their line formats, the one reader rule, and the lookups.
// Lines end in CR LF; a missing file is an empty list.
#include <windows.h>
#include "contacts/list_lines.h"
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// ---- Loaded lists: read once, then one hash lookup per sender -------------------------------

enum class SenderListHit { None, BlackList, BlockedDomain, WhiteList };

struct SenderLists {
    std::unordered_set<std::string> BlackKeys;
    std::unordered_set<std::string> WhiteKeys;
    std::unordered_set<std::string> BlockedDomains;

    // Fills the sets from the three files' text (replacing what they held).
    void LoadText(std::string_view blackText, std::string_view whiteText, std::string_view domainText);
    // Reads the three files once; a missing or unreadable file is an empty list.
    void LoadFiles(const std::string& blackPath, const std::string& whitePath, const std::string& domainPath);
    // BlackList or BlockedDomain (the black list first), else None. No "@": None.
    SenderListHit BlackHit(std::string_view address) const;
    // WhiteList or None. No "@": None.
    SenderListHit WhiteHit(std::string_view address) const;
};

// ---- The lookups the windows call -------------------------------------------------------------

// What a lookup found and what it tells the user about it.
struct SenderListNotice {
    SenderListHit Hit = SenderListHit::None;
    std::string Text;        // the message; "" when nothing was found
    UINT Flags = 0;          // message box flags
    std::string NotePadFile;  // the list to open in the note pad
    std::string SearchText;  // what the note pad finds at once
};
// The decisions of CheckBlackList and CheckWhiteList, reading the files at the given paths
// afresh; they show nothing.
SenderListNotice FindInBlackLists(const std::string& address, const std::string& blackPath,
                                  const std::string& domainPath);
SenderListNotice FindInWhiteList(const std::string& address, const std::string& whitePath);

// 0 when the address is black-listed or of a blocked domain, else 1. With show non-zero a hit is
// told in a message box over MainWindow and the list opens in the note pad at the entry.
int CheckBlackList(const std::string& address, int show);
// 0 when the address is on the white list, else 1; show as above.
int CheckWhiteList(const std::string& address, int show);

// ---- Writing the lists ------------------------------------------------------------------------

// One sender to black-list, with the values as the header list shows them.
struct BlackListEntry {
    std::string Address;  // the posting-address value; its first address is listed
    std::string Date;
    std::string ReplyAddress;
};
// Appends a line for each entry whose address is not yet listed, not of a blocked domain and
// not earlier in the batch; header values are cleaned first. Returns the number of lines added,
// -1 when the black list could not be read or written (the user is told, naming the file).
int AddToBlackList(const std::vector<BlackListEntry>& entries);
// Appends one white-list line. False when the file could not be read or written (told).
bool AddToWhiteList(const std::string& address, const std::string& replyAddress);
// Appends the domains not yet blocked, one line each. False on a read or write failure (told).
bool AddToBlockedDomains(const std::vector<std::string>& domains);
// Removes the lines of these addresses from the black list, comparing as the lookups do.
// False on a read or write failure (told); a missing file has nothing to remove.
bool RemoveFromBlackList(const std::vector<std::string>& addresses);
// The same for the white list.
bool RemoveFromWhiteList(const std::vector<std::string>& addresses);

// The message for a list file that could not be read or written, with the system's reason.
std::string ListFileErrorText(const std::string& path, unsigned long error);
