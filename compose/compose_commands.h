#pragma once
// The compose window's editor, picker and tool commands, each run by its button, key or
// command search entry. Each acts on the compose window `dlg` and gives the editor the focus back.
#include <windows.h>
#include <string>

// Formatting of the selection and inserted markup.
void AlignSelection(HWND dlg, int withDialog);  // 0: reformat the selection without the dialog
void MakeSelectionBold(HWND dlg);
void MakeSelectionItalic(HWND dlg);
void MakeSelectionUnderlined(HWND dlg);
void InsertLineBreak(HWND dlg);
void InsertNoBreakSpace(HWND dlg);
void InsertHorizontalRule(HWND dlg);
void IndentSelection(HWND dlg);
void MakeList(HWND dlg);
void SwapSelectionCase(HWND dlg);
void InsertConversion(HWND dlg);
void InsertPicture(HWND dlg);
void InsertSmiley(HWND dlg);

// Pickers of the theme's media and of the message's extras.
void PickMessageFont(HWND dlg);
void PickStationery(HWND dlg);
void PickBackgroundMusic(HWND dlg);
void PickBackgroundSound(HWND dlg);
void PickMailMePicture(HWND dlg);
void PickBlindCopyAddresses(HWND dlg);
void AttachFiles(HWND dlg);

// Find and replace.
void ShowFindDialog(HWND dlg);
void ShowFindReplaceDialog(HWND dlg);

// Files, previews and outside programs.
void ImportTextFile(HWND dlg);
void LoadLetterFile(HWND dlg);
void PreviewInBrowser(HWND dlg);
void RunWysiwygEditor(HWND dlg);
void StartCalendar(HWND dlg);
void RunProgramCommand(HWND dlg);
void OpenNotesFile(HWND dlg);
void OpenSendLog(HWND dlg);
void OpenInboxFromCompose(HWND dlg);
void OpenOutboxFromCompose(HWND dlg);
void EditComposeTheme(HWND dlg);
void RunTagLineCommand(HWND dlg);
void CheckSpelling(HWND dlg);
void RecordVoiceMessage(HWND dlg);
void ReadComposeTextAloud(HWND dlg);

// The enlarged editor over the address area, and back (the state's EditorEnlarged tells which).
void EnlargeEditor(HWND dlg);
void RestoreEditorSize(HWND dlg);

// The send commands call it once the text went out or was stored: closing then asks nothing
// until the text changes again. The window keeps the text (compose_window.cpp).
void NoteComposeTextSent(HWND dlg);

// Checks of the editor's text and the sender fields.
void CheckChangedScript(HWND dlg, const std::string& numberedText, unsigned checksum);
void SelectYourTextHere(HWND dlg);
void ConfirmSenderNameChange(HWND dlg);
void NormalizeTagLineField(HWND dlg);
