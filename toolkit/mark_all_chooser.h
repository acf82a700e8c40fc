#pragma once
// The mark-all chooser of the lists: "MARK ALL", "UN-MARK ALL" or "Cancel".
#include <windows.h>
#include <string>

// The chooser's answer. MARK ALL sets ChoiceMade to 1 and MarkAllChoice to "check", UN-MARK ALL
// to 1 and "uncheck"; Cancel (or Esc) sets ChoiceMade to 0 and leaves MarkAllChoice as it was.
struct MarkAllAnswer {
    int ChoiceMade = 0;
    std::string MarkAllChoice;
};

// Modal over the owner; returns ChoiceMade.
int ChooseMarkAll(HWND owner, MarkAllAnswer& answer);

// Its buttons.
constexpr int IdMarkAll = 5203, IdUnmarkAll = 5204, IdMarkAllCancel = 5205;
