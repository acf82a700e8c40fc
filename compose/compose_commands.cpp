#include "compose/compose_commands.h"

#include "compose/compose_form.h"

// These commands are still to come; until then each does nothing, apart from the editor size
// flag that the window's close keys read.
void PickMessageFont(HWND) {}
void PickStationery(HWND) {}
void PickBackgroundMusic(HWND) {}
void PickBackgroundSound(HWND) {}
void PickMailMePicture(HWND) {}
void PickBlindCopyAddresses(HWND) {}
void AttachFiles(HWND) {}
void LoadLetterFile(HWND) {}
void PreviewInBrowser(HWND) {}
void RunWysiwygEditor(HWND) {}
void OpenNotesFile(HWND) {}
void OpenSendLog(HWND) {}
void OpenOutboxFromCompose(HWND) {}
void EditComposeTheme(HWND) {}
void RunTagLineCommand(HWND) {}
void EnlargeEditor(HWND dlg) { ComposeOf(dlg).EditorEnlarged = 1; }
void RestoreEditorSize(HWND dlg) { ComposeOf(dlg).EditorEnlarged = 0; }
void ConfirmSenderNameChange(HWND) {}
void NormalizeTagLineField(HWND) {}
