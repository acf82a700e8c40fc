/*
 * Supplies the callbacks through which the attachment risk warning shows its box, sounds and stops
 * its alarm and keeps messages moving.
 */
#include "mailbox/attachment_warning.h"
#include "base/paths.h"
#include "base/sound.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

RiskWarningUi WindowRiskWarningUi(HWND owner) {
    RiskWarningUi ui;
    // The window handle is captured by value, so the callback stays usable after this function
    // returns.
    ui.showWarning = [owner](const std::string& text, bool centred) {
        ShowMessage({.text = text, .flags = MB_ICONEXCLAMATION, .caption = ProgramTitle, .owner = owner,
                     .CenterNextMessage = centred ? 1 : 0});
    };
    ui.startAlarm = [] { PlayEventSound("AlarmSound"); };
    ui.stopAlarm = [] {
        StopSound();
        CloseSound();
    };
    ui.pumpMessages = [] { PumpMessages(10); };
    // The viewers' step requests are filled in by the viewers.
    return ui;
}
