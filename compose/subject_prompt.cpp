#include "compose/subject_prompt.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "send/outgoing_message.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include <array>
#include <span>
#include <string>

const char* const BlankSubjectWarning =
    "A message without a Subject may be considered to be SPAM...\r\n\r\n"
    "If you want to add a Subject line later, then click the CANCEL button, please.";
const char* const BlankNameWarning = "Please complete the name of the original sender.";

namespace {

// What sets one prompt apart from the others, and the open prompt's state.
struct Prompt {
    int firstId;            // the dialog's ids run from firstId to firstId + 8
    const char* label;
    const char* blankWarning;  // shown when OK finds a blank entry; nullptr: nothing shown
    bool enterIsOk;         // Enter is a key of the dialog rather than the default button's
    bool escapeKeeps;       // Escape leaves the value as it was when the prompt opened
    std::string* value;
    std::span<const CommandRow> commands;
    std::string before = {};
};

Prompt& StateOf(HWND dlg) { return *WindowState<Prompt>(dlg); }
int FieldOf(const Prompt& p) { return p.firstId + 4; }

void Confirm(HWND dlg) {
    Prompt& p = StateOf(dlg);
    *p.value = ControlText(dlg, FieldOf(p));
    if (!ansi::Trim(*p.value).empty()) {
        CloseWindowFromTable(dlg, 1);
        return;
    }
    if (!p.blankWarning) return;
    ShowMessage(p.blankWarning, MB_ICONINFORMATION, ProgramTitle, dlg);
    SetFocus(GetDlgItem(dlg, FieldOf(p)));
}

// The Cancel button empties the value.
void CancelPrompt(HWND dlg) {
    StateOf(dlg).value->clear();
    CloseWindowFromTable(dlg, 0);
}

// Escape, the close box and Cancel from the keyboard: the value as it was, or empty.
void EscapePrompt(HWND dlg) {
    Prompt& p = StateOf(dlg);
    if (p.escapeKeeps) *p.value = p.before;
    else p.value->clear();
    CloseWindowFromTable(dlg, 0);
}

bool EnterIsOk(HWND dlg) { return StateOf(dlg).enterIsOk; }

// A prompt's commands for its ids.
constexpr std::array<CommandRow, 6> RowsOf(int first, WORD enterKey) {
    return {{
        {first + 7, nullptr, 0, 0, nullptr, nullptr, Confirm},
        {IDOK, nullptr, 0, 0, nullptr, nullptr, Confirm},
        {CmdCloseEnter, nullptr, enterKey, 0, nullptr, nullptr, Confirm, EnterIsOk},
        {first + 8, nullptr, 0, 0, nullptr, nullptr, CancelPrompt},
        {CmdClose, nullptr, VK_ESCAPE, 0, nullptr, nullptr, EscapePrompt},
        {IDCANCEL, nullptr, 0, 0, nullptr, nullptr, EscapePrompt},
    }};
}
constexpr auto kSubjectRows = RowsOf(6600, VK_RETURN);
constexpr auto kChangeSubjectRows = RowsOf(6700, 0);
constexpr auto kNameRows = RowsOf(6800, 0);

INT_PTR CALLBACK PromptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        const Prompt& p = *reinterpret_cast<Prompt*>(lParam);
        CenterWindow(dlg, 1);
        const ControlRow rows[] = {
            {p.firstId + 1, ControlKind::Label, p.label, 5, 2, 190, 10, SS_CENTER},
            {FieldOf(p), ControlKind::Edit, p.value->c_str(), 5, 13, 190, 13, ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP},
            {p.firstId + 8, ControlKind::Button, "Cancel", 69, 34, 31, 13},
            {p.firstId + 7, ControlKind::DefaultButton, "OK", 101, 34, 31, 13},
        };
        AddControls(dlg, rows);
        MoveCursorToButton(dlg, 113, 42, 1);
        SetFocus(GetDlgItem(dlg, FieldOf(p)));
        return FALSE;
    }
    if (IsControlColorMessage(msg)) {
        const Prompt* p = WindowState<Prompt>(dlg);
        if (!p) return FALSE;
        return AnswerControlColor(msg, wParam, lParam,
                                  {{p->firstId, p->firstId + 2, LabelText, LabelBack},
                                   {p->firstId + 3, p->firstId + 5, FieldText, FieldBack}});
    }
    return FALSE;
}

void Run(HWND owner, Prompt prompt) {
    prompt.before = *prompt.value;
    WindowShape shape;
    shape.frame = {"", 0, 0, 200, 56, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    shape.proc = PromptProc;
    shape.commands = prompt.commands;
    RunModalWindow(owner, shape, prompt);
}

}  // namespace

void PromptSubject(HWND owner) {
    Run(owner, {6600, "Subject:", BlankSubjectWarning, true, false, &OutgoingMessage.Subject, kSubjectRows});
}

void PromptChangeSubject(HWND owner) {
    Run(owner, {6700, "Subject:", nullptr, false, true, &OutgoingMessage.Subject, kChangeSubjectRows});
}

void AskOriginalSenderName(HWND owner) {
    Run(owner, {6800, "Name:", BlankNameWarning, false, false, &Settings.Name.YourName, kNameRows});
}
