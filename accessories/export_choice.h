#pragma once
// The "EXPORT" chooser: seven ways of exporting a page or message, one click to pick.
#include <windows.h>

struct ExportChoiceRequest {
    int ExportChoice = 0;  // the earlier pick, kept when the user cancels
};
struct ExportChoiceOutcome {
    int ExportChoice = 0;  // 1 to 7 as the rows give them, or the earlier pick
    bool chosen = false;   // false after Cancel or Esc
};

// The rows' choice buttons and texts, and Cancel.
namespace ExportChoiceId {
enum : int {
    Heading = 9001,
    FirstText = 9002,   // 9002 to 9008, top to bottom
    FirstButton = 9010,
    Cancel = 9017,
};
}

// Runs the chooser modally over the owner.
ExportChoiceOutcome ShowExportChoice(HWND owner, const ExportChoiceRequest& request);
