#pragma once
// The commands of the preview window's buttons, keys and command search. Each acts on the open
// preview window (Viewing.PreviewWindow) and its request; the guarded ones do nothing while a
// preview is busy.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"

void PreviewDone();
void GoUp();
void GoDown();
void MarkGoUp();
void MarkGoDown();
void MarkDone();
void OpenInDefaultMailer();
void ShowMessageSource();
void QuickReply();
void PrintFromPreview();
void OpenNotesFromPreview();
void ExploreSaveFolder();
void ChoosePreviewFont();
void OpenHelpPage();
// Esc: as Done, letting a reading see its stop request first.
void ClosePreviewOnEsc();
// F12: reads the text area aloud unless a reading is on.
void SpeakPreviewText();

// True while a preview's text or page is built or the message is handed to another program.
bool PreviewIsBusy();

// The source copy, in the program folder.
std::string SourceCopyPath();

// Writes the working copy of CurrentMessage to MailerMessagePath (attached_folder.h) and has the
// shell open it, telling a failure over the owner; PreviewBusy is set meanwhile.
// OpenInDefaultMailer copies the raw text into the working copy first; the attached-message window
// calls this directly.
void OpenWorkingCopyInMailer(HWND owner);

// Texts told by the commands.
constexpr const char* MailerFailedText = "Can't run viewer with .EML file";
