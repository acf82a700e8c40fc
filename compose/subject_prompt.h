#pragma once
// The one-line prompts of the compose side: the subject, a stored message's new subject, and the
// original sender's name. Each runs modally over its owner.
#include <windows.h>

// The prompts' controls: label, entry field, OK and Cancel of each.
namespace PromptId {
enum : int {
    SubjectLabel = 6601,
    SubjectField = 6604,
    SubjectOk = 6607,
    SubjectCancel = 6608,
    ChangeSubjectLabel = 6701,
    ChangeSubjectField = 6704,
    ChangeSubjectOk = 6707,
    ChangeSubjectCancel = 6708,
    NameLabel = 6801,
    NameField = 6804,
    NameOk = 6807,
    NameCancel = 6808,
};
}

// Shown when the subject prompt is confirmed blank, and when the name prompt is.
extern const char* const BlankSubjectWarning;
extern const char* const BlankNameWarning;

// Subject of OutgoingMessage = the entered text, empty after Cancel or Escape.
void PromptSubject(HWND owner);
// Subject of OutgoingMessage = the entered text, empty after Cancel, unchanged after Escape.
void PromptChangeSubject(HWND owner);
// YourName = the entered name, empty after Cancel or Escape.
void AskOriginalSenderName(HWND owner);
