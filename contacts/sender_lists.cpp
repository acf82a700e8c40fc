/*
 * Looks up senders in the black list, the white list and the blocked domains, and adds or removes
 * their lines. Addresses are reduced to a key before they are compared, so lookups and additions
 * agree on what counts as the same sender. There are two ways to look up: SenderLists holds the
 * keys in sets for many senders, while the Find functions read the files afresh and also prepare a
 * message for the user. Writers read the whole file, build the new text and replace the file, and
 * they stop if the list they are about to replace could not be read.
 */
#include "contacts/sender_lists.h"
#include "accessories/notepad.h"
#include <algorithm>
#include "base/files.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "base/safe_write.h"
#include "base/text_search.h"

namespace {

// A list file's text; a missing file is an empty list. False when the file is there but cannot
// be read, so that a writer never replaces a list it could not see.
bool ReadListFile(const std::string& path, std::string& text) {
    // Cleared first, so that a missing file gives an empty text even when the caller reuses its
    // string.
    text.clear();
    if (ReadWholeFile(path, text)) return true;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Told right after the read or write that failed: GetLastError still holds its reason.
void ShowListFileError(const std::string& path) {
    // Taken before anything else, since building the text and opening the box may change the last
    // error.
    const DWORD error = GetLastError();
    ShowMessage(ListFileErrorText(path, error), 48, ProgramTitle, MainWindow);
}

// Appends ready-made lines to a list file, creating it when missing.
bool AppendToListFile(const std::string& path, const std::string& lines) {
    std::string text;
    if (!ReadListFile(path, text)) {
        ShowListFileError(path);
        return false;
    }
    // Tested after the read, so a list that cannot be read is reported even when there is nothing
    // to add.
    if (lines.empty()) return true;
    if (!WriteFileReplacing(path, text + AppendedListText(text, lines))) {
        ShowListFileError(path);
        return false;
    }
    return true;
}

// Rewrites the list without the lines of these addresses, and leaves the file untouched when none
// of them is in it.
bool RemoveFromListFile(const std::string& path, const std::vector<std::string>& addresses) {
    std::string text;
    if (!ReadListFile(path, text)) {
        ShowListFileError(path);
        return false;
    }
    std::string kept = RemoveAddressLines(text, addresses);
    // Removing lines can only shorten the text, so an equal length means that no line was taken
    // out.
    if (kept.size() == text.size()) return true;  // nothing to remove; a missing file stays missing
    if (!WriteFileReplacing(path, kept)) {
        ShowListFileError(path);
        return false;
    }
    return true;
}

std::string AttentionText(const std::string& lead, const std::string& key, const std::string& tail) {
    return lead + "\r\n\r\n" + key + "\r\n\r\n" + tail;
}

// The result is reversed from what one may expect: 0 is a hit and 1 is none. It does not depend on
// show, which only decides whether the user is told.
int ShowNotice(const SenderListNotice& notice, int show) {
    if (notice.Hit == SenderListHit::None) return 1;
    if (show) {
        ShowMessage(notice.Text, notice.Flags, ProgramTitle, MainWindow);
        OpenInNotePad(MainWindow, notice.NotePadFile, notice.SearchText, 0);
    }
    return 0;
}

}  // namespace

// Lines that yield no key are left out, so the sets never hold an empty string that a malformed
// address could match.
void SenderLists::LoadText(std::string_view blackText, std::string_view whiteText, std::string_view domainText) {
    auto addKeys = [](std::string_view text, std::unordered_set<std::string>& keys) {
        keys.clear();
        ForEachListLine(text, [&](std::string_view line, size_t, size_t) {
            std::string key = ListLineKey(line);
            if (!key.empty()) keys.insert(std::move(key));
            return true;
        });
    };
    addKeys(blackText, BlackKeys);
    addKeys(whiteText, WhiteKeys);
    BlockedDomains.clear();
    ForEachListLine(domainText, [&](std::string_view line, size_t, size_t) {
        std::string key = DomainLineKey(line);
        if (!key.empty()) BlockedDomains.insert(std::move(key));
        return true;
    });
}

// The read results are ignored because nothing is written back from here; a list that cannot be
// read simply gives no hits.
void SenderLists::LoadFiles(const std::string& blackPath, const std::string& whitePath, const std::string& domainPath) {
    std::string black, white, domains;
    ReadListFile(blackPath, black);
    ReadListFile(whitePath, white);
    ReadListFile(domainPath, domains);
    LoadText(black, white, domains);
}

// The address itself is tried before its domain, so a sender covered by both lists is reported as
// BlackList.
SenderListHit SenderLists::BlackHit(std::string_view address) const {
    if (address.find('@') == std::string_view::npos) return SenderListHit::None;
    std::string key = AddressKey(address);
    if (BlackKeys.count(key)) return SenderListHit::BlackList;
    // The domain is taken from the key rather than from the raw address, so it has been through
    // the same reduction.
    std::string domain = DomainOfAddress(key);
    if (!domain.empty() && BlockedDomains.count(domain)) return SenderListHit::BlockedDomain;
    return SenderListHit::None;
}

// Unlike BlackHit, this compares whole addresses only; there is no white list of domains.
SenderListHit SenderLists::WhiteHit(std::string_view address) const {
    if (address.find('@') == std::string_view::npos) return SenderListHit::None;
    return WhiteKeys.count(AddressKey(address)) ? SenderListHit::WhiteList : SenderListHit::None;
}

namespace {

// The file and the search text belong together: ShowNotice passes both to the note pad, which
// looks for the text in that file.
SenderListNotice ListNotice(SenderListHit hit, std::string text, unsigned flags, const std::string& file,
                            std::string searchText) {
    SenderListNotice notice;
    notice.Hit = hit;
    notice.Text = std::move(text);
    notice.Flags = flags;
    notice.NotePadFile = file;
    notice.SearchText = std::move(searchText);
    return notice;
}

}  // namespace

// The domains file is read only when the black list has no hit. This keeps the same precedence as
// SenderLists::BlackHit.
SenderListNotice FindInBlackLists(const std::string& address, const std::string& blackPath,
                                  const std::string& domainPath) {
    SenderListNotice notice;
    if (address.find('@') == std::string::npos) return notice;  // no file is read
    std::string key = AddressKey(address);
    std::string text;
    ReadListFile(blackPath, text);
    if (ListHasAddress(text, key))
        return ListNotice(SenderListHit::BlackList, AttentionText("ATTENTION!", key, "Sender is in the OM BLACK LIST."),
                          64, blackPath, key);
    // The same string is used again; ReadListFile empties it, so no black list line is searched as
    // a domain.
    ReadListFile(domainPath, text);
    // The note pad then finds the domain at the start of a line.
    if (DomainListHasAddress(text, key))
        return ListNotice(SenderListHit::BlockedDomain,
                          AttentionText("ATTENTION!", key, "Sender sends from a BLACKLISTED DOMAIN."), 64, domainPath,
                          "\r\n" + DomainOfAddress(key));
    return notice;
}

// The returned notice has Hit None when the address has no "@" or is not listed, and ShowNotice
// then stays silent.
SenderListNotice FindInWhiteList(const std::string& address, const std::string& whitePath) {
    SenderListNotice notice;
    if (address.find('@') == std::string::npos) return notice;
    std::string key = AddressKey(address);
    std::string text;
    ReadListFile(whitePath, text);
    if (ListHasAddress(text, key))
        return ListNotice(SenderListHit::WhiteList, AttentionText("E-mail address:", key, "is in the OM WHITE LIST."),
                          48, whitePath, key);
    return notice;
}

// Reads the files again at each call, so changes made in the note pad count at once. For many
// senders SenderLists avoids the repeated reading.
int CheckBlackList(const std::string& address, int show) {
    return ShowNotice(FindInBlackLists(address, AppPaths.BlackListPath, AppPaths.BlockedDomainsPath), show);
}

int CheckWhiteList(const std::string& address, int show) {
    return ShowNotice(FindInWhiteList(address, AppPaths.WhiteListPath), show);
}

// Collects the new lines first and writes once, so a failed write adds none of the batch and
// returns -1.
int AddToBlackList(const std::vector<BlackListEntry>& entries) {
    const std::string& path = AppPaths.BlackListPath;
    std::string black, domains;
    if (!ReadListFile(path, black)) {
        ShowListFileError(path);
        return -1;
    }
    // This file is only consulted, never written here, so failing to read it does not stop the
    // addition.
    ReadListFile(AppPaths.BlockedDomainsPath, domains);
    SenderLists lists;
    // The white list plays no part in the decision, so an empty text stands in for it.
    lists.LoadText(black, "", domains);
    std::string lines;
    int added = 0;
    for (const BlackListEntry& entry : entries) {
        // The header value is cleaned before its first address is taken. An entry without "@" in
        // the result is skipped and not counted.
        std::string address = FirstPostingAddress(CleanHeaderValue(entry.Address));
        if (address.find('@') == std::string::npos || lists.BlackHit(address) != SenderListHit::None) continue;
        lists.BlackKeys.insert(AddressKey(address));
        lines += BlackListLine(address, CleanHeaderValue(entry.Date), CleanHeaderValue(entry.ReplyAddress));
        ++added;
    }
    // Returns before the write, so a batch with nothing new neither changes the file nor creates a
    // missing one.
    if (!added) return 0;
    if (!WriteFileReplacing(path, black + AppendedListText(black, lines))) {
        ShowListFileError(path);
        return -1;
    }
    return added;
}

// Appends without a lookup, so an address that is already listed gets another line.
bool AddToWhiteList(const std::string& address, const std::string& replyAddress) {
    return AppendToListFile(AppPaths.WhiteListPath,
                            WhiteListLine(CleanHeaderValue(address), CleanHeaderValue(replyAddress)));
}

// The set holds the domains of the file and then also those accepted from the batch, so one test
// catches both kinds of duplicate.
bool AddToBlockedDomains(const std::vector<std::string>& domains) {
    const std::string& path = AppPaths.BlockedDomainsPath;
    std::string text;
    if (!ReadListFile(path, text)) {
        ShowListFileError(path);
        return false;
    }
    std::unordered_set<std::string> blocked;
    ForEachListLine(text, [&](std::string_view line, size_t, size_t) {
        blocked.insert(DomainLineKey(line));
        return true;
    });
    std::string lines;
    for (const std::string& domain : domains) {
        std::string key = DomainLineKey(CleanHeaderValue(domain));
        // insert reports false in second when the key was there already. The empty key is tested
        // first, as lines without a domain may have put one in the set.
        if (key.empty() || !blocked.insert(key).second) continue;
        // The line is built from the key and not from the text given, so it is written in the form
        // used for comparing.
        lines += BlockedDomainLine(key);
    }
    if (lines.empty()) return true;
    if (!WriteFileReplacing(path, text + AppendedListText(text, lines))) {
        ShowListFileError(path);
        return false;
    }
    return true;
}

bool RemoveFromBlackList(const std::vector<std::string>& addresses) {
    return RemoveFromListFile(AppPaths.BlackListPath, addresses);
}

bool RemoveFromWhiteList(const std::vector<std::string>& addresses) {
    return RemoveFromListFile(AppPaths.WhiteListPath, addresses);
}

// The error is a parameter so that the caller can save it before other calls replace it.
std::string ListFileErrorText(const std::string& path, unsigned long error) {
    return "The list file\r\n" + path + "\r\ncould not be read or written...\r\n\r\n" + SystemErrorText(error);
}
