#include "compose/compose_commands.h"

#include "mailbox/compose_form.h"

// These commands are still to come; until then each does nothing, apart from the editor size
// flag that the window's close keys read.
void AlignSelection(int) {}
void MakeSelectionBold() {}
void MakeSelectionItalic() {}
void MakeSelectionUnderlined() {}
void InsertLineBreak() {}
void InsertNoBreakSpace() {}
void InsertHorizontalRule() {}
void IndentSelection() {}
void MakeList() {}
void SwapSelectionCase() {}
void InsertConversion() {}
void InsertPicture() {}
void InsertSmiley() {}
void PickMessageFont() {}
void PickStationery() {}
void PickBackgroundMusic() {}
void PickBackgroundSound() {}
void PickMailMePicture() {}
void PickBlindCopyAddresses() {}
void AttachFiles() {}
void ShowFindDialog() {}
void ShowFindReplaceDialog() {}
void ImportTextFile() {}
void LoadLetterFile() {}
void PreviewInBrowser() {}
void RunWysiwygEditor() {}
void StartCalendar() {}
void RunProgramCommand() {}
void OpenNotesFile() {}
void OpenSendLog() {}
void OpenInboxFromCompose() {}
void OpenOutboxFromCompose() {}
void EditComposeTheme() {}
void RunTagLineCommand() {}
void CheckSpelling() {}
void RecordVoiceMessage() {}
void ReadComposeTextAloud() {}
void EnlargeEditor() { EditorEnlarged = 1; }
void RestoreEditorSize() { EditorEnlarged = 0; }
void CheckChangedScript(const std::string&, unsigned) {}
void SelectYourTextHere() {}
void ConfirmSenderNameChange() {}
void NormalizeTagLineField() {}
