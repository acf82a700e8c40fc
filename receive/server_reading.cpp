/*
 * Fetches the message of the selected header row from its POP3 server and hands it to the
 * installed viewer, moving to a neighbouring row as long as the viewer asks for one.
 * OpenServerMessage drives the loop: TakeRow fills SelectedServerMessage, ReadServerMessage turns
 * that into CurrentMessage, a keep-alive thread runs while the viewer is open, and the viewer's
 * outcome picks the next row. LoadedServerMessage holds the last message as received, so a
 * repeated read can skip the network. The read's failure paths end in Fail, which drops both the
 * kept message and the session account.
 */
#include "receive/server_reading.h"
#include <mutex>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "decode/header_fields.h"
#include "text/text_util.h"
#include "egrid32pro.h"
#include "mailbox/current_message.h"
#include "receive/download.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "receive/server_headers.h"
#include "receive/server_reading_plan.h"
#include "receive/transfer_plan.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "mailbox/viewer_state.h"

LoadedServerMessageInfo LoadedServerMessage;

namespace {

MessageViewer g_viewer = nullptr;

// The header grid the selection is in and its row (0 when none).
struct SelectedRow {
    HWND grid = nullptr;
    int row = 0;
    bool known = false;
};

// The main grid wins when both grids have a current row. Row 0 means no selection, so callers test
// the row before they use the grid.
SelectedRow CurrentSelection() {
    if (HeaderLists.MainGridCurrentRow) return {HeaderLists.MainHeaderGrid, HeaderLists.MainGridCurrentRow, false};
    if (HeaderLists.KnownGridCurrentRow) return {HeaderLists.KnownHeaderGrid, HeaderLists.KnownGridCurrentRow, true};
    return {};
}

// The header values of a row become the selected message (its numbers only when they name one).
void TakeRow(HWND grid, int row) {
    SelectedServerMessageInfo& m = SelectedServerMessage;
    const int account = GridGetNumber(grid, 1, row), number = GridGetNumber(grid, 2, row);
    // A cell without a positive number leaves the earlier account or number standing, while the
    // text fields below are overwritten even when their cells are empty.
    if (account > 0) m.Account = account;
    if (number > 0) m.Number = number;
    const std::string priority = ansi::Trim(GridGetText(grid, 7, row));
    m.Priority = priority.empty() ? " " : priority;
    // As a click on the row labels it.
    m.PriorityLabel = PriorityLabel(priority);
    m.Sender = GridGetText(grid, 9, row);
    m.Subject = GridGetText(grid, 11, row);
    const std::string size = GridGetText(grid, 12, row);
    // The last two characters are cut off as the unit: "1,500 KB" becomes "1,500". A cell shorter
    // than two characters gives an empty size.
    m.SizeK = ansi::Trim(size.size() >= 2 ? size.substr(0, size.size() - 2) : std::string());
}

// The message as the check listed it: its size from the row, its unique id from the table.
ListedMessage ListedSelection(const SelectedRow& at) {
    ListedMessage m;
    m.Number = SelectedServerMessage.Number;
    // Octets is -1 when there is no grid to read the size from.
    m.Octets = at.grid ? OctetCountOf(GridGetText(at.grid, 17, at.row)) : -1;
    m.Uid = ServerMessageUid(SelectedServerMessage.Account, SelectedServerMessage.Number);
    return m;
}

// An account outside the table counts as 0 waiting messages, so the "less messages" test in
// ReadServerMessage cannot trip for it.
int ExpectedCount(int account) {
    return account >= 0 && account < static_cast<int>(WaitingCounts.size()) ? WaitingCounts[account] : 0;
}

// After any failure: no session for message commands, nothing kept.
bool Fail() {
    // Returns false so that a caller can clean up and report failure in one statement. Uid, Octets
    // and Account keep their old values, but Loaded 0 and SessionAccount -1 each suffice to make
    // KeptMessageFits refuse them.
    ClearCurrentMessage();
    LoadedServerMessage.Loaded = 0;
    LoadedServerMessage.Number = 0;
    LoadedServerMessage.Bytes.clear();
    Pop3.SessionAccount = -1;
    return false;
}

// Decides without asking the server. POP3 numbers messages anew in each session, so the number
// alone does not prove identity; the unique id and the octet count must match the header row's
// listing too.
bool KeptMessageFits(const ListedMessage& listed) {
    const LoadedServerMessageInfo& m = LoadedServerMessage;
    return m.Loaded && Pop3.SessionAccount != -1 && Pop3.SessionAccount == SelectedServerMessage.Account &&
           m.Account == SelectedServerMessage.Account && m.Number > 0 && m.Number == SelectedServerMessage.Number &&
           m.Uid == listed.Uid && m.Octets == listed.Octets;
}

// The session is ended first, then the reason stays in the progress window during the long wait
// before the window is hidden. Returns Fail's false, so ReadServerMessage can return this call
// directly.
bool ShowReceiveError(const std::string& reason) {
    Pop3Quit();
    SetMessageProgress(2, "Error while downloading.");
    PumpMessages(1);
    Pop3Wait(100);
    SetMessageProgress(3, reason);
    PumpMessages(1);
    Pop3Wait(5000);
    HideMessageProgress();
    PumpMessages(1);
    ShowNotConnected();
    return Fail();
}

// Ends the keep-alive thread and waits for it, the windows answering meanwhile: no NOOP goes
// out once the viewer has closed.
void EndKeepAlive(HANDLE thread) {
    // The flag is raised even without a thread handle; OpenServerMessage clears it again before it
    // starts the next thread.
    Pop3.KeepAliveStop = 1;
    if (!thread) return;
    const DWORD start = GetTickCount(), bound = static_cast<DWORD>(Pop3.TimeoutMs) + 2000;
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10
    // counts as 16 ms. The bound, the POP3 timeout plus two seconds, keeps a thread stuck in a
    // network call from holding up the windows for good.
    while (GetTickCount() - start < bound) {
        // Wakes when the thread ends, when window input arrives, or after 100 ms. In the last two
        // cases messages are pumped and the wait resumes.
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) break;
        PumpMessages(1);
    }
    CloseHandle(thread);
}

// The keep-alive of the server message on show, and how a reply from the preview ends its session.
HANDLE OpenKeepAlive = nullptr;
// The keep-alive ends before the session does, so the two do not compete for the connection.
// Clearing the handle matters because OpenServerMessage calls EndKeepAlive again after the viewer
// returns; it then finds null instead of a closed handle.
void EndSessionForReply() {
    EndKeepAlive(OpenKeepAlive);
    OpenKeepAlive = nullptr;
    Pop3Quit();
}

// A quick reply sent while the message was open: its download gets the replied mark.
void MarkReplied(int account, int number) {
    // The search begins at entry 1 and stops at the first match; without a match nothing changes.
    for (size_t i = 1; i < ServerMessageEntries.size(); ++i)
        if (ServerMessageEntries[i].Account == account && ServerMessageEntries[i].Number == number) {
            ServerMessageEntries[i].SavedToMailbox = 1;
            return;
        }
}

void Redraw(HWND grid) {
    if (grid) SendMessageA(grid, GM_REDRAW, 0, 0);
}

void FocusAccountsGrid() {
    if (MainWindow) SetFocus(GetDlgItem(MainWindow, MainId::AccountsGrid));
}

}  // namespace

// While no viewer is set, OpenServerMessage still reads the message, then takes an empty outcome
// and leaves its loop.
void SetServerMessageViewer(MessageViewer viewer) { g_viewer = viewer; }

// Works in stages, each of which can end in failure: reuse the kept copy, log in if needed,
// compare the message count, verify the listed message, then fetch it. The account and number come
// from SelectedServerMessage, so TakeRow must have run for the current row; the row itself
// supplies only the listed size.
bool ReadServerMessage() {
    const SelectedRow at = CurrentSelection();
    if (!at.row) return false;
    const int account = SelectedServerMessage.Account, number = SelectedServerMessage.Number;
    const ListedMessage listed = ListedSelection(at);

    if (KeptMessageFits(listed)) {
        // CurrentMessage is filled again from the kept bytes because the viewers may have changed
        // it since the last read.
        CurrentMessage.RawText = CurrentMessage.WorkingCopy = LoadedServerMessage.Bytes;
        CurrentMessage.ServerMessageLoaded = 1;
        if (ProgressWindows.MessageProgressOpen) HideMessageProgress();
        PumpMessages(1);
        return true;
    }
    // From here on the old copy no longer counts; Loaded returns to 1 only after a complete,
    // positive reply.
    LoadedServerMessage.Loaded = 0;

    bool login = false;
    // A log-in is needed when another account's session is current, and also when this account's
    // connection has closed or its dialogue has lost step, since a later reply could then be taken
    // for the wrong command's. The account is noted before the log-in succeeds; Fail resets it to
    // -1 if it does not.
    if (Pop3.SessionAccount != account) {
        Pop3.SessionAccount = account;
        login = true;
    } else if (!Pop3SessionIsOpen() || CurrentPop3Dialogue().OutOfStep()) {
        login = true;
    }
    if (login) {
        ShowPop3Progress();
        if (!Pop3Login(account)) {
            Pop3Quit();
            HidePop3Progress();
            return Fail();
        }
        HidePop3Progress();
    }

    const int expected = ExpectedCount(account);
    const int count = Pop3StatWithRetries(account, expected);
    // A negative count means that STAT failed, which is different from an empty mailbox.
    if (count < 0) {
        Pop3Quit();
        HidePop3Progress();
        return Fail();
    }
    // Fewer messages than the check counted means some have gone, so the row numbers may point at
    // other messages. With 12 expected, 11 stops here while 13 goes on, because new arrivals do
    // not by themselves invalidate the listing.
    if (count < expected) {
        ShowMessage(LessMessagesText(expected, count), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        Pop3Quit();
        HidePop3Progress();
        return Fail();
    }

    // Cleared before the window appears, so that a stop request left from an earlier download does
    // not end this one.
    ProgressWindows.MessageStopRequest = 0;
    ShowMessageProgress(1);
    SetMessageProgress(1, "Reading message #" + std::to_string(number));
    SetMessageProgress(2, ReadingSizeText(SelectedServerMessage.SizeK));
    PumpMessages(1);
    ClearCurrentMessage();
    SetProgressBar(ProgressWindows.MessageProgressWindow, 3906, 0);

    // The check's listing, then the whole RETR, as one exchange: the keep-alive never cuts in.
    bool connected, same = false;
    Pop3Reply reply;
    {
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        Pop3Dialogue& dialogue = CurrentPop3Dialogue();
        // Two separate answers: connected tells whether the exchange worked, same whether the
        // server still holds the listed message under this number. RETR goes out only when both
        // are true.
        connected = dialogue.VerifyOne(listed, same);
        if (connected && same) {
            Pop3Dialogue::Batch b;
            b.count = 1;
            b.mayPipeline = false;
            b.unstuff = true;
            b.command = [&](size_t) { return "RETR " + std::to_string(number); };
            b.multiLine = [](size_t) { return true; };
            // The text follows each rise of the percentage, starting with 0 because shown begins
            // at -1. The bar moves only in steps of at least 10: it is set at 10, stays put at 19
            // and moves again at 20.
            int shown = -1, barShown = 0;
            b.progress = [&](size_t, size_t bytes) {
                const int percentage = ReadingPercentage(bytes, SelectedServerMessage.SizeK);
                if (percentage <= shown) return;
                shown = percentage;
                SetMessageProgress(3, " " + std::to_string(percentage) + " %");
                if (percentage - barShown > 9) {
                    barShown = percentage;
                    SetProgressBar(ProgressWindows.MessageProgressWindow, 3906, percentage);
                }
            };
            // The reply is moved into the outer variable, because it is examined after the batch
            // and the lock are gone.
            b.reply = [&](size_t, Pop3Reply& r) {
                reply = std::move(r);
                return Pop3Dialogue::Step::Next;
            };
            connected = dialogue.RunBatch(b) && reply.whole;
        }
    }

    // Tested before connected, so that a download the user stopped is not reported as a receive
    // error.
    if (ProgressWindows.MessageStopRequest) {
        Pop3Quit();
        HideMessageProgress();
        PumpMessages(1);
        ShowNotConnected();
        return Fail();
    }
    // A reply cut off before its "." line is a failure, never a message.
    if (!connected) return ShowReceiveError(Pop3LastErrorText());
    // The connection worked, but the message under this number is no longer the listed one, so
    // nothing was fetched.
    if (!same) {
        HideMessageProgress();
        ShowMessage(MessageChangedText(number), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        Pop3Quit();
        return Fail();
    }
    if (!reply.Positive()) {
        HideMessageProgress();
        ShowMessage("Error: " + reply.status, MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        Pop3Quit();
        ShowNotConnected();
        return Fail();
    }

    // Set outright, because the running percentage can end short: a 3 K message only reaches about
    // 3 % at one K per cent.
    SetMessageProgress(3, "100 %");
    SetProgressBar(ProgressWindows.MessageProgressWindow, 3906, 100);
    ShowConnected();
    PumpMessages(1);
    LoadedServerMessage.Account = account;
    LoadedServerMessage.Number = number;
    LoadedServerMessage.Uid = listed.Uid;
    LoadedServerMessage.Octets = listed.Octets;
    // The received block becomes the kept copy, and both CurrentMessage texts are copies of it, so
    // edits in a viewer leave it intact. Loaded is set only after the fields that KeptMessageFits
    // compares.
    LoadedServerMessage.Bytes = std::move(reply.block);
    CurrentMessage.RawText = CurrentMessage.WorkingCopy = LoadedServerMessage.Bytes;
    CurrentMessage.ServerMessageLoaded = 1;
    LoadedServerMessage.Loaded = 1;
    Pop3.SessionAccount = account;
    HideMessageProgress();
    PumpMessages(1);
    return true;
}

// The windows keep answering during the waits, so another click could enter here again. The
// running flag turns such a call away, and each way out must reset it or no further message would
// open.
int OpenServerMessage(PreviewRequest request) {
    static bool running = false;
    if (running || Pop3WaitInProgress()) return 1;
    running = true;
    ViewerOutcome outcome;

    const SelectedRow at = CurrentSelection();
    HWND grid = at.grid;
    int row = at.row;
    if (!row || !grid) {
        running = false;
        return 1;
    }
    // A reference into HeaderLists: moving it below changes what CurrentSelection returns, so the
    // next ReadServerMessage takes the size from the new row.
    int& currentRow = at.known ? HeaderLists.KnownGridCurrentRow : HeaderLists.MainGridCurrentRow;
    const int rows = at.known ? HeaderLists.KnownGridRows : HeaderLists.MainGridRows;
    TakeRow(grid, row);

    for (;;) {
        if (!ReadServerMessage()) {
            ShowNotConnected();
            ClearCurrentMessage();
            LoadedServerMessage.ServerMessageOpen = 0;
            break;
        }
        ShowConnected();
        LoadedServerMessage.ServerMessageOpen = 1;
        // Must precede CreateThread, because the last EndKeepAlive left the flag at 1 and the new
        // thread could see it.
        Pop3.KeepAliveStop = 0;
        OpenKeepAlive = CreateThread(nullptr, 0, KeepAliveThread, nullptr, 0, nullptr);

        // A copy, so that MarkReplied names the message that was shown even if the selection
        // changes while the viewer is open.
        const SelectedServerMessageInfo shown = SelectedServerMessage;
        request.ViewedPriorityText = shown.PriorityLabel;
        request.ViewedFlagLetter = FileNameFlagFor(ansi::Trim(GridGetText(grid, 7, row)));
        CurrentMessage.Correspondent = shown.Sender;
        CurrentMessage.Subject = shown.Subject;
        CurrentFilePath.clear();
        request.ViewingServerMessage = 1;
        request.EndServerSession = EndSessionForReply;
        // A browser view's Up or Down opens the next message straight into the browser view.
        request.BrowserUp = outcome.BrowserUp;
        request.BrowserDown = outcome.BrowserDown;
        outcome = g_viewer ? g_viewer(MainWindow, request) : ViewerOutcome{};
        Viewing.PreviewShown = 0;

        // Does no waiting when a reply from the preview has already ended the thread, since the
        // handle is then null.
        EndKeepAlive(OpenKeepAlive);
        OpenKeepAlive = nullptr;
        LoadedServerMessage.ServerMessageOpen = 0;
        if (outcome.AnsweredFlag) MarkReplied(shown.Account, shown.Number);
        SetFocus(grid);
        // This only marks the row; no delete command goes to the server here.
        if (outcome.Delete) GridSetText(grid, 4, row, "Del");
        Redraw(grid);
        if (MainWindow) InvalidateRect(MainWindow, nullptr, FALSE);

        const bool up = outcome.PreviewUp || outcome.BrowserUp;
        const bool down = outcome.PreviewDown || outcome.BrowserDown;
        if (up || down) ResetSenderPhoto();
        // Gives 0 at either end of the list as well as when no move was asked, so Down on the last
        // row closes the view.
        const int next = NextViewedRow(up, down, row, rows);
        if (!next) break;
        // Row and grid selection move together, before TakeRow and the next read use them.
        row = currentRow = next;
        SendMessageA(grid, GM_SET_FOCUS_CELL, 9, row);
        Redraw(grid);
        TakeRow(grid, row);
    }

    // Reached after a failed read too, so the focus rests on the last row tried.
    SendMessageA(grid, GM_SET_FOCUS_CELL, 9, row);
    Redraw(HeaderLists.MainHeaderGrid);
    Redraw(HeaderLists.KnownHeaderGrid);
    PumpMessages(5);
    running = false;
    return 1;
}

void ViewServerMessage() { OpenServerMessage(); }

void ReplyToServerMessage() {
    PreviewRequest request;
    request.ReplyOnOpen = 1;
    OpenServerMessage(request);
}

void ForwardServerMessage() {
    PreviewRequest request;
    request.ForwardRequest = 1;
    OpenServerMessage(request);
}

INT_PTR ViewButtonClick(WPARAM wParam) {
    // The high word is the notification code; a button click has code 0, and other notifications
    // are ignored.
    if (HIWORD(wParam) != 0) return 1;
    ViewServerMessage();
    FocusAccountsGrid();
    return 1;
}

INT_PTR ReplyButtonClick(WPARAM wParam) {
    if (HIWORD(wParam) != 0) return 1;
    ReplyToServerMessage();
    FocusAccountsGrid();
    return 1;
}

INT_PTR ForwardButtonClick(WPARAM wParam) {
    if (HIWORD(wParam) != 0) return 1;
    ForwardServerMessage();
    FocusAccountsGrid();
    return 1;
}
