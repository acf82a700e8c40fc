#pragma once
#include <windows.h>
#include <string>

// What the caller wants the note pad to show; the note pad only reads it.
struct NotePadRequestFields {
    std::string FilePath;    // the file to open; blanks and double quotes around it are ignored
    std::string SearchText;  // found at once when not empty
    int SearchUp = 0;        // non-zero: the last occurrence is found, else the first
};
extern NotePadRequestFields NotePadRequest;

// The note pad over the owner, run modally; returns when it closes. For now it shows the file
// read-only.
void ShowNotePad(HWND owner);
