/*
 * Runs the theme editor as a modal window: ShowThemeEditor opens it, BuildThemeEditor lays out the
 * controls from tables and fills them, and ThemeEditorProc passes each notification to
 * AnswerControl, AnswerGrid or the tooltip lookup. Buttons, keys and the Ctrl+L command list share
 * one table of command rows, so a row added there serves whichever of them names its id. The theme
 * being edited is not kept in the window: handlers work on the shared CurrentTheme,
 * CurrentThemeName and ThemeEditor. ThemeEditor.ThemeEditorWindow must hold the handle before a
 * theme is shown or applied, since those calls take no window.
 */
#include "themes/theme_editor.h"

#include <string>
#include <vector>

#include "base/font_choice.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shell.h"
#include "egrid32pro.h"
#include "text/text_util.h"
#include "themes/theme_apply.h"
#include "themes/theme_editor_commands.h"
#include "themes/theme_editor_controls.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_editor_rules.h"
#include "themes/theme_lists.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/process.h"

using namespace ThemeEditorId;

namespace {

// Per-window state that ShowThemeEditor keeps on its stack while the modal window runs. It holds
// just the handle; what must outlast the window, such as the selected category, sits in
// ThemeEditor.
struct ThemeEditorWindowState {
    HWND window = nullptr;
};

// Takes the grid width from the same ThemeEditorWidthsFor call that gives ShowThemeEditor the
// window width, so both follow the screen's pixels per inch together. Change the widths there, not
// in the rows below.
int GridWidth() { return ThemeEditorWidthsFor(ScreenPixelsPerInch()).grid; }

constexpr DWORD kBox = ES_AUTOHSCROLL | WS_TABSTOP;
// Read-only boxes keep WS_TABSTOP, so tabbing into one gives it the focus just as a click does,
// and each box with this style is listed in kFocusBoxes: its chooser opens either way.
constexpr DWORD kShown = ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;
// SS_NOTIFY makes a static control receive the mouse instead of letting it pass through to the
// dialog. Labels such as PercentLeftLabel carry tooltips and depend on it.
constexpr DWORD kRight = SS_RIGHT | SS_NOTIFY;
constexpr DWORD kLeft = SS_LEFT | SS_NOTIFY;
// Radio buttons drawn as push buttons. Windows clears the other buttons of the same group on a
// click, so the grouping made by WS_GROUP in the rows decides which options exclude each other.
constexpr DWORD kOption = BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// IconButton also compares against kColorIcon to choose a width, so these ids affect layout as
// well as the picture.
constexpr int kColorIcon = 103, kFontIcon = 104;

// `first` sets WS_GROUP, which starts a new radio group running until the next control with
// WS_GROUP in creation order. Leaving it off the first option of a set would join that set to the
// one before.
ControlRow Option(int id, const char* caption, int x, int y, int w, int h, bool first = false) {
    return {id, ControlKind::Other, caption, x, y, w, h, kOption | (first ? WS_GROUP : 0), 0, false, "Button"};
}
// The wide form is used only for the colour icon with a non-empty caption. "Scroll Bar" at x 189
// gets width 72 and ends at 261, in line with the plain 32-wide buttons at x 229; an empty caption
// gives 32 whichever icon is used.
ControlRow IconButton(int id, int icon, const char* caption, int x, int y) {
    return {id, ControlKind::Button, caption, x, y, icon == kColorIcon && *caption ? 72 : 32, 12, 0, icon};
}

// The controls from the name box to the scroll-bar mode text, in creation order.
std::vector<ControlRow> UpperControls() {
    // Row order is behaviour here, because tab order and radio groups follow creation order.
    // PlaceVert opens a group that PercentLeftBox ends with its own WS_GROUP. MoveUp and MoveLeft
    // each open one, so a vertical and a horizontal direction can be on together, and MoveNone
    // closes the second. For PlacementList the height of 150 includes the dropped-down list, not
    // just the closed box.
    return {
        {CategoryBox, ControlKind::Edit, "", 6, 5, 70, 12, kBox},
        {NameBox, ControlKind::Edit, "", 77, 5, 118, 12, kBox},
        {SaveButton, ControlKind::Button, "Save", 197, 5, 32, 12},
        {RemoveButton, ControlKind::Button, "Remove", 229, 5, 32, 12},
        {StationeryLabel, ControlKind::Label, "Stationery image", 6, 25, 68, 10, kRight},
        {StationeryDisplay, ControlKind::Edit, "", 77, 24, 118, 10, kShown},
        {StationeryFile, ControlKind::Button, "File", 197, 24, 32, 12},
        {StationeryClear, ControlKind::Button, "Clear", 229, 24, 32, 12},
        {PlacementList, ControlKind::Other, "", 10, 37, 66, 150, kList, 0, false, "ComboBox"},
        Option(PlaceVert, "Vert", 77, 37, 28, 11, true),
        Option(PlaceHor, "Hor", 105, 37, 26, 11),
        Option(PlaceBoth, "Both", 131, 37, 32, 11),
        Option(PlaceNone, "None", 163, 37, 32, 11),
        {PercentLeftLabel, ControlKind::Label, "%left", 197, 37, 15, 10, kRight},
        {PercentLeftBox, ControlKind::Edit, "", 212, 37, 16, 10, kBox | WS_GROUP},
        {PercentTopLabel, ControlKind::Label, "%top", 228, 37, 16, 10, kRight},
        {PercentTopBox, ControlKind::Edit, "", 244, 37, 16, 10, kBox},
        {MarginsLabel, ControlKind::Label, "Margins", 6, 51, 68, 10, kRight},
        {MarginLeftLabel, ControlKind::Label, "left", 77, 51, 16, 10, kLeft},
        {MarginLeftBox, ControlKind::Edit, "", 93, 50, 16, 10, kBox},
        {MarginRightLabel, ControlKind::Label, "right", 115, 51, 16, 10, kRight},
        {MarginRightBox, ControlKind::Edit, "", 132, 50, 16, 10, kBox},
        {MarginTopLabel, ControlKind::Label, "top", 154, 51, 16, 10, kRight},
        {MarginTopBox, ControlKind::Edit, "", 170, 50, 16, 10, kBox},
        Option(Fixed, "Fixed", 197, 48, 32, 13, true),
        Option(Scroll, "Scroll", 229, 48, 32, 12),
        {MoveLabel, ControlKind::Label, "Move Background", 6, 64, 68, 10, kRight | WS_GROUP},
        Option(MoveUp, "Up", 77, 61, 32, 12, true),
        Option(MoveDown, "Down", 114, 61, 32, 12),
        Option(MoveLeft, "Left", 152, 61, 32, 12, true),
        Option(MoveRight, "Right", 189, 61, 32, 12),
        {MoveNone, ControlKind::Button, "None", 229, 61, 32, 12, WS_GROUP},
        {ScrollBarLabel, ControlKind::Label, "Show Scroll Bar ", 6, 74, 68, 10, kRight},
        Option(ScrollBarYes, "Yes", 77, 74, 25, 10, true),
        Option(ScrollBarNo, "No", 102, 74, 25, 10),
        {ScrollBarMode, ControlKind::Label, "", 127, 76, 61, 12, SS_CENTER | WS_GROUP},
    };
}

// From the border to the grids, after the "Scroll Bar" button.
std::vector<ControlRow> LowerControls() {
    // Both grids start at x 265 and share this width. They stack without a gap: the category grid
    // covers y 5 to 80 and the theme grid 80 to 258, inside the window height of 260 set in
    // ShowThemeEditor.
    const int grid = GridWidth();
    return {
        {BorderLabel, ControlKind::Label, "Border ", 6, 90, 68, 10, kRight},
        {BorderWidthLabel, ControlKind::Label, "Width ", 77, 90, 23, 10, kRight},
        {BorderWidthBox, ControlKind::Edit, "", 101, 89, 16, 10, kBox},
        {BorderWidthLabel, ControlKind::Label, "pixels", 124, 90, 20, 10, kLeft},
        {BorderColorLabel, ControlKind::Label, "Color ", 172, 90, 20, 10, kRight},
        {BorderColorBox, ControlKind::Edit, "", 195, 89, 33, 10, kBox},
        IconButton(BorderColorButton, kColorIcon, "", 229, 89),
        {MessageFontLabel, ControlKind::Label, "Message Font", 6, 103, 68, 10, kRight},
        {MessageFontBox, ControlKind::Edit, "", 77, 102, 151, 10, kShown},
        IconButton(MessageFontButton, kFontIcon, "", 229, 102),
        {MessageColorLabel, ControlKind::Label, "Message Color", 6, 116, 68, 10, kRight},
        {TextColorLabel, ControlKind::Label, "Text:", 77, 116, 20, 10, kLeft},
        {TextColorBox, ControlKind::Edit, "", 97, 115, 33, 10, kBox},
        IconButton(TextColorButton, kColorIcon, "", 131, 115),
        {BackColorLabel, ControlKind::Label, "Back ", 172, 116, 20, 10, kRight},
        {BackColorBox, ControlKind::Edit, "", 195, 115, 33, 10, kBox},
        IconButton(BackColorButton, kColorIcon, "", 229, 115),
        {QuotedFontLabel, ControlKind::Label, "Quoted Text Font", 6, 129, 68, 10, kRight},
        {QuotedFontBox, ControlKind::Edit, "", 77, 128, 151, 10, kShown},
        IconButton(QuotedFontButton, kFontIcon, "", 229, 128),
        {QuotedColorLabel, ControlKind::Label, "Quoted Text Color", 6, 142, 68, 10, kRight},
        {QuotedTextColorLabel, ControlKind::Label, "Text:", 77, 142, 20, 10, kLeft},
        {QuotedTextColorBox, ControlKind::Edit, "", 97, 141, 33, 10, kBox},
        IconButton(QuotedTextColorButton, kColorIcon, "", 131, 141),
        {QuotedBackColorLabel, ControlKind::Label, "Back ", 173, 142, 20, 10, kRight},
        {QuotedBackColorBox, ControlKind::Edit, "", 195, 141, 33, 10, kBox},
        IconButton(QuotedBackColorButton, kColorIcon, "", 229, 141),
        {QuotedPictureLabel, ControlKind::Label, "Quoted Text Bkg.", 6, 155, 68, 10, kRight},
        {QuotedPictureBox, ControlKind::Edit, "", 77, 154, 107, 10, kShown},
        {QuotedBorderBox, ControlKind::Edit, "", 184, 154, 12, 10, kBox},
        {QuotedPictureFile, ControlKind::Button, "File", 197, 154, 32, 12},
        {QuotedPictureClear, ControlKind::Button, "Clear", 229, 154, 32, 12},
        {MidiLabel, ControlKind::Label, "MIDI Music", 6, 168, 68, 10, kRight},
        {MidiBox, ControlKind::Edit, "", 77, 167, 107, 10, kShown},
        {MidiLoopBox, ControlKind::Edit, "", 184, 167, 12, 10, kBox},
        {MidiFile, ControlKind::Button, "File", 197, 167, 32, 12},
        {MidiClear, ControlKind::Button, "Clear", 229, 167, 32, 12},
        {WavLabel, ControlKind::Label, "WAV Sound", 6, 181, 68, 10, kRight},
        {WavBox, ControlKind::Edit, "", 77, 180, 107, 10, kShown},
        {WavLoopBox, ControlKind::Edit, "", 184, 180, 12, 10, kBox},
        {WavFile, ControlKind::Button, "File", 197, 180, 32, 12},
        {WavClear, ControlKind::Button, "Clear", 229, 180, 32, 12},
        {MailMeLabel, ControlKind::Label, "Mail-Me: picture", 6, 194, 68, 10, kRight},
        {MailMeBox, ControlKind::Edit, "", 77, 193, 85, 10, kShown},
        {MailMePosition, ControlKind::Other, "", 163, 193, 22, 50, kList, 0, false, "ComboBox"},
        {MailMeRandom, ControlKind::CheckBox, "", 186, 194, 8, 8},
        {MailMeFile, ControlKind::Button, "File", 197, 193, 32, 12},
        {MailMeClear, ControlKind::Button, "Clear", 229, 193, 32, 12},
        {TagFileLabel, ControlKind::Label, "Tag Line file", 6, 207, 68, 10, kRight},
        {TagFileBox, ControlKind::Edit, "", 77, 206, 119, 10, kShown},
        {TagFileFile, ControlKind::Button, "File", 197, 206, 32, 12},
        {TagFileClear, ControlKind::Button, "Clear", 229, 206, 32, 12},
        {ScriptLabel, ControlKind::Label, "Script file", 6, 220, 68, 10, kRight},
        {ScriptBox, ControlKind::Edit, "", 77, 219, 119, 10, kShown},
        {ScriptFile, ControlKind::Button, "File", 197, 219, 32, 12},
        {ScriptClear, ControlKind::Button, "Clear", 229, 219, 32, 12},
        {HomePageLabel, ControlKind::Label, "Your Home Page", 6, 233, 68, 10, kRight},
        {HomePageBox, ControlKind::Edit, "", 77, 232, 183, 10, kBox},
        {CancelButton, ControlKind::Button, "Cancel", 10, 246, 32, 12},
        {VCardLabel, ControlKind::Label, "VCard", 43, 249, 32, 12, kRight},
        {VCardCheck, ControlKind::CheckBox, "", 77, 249, 8, 8},
        {PushAdLabel, ControlKind::Label, "Push Ad down", 85, 249, 48, 12, kRight},
        {PushAdCheck, ControlKind::CheckBox, "", 135, 249, 8, 8},
        {NoAdLabel, ControlKind::Label, "No OM Ad", 143, 249, 38, 12, kRight},
        {NoAdCheck, ControlKind::CheckBox, "", 183, 249, 8, 8},
        {ViewButton, ControlKind::Button, "View", 197, 246, 32, 12},
        {OkButton, ControlKind::DefaultButton, "OK", 229, 246, 32, 12},
        {CategoryGrid, ControlKind::Grid, "1, 1", 265, 5, grid, 75, WS_VSCROLL},
        {ThemeGrid, ControlKind::Grid, "1, 1", 265, 80, grid, 178, WS_VSCROLL},
    };
}

// Tooltips of the controls that carry one; the file boxes show the path they hold.
std::string TooltipText(int id) {
    // Read from CurrentTheme at each call, so the text follows a newly chosen or cleared file
    // without the tooltip being registered again.
    const CurrentThemeFields& t = CurrentTheme;
    // Only a value containing a dot counts as a file: "tune.mid" is shown as it is, while a value
    // with no dot gives an empty tip.
    auto path = [](const std::string& p) { return p.find('.') == std::string::npos ? std::string() : p; };
    // These boxes have a tip that changes with the theme and return here; the remaining ids fall
    // through to the fixed texts.
    switch (id) {
    case StationeryDisplay: return path(t.YourStationery);
    case QuotedPictureBox: return path(t.QuotedStationery);
    case MidiBox: return path(t.YourMidi);
    case WavBox: return path(t.YourWAV);
    case MailMeBox: return path(t.MailToPicture);
    case TagFileBox: return path(t.ThemeTagFile);
    case ScriptBox: return path(t.YourThemeScriptFile);
    }
    struct Tip {
        int id;
        const char* text;
    };
    // Text alone does not give a control a tooltip: its id must also be in kToolIds, which is what
    // BuildThemeEditor registers.
    static constexpr Tip kTips[] = {
        {SaveButton, "Save current setting as a Theme"},
        {RemoveButton, "Remove a Theme"},
        {PlacementList, "How to show the Background Image"},
        {StationeryFile, "Select Stationery Background image"},
        {StationeryClear, "No Stationery Background image"},
        {PlaceVert, "Repeat stationery image Top-Down"},
        {PlaceHor, "Repeat stationery image Left-to-Right"},
        {PlaceBoth, "Fill the whole background area"},
        {PlaceNone, "Do not fill. Place only 1 picture on background"},
        {PercentLeftLabel, "Percentage of offset from left"},
        {PercentTopLabel, "Percentage of offset from Top"},
        {MarginLeftLabel, "Text Left margin in pixels"},
        {MarginRightLabel, "Text Right margin in pixels"},
        {MarginTopLabel, "Text Top margin in pixels"},
        {Fixed, "Stationery background image stays fixed on screen"},
        {Scroll, "Stationery background image scrolls up and down with text"},
        {BorderWidthLabel, "Border width in pixels"},
        {BorderWidthBox, "Border width in pixels"},
        {BorderColorButton, "Border color"},
        {MessageFontButton, "Message Font"},
        {TextColorButton, "Message Text Color"},
        {BackColorButton, "Message Background Color"},
        {QuotedFontButton, "Quoted Text Font"},
        {QuotedTextColorButton, "Quoted Text Color"},
        {QuotedBackColorButton, "Quoted Text Background Color"},
        {QuotedBorderBox, "Width of Quoted Text Border"},
        {QuotedPictureFile, "Background Image for Quoted Text"},
        {QuotedPictureClear, "No Background Image for Quoted Text"},
        {MidiLoopBox, "Number of times to play MIDI music"},
        {MidiFile, "MIDI Music file"},
        {MidiClear, "No MIDI Music"},
        {WavLoopBox, "Number of times to play WAV sound"},
        {WavFile, "WAV Sound file"},
        {WavClear, "No WAV sound"},
        {MailMeRandom, "RANDOM Mail-Me picture"},
        {MailMePosition, "Place Left, Center or Right"},
        {MailMeFile, "Select a Mail-Me picture"},
        {MailMeClear, "No Mail-Me picture"},
        {HomePageBox, "Type here your Home Page URL"},
        {TagFileFile, "Select a .TAG File for random Ticker Texts"},
        {TagFileClear, "No Ticker"},
        {ScriptFile, "Select a Script File for this theme."},
        {ScriptClear, "No Script"},
        {ViewButton, "F2 - Preview design in the Browser"},
        {OkButton, "Done. Back to edit window"},
        {CancelButton, "ESC - Discard changes and Exit"},
        {VCardLabel, "Check-mark to attach a neutral Business Card."},
        {PushAdLabel, "Check-mark to push an advertisement down, away from your text."},
    };
    // A plain scan is enough for a table this small. The first match wins, so a second row for the
    // same id would never be seen.
    for (const Tip& tip : kTips)
        if (tip.id == id) return tip.text;
    // Reached for an id with neither a path nor a fixed text; the caller gets an empty string, not
    // a null.
    return "";
}

// Holds the ids from both halves of TooltipText: the boxes whose tip is a path and the controls in
// kTips. A new tip needs an entry in both places.
constexpr int kToolIds[] = {
    SaveButton, RemoveButton, PlacementList, StationeryDisplay, StationeryFile, StationeryClear, PlaceVert, PlaceHor,
    PlaceBoth, PlaceNone, PercentLeftLabel, PercentTopLabel, MarginLeftLabel, MarginRightLabel, MarginTopLabel, Fixed,
    Scroll, BorderWidthLabel, BorderWidthBox, BorderColorButton, MessageFontButton, TextColorButton, BackColorButton,
    QuotedFontButton, QuotedTextColorButton, QuotedBackColorButton, QuotedPictureBox, QuotedBorderBox,
    QuotedPictureFile, QuotedPictureClear, MidiBox, MidiLoopBox, MidiFile, MidiClear, WavBox, WavLoopBox, WavFile,
    WavClear, MailMeBox, MailMeRandom, MailMePosition, MailMeFile, MailMeClear, HomePageBox, TagFileBox, TagFileFile,
    TagFileClear, ScriptBox, ScriptFile, ScriptClear, ViewButton, OkButton, CancelButton, VCardLabel, PushAdLabel,
};


void Focus(HWND w, int id) { SetFocus(GetDlgItem(w, id)); }
// CheckDlgButton changes this one button and leaves its group alone, unlike a mouse click on an
// automatic radio button. That is why the move commands pair Select with Unselect on the opposite
// direction.
void Select(HWND w, int id) { CheckDlgButton(w, id, BST_CHECKED); }
void Unselect(HWND w, int id) { CheckDlgButton(w, id, BST_UNCHECKED); }

// A check box toggled into its field, then shown from it.
void Toggle(HWND w, int id, int& field) {
    // The new value comes from what the box shows, not from the old field, so the two agree
    // afterwards even if they differed before. A checked box gives 0 and is cleared; an unchecked
    // one gives 1 and is checked.
    field = IsDlgButtonChecked(w, id) == BST_CHECKED ? 0 : 1;
    CheckDlgButton(w, id, field ? BST_CHECKED : BST_UNCHECKED);
}

void OpenHelp(HWND) {
    // The enumeration reports back through this local, whose address travels as the LPARAM.
    // EnumWindows finishes before it returns, so the pointer never outlives the variable.
    WindowSearch search;
    EnumWindows(FindInfoWindowProc, reinterpret_cast<LPARAM>(&search));
    // The help index is opened only when the search found no window, so pressing F1 again does not
    // start another copy while one is found.
    if (!search.WindowFound) ShellOpen(nullptr, AppPaths.HelpIndexPath);
}

// Declared ahead because the definitions form a circle: kCommands holds this function, and its
// body needs CommandList, which is built from kCommands.
void SearchCommands(HWND w);

// These three are macros, not functions, because the file kind or box is written into the body of
// a lambda that captures nothing. FILE_ROW(MidiFile, Midi) becomes a row with id MidiFile whose
// action calls ChooseThemeFile with ThemeFileKind::Midi.
#define FILE_ROW(control, kind) {.id = control, .run = [](HWND w) { ChooseThemeFile(w, ThemeFileKind::kind); }}
#define CLEAR_ROW(control, kind) {.id = control, .run = [](HWND w) { ClearThemeFile(w, ThemeFileKind::kind); }}
#define COLOR_ROW(control, box) {.id = control, .run = [](HWND w) { ChooseThemeColor(w, box); }}

// Three sorts of row share this table: keys with a virtual key code, buttons whose id is that of a
// control, and the Entry ids, which stand for no control in the layout and are offered through
// kEntries. Each id in kEntries needs a row here to have an action. Some actions appear twice on
// purpose, such as the preview under both F2 and the View button.
const CommandRow kCommands[] = {
    {.id = HelpKey, .key = VK_F1, .run = OpenHelp},
    {.id = ViewKey, .key = VK_F2, .run = PreviewThemeSample},
    {.id = CmdClose, .key = VK_ESCAPE, .run = CancelThemeEditor},
    {.id = CommandListKey, .key = 'L', .modifiers = FCONTROL, .run = SearchCommands},
    {.id = SaveButton, .run = [](HWND) { SaveTheme(); }},
    {.id = RemoveButton, .run = RemoveTheme},
    {.id = StationeryFile, .run = ChooseStationery},
    {.id = StationeryClear, .run = ClearStationery},
    FILE_ROW(QuotedPictureFile, QuotedPicture), CLEAR_ROW(QuotedPictureClear, QuotedPicture),
    FILE_ROW(MidiFile, Midi), CLEAR_ROW(MidiClear, Midi),
    FILE_ROW(WavFile, Wav), CLEAR_ROW(WavClear, Wav),
    FILE_ROW(MailMeFile, MailMe), CLEAR_ROW(MailMeClear, MailMe),
    FILE_ROW(TagFileFile, TagFile), CLEAR_ROW(TagFileClear, TagFile),
    FILE_ROW(ScriptFile, Script), CLEAR_ROW(ScriptClear, Script),
    COLOR_ROW(BorderColorButton, BorderColorBox), COLOR_ROW(TextColorButton, TextColorBox),
    COLOR_ROW(BackColorButton, BackColorBox), COLOR_ROW(QuotedTextColorButton, QuotedTextColorBox),
    COLOR_ROW(QuotedBackColorButton, QuotedBackColorBox),
    {.id = MessageFontButton, .run = PickThemeMessageFont},
    {.id = QuotedFontButton, .run = PickQuotedFont},
    {.id = MoveNone, .run = ClearMoveButtons},
    {.id = ScrollBarSettings, .run = OpenThemeScrollbarSettings},
    {.id = ViewButton, .run = PreviewThemeSample},
    {.id = OkButton, .run = ConfirmThemeEditor},
    {.id = CancelButton, .run = CancelThemeEditor},
    {.id = CmdScreenCapture, .run = CaptureDialog},
    {.id = EntryFixed, .run = [](HWND w) { CheckOption(w, Fixed, Scroll, Fixed); }},
    {.id = EntryScroll, .run = [](HWND w) { CheckOption(w, Fixed, Scroll, Scroll); }},
    {.id = EntryMoveDown, .run = [](HWND w) { Select(w, MoveDown); Unselect(w, MoveUp); }},
    {.id = EntryMoveUp, .run = [](HWND w) { Select(w, MoveUp); Unselect(w, MoveDown); }},
    {.id = EntryMoveLeft, .run = [](HWND w) { Select(w, MoveLeft); Unselect(w, MoveRight); }},
    {.id = EntryMoveRight, .run = [](HWND w) { Select(w, MoveRight); Unselect(w, MoveLeft); }},
    {.id = EntryBorderWidth, .run = [](HWND w) { Focus(w, BorderWidthBox); }},
    {.id = EntryCategoryList, .run = [](HWND w) { Focus(w, CategoryGrid); }},
    {.id = EntryHomePage, .run = [](HWND w) { Focus(w, HomePageBox); }},
    {.id = EntryMarginLeft, .run = [](HWND w) { Focus(w, MarginLeftBox); }},
    {.id = EntryMarginRight, .run = [](HWND w) { Focus(w, MarginRightBox); }},
    {.id = EntryMarginTop, .run = [](HWND w) { Focus(w, MarginTopBox); }},
    {.id = EntryPercentLeft, .run = [](HWND w) { Focus(w, PercentLeftBox); }},
    {.id = EntryPercentTop, .run = [](HWND w) { Focus(w, PercentTopBox); }},
    {.id = EntryThemesList, .run = [](HWND w) { Focus(w, ThemeGrid); }},
    {.id = EntryPlacement,
     .run = [](HWND w) {
         // The list takes the focus before it is dropped open, so the arrow keys work in it at
         // once. Closing it sends CBN_CLOSEUP, and AnswerControl then applies the chosen
         // placement.
         Focus(w, PlacementList);
         SendDlgItemMessageA(w, PlacementList, CB_SHOWDROPDOWN, TRUE, 0);
     }},
    {.id = EntryNoAd,
     .run = [](HWND w) {
         // The toggle runs first and the plain-text rule after it, so under a plain-text theme the
         // field and the box both end at 1 whichever way the toggle went.
         Toggle(w, NoAdCheck, CurrentTheme.NoAdLine);
         if (IsPlainTextTheme(CurrentThemeName)) {
             CurrentTheme.NoAdLine = 1;
             CheckDlgButton(w, NoAdCheck, BST_CHECKED);
         }
     }},
    {.id = EntryPushAd, .run = [](HWND w) { Toggle(w, PushAdCheck, CurrentTheme.PushAdDown); }},
    {.id = EntryVCard, .run = [](HWND w) { Toggle(w, VCardCheck, CurrentTheme.YourVCard); }},
    {.id = EntryRepeatBoth, .run = [](HWND w) { SetRepeatPlacement(w, "3", 1); }},
    {.id = EntryRepeatHor, .run = [](HWND w) { SetRepeatPlacement(w, "2", 2); }},
    {.id = EntryRepeatNone, .run = [](HWND w) { SetRepeatPlacement(w, "4", 0); }},
    {.id = EntryRepeatVert, .run = [](HWND w) { SetRepeatPlacement(w, "1", 4); }},
    {.id = EntryScrollBarYes, .run = [](HWND w) { CheckOption(w, ScrollBarYes, ScrollBarNo, ScrollBarYes); }},
    {.id = EntryScrollBarNo, .run = [](HWND w) { CheckOption(w, ScrollBarYes, ScrollBarNo, ScrollBarNo); }},
};

// The command list (Ctrl+L), in its numbered order.
const CommandEntry kEntries[] = {
    {EntryFixed, "01 - BG Fixed"}, {EntryMoveDown, "02 - BG Move Down"}, {EntryMoveLeft, "03 - BG Move Left"},
    {MoveNone, "04 - BG Move None"}, {EntryMoveRight, "05 - BG Move Right"}, {EntryMoveUp, "06 - BG Move Up"},
    {EntryScroll, "07 - BG Scroll"}, {BorderColorButton, "08 - Border Color"},
    {EntryBorderWidth, "09 - Border Width"}, {CancelButton, "10 - Cancel"},
    {EntryCategoryList, "11 - Category List"}, {EntryHomePage, "12 - Home Page"},
    {MailMeFile, "13 - MailMe pict."}, {MailMeClear, "14 - MailMe pict. Clear"},
    {EntryMarginLeft, "15 - Margin Left"}, {EntryMarginRight, "16 - Margin Right"},
    {EntryMarginTop, "17 - Margin Top"}, {MidiFile, "18 - MIDI File"}, {MidiClear, "19 - MIDI File Clear"},
    {EntryNoAd, "20 - No OM ad."}, {OkButton, "21 - OK"}, {EntryPercentLeft, "22 - Perc. Left"},
    {EntryPercentTop, "23 - Perc. Top"}, {EntryPlacement, "24 - Placement"}, {EntryPushAd, "25 - Push Ad Down"},
    {QuotedPictureFile, "26 - Quote BG Image"}, {QuotedPictureClear, "27 - Quote BG Image Clear"},
    {QuotedBackColorButton, "28 - Quote Color BG"}, {QuotedTextColorButton, "29 - Quote Color FG"},
    {QuotedFontButton, "30 - Quote Font"}, {RemoveButton, "31 - Remove"}, {EntryRepeatBoth, "32 - Repeat Both"},
    {EntryRepeatHor, "33 - Repeat Hor."}, {EntryRepeatNone, "34 - Repeat None"},
    {EntryRepeatVert, "35 - Repeat Vert."}, {SaveButton, "36 - Save"},
    {CmdScreenCapture, "37 - Screen shot", "F10"}, {ScriptFile, "38 - Script File"},
    {ScriptClear, "39 - Script File Clear"}, {EntryScrollBarYes, "40 - Scroll Bar - Yes"},
    {EntryScrollBarNo, "41 - Scroll Bar - No"}, {ScrollBarSettings, "42 - Scroll Bar Settings"},
    {StationeryFile, "43 - Stationery"}, {StationeryClear, "44 - Stationery Clear"},
    {TagFileFile, "45 - Tag Line"}, {TagFileClear, "46 - Tag Line Clear"},
    {BackColorButton, "47 - Text Color BG"}, {TextColorButton, "48 - Text Color FG"},
    {MessageFontButton, "49 - Text Font"}, {EntryThemesList, "50 - Themes List"}, {ViewButton, "51 - View", "F2"},
    {EntryVCard, "52 - VCard"}, {WavFile, "53 - WAV File"}, {WavClear, "54 - WAV File Clear"},
};

const std::vector<CommandRow>& CommandList() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The window shape and the command search both use this one table, and reopening
    // the editor does not rebuild it.
    static const std::vector<CommandRow> rows = CommandTableFor(kCommands, kEntries);
    return rows;
}

// Searches the same rows the window itself runs, so a command picked by name does exactly what its
// button or key does.
void SearchCommands(HWND w) { RunCommandSearch(w, CommandList()); }

// The boxes that run a command when they get the focus: the box, the button that takes the
// focus first (else the box would take it back from the closing dialog and run again) and the
// command.
struct FocusBox {
    // The box that receives the focus, always one of the read-only displays.
    int box;
    // Serves twice: as the control that takes the focus and as the id of the command row to run,
    // so it must have a row in kCommands.
    int button;
};
constexpr FocusBox kFocusBoxes[] = {
    {StationeryDisplay, StationeryFile}, {QuotedPictureBox, QuotedPictureFile}, {MidiBox, MidiFile},
    {WavBox, WavFile}, {MailMeBox, MailMeFile}, {TagFileBox, TagFileFile}, {ScriptBox, ScriptFile},
    {MessageFontBox, MessageFontButton}, {QuotedFontBox, QuotedFontButton},
};

// Handles what the controls report apart from button clicks: focus entering or leaving an edit box
// and the placement list closing. A click code matches no branch, because buttons work through the
// command rows.
void AnswerControl(HWND w, int id, int code) {
    if (code == EN_SETFOCUS) {
        for (const FocusBox& f : kFocusBoxes)
            if (f.box == id) {
                Focus(w, f.button);
                // Runs the button's own row instead of a separate action, so box and button cannot
                // drift apart. Entering MidiBox moves the focus to MidiFile and then runs the
                // MidiFile row, which opens the MIDI chooser.
                RunCommand(w, f.button);
                return;
            }
    } else if (code == EN_KILLFOCUS) {
        // Sent when any edit box loses the focus, not just a colour box, so CheckColorBox is given
        // the id to decide by.
        CheckColorBox(w, id);
    } else if (code == CBN_CLOSEUP && id == PlacementList) {
        // Waiting for the list to close means that moving through the open list does not apply
        // each entry on the way. The message also comes when the choice is unchanged, so the
        // preset is then applied again.
        ApplyPlacementPreset(w);
    }
}

// Answers both grids. Choosing a category narrows the theme list, and choosing a theme loads it at
// once, without a further confirmation.
void AnswerGrid(HWND w, const GridNotifyRecord* record) {
    // Tested before the grid's id because it concerns both grids alike: the area the cells do not
    // cover is filled with the main background colour that SetUpGrid gives the cells.
    if (record->code == GN_PAINT_DONE) {
        GridFillAroundCells(record, Settings.Colors.MainBkgColor);
        return;
    }
    if (record->controlId == CategoryGrid) {
        // Column 1 holds the visible text; column 0 is the zero-width one made in SetUpGrid. A
        // click on the heading, which reads "Show all", drops the category filter, and other codes
        // return before the title and list are touched.
        if (record->code == GN_CLICK) ThemeEditor.SelectedThemeCategory = GridGetText(record->grid, 1, record->row);
        else if (record->code == GN_HEADER_CLICK) ThemeEditor.SelectedThemeCategory = "show all";
        else return;
        SetWindowTextA(w, ThemeEditorTitle(ThemeEditor.SelectedThemeCategory, "?").c_str());
        // FillThemeList is handed only the window, so the category has to be stored in ThemeEditor
        // before this call.
        FillThemeList(w);
    } else if (record->controlId == ThemeGrid && record->code == GN_CLICK) {
        // The cell text is lowered and trimmed into the form used for lookup: " Ocean Blue "
        // becomes "ocean blue". ApplyTheme then refreshes the controls itself, so nothing more is
        // done here.
        ApplyTheme(ansi::Trim(ansi::Lower(GridGetText(record->grid, 1, record->row))));
    }
}

void SetUpGrid(HWND w, int id, const char* heading) {
    HWND grid = GetDlgItem(w, id);
    const ColorsKeys& c = Settings.Colors;
    SendMessageA(grid, GM_SET_BACK_COLOR, c.MainBkgColor, 0);
    // Column 0 gets width 0 and stays out of sight, leaving column 1 to carry the heading and the
    // text. AnswerGrid reads column 1, so the two must change together.
    GridSetColumns(grid, {{0, ""}, {127, heading}});
    GridSetColumnFont(grid, 1, 1, "Arial", 8, c.MainColor);
}

void BuildThemeEditor(HWND w) {
    // Stored before anything else because ShowThemeInEditor and ApplyTheme take no window
    // argument; ApplyTheme shows its theme in the window recorded here.
    ThemeEditor.ThemeEditorWindow = w;
    AddControls(w, UpperControls(), 12);
    const ControlRow scrollBar[] = {IconButton(ScrollBarSettings, kColorIcon, "Scroll Bar", 189, 74)};
    // Added by a call of its own because its last argument is 9 where the other controls use 12.
    // It stands between the two tables so that the button keeps its place in the creation order,
    // and with it in the tab order.
    AddControls(w, scrollBar, 9);
    AddControls(w, LowerControls(), 12);
    for (const char* entry : PlacementEntries())
        SendDlgItemMessageA(w, PlacementList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    // Must follow the loop that adds the entries, since selecting index 0 in an empty list fails.
    SendDlgItemMessageA(w, PlacementList, CB_SETCURSEL, 0, 0);
    for (const char* position : {"L", "C", "R"})
        SendDlgItemMessageA(w, MailMePosition, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(position));
    // Comes after all controls exist and both lists have their entries, so that the theme's values
    // have somewhere to go.
    ShowThemeInEditor();
    for (int id : kToolIds) AddTooltip(w, id);
    SetUpGrid(w, CategoryGrid, "Show all");
    SetUpGrid(w, ThemeGrid, "Themes");
    CenterWindow(w, 1);

    // The copy for rolling back is taken before the ApplyTheme below, which can load other values
    // into CurrentTheme. Taken later, it would hold the freshly loaded theme instead of the one in
    // use when the window opened.
    SaveThemeRollback();
    FillThemeCategoryList(w);
    FillThemeList(w);
    // Only the first opening loads the named theme from the theme file. Later openings show
    // CurrentTheme as it stands, so settings that were never saved as a theme are not overwritten.
    // The flag is set whatever ApplyTheme returns, so a failed load is not tried again.
    if (ThemeEditor.ThemeEditorUsed == 0) {
        ApplyTheme(CurrentThemeName);
        ThemeEditor.ThemeEditorUsed = 1;
    }
}

// Routes the window's messages to the functions above. TRUE means the message was answered here;
// FALSE leaves it to the default dialog handling.
INT_PTR CALLBACK ThemeEditorProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        WindowState<ThemeEditorWindowState>(w)->window = w;
        BuildThemeEditor(w);
        return TRUE;
    case WM_COMMAND:
        // lParam is the control's handle and is zero for menu items and accelerators, so only real
        // controls reach AnswerControl. The code in the high word means something only for the
        // kind of control that sent it.
        if (lParam) AnswerControl(w, LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Tooltip requests arrive through the same message as grid events, so they are tried
        // first; TooltipText supplies the text.
        if (AnswerTooltip(lParam, TooltipText)) return TRUE;
        // The sender is checked before the cast because only the two grids send a
        // GridNotifyRecord; for any other sender, lParam points to a different structure.
        if (header->idFrom == CategoryGrid || header->idFrom == ThemeGrid) {
            AnswerGrid(w, reinterpret_cast<const GridNotifyRecord*>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        // Clears the shared handle only if it still names this window, so a late destroy cannot
        // wipe the handle of another editor.
        if (ThemeEditor.ThemeEditorWindow == w) ThemeEditor.ThemeEditorWindow = nullptr;
        return FALSE;
    }
    // A dialog procedure answers the control colour messages with the brush itself as its return
    // value, so the result is passed straight back. The colours are picked by id range, labels in
    // the first and fields in the second, which means the id given to a new control also decides
    // its colours.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{5800, 5857, LabelText, LabelBack}, {5858, 5880, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

// Blocks until the window closes. The request argument is unnamed and has no effect; what the
// editor shows comes from the shared theme state.
ThemeEditorOutcome ShowThemeEditor(HWND owner, const ThemeEditorRequest&) {
    // Settled before the window is built, because BuildThemeEditor may pass this name to
    // ApplyTheme.
    CurrentThemeName = EditorThemeName(CurrentThemeName);
    // Fills in a category only when none is stored, so reopening the editor returns to the one
    // chosen last.
    if (ThemeEditor.SelectedThemeCategory.empty()) ThemeEditor.SelectedThemeCategory = "Show all";
    const int width = ThemeEditorWidthsFor(ScreenPixelsPerInch()).window;
    const WindowShape shape{{"", 0, 0, width, 260, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_CLIENTEDGE,
                             true},
                            ThemeEditorProc, CommandList()};
    ThemeEditorWindowState state;
    ThemeEditorOutcome outcome;
    // Only a result of exactly 1 counts as confirmed; 0, 2 or -1 all give Confirmed = 0.
    outcome.Confirmed = RunModalWindow(owner, shape, state) == 1 ? 1 : 0;
    // Cleared again whatever WM_DESTROY did, so that a later ApplyTheme does not address a window
    // that has closed.
    ThemeEditor.ThemeEditorWindow = nullptr;
    return outcome;
}
