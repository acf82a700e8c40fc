#pragma once
// The file picker and manager: the program's own file dialog, which lists a folder's files with
// their picture sizes and sizes in KB, previews pictures and sounds, and copies, moves, deletes
// and views files.
#include <windows.h>

#include "accessories/picker_window.h"

// Runs the picker modally over the owner. ".zip" files are always listed. A file is chosen with
// Select, the S column, Enter, a right click on a package (.cab, .imi, .imn, .imw) or Explore;
// Select counts the folder in om_pfolders.dat. FilePicker.LastChoice keeps the file chosen last.
FilePickerOutcome ShowFilePicker(HWND owner, const FilePickerRequest& request);
