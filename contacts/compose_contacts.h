#pragma once
// The compose window's photo box.
#include <windows.h>
#include <string>

// 1 only around the ShowComposePhoto call that shows a contact's own photo.
extern int SenderHasPhoto;

// Shows `photoPath`, or the default photo for an empty path, in the compose window's photo box
// `photoBox`, unless the DoNotShowPhoto option is on; false when it is (nothing shown).
bool ShowComposePhoto(HWND photoBox, const std::string& photoPath);
