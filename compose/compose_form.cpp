/*
 * Reads the compose window's controls into one WorkingThemeForm and passes it, with the state's
 * MessageTagLine, to one of two savers, so both kinds of save see the same fields.
 */
#include "compose/compose_form.h"

#include "themes/working_theme.h"

namespace {
WorkingThemeForm FormOf(HWND dlg) {
    using namespace ComposeId;
    WorkingThemeForm f;
    f.subject = ComposeFieldText(dlg, Subject);
    f.text = ComposeFieldText(dlg, Editor);
    // This is the tag line as it stands in its field; the message's own line goes to the savers
    // separately.
    f.tagLine = ComposeFieldText(dlg, TagLine);
    f.fromName = ComposeFieldText(dlg, FromName);
    f.signature = ComposeFieldText(dlg, Signature);
    f.fromAddress = ComposeFieldText(dlg, FromAddress);
    f.toNick = ComposeFieldText(dlg, ToNick);
    f.server = ComposeFieldText(dlg, Server);
    f.hello = ComposeFieldText(dlg, Hello);
    f.re = ComposeFieldText(dlg, Re);
    f.bye = ComposeFieldText(dlg, Bye);
    f.logChecked = IsDlgButtonChecked(dlg, LogCheck) == BST_CHECKED;
    return f;
}
}  // namespace

void SaveComposeWorkingTheme(HWND dlg) { SaveWorkingTheme(FormOf(dlg), ComposeOf(dlg).MessageTagLine); }

void SaveComposeWorkingThemeAndSender(HWND dlg) {
    SaveWorkingThemeAndSender(FormOf(dlg), ComposeOf(dlg).MessageTagLine);
}
