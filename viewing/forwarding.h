#pragma once
#include <windows.h>
#include <string>

// Forwards the message being viewed through the compose window, as the user chooses.
void ForwardFromPreview(HWND owner);

// Until it is built it does what this says (tests set it); null does nothing.
extern void (*ForwardingStandIn)(HWND owner);
