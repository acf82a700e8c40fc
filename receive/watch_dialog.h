#pragma once
// The "Watch" dialog: the watched words, the alert options, the sound and the pause, asked before
// the mail watch starts.
#include <windows.h>
#include "receive/watch_rules.h"

namespace WatchDialogId {
constexpr int Words1 = 4311, Words2 = 4312, Words3 = 4313, Pause = 4314;
constexpr int AnyText = 4306, DoNotPopUp = 4308, Sound = 4304;
constexpr int File = 4319, Start = 4320, Cancel = 4321, Clear1 = 4322, Clear2 = 4323, Clear3 = 4324;
constexpr int PausePlus = 4317, PauseMinus = 4318;
}  // namespace WatchDialogId

struct WatchDialogRequest {
    WatchDialogFields fields;  // the words of the run and the [Watch] settings
};
struct WatchDialogOutcome {
    // Start: settled as WatchStartOptions says. Cancel or Esc: the fields as they stood.
    WatchDialogFields fields;
    bool started = false;
};
WatchDialogOutcome ShowWatchDialog(HWND owner, const WatchDialogRequest& request);
