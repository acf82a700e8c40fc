// The compose window's tag-line command and the handlers of its tag-line and sender-name fields.
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_texts.h"
#include "compose/tag_line_dialog.h"
#include "compose/tag_line_texts.h"
#include "send/outgoing_message.h"
#include "toolkit/message_box.h"

namespace {
constexpr UINT kQuestion = 292;  // Yes and No, question icon, No the default

void FocusEditor(HWND dlg) {
    if (HWND editor = GetDlgItem(dlg, ComposeId::Editor)) SetFocus(editor);
}
}  // namespace

void RunTagLineCommand(HWND dlg) {
    Settings.Name.YourTagLine = ComposeFieldText(dlg, ComposeId::TagLine);
    ShowTagLineDialog(dlg, {dlg});
    SetComposeFieldText(dlg, ComposeId::TagLine, Settings.Name.YourTagLine);
    FocusEditor(dlg);
}

void NormalizeTagLineField(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    s.MessageTagLine = WrapTagLine(ComposeFieldText(dlg, ComposeId::TagLine));
    SetComposeFieldText(dlg, ComposeId::TagLine, s.MessageTagLine);
}

void ConfirmSenderNameChange(HWND dlg) {
    // The question takes the focus from the field again: that second report is not handled.
    static bool running = false;
    if (running) return;
    running = true;
    std::string& name = OutgoingMessage.YourName;
    if (!name.empty()) {
        const SenderNameChange change = DecideSenderNameChange(name, ComposeFieldText(dlg, ComposeId::FromName));
        if (change.kind == SenderNameChange::TakeTyped) name = change.name;
        else if (change.kind == SenderNameChange::Ask &&
                 ShowMessage(SenderNameQuestion(name, change.name), kQuestion, ProgramTitle, dlg) == IDYES)
            name = change.name;
        SetComposeFieldText(dlg, ComposeId::FromName, name);
    }
    FocusEditor(dlg);
    running = false;
}
