/*
 * Runs the modal dialog that picks a tag-line file, a line and one of three options. The buttons
 * write straight into the theme's tag file and the settings' tag line through TagFile and TagLine,
 * so those edits stand however the dialog is closed. The option, and a line typed or found by
 * searching, are stored by Confirm. Open fills the controls from the stored option. Searching
 * keeps its own copy of the file's text between presses, and the commands that may change the
 * file, the line or the option drop that copy first through CloseSearch.
 */
#include "compose/tag_line_dialog.h"

#include "accessories/notepad.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/tag_lines.h"
#include "compose/compose_form.h"
#include "compose/compose_texts.h"
#include "compose/tag_line_texts.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

namespace {
using namespace TagLineId;

constexpr UINT kExclamation = MB_ICONEXCLAMATION, kInformation = MB_ICONINFORMATION;

// Lives on the stack of ShowTagLineDialog for the length of the modal run; the handlers reach it
// through StateOf.
struct TagLineDialogState {
    // Borrowed from the caller, who waits in ShowTagLineDialog while the dialog is open.
    const TagLineDialogRequest* request = nullptr;
    TagLineDialogOutcome outcome;
    // The search in progress: the file's text read at its first press, where the next line
    // starts, and the (upper-case) text searched for.
    bool searchOpen = false;
    std::string searchFileText;
    size_t searchPosition = 0;
    std::string searchText;
};

// Dereferences without a test, so call it only while the window has its state attached.
TagLineDialogState& StateOf(HWND dlg) { return *WindowState<TagLineDialogState>(dlg); }

std::string& TagFile() { return CurrentTheme.ThemeTagFile; }
std::string& TagLine() { return Settings.Name.YourTagLine; }

void Tell(HWND dlg, const std::string& text, UINT icon) { ShowMessage(text, icon, ProgramTitle, dlg); }

// Tells a full path by its second character: "c:\a.tag" passes, while an empty, relative or
// "\\server" path does not.
bool HasDrive(const std::string& path) { return path.size() > 1 && path[1] == ':'; }

// Leaves searchText as it is. With searchOpen false, the next press reads the file again and
// starts at its first line, even for the same text.
void CloseSearch(HWND dlg) {
    TagLineDialogState& s = StateOf(dlg);
    s.searchOpen = false;
    s.searchFileText.clear();
    s.searchPosition = 0;
}

// A random line of ThemeTagFile (emptied when the file is gone).
std::string RandomLine() {
    // PickRandomTagLine takes its file from the global CurrentTagFile, so the theme's path is lent
    // to it and copied back afterwards, which carries over an emptied path.
    CurrentTagFile = TagFile();
    const std::string line = PickRandomTagLine();
    TagFile() = CurrentTagFile;
    return line;
}

void ShowFileAndLine(HWND dlg) {
    SetDlgItemTextA(dlg, File, TagFile().c_str());
    SetDlgItemTextA(dlg, Line, TagLine().c_str());
}

// Starts in the current file's folder, or in the program's tag-line folder when the path has no
// drive. A picked path is stored in lower case and a random line is drawn from it at once; a
// cancelled pick empties the file but keeps the line.
void ChooseFile(HWND dlg) {
    CloseSearch(dlg);
    const std::string start = HasDrive(TagFile()) ? FolderOfPath(TagFile()) : ProgramFolder + "om_Data\\om_Taglines";
    const FilePicked picked = PickFile(dlg, {start, ".tag"});
    if (picked.selected && !picked.path.empty()) {
        TagFile() = ansi::Lower(picked.path);
        TagLine() = RandomLine();
    } else {
        TagFile().clear();
    }
    ShowFileAndLine(dlg);
}

// The search is closed because the file may be changed in the editor; the next search then reads
// the new text. Without an existing file nothing happens.
void EditFile(HWND dlg) {
    CloseSearch(dlg);
    if (HasDrive(TagFile()) && FileExists(TagFile())) OpenInNotePad(dlg, TagFile(), "", 0);
}

void ForgetFileAndLine(HWND dlg) {
    CloseSearch(dlg);
    TagFile().clear();
    TagLine().clear();
    ShowFileAndLine(dlg);
}

// Each press shows the next match. With the lines "Red", "Blue" and "Reed" and the search "re",
// the first press shows "Red", the second "Reed", the third reports the end and closes the search,
// and the fourth shows "Red" again. A changed search text starts from the top. An empty one steps
// through the non-empty lines.
void SearchFile(HWND dlg) {
    TagLineDialogState& s = StateOf(dlg);
    const std::string text = ansi::Upper(ansi::Trim(ControlText(dlg, TagLineId::Search)));
    if (text != s.searchText) CloseSearch(dlg);
    s.searchText = text;
    if (!s.searchOpen) {
        if (!HasDrive(TagFile())) return Tell(dlg, "Select a Tag Line file, please", kExclamation);
        if (!FileExists(TagFile())) return Tell(dlg, "File does not exist...", kExclamation);
        ReadWholeFile(TagFile(), s.searchFileText);
        s.searchPosition = 0;
        s.searchOpen = true;
    }
    if (const auto line = NextMatchingTagLine(s.searchFileText, s.searchPosition, s.searchText)) {
        // Only the field changes here; the found line reaches the settings when Confirm reads the
        // field.
        SetDlgItemTextA(dlg, Line, line->c_str());
        return;
    }
    CloseSearch(dlg);
    Tell(dlg, "Searched to end of file.", kInformation);
}

// Goes further than the search field: it also empties the stored line and file, and the tag-line
// field of the compose window when the request names one.
void ClearSearchAndLine(HWND dlg) {
    CloseSearch(dlg);
    TagLine().clear();
    TagFile().clear();
    for (int id : {TagLineId::Search, Line}) SetDlgItemTextA(dlg, id, "");
    if (HWND compose = StateOf(dlg).request->composeWindow) SetDlgItemTextA(compose, ComposeId::TagLine, "");
}

// Looks for an existing file in this order: the path shown in the dialog, the theme's file, the
// settings' YourTagFile. The one found becomes the theme's file and a line is drawn from it; with
// none, the user is asked to select one and nothing is stored.
void UseRandom(HWND dlg) {
    CloseSearch(dlg);
    const std::string shown = ControlText(dlg, File);
    if (FileExists(shown)) TagFile() = shown;
    else if (!FileExists(TagFile())) {
        if (!FileExists(Settings.Name.YourTagFile)) return Tell(dlg, "Select a Tag Line file, please.", kInformation);
        TagFile() = Settings.Name.YourTagFile;
    }
    TagLine() = RandomLine();
    ShowFileAndLine(dlg);
}

// A fixed line needs no file, so the file is forgotten. The message for a blank line is only a
// reminder; Confirm makes the test that counts.
void UseFixed(HWND dlg) {
    CloseSearch(dlg);
    TagFile().clear();
    SetDlgItemTextA(dlg, File, "");
    if (ansi::Trim(ControlText(dlg, Line)).empty())
        Tell(dlg, "Type the Tag Line that should be used, please.", kInformation);
}

void UseNone(HWND dlg) { ForgetFileAndLine(dlg); }

// Stores the option from the radio buttons, keeping the former one if none is checked. A fixed
// line that is empty after wrapping keeps the dialog open with a message; a random one may be
// empty, and "No Tag Line" clears it.
void Confirm(HWND dlg) {
    CloseSearch(dlg);
    std::string& option = Settings.Name.YourTagOption;
    if (IsDlgButtonChecked(dlg, Random) == BST_CHECKED) option = "1";
    else if (IsDlgButtonChecked(dlg, Fixed) == BST_CHECKED) option = "2";
    else if (IsDlgButtonChecked(dlg, None) == BST_CHECKED) option = "3";
    TagLine() = ControlText(dlg, Line);
    if (option == "1") TagLine() = WrapTagLine(TagLine());
    else if (option == "2") {
        TagLine() = WrapTagLine(TagLine());
        if (TagLine().empty()) return Tell(dlg, "Type the Tag Line that should be used, please.", kInformation);
    } else if (option == "3") {
        TagLine().clear();
    }
    StateOf(dlg).outcome.Confirmed = 1;
    CloseWindowFromTable(dlg, 1);
}

// Confirmed stays 0, but what the buttons have already stored is not undone.
void Leave(HWND dlg) {
    CloseSearch(dlg);
    CloseWindowFromTable(dlg);
}

constexpr CommandRow kCommands[] = {
    {.id = Choose, .tooltip = "Select Tag Line file", .run = ChooseFile},
    {.id = Edit, .tooltip = "Edit Tag Line file", .run = EditFile},
    {.id = Clear, .tooltip = "No Tag Line", .run = ForgetFileAndLine},
    {.id = SearchButton, .tooltip = "Search for Tag Line", .run = SearchFile},
    {.id = ClearSearch, .tooltip = "Clear Search field", .run = ClearSearchAndLine},
    {.id = Random, .run = UseRandom},
    {.id = Fixed, .run = UseFixed},
    {.id = None, .run = UseNone},
    {.id = Ok, .tooltip = "Done, back to Reply/New window", .run = Confirm},
    {.id = CmdClose, .run = Leave},
    {.id = CmdScreenCapture, .key = VK_F10, .run = CaptureDialog},
};

constexpr DWORD kSunken = WS_BORDER;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// WS_GROUP on Random and on OK encloses the three radio buttons, so that checking one of them
// clears the other two. Search is the default button, not OK.
constexpr ControlRow kControls[] = {
    {File, ControlKind::Label, "", 4, 4, 142, 12, SS_SUNKEN | SS_LEFTNOWORDWRAP},
    {Choose, ControlKind::Button, "File", 148, 4, 31, 12},
    {Edit, ControlKind::Button, "Edit", 179, 4, 31, 12},
    {Clear, ControlKind::Button, "Clear", 210, 4, 31, 12},
    {TagLineId::Search, ControlKind::Edit, "", 4, 18, 173, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {SearchButton, ControlKind::DefaultButton, "Search", 179, 18, 31, 12},
    {ClearSearch, ControlKind::Button, "Clear", 210, 18, 31, 12},
    {Line, ControlKind::Edit, "", 4, 32, 237, 36, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP},
    {Random, ControlKind::Other, "Use random Tag Line from selected file", 52, 76, 140, 13, kRadio | WS_GROUP | WS_TABSTOP,
     0, false, "BUTTON"},
    {Fixed, ControlKind::Other, "Use Tag Line above for all messages", 52, 91, 140, 13, kRadio, 0, false, "BUTTON"},
    {None, ControlKind::Other, "No Tag Line", 52, 106, 140, 13, kRadio, 0, false, "BUTTON"},
    {Ok, ControlKind::Button, "OK", 210, 106, 31, 12, WS_GROUP},
};

// Options "1" and "2" show the stored line without its outer blanks and "+", since Confirm wraps
// the field's text again. Any option other than "1", "2" or "3" starts as a fixed line with the
// built-in text.
void Open(HWND dlg) {
    AddControls(dlg, kControls);
    std::string& option = Settings.Name.YourTagOption;
    if (option == "1") {
        // The theme's file goes first; the settings' file replaces it only when the theme's does
        // not exist.
        if (FileExists(TagFile())) SetDlgItemTextA(dlg, File, TagFile().c_str());
        else if (FileExists(Settings.Name.YourTagFile)) {
            TagFile() = Settings.Name.YourTagFile;
            SetDlgItemTextA(dlg, File, TagFile().c_str());
        }
    }
    if (option == "1" || option == "2") SetDlgItemTextA(dlg, Line, BareTagLine(TagLine()).c_str());
    else if (option == "3") TagLine().clear();
    int radio = Fixed;
    if (option == "1") radio = Random;
    else if (option == "3") radio = None;
    else if (option != "2") {
        TagLine() = BuiltInTagText;
        SetDlgItemTextA(dlg, Line, TagLine().c_str());
    }
    // Needs Random, Fixed and None to have consecutive ids. It sets the mark without a click, so
    // UseRandom and its siblings do not run here.
    CheckRadioButton(dlg, Random, None, radio);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 225, 112, 1);
    SetFocus(GetDlgItem(dlg, TagLineId::Search));
}

INT_PTR CALLBACK TagLineProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Open(dlg);
        // FALSE keeps the focus that Open gave to the search field.
        return FALSE;
    }
    // Colours go by id ranges, so a control given a new id may fall out of its range or into
    // another's.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{File, File, FieldText, FieldBack}, {Random, None, LabelText, LabelBack},
                                   {TagLineId::Search, Line, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

TagLineDialogOutcome ShowTagLineDialog(HWND owner, const TagLineDialogRequest& request) {
    TagLineDialogState state;
    state.request = &request;
    const WindowShape shape{{"", 0, 0, 245, 124, WS_POPUP | WS_BORDER | DS_MODALFRAME, 0, true}, TagLineProc, kCommands};
    RunModalWindow(owner, shape, state);
    return state.outcome;
}
