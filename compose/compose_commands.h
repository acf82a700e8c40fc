#pragma once
// The compose window's editor, picker and tool commands, each run by its button, key or
// command search entry. They act on ComposeWindow and give the editor the focus back.
#include <string>

// Formatting of the selection and inserted markup.
void AlignSelection(int withDialog);  // 0: reformat the selection without the dialog
void MakeSelectionBold();
void MakeSelectionItalic();
void MakeSelectionUnderlined();
void InsertLineBreak();
void InsertNoBreakSpace();
void InsertHorizontalRule();
void IndentSelection();
void MakeList();
void SwapSelectionCase();
void InsertConversion();
void InsertPicture();
void InsertSmiley();

// Pickers of the theme's media and of the message's extras.
void PickMessageFont();
void PickStationery();
void PickBackgroundMusic();
void PickBackgroundSound();
void PickMailMePicture();
void PickBlindCopyAddresses();
void AttachFiles();

// Find and replace.
void ShowFindDialog();
void ShowFindReplaceDialog();

// Files, previews and outside programs.
void ImportTextFile();
void LoadLetterFile();
void PreviewInBrowser();
void RunWysiwygEditor();
void StartCalendar();
void RunProgramCommand();
void OpenNotesFile();
void OpenSendLog();
void OpenInboxFromCompose();
void OpenOutboxFromCompose();
void EditComposeTheme();
void RunTagLineCommand();
void CheckSpelling();
void RecordVoiceMessage();
void ReadComposeTextAloud();

// The enlarged editor over the address area, and back (EditorEnlarged tells which).
void EnlargeEditor();
void RestoreEditorSize();

// The send commands call it once the text went out or was stored: closing then asks nothing
// until the text changes again. The window keeps the text (compose_window.cpp).
void NoteComposeTextSent();

// Checks of the editor's text and the sender fields.
void CheckChangedScript(const std::string& numberedText, unsigned checksum);
void SelectYourTextHere();
void ConfirmSenderNameChange();
void NormalizeTagLineField();
