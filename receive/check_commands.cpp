/*
 * Starts checks from the Check button and from clicks in the accounts list, after settling the
 * marks the user has left in the header grids. Both kinds of check pass through TestPendingMarks,
 * which may blacklist or delete on the server and can call the start off; quitting uses the same
 * function with one question more. Clicks that would reach the server are dropped while a POP3
 * wait is under way. The list's row number serves throughout as the account's record number.
 */
#include "receive/check_commands.h"
#include "base/tip_window.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "mailbox/outbox_count.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/sender_photo.h"
#include "receive/server_delete.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

void RunCheckCommand() {
    if (Pop3WaitInProgress()) return;
    ResetSenderPhoto();
    CountAccountRecords();
    if (AccountCount < 1) {
        ShowMessage("There is no account to check yet.\r\n\r\nEnter one with the Accounts button, please.",
                    MB_OK | MB_ICONINFORMATION, "OOPS !", MainWindow);
        return;
    }
    bool anyActive = false;
    // Stops at the first active account; a record that cannot be read counts as inactive.
    for (int n = 1; n <= AccountCount && !anyActive; ++n)
        anyActive = ReadAccountRecord(n) && CurrentAccountRecord.Active[0] == '1';
    if (!anyActive && ReadAccountRecord(1)) {
        CurrentAccountRecord.Active[0] = '1';
        // The file comes first: the table and the list follow only after a successful write, so
        // neither shows a flag the file does not hold.
        if (WriteAccountRecord(1)) {
            // The table is indexed by record number, so entry 1 exists only from size 2 on.
            if (AccountTable.Active.size() > 1) AccountTable.Active[1] = '1';
            if (AccountsList.AccountsGrid) {
                SendMessageA(AccountsList.AccountsGrid, GM_SELECT_CELL, 1, 1);
                SendMessageA(AccountsList.AccountsGrid, GM_SET_CHECK, 1, 1);
                SendMessageA(AccountsList.AccountsGrid, GM_REDRAW, 0, 0);
            }
        }
    }
    if (TestPendingMarks(0) == 1) CheckAllAccounts();
}

// ---- The accounts list -----------------------------------------------------------------------

namespace {

// A click on an account's number or title checks that one account, active or not, and fills
// the header lists; a click anywhere else only moves the focus.
void CheckClickedAccount(HWND grid, const GridNotifyRecord* record) {
    // The questions and the check below may let further clicks in. The flag is cleared on the last
    // line, and no path returns in between; an early return added here would leave the list deaf
    // to clicks.
    if (AccountsList.AccountsGridBusy) return;
    AccountsList.AccountsGridBusy = 1;
    SenderPhoto.PhotoResetRequest = 1;
    ResetSenderPhoto();
    SendMessageA(grid, GM_SET_FOCUS_CELL, record->column, record->row);
    SendMessageA(grid, GM_REDRAW, 0, 0);
    AccountsList.ChosenAccount = record->row;
    Pop3.SessionAccount = record->row;
    // Columns 2 and 3 are the count and the title. A click on the box in column 1 starts no check
    // here, since its change comes as GN_CHECK_CHANGE.
    if (record->row >= 1 && record->row <= AccountCount && (record->column == 2 || record->column == 3)) {
        // ChosenAccount is passed because TestPendingMarks sets Pop3.SessionAccount to -1 when it
        // deletes.
        if (TestPendingMarks(0) != 0) CheckAccount(AccountsList.ChosenAccount);
        if (ServerHeaderCount > 0 && IsGoogleMailHost(Pop3.SessionHost) &&
            Settings.Save.NoGMailWarning == 0)
            ShowTipWindow(MainWindow, GoogleMailTipTitle, GoogleMailTipText());
    }
    SendMessageA(grid, GM_SET_FOCUS_CELL, 2, AccountsList.ChosenAccount);
    SendMessageA(grid, GM_REDRAW, 0, 0);
    SetFocus(grid);
    AccountsList.AccountsGridBusy = 0;
}

}  // namespace

int AccountsGridClick(GridNotifyRecord* record) {
    if (!record) return 0;
    HWND grid = AccountsList.AccountsGrid;
    switch (record->code) {
    case GN_CHECK_CHANGE:
        StoreAccountActiveFlag(record);
        return 1;
    case GN_CLICK:
        // The click counts as handled even when a wait makes it do nothing.
        if (!Pop3WaitInProgress()) CheckClickedAccount(grid, record);
        return 1;
    case GN_HEADER_CLICK:
        if (record->column == 2 && !Pop3WaitInProgress()) CountAllAccounts();
        return 0;
    case GN_PAINT_DONE:
        GridFillAroundCells(record, Settings.Colors.MainBkgColor);
        return 0;
    }
    return 0;
}

// ---- Pending marks --------------------------------------------------------------------------

namespace {

using ansi::NumberText;

// Columns 1 and 2 hold the account and the message number; a row lacking either is not a message
// and its marks are ignored.
bool IsMessageRow(HWND grid, int row) { return GridGetNumber(grid, 1, row) > 0 && GridGetNumber(grid, 2, row) > 0; }

std::string Cell(HWND grid, int column, int row) { return ansi::Trim(GridGetText(grid, column, row)); }

// Singular for 0 as well as 1; TestPendingMarks asks only about counts above 0.
std::string Plural(int count, const char* one, const char* many) { return count > 1 ? many : one; }

}  // namespace

PendingMarkCounts CountBlackListMarks(HWND mainGrid) {
    PendingMarkCounts counts;
    if (!mainGrid) return counts;
    const int rows = GridRowCount(mainGrid);
    for (int row = 1; row <= rows; ++row) {
        if (!IsMessageRow(mainGrid, row) || Cell(mainGrid, 3, row) != "BL") continue;
        const std::string mark = Cell(mainGrid, 19, row);
        // A "BL" row with a blank column 19 counts; one with "#", "!" or the known-sender mark
        // does not.
        if (mark != "#" && mark != "!" && mark != std::string(1, KnownSenderMark)) ++counts.BlackList;
    }
    return counts;
}

// Adds to the counts passed in, without clearing them, and skips a grid that is null. A row marked
// both "Del" and "D/L" raises both counts.
void CountTransferMarks(HWND mainGrid, HWND knownGrid, PendingMarkCounts& counts) {
    for (HWND grid : {mainGrid, knownGrid}) {
        if (!grid) continue;
        const int rows = GridRowCount(grid);
        for (int row = 1; row <= rows; ++row) {
            if (!IsMessageRow(grid, row)) continue;
            if (Cell(grid, 4, row) == "Del") ++counts.Delete;
            if (Cell(grid, 10, row) == "D/L") ++counts.Download;
        }
    }
}

std::string BlackListMarksQuestion(int count) {
    return "You have marked" + NumberText(count) + " sender" + Plural(count, "", "s") + " to be blacklisted.\r\n\r\n" +
           "Do you want to blacklist " + Plural(count, "this sender ", "these senders ") +
           " and remove the messages from the server now?";
}

std::string DownloadMarksQuestion(int count) {
    return "You have marked" + NumberText(count) + " message" + Plural(count, "", "s") +
           " to DOWNLOAD from the server.\r\n\r\nQuit anyway?";
}

std::string DeleteMarksQuestion(int count) {
    return "You have marked" + NumberText(count) + " message" + Plural(count, "", "s") +
           " to delete from the server.\r\n\r\nDo you want to delete " + Plural(count, "this message", "these messages") +
           " now?";
}

std::string UnsentMessagesReminder(int count) {
    return "Reminder.\r\nYou have" + NumberText(count) + " unsent message" + Plural(count, "", "s") +
           " in the OutBox.\r\n\r\nQuit anyway?";
}

int TestPendingMarks(int quitting) {
    if (HeadersFetched == 0) return 1;
    const UINT question = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;

    PendingMarkCounts counts = CountBlackListMarks(HeaderLists.MainHeaderGrid);
    // Yes to the black list question also answers the delete question.
    int blacklistConfirmed = 0;
    if (counts.BlackList > 0 &&
        ShowMessage(BlackListMarksQuestion(counts.BlackList), question, ProgramTitle, MainWindow) == IDYES) {
        blacklistConfirmed = 1;
        BlacklistMarkedSenders(blacklistConfirmed);
    }

    // Counted only now, so that the figures reflect whatever the black list step did to the rows.
    CountTransferMarks(HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid, counts);
    if (counts.Download > 0) {
        if (ShowMessage({.text = DownloadMarksQuestion(counts.Download), .flags = question, .caption = ProgramTitle,
                         .owner = MainWindow, .CenterNextMessage = 1}) != IDYES)
            return 0;
    }
    if (counts.Delete > 0) {
        // Stays Yes when the black list was confirmed, so 3 such senders are dealt with after one
        // question, not two.
        int answer = IDYES;
        if (blacklistConfirmed == 0)
            answer = ShowMessage(DeleteMarksQuestion(counts.Delete), MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL,
                                 ProgramTitle, MainWindow);
        PumpMessages(5);
        if (answer == IDYES) {
            DeleteMarkedOnServer({.DeleteConfirmed = 1, .CheckAgainAnswer = -1});
            // POP3 numbers messages afresh in the next session, so after a deletion the listed
            // headers no longer match; the header count and the session's account are therefore
            // reset.
            ServerHeaderCount = 0;
            Pop3.SessionAccount = -1;
        } else if (answer == IDCANCEL) {
            // Cancel stays; No falls through, so the messages remain on the server and the caller
            // goes on.
            return 0;
        }
    }

    if (quitting) {
        const int unsent = CountOutboxMessages();
        if (unsent > 0) {
            if (ShowMessage({.text = UnsentMessagesReminder(unsent), .flags = MB_YESNO | MB_ICONQUESTION,
                             .caption = ProgramTitle, .owner = MainWindow, .CenterNextMessage = 1}) != IDYES) {
                // The mailbox window lists this folder next.
                AppPaths.CurrentMailboxFolder = ProgramFolder + "om_data\\mailbox\\outbox\\";
                return 0;
            }
        }
    }
    return 1;
}
