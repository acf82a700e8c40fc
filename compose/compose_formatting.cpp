/*
 * Turns the editor's selection into markup. The commands that need a selection first check for
 * one, then read its text, build the replacement and paste it over the selection; the fixed
 * insertions paste straight away. Each command ends by focusing the editor, even when nothing was
 * selected or a dialog was cancelled.
 */
#include "compose/compose_formatting.h"

#include <richedit.h>

#include "base/paths.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/format_dialogs.h"
#include "compose/format_markup.h"
#include "toolkit/color_text.h"
#include "toolkit/message_box.h"
#include "toolkit/rich_edit.h"

const char* const SelectSomeTextText = "Select (hi-light) some text, please...";

HWND ComposeEditor(HWND dlg) { return GetDlgItem(dlg, ComposeId::Editor); }

std::string EditorSelectionText(HWND dlg) {
    HWND editor = ComposeEditor(dlg);
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    if (range.cpMax <= range.cpMin) return "";
    // EM_GETSELTEXT also writes a closing NUL, so the buffer is one longer than the range: a
    // selection from 5 to 9 gets 5 bytes.
    std::string text(static_cast<size_t>(range.cpMax - range.cpMin) + 1, '\0');
    const LRESULT got = SendMessageA(editor, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    // The control returns the count without the NUL, so this cuts the NUL off and leaves an empty
    // text when nothing was copied.
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

bool RequireEditorSelection(HWND dlg) {
    CHARRANGE range{};
    SendMessageA(ComposeEditor(dlg), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    if (range.cpMax > range.cpMin) return true;
    ShowMessage(SelectSomeTextText, MB_ICONQUESTION, ProgramTitle, dlg);
    return false;
}

void PasteIntoEditor(HWND dlg, const std::string& text) { PasteTextIntoControl(ComposeEditor(dlg), text); }

void FocusComposeEditor(HWND dlg) {
    SetForegroundWindow(dlg);
    SetFocus(ComposeEditor(dlg));
}

namespace {

void WrapSelection(HWND dlg, const char* tag) {
    // The selected text is read before the paste replaces it, and the paste relies on the
    // selection still being in place.
    if (RequireEditorSelection(dlg)) PasteIntoEditor(dlg, WrapInTag(tag, EditorSelectionText(dlg)));
    FocusComposeEditor(dlg);
}

void InsertFixed(HWND dlg, const char* text) {
    PasteIntoEditor(dlg, text);
    FocusComposeEditor(dlg);
}

}  // namespace

void MakeSelectionBold(HWND dlg) { WrapSelection(dlg, "b"); }
void MakeSelectionItalic(HWND dlg) { WrapSelection(dlg, "i"); }
void MakeSelectionUnderlined(HWND dlg) { WrapSelection(dlg, "u"); }
void InsertNoBreakSpace(HWND dlg) { InsertFixed(dlg, "&nbsp;"); }
void InsertLineBreak(HWND dlg) { InsertFixed(dlg, "<br />"); }
void InsertHorizontalRule(HWND dlg) { InsertFixed(dlg, "<hr>"); }

void AlignSelection(HWND dlg, int withDialog) {
    if (RequireEditorSelection(dlg)) {
        // Without the dialog the choice is fixed to Reformat, so this path cannot be cancelled.
        const int choice = withDialog ? ShowAlignTextDialog(dlg) : AlignChoiceValue::Reformat;
        if (choice != AlignChoiceValue::Cancel) PasteIntoEditor(dlg, AlignedText(choice, EditorSelectionText(dlg)));
    }
    FocusComposeEditor(dlg);
}

void IndentSelection(HWND dlg) {
    if (RequireEditorSelection(dlg)) {
        ShowBlockquoteDialog(dlg, BlockquoteStyle);
        if (BlockquoteStyle.OkFlag)
            PasteIntoEditor(dlg, BlockquoteText(EditorSelectionText(dlg), BlockquoteStyle.BorderFlag != 0,
                                                ColorToHex(BlockquoteStyle.Color), BlockquoteStyle.Width,
                                                BlockquoteStyle.Style));
    }
    FocusComposeEditor(dlg);
}

void MakeList(HWND dlg) {
    if (RequireEditorSelection(dlg)) {
        // ListStyle outlives the call, so a Chosen left from an earlier list is cleared first;
        // otherwise leaving the dialog without a choice could insert a list.
        ListStyle.Chosen = 0;
        ShowListDialog(dlg, ListStyle);
        if (ListStyle.Chosen) PasteIntoEditor(dlg, ListText(EditorSelectionText(dlg), ListStyle.Opening, ListStyle.Type));
    }
    FocusComposeEditor(dlg);
}
