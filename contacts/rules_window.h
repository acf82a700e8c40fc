#pragma once
// The "Rules" window: lists, adds, edits and deletes the message rules.
#include <windows.h>

struct RulesWindowRequest {
    // Set by the settings window's Message Rules button; Done clears it.
    int OpenRulesAfterSettings = 0;
};

// Modal over the owner; the rules file is read on opening and after every add or delete.
void ShowMessageRules(HWND owner, RulesWindowRequest& request);
