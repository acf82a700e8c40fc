/*
 * Keeps the picture record for the whole run and passes picker requests to the installed function,
 * or to ShowFilePicker without one.
 */
#include "compose/picture_choice.h"

#include "accessories/file_picker.h"

PicturePropertiesRecord PictureProperties;

namespace {
FilePickerOutcome (*g_picker)(HWND, const FilePickerRequest&) = nullptr;
}

void SetPicturePicker(FilePickerOutcome (*picker)(HWND, const FilePickerRequest&)) { g_picker = picker; }

FilePickerOutcome PickPictureFile(HWND owner, const FilePickerRequest& request) {
    return g_picker ? g_picker(owner, request) : ShowFilePicker(owner, request);
}
