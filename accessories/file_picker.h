#pragma once
// The file picker and manager: lists the files of a folder for opening or managing them.
#include <windows.h>
#include <string>

// What the next ShowFilePicker shows.
struct FilePickerRequestValues {
    std::string Path;          // the start folder, or the file to open the picker on
    std::string Filter;        // extensions run together; ".***" for all files
    int ManageMode = 0;        // 1: manage with a Done button
    int ListedFileCount = -1;  // set by the picker: the files it listed
};
// The picker as the rest of the program sees it.
struct FilePickerState {
    FilePickerRequestValues FilePickerRequest;
    // The picker while it is open, else null.
    HWND FilePickerWindow = nullptr;
};
extern FilePickerState FilePicker;

// Runs the picker modally over the owner for FilePicker.FilePickerRequest. Shows nothing yet.
void ShowFilePicker(HWND owner);
