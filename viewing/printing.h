#pragma once
#include <windows.h>
#include <string>

// The printer choice and plain-text printing of the viewer's text, over the owner.
void ChoosePrinter(HWND owner);

// Until it is built it does what this says (tests set it); null does nothing.
extern void (*PrintingStandIn)(HWND owner);
