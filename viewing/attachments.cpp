#include "viewing/attachments.h"

void (*AttachmentStandIn)(HWND owner, const std::string& name) = nullptr;

void OpenAttachment(HWND owner, const std::string& name) {
    if (AttachmentStandIn) AttachmentStandIn(owner, name);
}
