#pragma once
// The accounts list in the main window's upper corner (MainId::AccountsGrid): per account a check box
// for its Active flag, the number of messages waiting at the last count, and its title.
#include <windows.h>
#include <string>
#include <vector>
#include "egrid32pro.h"

// What the rest of the program sees of the list while the main window is open.
struct AccountsListState {
    HWND AccountsGrid = nullptr;
    // The account of the last click on a row (0 none).
    int ChosenAccount = 0;
    // Set while a click on a row is being dealt with; a click meanwhile does nothing.
    int AccountsGridBusy = 0;
};
extern AccountsListState AccountsList;

// The title column's width: narrower by the scroll bar when the accounts do not fit in the list's
// height (its inside, in pixels: the title row and 25 per account), where the list then shows its
// vertical scroll bar.
bool AccountsGridNeedsScrollBar(int listHeight, int accountCount);
int AccountsTitleColumnWidth(int menuColumnWidth, int listHeight, int accountCount, int scrollBarWidth);
// Removes what earlier versions put into a title (at most 30 characters): the mark "nocheck" in
// any case, and a leading record number ended by "-". True when the title changed (it is then
// trimmed).
bool TidyAccountTitle(std::string& title, int recordNumber);

// Sets the grid up and fills one row per record of the account file, writing tidied titles back.
// Returns 0.
int BuildAccountsGrid(HWND dialog, int controlId);
// A tick or clear in an account's box (column 1): its Active flag follows, in the record and
// AccountTable, except for an old hidden account, which cannot be made active here.
void StoreAccountActiveFlag(const GridNotifyRecord* record);
// A count of waiting messages into the account's row (nothing for a negative count).
void ShowAccountCount(int account, int count);
// The main window's clock (control MainId::Clock) as the title of the title column: the time of
// the last check.
void ShowCheckTime();

// What the list shows of the last count or check, kept across a rebuild of the list: each
// number with the POP3 server and log-in name of its account, and the title column's title.
struct ShownAccountCounts {
    struct Count {
        std::string pop3Server, logInName, number;
    };
    std::vector<Count> counts;
    std::string checkTime;  // empty while the title reads "Servers"
};
// Reads the list as it stands; the account file must still be the one the list was built from.
ShownAccountCounts TakeShownAccountCounts();
// Writes the numbers back into the rows of the accounts that are still there (wherever they
// have moved) and the time of the last check into the title.
void RestoreShownAccountCounts(const ShownAccountCounts& shown);
// The notifications of the grid are handled by AccountsGridClick (receive/check_commands.h).
