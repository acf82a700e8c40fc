/*
 * Wraps the common dialogs and a few control messages in calls that take strings and references.
 * The three file choosers differ in buffer size and in how they trim their input, then meet in
 * RunFileDialog, which fills one OPENFILENAMEA, shows the dialog and writes the path and flags
 * back through the caller's references. The colour chooser stands apart and changes its argument
 * only on OK.
 */
#include "toolkit/file_dialogs.h"
#include "toolkit/path_parts.h"
#include <commdlg.h>
#include <chrono>
#include <cstring>
#include <random>

namespace {

std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// The dialog's buffer: the start text up to its first zero character, zero-filled to `size`.
std::string StartBuffer(const std::string& text, size_t size) {
    std::string buffer(size, '\0');
    // Stopping at size - 1 keeps a terminating zero: with size 260, a 300-character text gives 259
    // characters and one zero. A text without a zero makes find return npos, so the size limit
    // decides.
    const std::string start = text.substr(0, std::min(text.find('\0'), size - 1));
    std::memcpy(buffer.data(), start.data(), start.size());
    return buffer;
}

int RunFileDialog(bool save, HWND owner, const std::string& title, std::string& file, const std::string& startFolder,
                  const std::string& filter, const std::string& defaultExtension, DWORD& flags, size_t bufferSize) {
    // The dialog structure holds bare pointers, so the filter text, folder and buffer are locals
    // that live until the call returns.
    const std::string filterText = DialogFilterText(filter);
    const std::string folder = startFolder.empty() ? CurrentFolder() : startFolder;
    std::string buffer = StartBuffer(file, bufferSize);
    char fileTitle[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = sizeof fileTitle;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.Flags = flags;
    dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    // Flags go back to the caller even after a cancel, whereas the file name is then emptied. The
    // multiple-selection test below reads these returned flags.
    flags = dialog.Flags;
    file = chosen ? ChosenFileText(buffer, (flags & OFN_ALLOWMULTISELECT) != 0) : std::string();
    return chosen;
}

}  // namespace

int HResultFailed(HRESULT hr) { return hr < 0 ? 1 : 0; }
LRESULT ListBoxCount(HWND listBox) { return SendMessageA(listBox, LB_GETCOUNT, 0, 0); }
int IsListBoxItemSelected(HWND listBox, int index) {
    return SendMessageA(listBox, LB_GETSEL, static_cast<WPARAM>(index), 0) != 0 ? -1 : 0;
}
LRESULT SelectListBoxItem(HWND listBox, int index) {
    // LB_SETSEL adds to what is already selected; LB_SETCURSEL replaces it. Index -1 therefore
    // selects all items in the first case and clears the selection in the second.
    if (GetWindowLongA(listBox, GWL_STYLE) & LBS_MULTIPLESEL) return SendMessageA(listBox, LB_SETSEL, TRUE, index);
    return SendMessageA(listBox, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
void MoveMemoryBlock(void* destination, const void* source, size_t length) { std::memmove(destination, source, length); }
LRESULT ShowComboDropDown(HWND comboBox, int show) { return SendMessageA(comboBox, CB_SHOWDROPDOWN, show ? 1 : 0, 0); }

int ChooseFileToOpen(HWND owner, const std::string& title, std::string& file, const std::string& startFolder,
                     const std::string& filter, const std::string& defaultExtension, DWORD& flags) {
    return RunFileDialog(false, owner, title, file, startFolder, filter, defaultExtension, flags, 8192);
}

int ChooseFileToSave(HWND owner, const std::string& title, std::string& file, const std::string& startFolder,
                     const std::string& filter, const std::string& defaultExtension, DWORD& flags) {
    std::string start = file.substr(0, 260);
    // Works on a copy cut to 260 characters; StartBuffer then keeps at most 259 of them, leaving
    // room for the zero.
    const int chosen = RunFileDialog(true, owner, title, start, startFolder, filter, defaultExtension, flags, 260);
    file = start;
    return chosen;
}

int ChooseFilesToOpen(HWND owner, const std::string& title, std::string& result, const std::string& startFolder,
                      const std::string& filter, const std::string& defaultExtension, DWORD& flags) {
    return RunFileDialog(false, owner, title.substr(0, 255), result, startFolder.substr(0, 255),
                         filter.substr(0, 254), defaultExtension.substr(0, 9), flags, 4096);
}

bool ChooseColorFrom(HWND owner, COLORREF& color) {
    // Static, so it is seeded once, on the first call, and later calls continue the sequence.
    static std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> component(0, 255);
    // The dialog reads and writes all 16 entries. The array is local, so custom colours edited by
    // the user are gone after the call.
    COLORREF custom[16];
    for (COLORREF& c : custom) {
        const int r = component(random), g = component(random), b = component(random);
        c = RGB(r, g, b);
    }
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = color;
    dialog.lpCustColors = custom;
    // CC_RGBINIT makes the dialog start from rgbResult; without it the caller's colour would be
    // ignored.
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&dialog)) return false;
    color = dialog.rgbResult;
    return true;
}
