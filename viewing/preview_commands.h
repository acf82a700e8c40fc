#pragma once
// The commands of the preview window's buttons, keys and command search. Each acts on the open
// preview window (Viewing.PreviewWindow); the guarded ones do nothing while a preview is busy.
#include <windows.h>
#include <string>

void PreviewDone();
void GoUp();
void GoDown();
void MarkGoUp();
void MarkGoDown();
void MarkDone();
void OpenInDefaultMailer();
void ShowMessageSource();
void SaveMessageToMailbox();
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

// The view fonts: `points` at the screen's vertical resolution, face, bold and italic of [View].
HFONT CreateViewFont();
HFONT CreateHeaderFont();
int FontHeightForPoints(int points, int pixelsPerInch);
int PointsForFontHeight(int height, int pixelsPerInch);

// The file handed to the default mail program and the source copy, in the program folder.
std::string MailerMessagePath();
std::string SourceCopyPath();

// Texts told by the commands.
constexpr const char* OutboxRefusedText = "You can not save a message in the OUTBOX";
constexpr const char* MailerFailedText = "Can't run viewer with .EML file";
constexpr const char* SaveFolderTitle = "Select INBOX folder to store the message.";
std::string CreateFolderQuestion(const std::string& folder);
