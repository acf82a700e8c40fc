#pragma once
#include <windows.h>
#include <string>

// What the caller wants the note pad to show.
struct NotePadRequest {
    std::string FilePath;    // the file to open; blanks and double quotes around it are ignored
    std::string SearchText;  // found at once when not empty
    int SearchUp = 0;        // non-zero: the caret starts at the end and searches go upwards
};

// The note pad's controls.
namespace NotePadId {
enum : int {
    Text = 150,
    Open = 220,
    Save = 221,
    SearchLabel = 2950,
    SearchBox = 2951,
    Search = 2952,
    Up = 2953,
    Down = 2954,
    Done = 2955,
};
}

// The note pad ("OM Pad") over the owner, run modally; returns when it closes.
void ShowNotePad(HWND owner, const NotePadRequest& request);

// Fills the text area from the file, created empty when missing; ".rtf" files as rich text.
// False (with a beep) when the file cannot be opened. A file longer than the text area takes,
// or one holding zero bytes, is shown as far as it fits and the text area made read-only, so
// such a file is never cut short or changed by a save; readOnlyWhy then tells why.
bool LoadNotePadFile(HWND textArea, const std::string& path, std::string* readOnlyWhy = nullptr);
// Writes the text area to the file through a replacing write. False when nothing was written;
// the old file is then untouched.
bool SaveNotePadFile(HWND textArea, const std::string& path);
// One search step with the search box's word in the chosen direction (the open note pad).
void SearchNotePad();

// The text area's whole content, as the checksum and the search read it.
std::string NotePadText(HWND textArea);

// The text a plain-text save writes: trailing blanks and zero bytes dropped, CR LF at the end.
std::string PlainTextForSave(const std::string& text);

// Answers the Open and Save file dialogs: save tells which, path holds the suggested name
// (folder + file) and receives the choice. Returns false when cancelled. Tests put a stand-in
// in place of the system's file dialogs; null puts those back.
using NotePadFileChooser = bool (*)(HWND owner, bool save, const std::string& filter, std::string& path);
void SetNotePadFileChooser(NotePadFileChooser chooser);

// Shows the file in the note pad over the owner, optionally finding a text at once (the last
// occurrence when searchUp is non-zero); returns 1 when the note pad has closed.
int OpenInNotePad(HWND owner, const std::string& file, const std::string& searchText, int searchUp);

