#include "compose/subject_prompt.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "send/outgoing_message.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include <string>

const char* const BlankSubjectWarning =
    "A message without a Subject may be considered to be SPAM...\r\n\r\n"
    "If you want to add a Subject line later, then click the CANCEL button, please.";
const char* const BlankNameWarning = "Please complete the name of the original sender.";

namespace {

// What sets one prompt apart from the others.
struct Prompt {
    int firstId;            // the dialog's ids run from firstId to firstId + 8
    const char* label;
    const char* blankWarning;  // shown when OK finds a blank entry; nullptr: nothing shown
    bool enterIsOk;         // Enter is a key of the dialog rather than the default button's
    bool escapeKeeps;       // Escape leaves the value as it was when the prompt opened
    std::string* value;
    std::string before = {};
};

Prompt* g_prompt = nullptr;  // the open prompt's

int FieldOf(const Prompt& p) { return p.firstId + 4; }
int OkOf(const Prompt& p) { return p.firstId + 7; }
int CancelOf(const Prompt& p) { return p.firstId + 8; }

void Build(HWND dlg, const Prompt& p) {
    CenterWindow(dlg, 1);
    AddLabel(dlg, p.firstId + 1, p.label, 5, 2, 190, 10, SS_CENTER);
    AddEdit(dlg, FieldOf(p), *p.value, ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, 5, 13, 190, 13);
    AddButton(dlg, CancelOf(p), "Cancel", 69, 34, 31, 13);
    AddButton(dlg, OkOf(p), "OK", 101, 34, 31, 13, true);
    if (p.enterIsOk)
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}, {VK_RETURN, CmdCloseEnter}});
    else
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
    MoveCursorToButton(dlg, 113, 42, 1);
    SetFocus(GetDlgItem(dlg, FieldOf(p)));
}

void Confirm(HWND dlg, Prompt& p) {
    *p.value = ControlText(dlg, FieldOf(p));
    if (!ansi::Trim(*p.value).empty()) {
        EndDialog(dlg, 1);
        return;
    }
    if (!p.blankWarning) return;
    ShowMessage(p.blankWarning, MB_ICONINFORMATION, ProgramTitle, dlg);
    SetFocus(GetDlgItem(dlg, FieldOf(p)));
}

INT_PTR CALLBACK PromptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Prompt& p = *g_prompt;
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{p.firstId, p.firstId + 2, LabelText, LabelBack},
                                   {p.firstId + 3, p.firstId + 5, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, p);
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const bool click = HIWORD(wParam) == BN_CLICKED;
        if (id == CmdScreenCapture) {
            CaptureDialog(dlg);
        } else if ((id == OkOf(p) && click) || id == IDOK || (id == CmdCloseEnter && p.enterIsOk)) {
            Confirm(dlg, p);
        } else if (id == CancelOf(p) && click) {
            p.value->clear();
            EndDialog(dlg, 0);
        } else if (id == CmdClose || id == IDCANCEL) {
            if (p.escapeKeeps) *p.value = p.before;
            else p.value->clear();
            EndDialog(dlg, 0);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    }
    return FALSE;
}

void Run(HWND owner, Prompt prompt) {
    prompt.before = *prompt.value;
    Prompt* outer = g_prompt;
    g_prompt = &prompt;
    DialogFrame frame{"", 0, 0, 200, 56, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, PromptProc, 0);
    g_prompt = outer;
}

}  // namespace

void PromptSubject(HWND owner) {
    Run(owner, {6600, "Subject:", BlankSubjectWarning, true, false, &OutgoingMessage.Subject});
}

void PromptChangeSubject(HWND owner) {
    Run(owner, {6700, "Subject:", nullptr, false, true, &OutgoingMessage.Subject});
}

void AskOriginalSenderName(HWND owner) {
    Run(owner, {6800, "Name:", BlankNameWarning, false, false, &Settings.Name.YourName});
}
