#pragma once
// Rich edit controls that hold objects (pictures and other inserted objects): the program's
// object callback with its storage and context menu, the menu's object verbs, and moving texts
// through the clipboard.
#include <windows.h>
#include <richedit.h>
#include <string>

// Gives a rich edit control the object callback (pictures, context menu); the control's answer,
// non-zero on success.
LRESULT InstallRichEditOleCallback(HWND richEdit);

// The context menu's commands; a dialog holding the control maps them to the control
// (RunRichEditMenuCommand does).
namespace RichEditMenu {
enum : int { Undo = 1030, Cut = 1032, Copy = 1033, Paste = 1034, Delete = 1035, SelectAll = 1036, FirstVerb = 2001 };
}

// The context menu for the control: the selected object's verbs (from 2001) when there is one,
// then "&Undo", "Cut", "Copy", "&Paste", "Delete" and "Select &all", each greyed when it cannot act.
// The caller destroys the menu.
HMENU BuildRichEditContextMenu(HWND richEdit, IOleObject* selectedObject, const CHARRANGE& selection);

// Runs a context menu command on the control: true when the id is one of the menu's.
bool RunRichEditMenuCommand(HWND richEdit, int id);

// Runs verb `verbIndex` of the object selected in the control; nothing when none is selected.
void DoSelectedObjectVerb(HWND richEdit, int verbIndex);

// The clipboard's text into `text` ("" when it holds none): 1, or 0 with `text` unchanged when the
// clipboard could not be opened.
int GetClipboardText(std::string& text);
// Replaces the clipboard's contents with the text; 0 in every case.
int SetClipboardText(const std::string& text);
// Puts the text in place of the control's selection, as one step that Undo takes back, and gives
// the control the focus; the clipboard is left as it is. Returns 1.
int PasteTextIntoControl(HWND control, const std::string& text);
