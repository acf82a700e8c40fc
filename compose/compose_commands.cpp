#include "compose/compose_commands.h"

#include "compose/compose_form.h"

// These commands are still to come; until then each does nothing, apart from the editor size
// flag that the window's close keys read.
void AlignSelection(HWND, int) {}
void MakeSelectionBold(HWND) {}
void MakeSelectionItalic(HWND) {}
void MakeSelectionUnderlined(HWND) {}
void InsertLineBreak(HWND) {}
void InsertNoBreakSpace(HWND) {}
void InsertHorizontalRule(HWND) {}
void IndentSelection(HWND) {}
void MakeList(HWND) {}
void SwapSelectionCase(HWND) {}
void InsertConversion(HWND) {}
void InsertPicture(HWND) {}
void InsertSmiley(HWND) {}
void ShowFindDialog(HWND) {}
void ShowFindReplaceDialog(HWND) {}
void ImportTextFile(HWND) {}
void LoadLetterFile(HWND) {}
void RunWysiwygEditor(HWND) {}
void StartCalendar(HWND) {}
void RunProgramCommand(HWND) {}
void OpenInboxFromCompose(HWND) {}
void CheckSpelling(HWND) {}
void RecordVoiceMessage(HWND) {}
void ReadComposeTextAloud(HWND) {}
void EnlargeEditor(HWND dlg) { ComposeOf(dlg).EditorEnlarged = 1; }
void RestoreEditorSize(HWND dlg) { ComposeOf(dlg).EditorEnlarged = 0; }
void CheckChangedScript(HWND, const std::string&, unsigned) {}
void SelectYourTextHere(HWND) {}
