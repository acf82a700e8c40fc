#pragma once
// The Find and the Find and Replace dialogs over the compose editor (control 4900). Both search
// forward without regard to case, select each match and report the end of the text instead of
// wrapping round; they share the search text, and keep positions of their own for the whole run.
#include <windows.h>
#include <string>

#include "compose/find_steps.h"

struct FindReplaceMemory {
    std::string LastFindText;     // the search text last used in either dialog
    std::string LastReplaceText;  // the replacement last taken by Replace or All...
    FindMemory find;              // the Find dialog's
    FindMemory replace;           // the Find and Replace dialog's
    int ReplaceMatchSelected = 0; // a match of the replace dialog is selected and may be replaced
    // The pauses after a match (100 ms Find, 50 ms Replace) that let the user see it; the
    // benchmark turns them off to time the searching alone.
    bool pauses = true;
};
extern FindReplaceMemory FindReplace;

// The dialogs' controls.
namespace FindId {
enum : int {
    FindButton = 9101, FindDone = 9102, FindLabel = 9105, FindField = 9108,
    ReplaceFind = 9201, ReplaceButton = 9202, ReplaceAll = 9203, ReplaceDone = 9204,
    ReplaceFindLabel = 9207, ReplaceLabel = 9208, ReplaceFindField = 9211, ReplaceField = 9212,
};
}

// One search step of the open Find dialog `dlg`, and the steps of the open Find and Replace
// dialog: its search, the Replace button and the All... button.
void FindNextInEditor(HWND dlg);
void FindNextForReplace(HWND dlg);
void ReplaceInEditor(HWND dlg);
void ReplaceAllInEditor(HWND dlg);
