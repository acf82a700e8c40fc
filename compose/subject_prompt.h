#pragma once
#include <windows.h>

// The modal "Subject:" dialog over the owner for the subject of OutgoingMessage: OK stores the
// edited text, Cancel empties it, Esc leaves it as it was.
void PromptChangeSubject(HWND owner);

// Until the dialog is built it does what this says (tests set it); null leaves the subject as
// it was, as Esc does.
extern void (*SubjectPromptStandIn)(HWND owner);
