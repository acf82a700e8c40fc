#pragma once
// The system's open, save and colour dialogs with the program's calling conventions, and a few
// list-box and combo-box messages.
#include <windows.h>
#include <string>

// 1 for a failure code (negative), else 0.
int HResultFailed(HRESULT hr);
LRESULT ListBoxCount(HWND listBox);
// -1 when the item is selected (any non-zero answer, LB_ERR too), else 0.
int IsListBoxItemSelected(HWND listBox, int index);
// Adds the item to the selection of a multiple-selection list, else makes it the selection.
LRESULT SelectListBoxItem(HWND listBox, int index);
void MoveMemoryBlock(void* destination, const void* source, size_t length);
LRESULT ShowComboDropDown(HWND comboBox, int show);

// The open dialog. `filter` is written with "|"; an empty start folder means the current one;
// an empty title or default extension is not passed. `file` goes in as the start name and comes
// back as the chosen path (with OFN_ALLOWMULTISELECT the folder and the names separated by zero
// characters), "" when cancelled; `flags` comes back as the dialog left it. Non-zero when chosen.
int ChooseFileToOpen(HWND owner, const std::string& title, std::string& file, const std::string& startFolder,
                     const std::string& filter, const std::string& defaultExtension, DWORD& flags);
// The save dialog, the same way (names up to 259 characters).
int ChooseFileToSave(HWND owner, const std::string& title, std::string& file, const std::string& startFolder,
                     const std::string& filter, const std::string& defaultExtension, DWORD& flags);
// The open dialog for several files (callers pass OFN_ALLOWMULTISELECT | OFN_EXPLORER): `result`
// comes back as one full path, or the folder and the names separated by zero characters.
int ChooseFilesToOpen(HWND owner, const std::string& title, std::string& result, const std::string& startFolder,
                      const std::string& filter, const std::string& defaultExtension, DWORD& flags);

// The colour dialog opened full, starting from `color`, with 16 random custom colours made for
// this call; true when the user pressed OK, and `color` is then the chosen one.
bool ChooseColorFrom(HWND owner, COLORREF& color);
