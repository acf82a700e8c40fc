/*
 * Runs a modal note pad around a rich edit control: it opens, searches and saves plain text and
 * RTF, the file's extension deciding which. ShowNotePad keeps a PadState on its stack for as long
 * as the window lives, and BuildPad fills it, loads the requested file and runs the first search.
 * Unsaved changes are found by comparing a checksum of the present text with the one taken after
 * the last load or save, so TakeReference has to follow both. The loading and saving functions
 * outside the namespace work on a text area handle alone and know nothing of PadState, so other
 * windows can use them.
 */
#include "accessories/notepad.h"
#include <richedit.h>
#include <commdlg.h>
#include "accessories/text_checksum.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "base/safe_write.h"

namespace {

// The most characters the text area accepts. Without it the rich edit would keep its much smaller
// default, and LoadNotePadFile, which asks the control for its limit, would open longer files
// read-only.
constexpr LONG TextLimit = 2097151;

// The open note pad's state.
struct PadState {
    NotePadRequest request;
    HWND window = nullptr;
    HWND text = nullptr;
    HFONT font = nullptr;
    // The name offered in the save dialog while the text has no file of its own.
    std::string fileName = "noname.txt";
    // Ends with a separator, since CurrentPath joins it to the name without adding one.
    std::string folder;
    // Checksum of the text as last loaded or saved; a different one now means unsaved changes.
    uint32_t reference = 0;
    bool readOnly = false;  // the file could not be shown whole: it is never saved from here
    bool hasFile = false;   // the text was opened from or saved to CurrentPath(pad)
    // The last word searched, in lower case; another word starts the search afresh.
    std::string lastWord;
    // The next search starts at an end of the text instead of beside lastFound.
    bool fresh = true;
    // Offset of the last hit, npos when there is none to go on from.
    size_t lastFound = std::string::npos;
};

PadState& StateOf(HWND dlg) { return *WindowState<PadState>(dlg); }
void SearchNotePad(PadState& pad);

// Upper and lower case count alike. The length is checked first because size() - 4 would wrap
// round for a shorter name and substr would throw.
bool EndsWithRtf(const std::string& path) {
    return path.size() >= 4 && ansi::Lower(path.substr(path.size() - 4)) == ".rtf";
}

// Cuts after the last separator: "C:\Docs\a.txt" gives the folder "C:\Docs\" and the name "a.txt".
// A bare name leaves the folder as it was.
void SplitPath(PadState& pad, const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        pad.fileName = path;
    } else {
        pad.fileName = path.substr(cut + 1);
        pad.folder = path.substr(0, cut + 1);
    }
}

std::string CurrentPath(const PadState& pad) { return pad.folder + pad.fileName; }

void SetCaption(const PadState& pad, const std::string& path, const std::string& readOnlyWhy) {
    std::string caption = "OM Pad - " + path;
    if (!readOnlyWhy.empty()) caption += " (read-only: " + readOnlyWhy + ")";
    SetWindowTextA(pad.window, caption.c_str());
}

// The rich edit calls this repeatedly while it reads; the cookie is the text with the offset
// reached so far. With 10000 bytes asked for 4096 at a time it gives 4096, 4096, 1808 and then 0,
// which ends the reading. The text must stay alive until EM_STREAMIN returns.
DWORD CALLBACK StreamInProc(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* source = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
    size_t left = source->first->size() - source->second;
    size_t n = left < static_cast<size_t>(wanted) ? left : static_cast<size_t>(wanted);
    memcpy(buffer, source->first->data() + source->second, n);
    source->second += n;
    *given = static_cast<LONG>(n);
    return 0;
}

// Called once for each piece written; the pieces are appended in order. A return other than 0
// would stop the stream.
DWORD CALLBACK StreamOutProc(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), count);
    *taken = count;
    return 0;
}

// On entry the path supplies the starting folder and the suggested name; on success it becomes the
// full path chosen, and on cancel it is left as it was. Filters come with bars between their
// parts, as "Text|*.txt", and are turned into the zero-separated list Windows expects.
bool DefaultChooser(HWND owner, bool save, const std::string& filter, std::string& path) {
    std::string zeroed = filter;
    for (char& c : zeroed)
        if (c == '|') c = '\0';
    // The list must end with two zeros: this is one, and c_str() supplies the other.
    zeroed += '\0';
    size_t cut = path.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    char file[MAX_PATH] = {};
    lstrcpynA(file, cut == std::string::npos ? path.c_str() : path.c_str() + cut + 1, MAX_PATH);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = zeroed.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
    ofn.lpstrDefExt = save ? "txt" : "TXT";
    BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!ok) return false;
    path = file;
    return true;
}

NotePadFileChooser ChosenFileChooser = nullptr;

bool ChooseNotePadFile(HWND owner, bool save, const std::string& filter, std::string& path) {
    return (ChosenFileChooser ? ChosenFileChooser : DefaultChooser)(owner, save, filter, path);
}

// The dialog starts with the first filter, so the kind of the present file is put in front. The
// name is searched anywhere, not just at its end: "INDEX.HTML" contains ".htm" and gets the HTML
// filter.
std::string SaveFilter(const PadState& pad) {
    std::string name = ansi::Lower(pad.fileName), filter;
    if (name.find(".tag") != std::string::npos) filter = "Tag Lines   (*.TAG)|*.tag|";
    else if (name.find(".htm") != std::string::npos) filter = "HTML Files   (*.HTM)|*.htm|";
    return filter + "Text Files   (*.TXT)|*.txt|" + "Rich Text  (*.RTF)|*.rtf|" + "All Files|*.*";
}

// The text is read back from the control, not from the file, so line ends changed while loading do
// not count as the user's changes.
void TakeReference(PadState& pad) { pad.reference = TextChecksum(NotePadText(pad.text)); }

// Shows the file; the caption tells when it is read-only and why.
void OpenFile(PadState& pad, const std::string& path) {
    std::string why;
    SplitPath(pad, path);
    bool loaded = LoadNotePadFile(pad.text, path, &why);
    // A failed load also leaves a flag behind: hasFile stays false, so Finish asks for a file name
    // instead of writing to the path that could not be read.
    pad.readOnly = loaded && !why.empty();
    pad.hasFile = loaded;
    PumpMessages(5);
    SetCaption(pad, path, why);
    TakeReference(pad);
    SetFocus(pad.text);
}

// Save dialog and save. False when the user cancelled or the save failed (reported); the
// reference checksum then stays, so the text still counts as unsaved.
bool SaveWithDialog(PadState& pad) {
    // Refused before the dialog opens, so such a text cannot be saved under another name either.
    if (pad.readOnly) {
        ShowMessage("The file " + CurrentPath(pad) + " could not be shown whole and is not saved from the note pad.",
                    MB_OK, ProgramTitle, pad.window);
        return false;
    }
    std::string path = CurrentPath(pad);
    if (!ChooseNotePadFile(pad.window, true, SaveFilter(pad), path)) return false;
    if (!SaveNotePadFile(pad.text, path)) {
        ShowMessage("Could not save " + path + ". The text is not saved.", MB_OK, ProgramTitle, pad.window);
        return false;
    }
    // The new name is taken after the write has succeeded; until then the pad still belongs to its
    // former file.
    SplitPath(pad, path);
    pad.hasFile = true;
    SetCaption(pad, path, "");
    TakeReference(pad);
    return true;
}

void OpenWithDialog(PadState& pad) {
    // The pattern takes the place of a file name, so the dialog opens in the pad's folder listing
    // all files.
    std::string path = pad.folder + "*.*";
    if (!ChooseNotePadFile(pad.window, false,
                           std::string("HTML files (*.HTM)|*.htm|") + "Text files (*.TXT)|*.txt|" +
                               "Rich Text  (*.RTF)|*.rtf|" + "All Files (*.*)|*.*",
                           path))
        return;
    OpenFile(pad, path);
}

// Done, Esc and the close box: a changed text is offered for saving first. The text of a file the
// pad opened or saved goes back to that file on Yes (No closes without saving, Cancel stays); a
// text without a file of its own gets the save dialog, and cancelling that closes without saving.
// A save that failed keeps the window open so the text is not lost.
void Finish(HWND dlg) {
    PadState& pad = StateOf(dlg);
    // The text itself is compared, so an edit the user has taken back does not raise the question.
    // A read-only text closes without one.
    if (TextChecksum(NotePadText(pad.text)) != pad.reference && !pad.readOnly) {
        std::string path = CurrentPath(pad);
        bool save = false;
        if (pad.hasFile) {
            const int answer = ShowMessage("Save the changes to " + path + " ?", MB_YESNOCANCEL, ProgramTitle, dlg);
            if (answer == IDCANCEL) return;
            save = answer == IDYES;
        } else {
            save = ChooseNotePadFile(dlg, true, SaveFilter(pad), path);
        }
        if (save) {
            if (!SaveNotePadFile(pad.text, path)) {
                ShowMessage("Could not save " + path + ". The text is not saved.", MB_OK, ProgramTitle, dlg);
                return;
            }
            SplitPath(pad, path);
        }
    }
    EndDialog(dlg, 0);
}

// Maps dialog units to pixels by the dialog's font. With a font averaging 8 by 16 pixels, a button
// of 30 by 12 units becomes 60 by 24 pixels.
RECT Units(HWND dlg, int x, int y, int w, int h) {
    RECT r = {x, y, x + w, y + h};
    MapDialogRect(dlg, &r);
    return r;
}

// The order matters: the controls come first, then the font and colours, then the file, and last
// the search, which needs the loaded text.
void BuildPad(HWND dlg, PadState& pad) {
    pad.window = dlg;
    SetWindowIcon(dlg, 1024);
    // Laid out in dialog units on a frame made in pixels.
    const auto row = [&](int id, ControlKind kind, const char* caption, int x, int y, int w, int h, DWORD style = 0,
                         const char* className = nullptr) {
        const RECT r = Units(dlg, x, y, w, h);
        return ControlRow{id, kind, caption, static_cast<int>(r.left), static_cast<int>(r.top),
                          static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top), style, 0, false,
                          className};
    };
    const DWORD option = BS_AUTORADIOBUTTON | BS_PUSHLIKE;
    const ControlRow controls[] = {
        row(NotePadId::Open, ControlKind::Button, "Open", 5, 2, 30, 12),
        row(NotePadId::Save, ControlKind::Button, "Save", 55, 2, 30, 12),
        row(NotePadId::Done, ControlKind::Button, "Done", 105, 2, 30, 12),
        row(NotePadId::SearchLabel, ControlKind::Label, " Search: ", 155, 4, 30, 10),
        row(NotePadId::SearchBox, ControlKind::Edit, pad.request.SearchText.c_str(), 185, 2, 60, 14,
            ES_AUTOHSCROLL | WS_TABSTOP),
        row(NotePadId::Up, ControlKind::Other, "Up", 246, 3, 30, 12, option | WS_GROUP | WS_TABSTOP, "Button"),
        row(NotePadId::Down, ControlKind::Other, "Down", 276, 3, 30, 12, option, "Button"),
        row(NotePadId::Search, ControlKind::DefaultButton, "Search", 306, 3, 30, 12),
    };
    AddControls(dlg, controls);
    CheckRadioButton(dlg, NotePadId::Up, NotePadId::Down, pad.request.SearchUp ? NotePadId::Up : NotePadId::Down);

    RECT client;
    GetClientRect(dlg, &client);
    RECT top = Units(dlg, 5, 20, 10, 30);  // left and top margins; 10 and 30 units of width and height lost
    // The text area takes the rest of the window: 5 units stay free at each side, 20 above for the
    // buttons and 10 below. It is kept at 10 pixels or more.
    int w = client.right - (top.right - top.left) , h = client.bottom - (top.bottom - top.top);
    // The selection bar is an option, not a style: ES_SELECTIONBAR is the bit of WS_MAXIMIZE, and
    // a child made with it fills the whole window, over the buttons.
    pad.text = AddControl(dlg, "RICHEDIT", "",
                          ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_TABSTOP,
                          top.left, top.top, w > 10 ? w : 10, h > 10 ? h : 10, NotePadId::Text, WS_EX_CLIENTEDGE);
    SendMessageA(pad.text, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
    SendMessageA(pad.text, EM_EXLIMITTEXT, 0, TextLimit);
    InstallRichEditOleCallback(pad.text);

    HDC screen = GetDC(nullptr);
    int points = GetSystemMetrics(SM_CXSCREEN) == 800 ? 9 : 11;
    // Points to pixels: 11 points at 96 dots per inch give 11 * 96 / 72 = 14, rounded down. The
    // negative sign asks for that height of the characters themselves, without the internal
    // leading.
    int height = -(points * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ReleaseDC(nullptr, screen);
    // The control just uses the font; the pad owns it and deletes it on WM_DESTROY.
    pad.font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    SendMessageA(pad.text, WM_SETFONT, reinterpret_cast<WPARAM>(pad.font), FALSE);

    PumpMessages(5);
    SendMessageA(pad.text, EM_SETBKGNDCOLOR, 0, Settings.Colors.OtherBkgColor);
    // Set while the text area is still empty. SCF_ALL after loading would overwrite the colours an
    // RTF file brings along.
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = Settings.Colors.OtherColor;
    SendMessageA(pad.text, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));

    // Spaces and quotes around the path are dropped, as a path with blanks may come quoted.
    // Without a path the empty text becomes the reference, so an untouched pad closes without a
    // question.
    std::string path = ansi::Strip(pad.request.FilePath, " \"");
    if (!path.empty()) OpenFile(pad, path);
    else TakeReference(pad);
    // This concerns the view alone: SearchNotePad finds its starting place from lastFound and not
    // from the caret.
    if (pad.request.SearchUp) {
        CHARRANGE end = {-1, -1};
        SendMessageA(pad.text, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
        SendMessageA(pad.text, EM_SCROLLCARET, 0, 0);
    }
    if (!pad.request.SearchText.empty()) {
        SetFocus(GetDlgItem(dlg, NotePadId::Search));
        SearchNotePad(pad);
    } else {
        SetFocus(pad.text);
    }
}

void OpenCommand(HWND dlg) { OpenWithDialog(StateOf(dlg)); }
void SaveCommand(HWND dlg) { SaveWithDialog(StateOf(dlg)); }
void SearchCommand(HWND dlg) { SearchNotePad(StateOf(dlg)); }

constexpr CommandRow kCommands[] = {
    {.id = NotePadId::Open, .run = OpenCommand},
    {.id = NotePadId::Save, .run = SaveCommand},
    {.id = NotePadId::Done, .run = Finish},
    {.id = NotePadId::Search, .run = SearchCommand},
    {.id = CmdClose, .run = Finish},  // Esc, Cancel and the close box: a changed text is offered first
};

INT_PTR CALLBACK NotePadProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildPad(dlg, *reinterpret_cast<PadState*>(lParam));
        return FALSE;  // the focus is set
    // The state outlives the window, so the handles are cleared here; SearchNotePad returns at
    // once when window is null.
    case WM_DESTROY: {
        PadState& pad = StateOf(dlg);
        if (pad.font) DeleteObject(pad.font);
        pad.font = nullptr;
        pad.window = pad.text = nullptr;
        return FALSE;
    }
    case WM_COMMAND:
        // The text's context menu.
        return RunRichEditMenuCommand(StateOf(dlg).text, LOWORD(wParam)) ? TRUE : FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{NotePadId::SearchLabel, NotePadId::SearchLabel, LabelText, LabelBack},
                                   {NotePadId::Up, NotePadId::Down, LabelText, LabelBack}});
    return FALSE;
}

// Finds the next hit in the chosen direction, selects it and leaves the focus in the text. Word
// and text are both lowered, so case does not matter. The offset in the lowered copy serves as the
// position in the control, so lowering must keep the length and both must count line ends alike.
void SearchNotePad(PadState& pad) {
    if (!pad.window) return;
    std::string word = ansi::Lower(ControlText(pad.window, NotePadId::SearchBox));
    // The trimmed word is used for this test alone; spaces around a word are searched for as
    // typed.
    if (ansi::Trim(word).empty()) {
        SetFocus(pad.text);
        return;
    }
    if (word != pad.lastWord) {
        pad.lastWord = word;
        pad.fresh = true;
    }
    std::string text = ansi::Lower(NotePadText(pad.text));
    size_t at = std::string::npos;
    const bool up = IsDlgButtonChecked(pad.window, NotePadId::Up) == BST_CHECKED;
    // A fresh search takes the last hit when going up and the first when going down. Later ones
    // start one character beside the last hit, so overlapping hits count: "aa" in "aaa" is found
    // at 0 and then at 1.
    if (pad.fresh || pad.lastFound == std::string::npos) {
        at = up ? text.rfind(word) : text.find(word);
    } else if (up) {
        // A hit at 0 has nothing before it, and 0 - 1 would wrap round and search from the end
        // again.
        at = pad.lastFound == 0 ? std::string::npos : text.rfind(word, pad.lastFound - 1);
    } else {
        at = text.find(word, pad.lastFound + 1);
    }
    pad.fresh = false;
    if (at != std::string::npos) {
        CHARRANGE r = {static_cast<LONG>(at), static_cast<LONG>(at + word.size())};
        SendMessageA(pad.text, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
        SendMessageA(pad.text, EM_SCROLLCARET, 0, 0);
        PumpMessages(5);
        pad.lastFound = at;
    } else {
        ShowMessage("Searched to end of text.", MB_OK, ProgramTitle, pad.window);
        // After a miss the next search begins anew at the end of the text it started from.
        pad.lastFound = std::string::npos;
        pad.fresh = true;
    }
    SetFocus(pad.text);
}

}  // namespace

// Null brings back the system's own file dialogs.
void SetNotePadFileChooser(NotePadFileChooser chooser) { ChosenFileChooser = chooser; }

std::string NotePadText(HWND textArea) {
    int n = GetWindowTextLengthA(textArea);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowTextA(textArea, text.data(), n + 1);
    // The length asked for beforehand may be larger than what is copied, so the string is cut to
    // what came; this also drops the closing zero.
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// Cuts spaces and zero bytes from the very end and makes sure the text ends with a line end: "abc
// " becomes "abc" with CR LF, "abc" CR LF stays as it is, and an empty text becomes a lone CR LF.
// Spaces before earlier line ends are kept.
std::string PlainTextForSave(const std::string& text) {
    // The length 2 is needed: without it the string would end at its zero, and just spaces would
    // be cut.
    size_t end = text.find_last_not_of(std::string(" \0", 2));
    std::string out = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

bool LoadNotePadFile(HWND textArea, const std::string& path, std::string* readOnlyWhy) {
    if (readOnlyWhy) readOnlyWhy->clear();
    if (!FileExists(path)) {
        // A missing file is created empty, so a new name opens as an empty text. CREATE_NEW fails
        // if the file has appeared meanwhile and so cannot empty it. If creation fails, the read
        // below reports it.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        MessageBeep(0xFFFFFFFF);
        // Nothing has been sent to the text area yet, so it keeps its former text and read-only
        // state.
        return false;
    }
    std::string why;
    // The text area's own limit: the pad sets TextLimit, other hosts may set less.
    const LONG limit = static_cast<LONG>(SendMessageA(textArea, EM_GETLIMITTEXT, 0, 0));
    // An earlier file may have left the text area read-only; the state is decided again once this
    // one is shown.
    SendMessageA(textArea, EM_SETREADONLY, FALSE, 0);
    if (EndsWithRtf(path)) {
        std::pair<const std::string*, size_t> source{&bytes, 0};
        EDITSTREAM es = {};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
        es.pfnCallback = StreamInProc;
        SendMessageA(textArea, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
        // RTF codes take up bytes but not text, so the size is judged by the text that arrived and
        // not by the file.
        if (GetWindowTextLengthA(textArea) >= limit) why = "too large for the note pad";
    } else {
        // The text area stops at a zero byte and at its limit; such a file is shown readable
        // but never saved back, which would cut it.
        if (bytes.find('\0') != std::string::npos) {
            why = "the file holds zero bytes";
            for (char& c : bytes)
                if (c == '\0') c = ' ';
        }
        if (bytes.size() > static_cast<size_t>(limit)) {
            why = "too large for the note pad";
            bytes.resize(static_cast<size_t>(limit));
        }
        // Bare LF line ends become CR LF, as the text area shows and hands back lines.
        std::string shown;
        shown.reserve(bytes.size() + bytes.size() / 32);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // "a" LF "b" gets a CR before its LF, while a CR LF already there passes unchanged.
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) shown += '\r';
            shown += bytes[i];
        }
        SetWindowTextA(textArea, shown.c_str());
    }
    SendMessageA(textArea, EM_SETREADONLY, why.empty() ? FALSE : TRUE, 0);
    if (readOnlyWhy) *readOnlyWhy = why;
    return true;
}

// The extension picks the format, so choosing another one in the save dialog converts the text: as
// plain text it loses its RTF formatting. The control's own text is not altered, and false means
// the file could not be written.
bool SaveNotePadFile(HWND textArea, const std::string& path) {
    std::string bytes;
    if (EndsWithRtf(path)) {
        EDITSTREAM es = {};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(&bytes);
        es.pfnCallback = StreamOutProc;
        SendMessageA(textArea, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    } else {
        bytes = PlainTextForSave(NotePadText(textArea));
    }
    return WriteFileReplacing(path, bytes);
}

void ShowNotePad(HWND owner, const NotePadRequest& request) {
    // The library registers the RICHEDIT window class, so it has to be loaded before BuildPad
    // creates the text area. Being static, it is loaded on the first call and then kept.
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    PadState pad;
    pad.request = request;
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    pad.folder = current;
    // A root such as "C:\" already ends with its separator.
    if (!pad.folder.empty() && pad.folder.back() != '\\') pad.folder += '\\';

    // Used when there is neither a main window nor an owner to lie over; the main window is
    // preferred.
    RECT r = {40, 40, 800, 600};
    HWND place = MainWindow ? MainWindow : owner;
    if (place) GetWindowRect(place, &r);
    int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
    // For a main window of 1024 by 768, with a frame of 4 and a menu and caption of 19 pixels
    // each, this gives 1016 by 737. Less the pad's own frame and caption, the client area is 1008
    // by 710; it is kept to 300 by 200 or more.
    int width = (r.right - r.left) - 2 * frameX;
    int height = (r.bottom - r.top) - GetSystemMetrics(SM_CYMENU) - 3 * frameY;
    // The frame takes the client size: less the sizing frame and the caption.
    int clientW = width - 2 * frameX, clientH = height - 2 * frameY - GetSystemMetrics(SM_CYCAPTION);
    const WindowShape shape{{"OM Pad", r.left, r.top, clientW > 300 ? clientW : 300, clientH > 200 ? clientH : 200,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_VISIBLE, 0},
                          NotePadProc, kCommands};
    RunModalWindow(owner, shape, pad);
}

// Returns after the pad has been closed, with 1 whatever the user did there; a searchUp other than
// 0 searches upwards.
int OpenInNotePad(HWND owner, const std::string& file, const std::string& searchText, int searchUp) {
    ShowNotePad(owner, {file, searchText, searchUp});
    Sleep(10);
    return 1;
}

