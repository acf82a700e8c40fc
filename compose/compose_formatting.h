#pragma once
// What the compose window's editor commands share: the editor's selection, the question for
// one, putting markup in its place and handing the editor the focus back.
#include <windows.h>
#include <string>

// The compose window's editor.
HWND ComposeEditor(HWND dlg);
// The selected text of the editor (a line break counts as CR LF).
std::string EditorSelectionText(HWND dlg);
// True when text is selected; else says "Select (hi-light) some text, please..." and gives false.
bool RequireEditorSelection(HWND dlg);
// Puts the text in place of the selection (at the caret when none), as one undo step; the
// clipboard is left alone.
void PasteIntoEditor(HWND dlg, const std::string& text);
// The compose window to the front and the editor focused.
void FocusComposeEditor(HWND dlg);

extern const char* const SelectSomeTextText;
