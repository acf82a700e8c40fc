#pragma once
// The file picker as the lower layers reach it: start-up installs the program's file picker,
// tests a function of their own.
#include <windows.h>
#include <string>

struct FilePick {
    std::string path;    // the folder or file it opens on
    std::string filter;  // the ending shown, ".jpg"
    int manageMode = 0;
};
struct FilePicked {
    int selected = 0;  // 1 when a file was chosen
    std::string path;  // the chosen file
};
// Runs the installed picker over the owner; nothing chosen when none is installed.
FilePicked PickFile(HWND owner, const FilePick& pick);
using FilePickCall = FilePicked (*)(HWND owner, const FilePick& pick);
void SetFilePicker(FilePickCall picker);
