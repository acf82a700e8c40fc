#include "compose/subject_prompt.h"

void (*SubjectPromptStandIn)(HWND owner) = nullptr;

void PromptSubject(HWND) {}
void PromptChangeSubject(HWND owner) {
    if (SubjectPromptStandIn) SubjectPromptStandIn(owner);
}
void AskOriginalSenderName(HWND) {}
