#pragma once
#include <windows.h>

// Registers the XPBUTTON window class; the class atom, 0 on failure.
ATOM RegisterXPButtonClass();
