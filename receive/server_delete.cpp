/*
 * Deletes marked messages on the POP3 servers and puts the senders of marked rows on the black or
 * white list. Both work from the marks in the header grids: a deletion first offers black-listing,
 * which can itself set "Del" marks, then reads the grids again into a plan grouped by account.
 * Each account gets its own log-in, check of the listed messages, batch of DELEs and QUIT, so a
 * failure in one account leaves the deletions confirmed for earlier ones in effect. Selection and
 * wording are kept in functions that touch neither windows nor server.
 */
#include "receive/server_delete.h"
#include "accessories/notepad.h"
#include <algorithm>
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "contacts/address_book.h"
#include "contacts/black_list_tools.h"
#include "contacts/sender_lists.h"
#include "receive/account_check.h"
#include "receive/accounts_grid.h"
#include "receive/download.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/server_headers.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

std::array<std::string, 4> BlacklistReport;

namespace {

constexpr const char* kCrLf = "\r\n";
// Yes is the default button here, while the two sets below make No the default, so that Enter
// alone does not blacklist anyone.
constexpr UINT kAsk = MB_YESNO | MB_ICONQUESTION;                           // 36
constexpr UINT kWarnAsk = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;   // 308
constexpr UINT kAskNoDefault = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;  // 292

using ansi::NumberText;

// Only exactly 1 takes the singular; 0 takes the plural.
std::string Plural(int n, const char* one, const char* many) { return n == 1 ? one : many; }

}  // namespace

// ---- Pure parts -------------------------------------------------------------------------------

BlacklistSelection SelectBlacklistCandidates(const std::vector<HeaderRowMarks>& mainRows) {
    BlacklistSelection s;
    for (const HeaderRowMarks& r : mainRows) {
        if (!r.IsMessage() || r.ListMark != "BL") continue;
        // The listed mark is tested first, then the known ones; any other sender mark, a blank one
        // included, makes the row a candidate.
        if (r.SenderMark == "#") ++s.AlreadyListed;
        else if (r.SenderMark == "!" || r.SenderMark == "\xAE") ++s.Known;
        else s.Candidates.push_back(r);
    }
    return s;
}

// Rows with the sender mark "\xAE" are counted here, whereas SelectBlacklistCandidates puts them
// under Known.
int BlacklistOfferCount(const std::vector<HeaderRowMarks>& mainRows) {
    int count = 0;
    for (const HeaderRowMarks& r : mainRows)
        if (r.IsMessage() && r.ListMark == "BL" && r.SenderMark != "#" && r.SenderMark != "!") ++count;
    return count;
}

// The first line is there even for 0 added; the others appear only for counts above 0. For added
// 2, inDomains 0, inBlackList 1, notAdded 0 the result is "2 addresses are added to the Black List
// file.", "1 address was already in the Black List file." and two empty strings.
std::array<std::string, 4> BlacklistReportLines(int added, int inDomains, int inBlackList, int notAdded) {
    std::vector<std::string> lines;
    lines.push_back((added == 1   ? std::string("1 address is")
                     : added == 0 ? std::string("NO addresses are")
                                  : std::to_string(added) + " addresses are") +
                    " added to the Black List file.");
    if (inDomains)
        lines.push_back(std::to_string(inDomains) + Plural(inDomains, " address was", " addresses were") +
                        " already in the SPAMMING DOMAINS file.");
    if (inBlackList)
        lines.push_back(std::to_string(inBlackList) + Plural(inBlackList, " address was", " addresses were") +
                        " already in the Black List file.");
    if (notAdded)
        lines.push_back(std::to_string(notAdded) + Plural(notAdded, " address is", " addresses are") +
                        " NOT added to the Black List file.");
    std::array<std::string, 4> out;
    // At most four lines can have been pushed, which is exactly what the array holds; a fifth kind
    // of line would need a larger array, or this copy would write past its end.
    std::copy(lines.begin(), lines.end(), out.begin());
    return out;
}

std::string BlacklistOfferText(int count) {
    return NumberText(count) + Plural(count, " address is ", " addresses are ") + "marked for blacklisting." + kCrLf +
           kCrLf + "Do you want to add " + Plural(count, " this address ", " these addresses ") +
           "to the Black List file now?";
}

std::string DeleteQuestionText(int count) {
    return std::string("NOTE: Be careful! Once an email has been deleted") + kCrLf +
           "FROM the SERVER, it cannot be recovered!" + kCrLf + kCrLf + "Are you sure you want to delete " +
           NumberText(count) + " message" + (count > 1 ? "s?" : "?");
}

std::string NothingToDeleteText() {
    return std::string("No message(s) Marked for deletion...") + kCrLf + kCrLf +
           "To mark a message for deletion, click on the Del column. Finally click on the [DELETE] button to "
           "remove all marked messages in one go.";
}

std::string BlacklistQuestionText(int count) {
    return std::string("Are you sure to blacklist") + kCrLf + kCrLf + NumberText(count) + " e-mail address" +
           (count > 1 ? "es" : "") + "?";
}

// Returns an empty text when both counts are 0, which BlacklistMarkedSenders takes as the sign to
// show no box.
std::string BlacklistNoticeText(int alreadyListed, int known) {
    std::string text;
    if (alreadyListed)
        text += NumberText(alreadyListed) + " sender" + Plural(alreadyListed, " is", "s are") + " already black-listed." +
                kCrLf;
    if (known) text += NumberText(known) + " sender" + Plural(known, " is", "s are") + " in your Address Book!";
    return text;
}

// ---- Deleting ---------------------------------------------------------------------------------

namespace {

// A blank count for the account in the accounts grid: it is no longer known.
void BlankAccountCount(int account) {
    if (!AccountsList.AccountsGrid) return;
    // The account number serves directly as the grid row, with the count in column 2.
    GridSetText(AccountsList.AccountsGrid, 2, account, " ");
    SendMessageA(AccountsList.AccountsGrid, GM_REDRAW, 0, 0);
}

void CountAccountDown(int account) {
    if (!AccountsList.AccountsGrid) return;
    // Works on the number shown in the grid, not on WaitingCounts. A shown 1 becomes "0"; a shown
    // 0 would give -1 and becomes a blank instead.
    const int left = GridGetNumber(AccountsList.AccountsGrid, 2, account) - 1;
    GridSetText(AccountsList.AccountsGrid, 2, account, left < 0 ? " " : std::to_string(left));
    SendMessageA(AccountsList.AccountsGrid, GM_REDRAW, 0, 0);
}

// For a failed log-in: tells the user, then ends the session, closes the progress window and
// leaves no account as the session's.
void ServerErrorStop() {
    ShowMessage("Server error... Try again, please.", MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
    Pop3Quit();
    HidePop3Progress();
    Sleep(100);
    Pop3.SessionAccount = -1;
}

int WaitingCount(int account) {
    // An account outside the table gives 0 instead of an access beyond the vector.
    return account >= 0 && account < static_cast<int>(WaitingCounts.size()) ? WaitingCounts[account] : 0;
}

// Ends the account's session; the deletions it accepted take effect only on "+OK" to QUIT.
// Then the account's count goes down by them; else the user is told that they stay.
bool CommitDeletions(int account, int deleted) {
    const QuitOutcome outcome = Pop3Quit();
    if (outcome == QuitOutcome::Confirmed) {
        // One step for each deleted message, so that the stop at blank in CountAccountDown applies
        // to every step.
        for (int i = 0; i < deleted; ++i) CountAccountDown(account);
        return true;
    }
    // With no deletion to lose, a failed QUIT is no reason to alarm the user, so it passes as
    // success.
    if (deleted == 0) return true;
    // A refusal has a server reply to quote; otherwise only the connection's error text can
    // explain the failure.
    const std::string reason = outcome == QuitOutcome::Refused ? Pop3LastQuitReply() : Pop3LastErrorText();
    ShowMessage(NotDeletedText(deleted, reason), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
    return false;
}

// What happened to an account's entries.
struct AccountDeletion {
    int deleted = 0;           // DELE answered "+OK"
    size_t refusedAt = 0;      // index of a refused DELE, or the count when none was
    std::string reply;         // its reply
    bool broken = false;       // the connection failed
};

// "DELE" for entries[from, to), pipelined when the server offers it. A refusal ends the batch;
// DELEs sent after it are undone with RSET and the ones before it given again, so that exactly
// the messages before the refusal are marked, as one at a time.
AccountDeletion DeleteEntries(const std::vector<DeleteEntry>& entries, size_t from, size_t to, int n, int& barShown) {
    AccountDeletion result;
    // Starts at the batch size, meaning no refusal. Callers test for a refusal with refusedAt <
    // count, which also holds good for an empty range.
    result.refusedAt = to - from;
    // Held through the batch and the RSET repair, so that no other thread holding to this lock can
    // put a command between them. The mutex is recursive, so this thread may take it again further
    // down.
    std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
    Pop3Dialogue& dialogue = CurrentPop3Dialogue();
    Pop3Dialogue::Batch b;
    b.count = to - from;
    b.command = [&](size_t i) { return "DELE " + std::to_string(entries[from + i].Number); };
    b.reply = [&](size_t i, Pop3Reply& reply) {
        const DeleteEntry& e = entries[from + i];
        SetPop3Progress(2, "Deleting message #" + ansi::Trim(DeleteEntryText(e.Account, e.Number)));
        // The position among the entries of all accounts, since n is the total of the whole run.
        // With n = 20 and an account starting at from = 10, its first message gives k = 11 and
        // (1100 + 10) / 20 = 55 percent.
        const int k = static_cast<int>(from + i) + 1;
        const int percentage = std::min(100, (k * 100 + n / 2) / n);
        // The bar is redrawn only after a gain of at least 10 points. The caller keeps barShown
        // across accounts, so the bar does not start again with each one. With n = 40, message 3
        // gives 8 and is skipped, message 4 gives 10 and is drawn.
        if (percentage - barShown > 9) {
            barShown = percentage;
            SetProgressBar(ProgressWindows.Pop3ProgressWindow, 3806, percentage);
        }
        // An incomplete reply says nothing about the message, so it is neither counted as deleted
        // nor recorded as refused.
        if (!reply.whole) return Pop3Dialogue::Step::Abandon;
        if (reply.Positive()) {
            ++result.deleted;
            return Pop3Dialogue::Step::Next;
        }
        result.refusedAt = i;
        result.reply = reply.status;
        return Pop3Dialogue::Step::Stop;
    };
    if (!dialogue.RunBatch(b)) {
        result.broken = true;
        return result;
    }
    // Without pipelining no DELE has gone out beyond the refused one, so nothing needs undoing.
    // With it, a refusal at index 2 of 5 leads to RSET and then DELE again for indexes 0 and 1
    // only.
    if (result.refusedAt < to - from && dialogue.Pipelining()) {
        std::string reply;
        // RSET takes back every deletion mark of the session, the wanted ones too. If it or a
        // repeated DELE fails, the marks on the server are no longer known, and the result is set
        // to broken so that the caller does not report a plain refusal.
        bool again = dialogue.Exchange("RSET", reply) && reply.compare(0, 3, "+OK") == 0;
        for (size_t i = 0; again && i < result.refusedAt; ++i)
            again = dialogue.Exchange("DELE " + std::to_string(entries[from + i].Number), reply) &&
                    reply.compare(0, 3, "+OK") == 0;
        if (!again) result.broken = true;
    }
    return result;
}

}  // namespace

std::string NotDeletedText(int count, const std::string& reason) {
    return std::string("The server did not confirm the deletion when the session ended:") + kCrLf + reason + kCrLf +
           kCrLf + NumberText(count) + (count == 1 ? " message was" : " messages were") +
           " NOT deleted and stay on the server." + kCrLf + "Try again, please.";
}

// Runs in three stages: the black-listing offer, the plan with its question, then one session per
// account. Nothing is sent to a server for deletion before the user has agreed or DeleteConfirmed
// is set. The first failure ends the whole run with 0, and later accounts are not tried.
int DeleteMarkedOnServer(const ServerDeleteRequest& request) {
    Pop3.SessionAccount = -1;

    const int offer = BlacklistOfferCount(ReadHeaderRowMarks(HeaderLists.MainHeaderGrid));
    if (offer > 0 && ShowMessage(BlacklistOfferText(offer), kAsk, ProgramTitle, MainWindow) == IDYES)
        BlacklistMarkedSenders(1);

    std::vector<DeleteEntry> entries;
    // The grids are read afresh, not reused from the offer above, because black-listing may just
    // have set "Del" in some rows.
    switch (PlanDeletion(ReadHeaderRowMarks(HeaderLists.MainHeaderGrid), ReadHeaderRowMarks(HeaderLists.KnownHeaderGrid), entries)) {
    case DeletePlan::DownloadMarked:
        ShowMessage("Download message(s) before deleting, please.", MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return 0;
    case DeletePlan::NothingMarked:
        ShowMessage(NothingToDeleteText(), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return 0;
    case DeletePlan::Ready:
        break;
    }
    const int n = static_cast<int>(entries.size());
    if (!request.DeleteConfirmed && ShowMessage(DeleteQuestionText(n), kAsk, ProgramTitle, MainWindow) != IDYES)
        return 0;

    ShowPop3Progress();
    SetPop3Progress(1, "Deleting " + NumberText(n) + (n > 1 ? " messages..." : " message..."));
    PumpMessages(5);

    int barShown = 0;
    // Account by account (the entries come grouped): one log-in, one check that the messages
    // are still the listed ones, the DELEs, and QUIT, which makes them take effect.
    for (size_t from = 0; from < entries.size();) {
        const int account = entries[from].Account;
        size_t to = from;
        while (to < entries.size() && entries[to].Account == account) ++to;
        // Overwrites the user's selection with the account being worked on; DeleteCommand saves
        // and restores it around this call.
        SelectedServerMessage.Account = account;
        // Ends any session still open, so that the log-in below starts a new one for this account.
        Pop3Quit();
        Pop3.SessionAccount = account;
        if (!Pop3Login(account)) {
            ServerErrorStop();
            return 0;
        }
        // No DELE has been sent at this point, so the session can be ended without anything to
        // confirm.
        if (Pop3StatWithRetries(account, WaitingCount(account)) == -1) {
            Pop3Quit();
            HidePop3Progress();
            BlankAccountCount(account);
            Pop3.SessionAccount = -1;
            return 0;
        }
        PumpMessages(1);

        std::vector<ListedMessage> listed;
        // Message numbers can point to other messages in a new session, so size and unique id go
        // along for the comparison. The id is "" when the last check saw none.
        for (size_t i = from; i < to; ++i)
            listed.push_back({entries[i].Number, entries[i].Octets, ServerMessageUid(account, entries[i].Number)});
        // Stays at the full size when no message differs; otherwise it becomes the index of the
        // first one that does.
        size_t firstChanged = listed.size();
        bool verified;
        {
            // The inner block releases the lock as soon as the check is done, so it is not held
            // while the message boxes below wait for the user.
            std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
            verified = CurrentPop3Dialogue().Verify(listed, firstChanged);
        }
        AccountDeletion done;
        // Only the messages before the first changed one are deleted. If 4, 7 and 9 are listed and
        // 7 has changed, firstChanged is 1: DELE goes out for 4 alone, and the box further down
        // names 7.
        if (verified) done = DeleteEntries(entries, from, from + firstChanged, n, barShown);
        PumpMessages(1);
        if (!verified || done.broken || done.refusedAt < firstChanged) {
            const std::string reply = !verified || done.broken ? Pop3LastErrorText() : done.reply;
            ShowMessage("Server error : " + reply + kCrLf + "Try again, please.", MB_ICONEXCLAMATION, ProgramTitle,
                        MainWindow);
            // After a plain refusal the messages before it are properly marked, and QUIT lets
            // their deletion take effect. The 0 keeps CommitDeletions from counting down or
            // reporting them, as the account's count is blanked below anyway.
            if (!done.broken && verified) CommitDeletions(account, 0);
            else Pop3Quit();
            HidePop3Progress();
            BlankAccountCount(account);
            Pop3.SessionAccount = -1;
            return 0;
        }
        if (firstChanged < listed.size()) {
            ShowMessage(MessageChangedText(entries[from + firstChanged].Number), MB_ICONEXCLAMATION, ProgramTitle,
                        MainWindow);
            // The result is not needed, because the run ends here either way; CommitDeletions
            // itself lowers the count or tells the user.
            CommitDeletions(account, done.deleted);
            HidePop3Progress();
            Pop3.SessionAccount = -1;
            return 0;
        }
        if (!CommitDeletions(account, done.deleted)) {
            // Nothing was removed: the rows, their marks and the counts stay as they are.
            HidePop3Progress();
            Pop3.SessionAccount = -1;
            return 0;
        }
        from = to;
    }

    HidePop3Progress();
    // The fetched headers no longer match the servers once messages have gone, so the table is
    // declared empty before the grids are filled again.
    ServerHeaderCount = 0;
    // This return also skips FillHeaderGrids, so a caller passing -1 has to refresh the grids
    // itself if it needs them current.
    if (request.CheckAgainAnswer == -1) return 0;
    const int answer = ShowMessage(std::string("Done!") + kCrLf + kCrLf + "Check again..?", kAsk, ProgramTitle, MainWindow);
    FillHeaderGrids();
    return answer == IDYES ? 1 : 0;
}

int DeleteCommand() {
    ResetSenderPhoto();
    const int account = SelectedServerMessage.Account;
    const int checkAgain = DeleteMarkedOnServer();
    // The deletion loop leaves the last account here when it succeeds; only its early returns
    // clear it.
    Pop3.SessionAccount = -1;
    SelectedServerMessage.Account = account;
    if (checkAgain == 1) {
        // Repeats the same kind of check that filled the grids: all accounts, or just the one
        // selected before the deletion.
        if (LastCheckWasAll) CheckAllAccounts();
        else CheckAccount(account);
    }
    return checkAgain;
}

// ---- Black- and white-listing -----------------------------------------------------------------

namespace {

// After black-listing: the options with the report, then the address book check when the user
// asked for it, then the move of spamming domains when the check offers some.
void ShowBlackListDialogs(const std::array<std::string, 4>& report) {
    if (!ShowBlackListOptions(MainWindow, {report}).BlackListCheckRequest) return;
    const BlackListCheckOutcome check = CheckBlackListAgainstAddressBook(MainWindow);
    if (check.DomainMoveOffer) ShowBlockedDomainMove(MainWindow, check.SpammerDomainList);
}

// Marks the row both for deletion and as listed. The "#" makes later selections count it under
// AlreadyListed, so it is not offered again.
void MarkBlackListed(int row) {
    GridSetText(HeaderLists.MainHeaderGrid, 4, row, "Del");
    GridSetText(HeaderLists.MainHeaderGrid, 19, row, "#");
}

// Each candidate ends up in one group: already in a blocked domain, already black-listed, not
// added, or to be added. The new ones are written in a single call after the loop, and their rows
// are marked only if that succeeds. With confirmed set, neither the report nor its dialogs follow.
void AddCandidates(const std::vector<HeaderRowMarks>& candidates, bool confirmed) {
    // The list file is made when it is missing.
    HANDLE f = CreateFileA(AppPaths.BlackListPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    SenderLists lists;
    lists.LoadFiles(AppPaths.BlackListPath, "", AppPaths.BlockedDomainsPath);
    AddressBookIndex book;
    LoadAddressBookIndex(book);

    int inDomains = 0, inBlack = 0, notAdded = 0;
    std::vector<BlackListEntry> toAdd;
    std::vector<int> addedRows;
    for (const HeaderRowMarks& c : candidates) {
        const std::string address = FirstPostingAddress(CleanHeaderValue(c.Address));
        // The book is asked before the lists, so a person in it needs an explicit Yes even when
        // the whole command was confirmed.
        if (book.Find(address) &&
            ShowMessage("E-mail Address: " + address + kCrLf + "is in your OM Address Book!" + kCrLf + kCrLf +
                            "Are you sure you want to BLACKLIST this person..?",
                        kAskNoDefault, ProgramTitle, MainWindow) != IDYES) {
            ++notAdded;
            continue;
        }
        switch (lists.BlackHit(address)) {
        case SenderListHit::BlockedDomain:
            ++inDomains;
            MarkBlackListed(c.Row);
            // Inside the switch, continue goes on with the next candidate of the loop, past the
            // checks below.
            continue;
        case SenderListHit::BlackList:
            ++inBlack;
            continue;
        default:
            break;
        }
        // Text without "@" is no address that could be listed, so it only counts as not added.
        if (address.find('@') == std::string::npos) {
            ++notAdded;
            continue;
        }
        // Entered in the loaded list at once, so that a second row with the same address in this
        // run counts as already listed and is not written twice.
        lists.BlackKeys.insert(AddressKey(address));
        toAdd.push_back({c.Address, c.Date, ansi::Trim(c.Sender)});
        addedRows.push_back(c.Row);
    }
    int added = 0;
    if (!toAdd.empty()) {
        const int written = AddToBlackList(toAdd);  // a failure has been told
        if (written >= 0) {
            // Counts the entries handed over, not the returned number, which serves only to tell
            // success (0 or more) from failure.
            added = static_cast<int>(toAdd.size());
            for (int row : addedRows) MarkBlackListed(row);
        } else {
            notAdded += static_cast<int>(toAdd.size());
        }
    }
    SendMessageA(HeaderLists.MainHeaderGrid, GM_REDRAW, 0, 0);
    if (!confirmed) {
        BlacklistReport = BlacklistReportLines(added, inDomains, inBlack, notAdded);
        ShowBlackListDialogs(BlacklistReport);
    }
}

}  // namespace

void BlacklistMarkedSenders(int BlacklistConfirmed) {
    ResetSenderPhoto();
    const BlacklistSelection s = SelectBlacklistCandidates(ReadHeaderRowMarks(HeaderLists.MainHeaderGrid));
    // The question is skipped only when no marked sender is known; with a known one among them the
    // AskBlackList setting decides below.
    if (BlacklistConfirmed && s.Known == 0) return AddCandidates(s.Candidates, true);
    if (!s.Candidates.empty()) {
        if (Settings.Save.AskBlackList &&
            ShowMessage(BlacklistQuestionText(static_cast<int>(s.Candidates.size())), kWarnAsk, ProgramTitle, MainWindow) != IDYES)
            return;
        return AddCandidates(s.Candidates, BlacklistConfirmed != 0);
    }
    // Reached only without candidates: the user learns why, then the options open with the report
    // kept from the last unconfirmed run.
    const std::string notice = BlacklistNoticeText(s.AlreadyListed, s.Known);
    if (!notice.empty()) ShowMessage(notice, MB_ICONINFORMATION, ProgramTitle, MainWindow);
    ShowBlackListDialogs(BlacklistReport);
}

void BlacklistCommand() {
    ResetSenderPhoto();
    BlacklistMarkedSenders(0);
}

void WhiteListSelectedSender() {
    // A current row in the main grid takes precedence; 0 there means none, and the known senders'
    // grid is used.
    HWND grid = HeaderLists.MainGridCurrentRow ? HeaderLists.MainHeaderGrid : HeaderLists.KnownHeaderGrid;
    const int row = HeaderLists.MainGridCurrentRow ? HeaderLists.MainGridCurrentRow : HeaderLists.KnownGridCurrentRow;
    const HeaderRowMarks marks = row && grid ? HeaderRowMarksFromText(row, GridGetRowText(grid, row)) : HeaderRowMarks{};
    if (!marks.IsMessage()) {
        // Without a message row the command just opens the existing white list for editing.
        if (FileExists(AppPaths.WhiteListPath)) OpenInNotePad(MainWindow, AppPaths.WhiteListPath, "", 1);
        return;
    }
    const std::string address = AddressKey(marks.Address);
    const std::string name = AddressKey(marks.Sender);
    // The black list is asked first, and a 0 from it ends the command before the white list is
    // looked at.
    if (CheckBlackList(address, 1) == 0 || CheckWhiteList(address, 1) == 0) return;
    if (FindAddressBookRecord(address)) {
        ShowMessage("This e-mail address is already in the OM ADDRESS BOOK.", MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return;
    }
    if (!AddToWhiteList(address, name)) return;
    // Every row of this grid with the same address gets the mark, not just the selected one. Both
    // sides go through AddressKey so that they compare in the same form.
    for (const HeaderRowMarks& r : ReadHeaderRowMarks(grid))
        if (AddressKey(r.Address) == address) GridSetText(grid, 3, r.Row, "WL");
    SendMessageA(grid, GM_REDRAW, 0, 0);
    OpenInNotePad(MainWindow, AppPaths.WhiteListPath, "", 1);
}

INT_PTR DeleteButtonClick(WPARAM wParam) {
    // A high word of 0 is BN_CLICKED. Message loops run during server work, so a click can arrive
    // in the middle of a wait; the second test keeps it from starting a deletion inside another
    // exchange.
    if (HIWORD(wParam) == 0 && !Pop3WaitInProgress()) {
        DeleteCommand();
        ShowPhotoBox();
    }
    return 1;
}

INT_PTR BlacklistButtonClick(WPARAM wParam) {
    if (HIWORD(wParam) == 0) BlacklistCommand();
    return 1;
}

INT_PTR WhitelistButtonClick(WPARAM wParam) {
    if (HIWORD(wParam) == 0) WhiteListSelectedSender();
    return 1;
}
