/*
 * Forwards file picking to an installed function; without one, nothing is selected.
 */
#include "base/file_pick.h"

namespace {
FilePickCall Picker = nullptr;
}

void SetFilePicker(FilePickCall picker) { Picker = picker; }

FilePicked PickFile(HWND owner, const FilePick& pick) { return Picker ? Picker(owner, pick) : FilePicked{}; }
