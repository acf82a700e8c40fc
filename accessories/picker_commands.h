#pragma once
// The file picker's commands: choosing (Select, Enter, Explore, the S column), leaving, the jump
// to a most-used folder, the folder tree, the type-ahead box, the grid's notifications and the
// file commands of the top row (Del, Copy, Move, Refresh, View, Thumbs).
#include <windows.h>

#include "egrid32pro.h"

void SelectPickedFile(HWND dlg);
void PickFileWithDialog(HWND dlg);
void JumpToUsedFolder(HWND dlg);
void CancelFilePicker(HWND dlg);
void ChooseWithEnter(HWND dlg);
void ToggleDelMark(HWND dlg);
void FolderTreeChanged(HWND dlg);
void PickerTypeAhead(HWND dlg);

void RecycleMarkedFiles(HWND dlg);
void CopyMarkedFiles(HWND dlg);
void MoveMarkedFiles(HWND dlg);
void RefreshSpeedReadFile(HWND dlg);
void ViewPickedFile(HWND dlg);
void ShowThumbnails(HWND dlg);

// One notification of the grid; 1 for a handled header click, else 0.
LRESULT PickerGridNotify(HWND dlg, const GridNotifyRecord& record);
