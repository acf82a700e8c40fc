#pragma once
// The three windows that follow black-listing, opened one after the other over the main window:
// the black-list options, the check of the address book against the lists with its count of
// black-listed senders by domain, and the move of spamming domains to the blocked domains.
#include <windows.h>
#include <array>
#include <string>
#include <vector>
#include "contacts/black_list_check.h"

struct BlackListOptionsRequest {
    std::array<std::string, 4> BlackListReport;  // the last black-listing's lines, non-empty ones first
};
struct BlackListOptionsOutcome {
    int BlackListCheckRequest = 0;  // 1: the user asked for the address book check
};
// The report, the two view commands, the check command and the two settings boxes. Done and the
// check command store the boxes ([Save] AskBlackList and DisableBlackList); Esc stores nothing.
BlackListOptionsOutcome ShowBlackListOptions(HWND owner, const BlackListOptionsRequest& request);

struct BlackListCheckOutcome {
    int DomainMoveOffer = 0;                     // 1: domains to offer for blocking were found
    std::vector<SpammerDomain> SpammerDomainList;  // those domains, largest count first
};
// Start checks the address book against the black list and the blocked domains (each list made
// empty when missing), stopping at the first conflict, and counts the black-listed senders by
// domain; OK or Cancel closes.
BlackListCheckOutcome CheckBlackListAgainstAddressBook(HWND owner);

// The address and name of every whole record of an address book file's bytes.
std::vector<CheckedBookEntry> CheckedBookEntries(const std::string& bytes);

// Lists the domains; the marked ones are appended to the blocked domains and their addresses
// taken out of the black list, which is first copied to its backup (om-black.bak). True when the
// lists were written.
bool ShowBlockedDomainMove(HWND owner, const std::vector<SpammerDomain>& list);

// The windows' controls.
namespace BlackListToolsId {
enum : int {
    // options
    ReportLine = 8471,  // to 8474
    ViewBlackList = 8475, ViewBlackListLabel = 8476,
    ViewDomains = 8477, ViewDomainsLabel = 8478,
    Report = 8479, ReportLabel = 8480,
    AskBox = 8481, DisableBox = 8482,
    Done = 8483,
    // check
    Status = 8490, Frame = 8491,
    CheckLine = 8492,  // to 8495
    Start = 8496, Ok = 8497, Cancel = 8498,
    // move
    Note = 8500, Grid = 8501, Move = 8502, MoveCancel = 8503,
};
}
