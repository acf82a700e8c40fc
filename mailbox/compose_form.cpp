#include "mailbox/compose_form.h"

#include "toolkit/dialog.h"

HWND ComposeWindow = nullptr;

int ComposeIsNewMessage = 0;
int ComposeBlankForm = 0;
int ComposeIsForward = 0;
std::string ForwardAttachmentPath;
int ForwardMode = 0;
std::string ForwardOriginalFile;
bool ForwardAsPage = false;

int EditorEnlarged = 0;
int ComposeClosed = 0;
std::string ComposeGreeting;
std::string ComposeSignatureBlock;
int FindFromStart = 0;
int LineNumberedView = 0;
unsigned LineNumberedChecksum = 0;
std::string ReplySecondAddress;
std::string MessageTagLine;

int SendNowBusy = 0;
int SendLaterUsed = 0;
int AnsweredFlag = 0;
int ComposePreviewMode = 0;

std::string ComposeFieldText(int id) { return ComposeWindow ? ControlText(ComposeWindow, id) : std::string(); }

void SetComposeFieldText(int id, const std::string& text) {
    if (ComposeWindow) SetDlgItemTextA(ComposeWindow, id, text.c_str());
}
