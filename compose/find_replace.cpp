/*
 * Runs the Find and the Find and Replace dialogs through one dialog procedure and carries out
 * their searches in the compose editor. SearchStep gets the next match from FindStep, selects it
 * and notes it in the dialog's state. ReplaceInEditor pastes over the selected match and searches
 * on, and ReplaceAllInEditor repeats that until a search fails. FindReplace keeps texts, positions
 * and the match flag between dialogs, while FindDialogState lasts for one. During Replace All a
 * ReplaceAllScan answers the searches and has to follow each paste exactly.
 */
#include "compose/find_replace.h"

#include <richedit.h>

#include <optional>

#include "base/paths.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/rich_edit.h"

FindReplaceMemory FindReplace;

namespace {

using namespace FindId;

constexpr WORD CmdEnter = 9109;  // Enter: the search step from either field

struct FindDialogState {
    HWND compose = nullptr;
    bool replacing = false;
    std::optional<ReplaceAllScan> scan;  // while All... runs: its searches read no text
    std::optional<FindStepResult> match;  // selected by this dialog's last step
};

FindDialogState& StateOf(HWND dlg) { return *WindowState<FindDialogState>(dlg); }
HWND EditorOf(HWND dlg) { return GetDlgItem(StateOf(dlg).compose, ComposeId::Editor); }

std::string EditorText(HWND editor) {
    // The extra byte takes the terminating null, which the returned count leaves out, so the
    // resize drops it again.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(editor)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(editor, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The step both dialogs share; true when a match was selected.
bool SearchStep(HWND dlg, int fieldId, FindMemory& memory, size_t advance, DWORD pauseMs) {
    FindReplace.LastFindText = ControlText(dlg, fieldId);
    HWND editor = EditorOf(dlg);
    // A reference into the compose window's state, because FindStep both reads and changes the
    // flag.
    int& fromStart = ComposeOf(StateOf(dlg).compose).FindFromStart;
    std::optional<ReplaceAllScan>& scan = StateOf(dlg).scan;
    // With a scan, length and matches come from its copy; without one, each step reads the
    // editor's whole text.
    const FindStepResult step =
        scan ? FindStep(memory, fromStart, FindReplace.LastFindText, scan->Length(),
                        [&](const std::string& needle, size_t from) {
                            // A start before the end of the last replacement lies in text the copy
                            // no longer describes.
                            if (!scan->Covers(from)) scan->Reset(EditorText(editor));
                            return scan->Find(needle, from);
                        }, advance)
             : FindStep(memory, fromStart, FindReplace.LastFindText, EditorText(editor), advance);
    // Cleared before the early return too, so that ReplaceInEditor cannot take an older match for
    // the present one.
    StateOf(dlg).match.reset();
    if (!step.searched) return false;
    if (!step.found) {
        ShowMessage("Searched to end of text.", MB_ICONINFORMATION, ProgramTitle, dlg);
    } else {
        StateOf(dlg).match = step;
        // The end is exclusive: a match at 10 of length 4 selects 10 to 14.
        CHARRANGE range{static_cast<LONG>(step.start), static_cast<LONG>(step.start + step.length)};
        SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        SendMessageA(editor, EM_SCROLLCARET, 0, 0);
        if (FindReplace.pauses) Sleep(pauseMs);
    }
    SetFocus(GetDlgItem(dlg, fieldId));
    return step.found;
}

void Close(HWND dlg) { CloseWindowFromTable(dlg, 0); }

// Enter runs the search step from a field and presses a focused button.
void EnterKey(HWND dlg) {
    HWND focus = GetFocus();
    // Focus on nothing, or on a window that is not a direct child, counts as 0 and searches as
    // well.
    const int id = focus && GetParent(focus) == dlg ? GetDlgCtrlID(focus) : 0;
    if (id == FindField || id == ReplaceFindField || id == ReplaceField || id == 0) {
        RunCommand(dlg, StateOf(dlg).replacing ? ReplaceFind : FindButton);
    } else {
        RunCommand(dlg, id);
    }
}

constexpr CommandRow kFindCommands[] = {
    {.id = FindButton, .tooltip = "Find text", .run = FindNextInEditor},
    {.id = FindDone, .tooltip = "Done, back to Reply/New window", .run = Close},
    {.id = CmdEnter, .key = VK_RETURN, .run = EnterKey},
};

constexpr CommandRow kReplaceCommands[] = {
    {.id = ReplaceFind, .tooltip = "Find text", .run = FindNextForReplace},
    {.id = ReplaceButton, .tooltip = "Replace with...", .run = ReplaceInEditor},
    {.id = ReplaceAll, .tooltip = "Replace all", .run = ReplaceAllInEditor},
    {.id = ReplaceDone, .tooltip = "Done, back to Reply/New window", .run = Close},
    {.id = CmdEnter, .key = VK_RETURN, .run = EnterKey},
};

constexpr ControlRow kFindControls[] = {
    {FindLabel, ControlKind::Label, "Find...", 10, 10, 36, 12, SS_RIGHT},
    {FindField, ControlKind::Edit, "", 48, 10, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {FindButton, ControlKind::DefaultButton, "Find", 180, 10, 38, 12},
    {FindDone, ControlKind::Button, "Done", 180, 27, 38, 12},
};

constexpr ControlRow kReplaceControls[] = {
    {ReplaceFindLabel, ControlKind::Label, "Find...", 10, 10, 36, 12, SS_RIGHT},
    {ReplaceFindField, ControlKind::Edit, "", 48, 10, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {ReplaceLabel, ControlKind::Label, "Replace...", 10, 25, 36, 12, SS_RIGHT},
    {ReplaceField, ControlKind::Edit, "", 48, 25, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {ReplaceFind, ControlKind::DefaultButton, "Find", 180, 10, 38, 12},
    {ReplaceButton, ControlKind::Button, "Replace", 180, 25, 38, 12},
    {ReplaceAll, ControlKind::Button, "All...", 180, 40, 38, 12},
    {ReplaceDone, ControlKind::Button, "Done", 10, 40, 38, 12},
};

std::string TooltipOf(std::span<const CommandRow> rows, int id) {
    for (const CommandRow& row : rows)
        if (row.id == id && row.tooltip) return row.tooltip;
    return "";
}

INT_PTR CALLBACK FindProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{FindField, FindField, FieldText, FieldBack},
                                                        {ReplaceFindField, ReplaceField, FieldText, FieldBack}});
    if (msg == WM_NOTIFY) {
        const bool replacing = StateOf(dlg).replacing;
        return AnswerTooltip(lParam, [replacing](int id) {
            return replacing ? TooltipOf(kReplaceCommands, id) : TooltipOf(kFindCommands, id);
        });
    }
    if (msg != WM_INITDIALOG) return FALSE;
    const bool replacing = reinterpret_cast<FindDialogState*>(lParam)->replacing;
    if (replacing) AddControls(dlg, kReplaceControls);
    else AddControls(dlg, kFindControls);
    // The Enter row has no tooltip text and no control of its own, so it is passed over.
    for (const CommandRow& row : replacing ? std::span<const CommandRow>(kReplaceCommands)
                                           : std::span<const CommandRow>(kFindCommands))
        if (row.tooltip) AddTooltip(dlg, row.id);
    const int field = replacing ? ReplaceFindField : FindField;
    SetDlgItemTextA(dlg, field, FindReplace.LastFindText.c_str());
    if (replacing) SetDlgItemTextA(dlg, ReplaceField, FindReplace.LastReplaceText.c_str());
    CenterWindow(dlg, 1);
    SetFocus(GetDlgItem(dlg, field));
    // The old search text is selected so that typing replaces it.
    if (!FindReplace.LastFindText.empty()) SendDlgItemMessageA(dlg, field, EM_SETSEL, 0, -1);
    return FALSE;
}

void RunFindDialog(HWND compose, bool replacing) {
    // The search steps reach the editor and FindFromStart through this state, so without it there
    // is no dialog to run.
    if (WindowState<ComposeState>(compose) == nullptr) return;
    // Makes the first step start at the top, whatever position the dialog's FindMemory still
    // holds.
    ComposeOf(compose).FindFromStart = 1;
    FindDialogState state{compose, replacing};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const WindowShape shape{{replacing ? "Find and Replace" : "Find", 0, 0, 225, replacing ? 62 : 50, style, 0, true},
                            FindProc,
                            replacing ? std::span<const CommandRow>(kReplaceCommands) : std::span<const CommandRow>(kFindCommands)};
    RunModalWindow(compose, shape, state);
}

}  // namespace

// An advance of 1 finds overlapping matches: "aa" in "aaa" is found at 0 and then at 1.
void FindNextInEditor(HWND dlg) { SearchStep(dlg, FindField, FindReplace.find, 1, 100); }

// Records whether there is a match to replace. With a replacement of 5 characters, a match at 10
// sets the next position to 16, counted from 1, which is just behind the pasted text at 10 to 15.
void FindNextForReplace(HWND dlg) {
    FindReplace.ReplaceMatchSelected =
        SearchStep(dlg, ReplaceFindField, FindReplace.replace, FindReplace.LastReplaceText.size(), 50) ? 1 : 0;
}

// Without a selected match this only searches, so a first press can find and the next one replace.
void ReplaceInEditor(HWND dlg) {
    if (FindReplace.ReplaceMatchSelected) {
        FindReplace.LastReplaceText = ControlText(dlg, ReplaceField);
        HWND editor = EditorOf(dlg);
        std::optional<ReplaceAllScan>& scan = StateOf(dlg).scan;
        CHARRANGE before{}, after{};
        // The start of the selection before the paste, against which the caret is measured
        // afterwards.
        if (scan) SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&before));
        PasteTextIntoControl(editor, FindReplace.LastReplaceText);
        if (scan) {
            // Read anew unless the pasted text is the match this dialog selected, all of it: a
            // selection from before the dialog, or a replacement cut short by the text limit.
            SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&after));
            const std::optional<FindStepResult>& match = StateOf(dlg).match;
            const size_t length = FindReplace.LastReplaceText.size();
            // A match at 10 replaced by 5 characters leaves the caret at 15, a difference of 5,
            // and the scan may follow. A caret at 12 means only 2 went in, and the text is read
            // again. Replaced stands last because it changes the scan and may run only after the
            // other tests have passed.
            if (!match || after.cpMin - before.cpMin != static_cast<LONG>(length) ||
                !scan->Replaced(match->start, match->start + match->length, length))
                scan->Reset(EditorText(editor));
        }
    }
    // This search sets or clears ReplaceMatchSelected, which is what ends the loop of Replace All.
    FindNextForReplace(dlg);
}

void ReplaceAllInEditor(HWND dlg) {
    std::optional<ReplaceAllScan>& scan = StateOf(dlg).scan;
    // Must exist before the first search below, so that this one already runs on the copy.
    scan.emplace(EditorText(EditorOf(dlg)));
    if (!FindReplace.ReplaceMatchSelected) {
        // Read before the search, which adds the length of this text to the next position.
        FindReplace.LastReplaceText = ControlText(dlg, ReplaceField);
        FindNextForReplace(dlg);
    }
    while (FindReplace.ReplaceMatchSelected) ReplaceInEditor(dlg);
    // Later single steps read the editor itself again.
    scan.reset();
}

void ShowFindDialog(HWND dlg) { RunFindDialog(dlg, false); }
void ShowFindReplaceDialog(HWND dlg) { RunFindDialog(dlg, true); }
