#include "receive/mail_watch.h"
#include "base/main_window_state.h"
#include "toolkit/dialog.h"

MailWatchState MailWatch;

void WatchButtonClick() {
    StartWatchMode();
    if (MainWindow) SetFocus(GetDlgItem(MainWindow, MainId::AccountsGrid));
}
void StartWatchMode() {}
void CloseWatchStatusWindow() {}
