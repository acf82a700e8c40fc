#pragma once
// What the picture dialogs share: the picture's values for the run and the picker they open.
#include <windows.h>

#include "accessories/picker_window.h"
#include "compose/picture_markup.h"

// The picture dialog's values, kept for the run; the [Picture] settings seed them at the first
// Picture command and take them back after each.
extern PicturePropertiesRecord PictureProperties;

// The picker the picture commands open; tests answer it with their own (null for the file picker).
void SetPicturePicker(FilePickerOutcome (*picker)(HWND owner, const FilePickerRequest& request));
FilePickerOutcome PickPictureFile(HWND owner, const FilePickerRequest& request);
