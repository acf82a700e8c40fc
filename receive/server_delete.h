#pragma once
// Deleting marked messages on the server, and black- and white-listing their senders.
#include <windows.h>
#include <array>
#include <string>
#include <vector>
#include "receive/header_marks.h"
#include "receive/transfer_plan.h"

// The four lines of the last BL command's report, kept for the rest of the run.
extern std::array<std::string, 4> BlacklistReport;

// How a deletion on the server is asked for.
struct ServerDeleteRequest {
    int DeleteConfirmed = 0;   // 1: delete without asking
    int CheckAgainAnswer = 0;  // -1: no closing question whether to check again
};

// The Del command: deletes the marked messages, then checks again when the user asks for it.
// Returns the answer to "Check again..?": 1 yes, 0 no or not asked.
int DeleteCommand();
void BlacklistCommand();
void WhiteListSelectedSender();
// Returns the answer to the closing "Check again..?": 1 yes; 0 no, not asked, or the deletion
// ended before it.
int DeleteMarkedOnServer(const ServerDeleteRequest& request = {});
// BlacklistConfirmed 1: the caller has already asked; no question of our own and no report.
void BlacklistMarkedSenders(int BlacklistConfirmed = 0);
// Click handlers of buttons MainId::Delete, MainId::BlackList and MainId::WhiteList: act on a click notification only; return 1.
INT_PTR DeleteButtonClick(WPARAM wParam);
INT_PTR BlacklistButtonClick(WPARAM wParam);
INT_PTR WhitelistButtonClick(WPARAM wParam);

// ---- Pure parts -------------------------------------------------------------------------------

// The senders of the main grid's rows marked "BL".
struct BlacklistSelection {
    std::vector<HeaderRowMarks> Candidates;  // not yet listed, not known
    int AlreadyListed = 0;                   // sender mark "#"
    int Known = 0;                           // sender mark "!" or "\xAE"
};
BlacklistSelection SelectBlacklistCandidates(const std::vector<HeaderRowMarks>& mainRows);
// The rows marked "BL" whose sender is neither listed ("#") nor a list or own address ("!").
int BlacklistOfferCount(const std::vector<HeaderRowMarks>& mainRows);
// The report lines; empty lines squeezed out, the rest moved up.
std::array<std::string, 4> BlacklistReportLines(int added, int inDomains, int inBlackList, int notAdded);

// Texts told to the user.
std::string BlacklistOfferText(int count);
std::string DeleteQuestionText(int count);
std::string NothingToDeleteText();
std::string BlacklistQuestionText(int count);
std::string BlacklistNoticeText(int alreadyListed, int known);
// The box after QUIT was refused or lost once DELEs had been accepted.
std::string NotDeletedText(int count, const std::string& reason);
