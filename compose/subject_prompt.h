#pragma once
// The one-line prompts of the compose side: the subject, a stored message's new subject, and the
// original sender's name. Each runs modally over its owner.
#include <windows.h>

// Subject of OutgoingMessage = the entered text, empty after Cancel or Escape.
void PromptSubject(HWND owner);
// Subject of OutgoingMessage = the entered text, empty after Cancel, unchanged after Escape.
void PromptChangeSubject(HWND owner);
// YourName = the entered name, empty after Cancel or Escape.
void AskOriginalSenderName(HWND owner);

// Until the dialogs are built they do what this says (tests set it); null leaves the subject as
// it was, as Esc does.
extern void (*SubjectPromptStandIn)(HWND owner);
