#pragma once
// The tag-line dialog: a random line of a tag-line file, one fixed line for all messages, or no
// tag line; it searches the file and opens it for editing. It works on the settings'
// YourTagOption and YourTagLine and on the theme's ThemeTagFile.
#include <windows.h>

struct TagLineDialogRequest {
    HWND composeWindow = nullptr;  // its tag-line field is emptied by the search's Clear
};

struct TagLineDialogOutcome {
    int Confirmed = 0;  // 1 when closed with OK
};

TagLineDialogOutcome ShowTagLineDialog(HWND owner, const TagLineDialogRequest& request);

namespace TagLineId {
enum : int {
    File = 7401, Random = 7402, Fixed = 7403, None = 7404, Search = 7407, Line = 7408,
    SearchButton = 7411, ClearSearch = 7412, Edit = 7413, Ok = 7414, Choose = 7415, Clear = 7416,
};
}
