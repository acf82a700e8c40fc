#pragma once
// The mark-all chooser of the lists; its answer is read from shared state afterwards.
#include <windows.h>
#include <string>

// The mark-all chooser of the lists: "MARK ALL", "UN-MARK ALL" or "Cancel". A choice sets
// ChoiceMade to 1 and MarkAllChoice to "check" or "uncheck"; Cancel (or Esc) sets ChoiceMade
// to 0 and leaves MarkAllChoice as it was, so callers test ChoiceMade first.
extern int ChoiceMade;
extern std::string MarkAllChoice;
void ChooseMarkAll(HWND owner);

// Its buttons.
constexpr int IdMarkAll = 5203, IdUnmarkAll = 5204, IdMarkAllCancel = 5205;
