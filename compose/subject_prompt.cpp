#include "compose/subject_prompt.h"

void (*SubjectPromptStandIn)(HWND owner) = nullptr;

void PromptChangeSubject(HWND owner) {
    if (SubjectPromptStandIn) SubjectPromptStandIn(owner);
}
