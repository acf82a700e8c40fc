#pragma once
// The searchable list of a window's own commands (Ctrl+L).
#include "toolkit/dialog.h"
#include <windows.h>
#include <string>
#include <vector>

struct CommandSearchRequest {
    std::vector<std::string> CommandNames;  // "01 - Accounts": two digits, " - ", the caption
    std::vector<std::string> CommandKeys;   // the key beside each name, "" where there is none
    int CommandSearchChoice = 0;            // out: the chosen command's number, 0 when none
};

// Shows the "Search." popup over the owner, modal: typing narrows the list to the names holding
// the typed text; OK or Enter chooses the highlighted row (the first after every change of the
// filter), Cancel or Esc nothing. Returns CommandSearchChoice.
int ShowCommandSearch(HWND owner, CommandSearchRequest& request);

namespace CommandSearchId {
enum : int { Label = 3551, Filter = 3554, Grid = 3556, Ok = 3557, Cancel = 3558 };
}

// The Ctrl+L search over the rows (the window's own table) that have a caption: the chosen one
// runs as RunCommand would.
void RunCommandSearch(HWND window, std::span<const CommandRow> rows);
// The Ctrl+L entries and their keys, in table order.
CommandSearchRequest CommandSearchListOf(std::span<const CommandRow> rows);
