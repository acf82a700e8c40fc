#pragma once
#include <windows.h>
#include <string>

// Opens the attachment chosen in a viewer's attachment list (its name as listed) by its kind.
void OpenAttachment(HWND owner, const std::string& name);

// Until it is built it does what this says (tests set it); null does nothing.
extern void (*AttachmentStandIn)(HWND owner, const std::string& name);
