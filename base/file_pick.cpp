#include "base/file_pick.h"

namespace {
FilePicker Picker = nullptr;
}

void SetFilePicker(FilePicker picker) { Picker = picker; }

FilePicked PickFile(HWND owner, const FilePick& pick) { return Picker ? Picker(owner, pick) : FilePicked{}; }
