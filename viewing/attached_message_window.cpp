#include "viewing/attached_message_window.h"

void OpenAttachedMessageWindow(HWND) {}
