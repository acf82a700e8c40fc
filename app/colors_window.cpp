/*
 * Edits the program's nine colours and the editor font in a modal window, with changes taking
 * effect at once. A colour comes from a typed code, the colour chooser, a preset or the stored
 * scheme; each path first writes Settings and then calls ApplyColorScheme, which carries the
 * values to the palette slots, this window's fields and the main window's grids. Settings is thus
 * the holder of the current scheme and the fields are a view of it. OpenWindow tells
 * ApplyColorScheme whether there are fields to rewrite, so it also works while the window is
 * closed.
 */
#include "app/colors_window.h"

#include <utility>
#include <vector>

#include "base/color_schemes.h"
#include "base/files.h"
#include "base/font_choice.h"
#include "base/font_text.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/shell.h"
#include "base/tip_window.h"
#include "receive/accounts.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace ColorsId;

// Lives on the stack of ShowColorSettings for as long as the modal window runs; WM_DESTROY frees
// the brush.
struct ColorsWindowState {
    HBRUSH background = nullptr;  // OtherBkgColor as it was when the window first asked
    bool checkingField = false;   // a refused code's message is open
    bool closing = false;         // fields losing the focus now are not checked
};

// The open window, whose fields ApplyColorScheme rewrites; null while none is open.
HWND OpenWindow = nullptr;

// One scheme colour: its field, colour button, the button's tooltip and its colour slot.
struct SchemeColor {
    int field, button;
    const char* tooltip;
    int slot;
};

// In slot order, the order in which ApplyColorScheme puts them in place.
constexpr SchemeColor kSchemeColors[9] = {
    {FieldsColorField, 7140, "Data Entry fields text color", 23},
    {FieldsBackField, 7141, "Data Entry fields background color", 24},
    {MainBorderField, 7137, "Main Window border color", 25},
    {MainColorField, 7135, "Main Window text color", 26},
    {MainBackField, 7136, "Main Window background color", 27},
    {OtherColorField, 7138, "Tool Windows text color", 28},
    {OtherBackField, 7139, "Tool Windows background color", 29},
    {EditorColorField, 7133, "Write/Reply Window text color", 30},
    {EditorBackField, 7134, "Write/Reply Window background color", 31},
};

// The setting a colour-code field edits.
COLORREF& SchemeValue(int field) {
    // The result is a reference, so callers use it both to read a setting and to assign it.
    switch (field) {
    case EditorColorField: return Settings.Font.EditorColor;
    case EditorBackField: return Settings.Font.EditorBackGroundColor;
    case MainColorField: return Settings.Colors.MainColor;
    case MainBackField: return Settings.Colors.MainBkgColor;
    case MainBorderField: return Settings.Colors.MainBorderColor;
    case OtherColorField: return Settings.Colors.OtherColor;
    case OtherBackField: return Settings.Colors.OtherBkgColor;
    case FieldsColorField: return Settings.Colors.FieldsColor;
    // FieldsBackField lands here, and so would an id that is no colour field; callers pass only
    // ids from kSchemeColors or from the range EditorColorField to FieldsBackField.
    default: return Settings.Colors.FieldsBkgColor;
    }
}

ColorScheme CurrentScheme() {
    const ColorsKeys& c = Settings.Colors;
    // The values fill ColorScheme by position, so their order must follow its members: main three,
    // other two, fields two, editor two.
    return {c.MainColor,   c.MainBkgColor,   c.MainBorderColor,          c.OtherColor,
            c.OtherBkgColor, c.FieldsColor, c.FieldsBkgColor, Settings.Font.EditorColor,
            Settings.Font.EditorBackGroundColor};
}

// Changes the settings only. Nothing on the screen follows until the caller runs ApplyColorScheme.
void SetScheme(const ColorScheme& s) {
    ColorsKeys& c = Settings.Colors;
    c.MainColor = s.MainColor;
    c.MainBkgColor = s.MainBkgColor;
    c.MainBorderColor = s.MainBorderColor;
    c.OtherColor = s.OtherColor;
    c.OtherBkgColor = s.OtherBkgColor;
    c.FieldsColor = s.FieldsColor;
    c.FieldsBkgColor = s.FieldsBkgColor;
    Settings.Font.EditorColor = s.EditorColor;
    Settings.Font.EditorBackGroundColor = s.EditorBackGroundColor;
}

std::string EditorFontDescription() {
    const FontKeys& f = Settings.Font;
    return FontDescription(f.EditorFace, f.EditorSize, f.EditorBold, f.EditorItalic);
}

// A grid message; nothing when the grid is not there.
void ToGrid(HWND grid, UINT message, WPARAM wParam, LPARAM lParam = 0) {
    if (grid && IsWindow(grid)) SendMessageA(grid, message, wParam, lParam);
}

void ColorGridFrame(HWND grid, COLORREF back, COLORREF border) {
    ToGrid(grid, GM_SET_BACK_COLOR, back);
    ToGrid(grid, GM_GRID_COLOR_1412, border);
    ToGrid(grid, GM_GRID_COLOR_1420, border);
    // This message takes the colour in lParam, beside a 4 in wParam; the three above take it in
    // wParam.
    ToGrid(grid, GM_GRID_COLOR_1456, 4, static_cast<LPARAM>(border));
}

// Odd rows in the background colour, even rows in the stripe colour, over columns 1 to 13.
void StripeHeaderGrid(HWND grid, COLORREF back, COLORREF stripe) {
    if (!grid || !IsWindow(grid)) return;
    const int rows = static_cast<int>(SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0));
    // Two passes, one colour each: with 5 rows the first colours 1, 3 and 5, the second 2 and 4.
    for (int first : {1, 2})
        for (int row = first; row <= rows; row += 2) {
            // The message that sets the colour names no cells, so the row and then its span of
            // columns must be selected before it is sent.
            ToGrid(grid, GM_SELECT_CELL, 1, row);
            ToGrid(grid, GM_SELECT_ROW_SPAN, 1, 13);
            ToGrid(grid, GM_SET_SPAN_BACK_COLOR, first == 1 ? back : stripe);
        }
    ToGrid(grid, GM_GRID_COLOR_1426, stripe);
}

void ShowEditorFont(HWND dlg) { SetDlgItemTextA(dlg, FontText, EditorFontDescription().c_str()); }

// A colour-code field left by the user: a code with a foreign character is refused and stays
// as typed; else it is tidied, taken and shown everywhere.
void CheckColorField(HWND dlg, int field) {
    ColorsWindowState* state = WindowState<ColorsWindowState>(dlg);
    // The message box below takes the focus, which can report another field as left; checkingField
    // keeps that from opening a second message on top of the first.
    if (!state || state->checkingField || state->closing) return;
    const std::optional<std::string> code = CheckedColorCode(ControlText(dlg, field));
    // A refused code leaves the setting unchanged, so the field and Settings differ until the code
    // is corrected or the next ApplyColorScheme rewrites the field.
    if (!code) {
        state->checkingField = true;
        ShowMessage(IncorrectColorCodeText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        state->checkingField = false;
        return;
    }
    SetDlgItemTextA(dlg, field, code->c_str());
    // The setting must hold the new colour before ApplyColorScheme runs, because that reads
    // Settings and not the fields.
    SchemeValue(field) = HexToColor(*code);
    ApplyColorScheme();
}

// A command handler receives only the window, so the button's id is fixed as a template argument
// and each colour button gets a function of its own.
template <int Button>
void PickSchemeColor(HWND dlg) {
    for (const SchemeColor& c : kSchemeColors) {
        if (c.button != Button) continue;
        // The chooser works on a copy; when it is cancelled the setting, the field and the screen
        // stay as they were.
        COLORREF color = SchemeValue(c.field);
        if (!ChooseColorFrom(dlg, color)) return;
        SchemeValue(c.field) = color;
        SetDlgItemTextA(dlg, c.field, ColorToHex(color).c_str());
        ApplyColorScheme();
    }
}

// The preset's index is fixed at compile time, as the button is in PickSchemeColor. The window
// handle is not needed, because ApplyColorScheme finds the fields through OpenWindow.
template <size_t Index>
void TakePreset(HWND) {
    SetScheme(ColorPresets[Index].colors);
    ApplyColorScheme();
}

void PickEditorFont(HWND dlg) {
    FontKeys& f = Settings.Font;
    FontChoice font{f.EditorFace, f.EditorSize, f.EditorBold, f.EditorItalic};
    // The choice is made on a copy, and the four font settings are taken over together only for a
    // result above 0. The text colour is passed along but not changed here.
    if (ChooseSharedFont(dlg, font, f.EditorColor) > 0) {
        f.EditorFace = font.face;
        f.EditorSize = font.points;
        f.EditorBold = font.bold;
        f.EditorItalic = font.italic;
    }
    ShowEditorFont(dlg);
}

std::string TipText() {
    return "When setting the font for the Editor, it is best advised to use a non-proportional font such as "
           "FixedSys, Courier New, or Terminal. In these fonts, all letters have the same width"
           " which makes it easier to read when working with scripts etc. *NOTE* when you click on VIEW you WILL "
           "see the font you have chosen for your message."
           "\r\n\r\n"
           "Ostra Mail's Background Windows and Font colors can be set to whatever you want. Once you have achieved "
           "your effect, Ostra Mail will remember your scheme after you click 'OK'. "
           "Included are many pre-set color choices already prepared."
           "\r\n\r\n"
           "The STORE and RETRIEVE buttons are exactly that. Have an effect you think you like? Click STORE. Later "
           "you can go back and RETRIEVE it. "
           "*NOTE* Only one choice can be stored. The next time you click STORE, it will replace what was there "
           "prior.";
}

void ShowTip(HWND dlg) { ShowTipWindow(dlg, "OM COLOR SCHEMES", TipText()); }

// The stored scheme's file name as the messages give it.
std::string StoredFileName() {
    const std::string& path = AppPaths.StoredColorSchemePath;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name. For "C:\Mail\scheme.txt" the last separator is at 7 and the name starts at 8.
    return path.substr(path.find_last_of("\\/") + 1);
}

// Stores the scheme in Settings, not the texts of the fields, so a refused code still standing in
// a field is not stored. A scheme stored earlier is replaced.
void StoreScheme(HWND dlg) {
    if (!WriteFileReplacing(AppPaths.StoredColorSchemePath, StoredSchemeLine(CurrentScheme()))) {
        ShowMessage("The color scheme could not be stored:\r\n" + AppPaths.StoredColorSchemePath +
                        " cannot be written.",
                    MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    ShowMessage("This color scheme is stored now.\r\n\r\nYou can retrieve it later by clicking on the RETRIEVE button.",
                MB_ICONINFORMATION, ProgramTitle, dlg);
}

void RetrieveScheme(HWND dlg) {
    if (!FileExists(AppPaths.StoredColorSchemePath)) {
        ShowMessage("No color scheme stored yet.", MB_ICONINFORMATION, ProgramTitle, dlg);
        return;
    }
    std::string text;
    // A file that cannot be read and a text without a complete scheme both end as nullopt and get
    // the same message.
    const std::optional<ColorScheme> stored =
        ReadWholeFile(AppPaths.StoredColorSchemePath, text) ? ReadStoredScheme(text) : std::nullopt;
    if (!stored) {
        ShowMessage(StoredFileName() + " holds no complete color scheme.", MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    // Reached only with a complete scheme, so a damaged file never changes part of the colours.
    SetScheme(*stored);
    ApplyColorScheme();
}

void ShowColorChart(HWND dlg) { ShowPageFile(dlg, AppPaths.ColorChartPath, PageSource::Program); }

void Done(HWND dlg) {
    Settings.Font.EditorUseFont = 1;
    // Set before the window closes: a field losing the focus on the way out would otherwise run
    // CheckColorField, which could open a message over a closing window.
    WindowState<ColorsWindowState>(dlg)->closing = true;
    CloseWindowFromTable(dlg, 1);
}

// Esc does not close the window: only OK does.
void StayOpen(HWND) {}

// Makes one row per index: index 0 gives the id FirstPreset with TakePreset<0>, index 1 the next
// id with TakePreset<1>. The index has to be a compile-time constant for this, which a loop
// variable is not.
template <size_t... I>
std::vector<CommandRow> PresetRows(std::index_sequence<I...>) {
    return {CommandRow{.id = FirstPreset + static_cast<int>(I), .tooltip = ColorPresets[I].name, .run = TakePreset<I>}...};
}

// Works as PresetRows does, over kSchemeColors. That table is constexpr, which is what allows its
// button ids as template arguments.
template <size_t... I>
std::vector<CommandRow> ColorButtonRows(std::index_sequence<I...>) {
    return {CommandRow{.id = kSchemeColors[I].button, .tooltip = kSchemeColors[I].tooltip,
                       .run = PickSchemeColor<kSchemeColors[I].button>}...};
}

const std::vector<CommandRow>& Commands() {
    // Built at the first call and kept from then on, so the reference handed to the WindowShape
    // stays valid while the window runs.
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> all = {
            {.id = PickFont, .tooltip = "For best readability select a non-proportional font", .run = PickEditorFont},
            {.id = Tip, .tooltip = "TIP !", .run = ShowTip},
        };
        // The 9 is the length of kSchemeColors; a colour added there needs this count raised to
        // get its button handled.
        for (const CommandRow& row : ColorButtonRows(std::make_index_sequence<9>())) all.push_back(row);
        for (const CommandRow& row : PresetRows(std::make_index_sequence<ColorPresetCount>())) all.push_back(row);
        const CommandRow rest[] = {
            {.id = Store, .tooltip = "Store current color scheme temporarily.", .run = StoreScheme},
            {.id = Retrieve, .tooltip = "Retrieve temporarily stored color scheme", .run = RetrieveScheme},
            {.id = ColorChart, .tooltip = "Color Chart", .run = ShowColorChart},
            {.id = Ok, .tooltip = "Done, Settings are saved automatically.", .run = Done},
            {.id = CmdClose, .run = StayOpen},
        };
        all.insert(all.end(), std::begin(rest), std::end(rest));
        return all;
    }();
    return rows;
}

// Layout, in dialog units: the four colour groups at the left, one colour to a row; the presets
// in two columns at the right; Store, Retrieve, the chart and OK along the bottom.
constexpr int kLabelX = 7, kLabelW = 62, kFieldX = 71, kFieldW = 39, kButtonX = 112, kIconW = 15, kRowH = 12;

// Adds the label, code field and colour button of one colour. The label and button are shifted
// against the field to line up with it: for y 42 the field starts at 42, the label at 44 and the
// button, 2 units taller than the field, at 41.
void AddColorRow(std::vector<ControlRow>& rows, int label, const char* text, int field, int button, int y,
                 const std::vector<std::string>& codes, const char* iconCaption) {
    const DWORD labelStyle = ES_READONLY | ES_RIGHT;
    // The label is a read-only edit control, which gives right-aligned text in a plain Edit class
    // window.
    rows.push_back({label, ControlKind::Other, text, kLabelX, y + 2, kLabelW, 10, labelStyle, 0, false, "Edit"});
    // Codes are indexed by distance from EditorColorField, so codes[0] is that field's. The row is
    // given a pointer into the string, so the vector must stay unchanged until the controls are
    // made.
    rows.push_back({field, ControlKind::Edit, codes[static_cast<size_t>(field - EditorColorField)].c_str(), kFieldX, y,
                    kFieldW, kRowH, ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP});
    rows.push_back({button, ControlKind::Button, iconCaption, kButtonX, y - 1, kIconW, 14, 0, 103});
}

void Build(HWND dlg) {
    // From here on ApplyColorScheme writes to this window's fields; WM_DESTROY ends that.
    OpenWindow = dlg;
    CenterWindow(dlg, 1);
    // Opening the window already turns the chosen editor font on, before OK is pressed.
    Settings.Font.EditorUseFont = 1;
    // An icon button shows a letter where its picture cannot be loaded.
    const auto iconCaption = [](int icon, const char* letter) { return SmallIcon(icon) ? "" : letter; };
    std::vector<std::string> codes;
    // Filled in id order from Settings. This and the lookup in AddColorRow rely on the nine field
    // ids following one another without a gap.
    for (int field = EditorColorField; field <= FieldsBackField; ++field) codes.push_back(ColorToHex(SchemeValue(field)));
    // Kept in a local because the FontText row below points into it until AddControls has run.
    const std::string font = EditorFontDescription();
    const char* colorIcon = iconCaption(103, "C");
    const DWORD frame = BS_GROUPBOX;

    std::vector<ControlRow> rows = {
        {EditorFrame, ControlKind::Other, " Write/Reply Window", 4, 2, 131, 72, frame, 0, false, "Button"},
        {EditorLabel, ControlKind::Label, "Editor font and colors :", 8, 13, 100, 9},
        {FontLabel, ControlKind::Label, "Text Font", 8, 13, 40, 9, 0, 0, true},
        {FontText, ControlKind::Edit, font.c_str(), 8, 24, 92, kRowH, ES_READONLY | ES_AUTOHSCROLL},
        {PickFont, ControlKind::Button, iconCaption(104, "F"), 102, 23, kIconW, 14, 0, 104},
        {Tip, ControlKind::Button, iconCaption(122, "?"), 120, 24, 12, 12, 0, 122},
    };
    AddColorRow(rows, EditorTextLabel, "Text Color", EditorColorField, 7133, 42, codes, colorIcon);
    AddColorRow(rows, EditorBackLabel, "Background Color", EditorBackField, 7134, 57, codes, colorIcon);
    rows.push_back({MainFrame, ControlKind::Other, " Main Windows", 4, 77, 131, 58, frame, 0, false, "Button"});
    AddColorRow(rows, MainTextLabel, "Text Color", MainColorField, 7135, 89, codes, colorIcon);
    AddColorRow(rows, MainBackLabel, "Background Color", MainBackField, 7136, 104, codes, colorIcon);
    AddColorRow(rows, MainBorderLabel, "Border Color", MainBorderField, 7137, 119, codes, colorIcon);
    rows.push_back({OtherFrame, ControlKind::Other, " Other Windows", 4, 138, 131, 43, frame, 0, false, "Button"});
    AddColorRow(rows, OtherTextLabel, "Text Color", OtherColorField, 7138, 150, codes, colorIcon);
    AddColorRow(rows, OtherBackLabel, "Background Color", OtherBackField, 7139, 165, codes, colorIcon);
    rows.push_back({FieldsFrame, ControlKind::Other, " Data Entry Fields", 4, 184, 131, 43, frame, 0, false, "Button"});
    AddColorRow(rows, FieldsTextLabel, "Text Color", FieldsColorField, 7140, 196, codes, colorIcon);
    AddColorRow(rows, FieldsBackLabel, "Background Color", FieldsBackField, 7141, 211, codes, colorIcon);
    rows.push_back({PresetsFrame, ControlKind::Other, " Presets", 138, 2, 88, 225, frame, 0, false, "Button"});
    // Even indexes go to the left column, odd ones to the right, a new row every two: preset 5
    // stands at x 182, y 13 + 2 * 16 = 45.
    for (int i = 0; i < ColorPresetCount; ++i)
        rows.push_back({FirstPreset + i, ControlKind::Button, ColorPresets[i].name, i % 2 == 0 ? 141 : 182,
                        13 + (i / 2) * 16, 40, 14});
    rows.push_back({Store, ControlKind::Button, "Store", 4, 244, 40, 14});
    rows.push_back({Retrieve, ControlKind::Button, "Retrieve", 48, 244, 40, 14});
    rows.push_back({ColorChart, ControlKind::Button, iconCaption(123, "?"), 92, 244, kIconW, 14, 0, 123});
    rows.push_back({Ok, ControlKind::DefaultButton, "OK", 184, 244, 40, 14});
    // Comes after the last row is added, while codes and font still hold the texts the rows point
    // to.
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    SetFocus(GetDlgItem(dlg, Ok));
    // The point is the middle of the OK button: 184 + 40 / 2 = 204 and 244 + 14 / 2 = 251.
    MoveCursorToButton(dlg, 204, 251, 1);
}

INT_PTR CALLBACK ColorsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CTLCOLORDLG) {
        ColorsWindowState* state = WindowState<ColorsWindowState>(dlg);
        // Windows can ask for the background before the state is attached to the window; the
        // default brush serves until then.
        if (!state) return FALSE;
        // Created once and kept, so the window's own background stays as it was at opening even
        // when the Tool Windows background colour is edited; the new one shows the next time it
        // opens.
        if (!state->background) state->background = CreateSolidBrush(Settings.Colors.OtherBkgColor);
        // For this message a dialog procedure returns the brush itself as its result. The brush
        // stays owned by the state.
        return reinterpret_cast<INT_PTR>(state->background);
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{7100, 7117, LabelText, LabelBack}, {7118, 7129, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        // FALSE keeps the focus that Build gave to the OK button.
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The low word is the control and the high word its notification. A code is checked when
        // its field is left, not at each keystroke, so a half-typed code raises no message.
        if (id >= EditorColorField && id <= FieldsBackField && HIWORD(wParam) == EN_KILLFOCUS) {
            CheckColorField(dlg, id);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        // The state is tested first, since the window can be destroyed without one or before it
        // ever asked for its background.
        if (ColorsWindowState* state = WindowState<ColorsWindowState>(dlg); state && state->background) {
            DeleteObject(state->background);
            state->background = nullptr;
        }
        // Cleared so that a later ApplyColorScheme does not write to a window that is gone.
        if (OpenWindow == dlg) OpenWindow = nullptr;
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowColorSettings(HWND owner, const ColorSettingsRequest&) {
    const std::vector<CommandRow>& commands = Commands();
    const WindowShape shape{{"OM Colors", 0, 0, 230, 261, WS_POPUP | DS_MODALFRAME, WS_EX_CLIENTEDGE, true}, ColorsProc,
                            commands};
    // The modal call returns only after the window has closed, so the state can live on this
    // stack.
    ColorsWindowState state;
    RunModalWindow(owner, shape, state);
}

// Brings the palette and the windows in line with Settings, in this order: slots and fields, grid
// colours, stripes, repaint. It needs neither window: without a main window the grid handles are
// null and ToGrid skips them.
void ApplyColorScheme() {
    const ColorsKeys& c = Settings.Colors;
    for (const SchemeColor& color : kSchemeColors) {
        const COLORREF value = SchemeValue(color.field);
        // The slots are replaced before the repaint at the end, so controls that draw from them
        // find the new colours.
        ReplaceSchemeSlot(color.slot, value);
        // Setting a field's text raises no EN_KILLFOCUS, so this does not lead back into
        // CheckColorField.
        if (OpenWindow) SetDlgItemTextA(OpenWindow, color.field, ColorToHex(value).c_str());
    }

    HWND accounts = MainWindow ? GetDlgItem(MainWindow, MainId::AccountsGrid) : nullptr;
    HWND mainGrid = MainWindow ? GetDlgItem(MainWindow, MainId::MainGrid) : nullptr;
    HWND knownGrid = MainWindow ? GetDlgItem(MainWindow, MainId::KnownGrid) : nullptr;
    ToGrid(accounts, GM_SET_BACK_COLOR, c.MainBkgColor);
    ToGrid(accounts, GM_GRID_COLOR_1424, c.MainBorderColor);
    ToGrid(accounts, GM_GRID_COLOR_1456, 4, static_cast<LPARAM>(c.MainBorderColor));
    ToGrid(accounts, GM_GRID_COLOR_1412, c.MainBorderColor);
    ToGrid(accounts, GM_GRID_COLOR_1420, c.MainBorderColor);
    // In the accounts grid only columns 2 and 3 get the text colour, and the same two are striped
    // below; the other two grids use columns 1 to 13.
    for (int column : {2, 3}) ToGrid(accounts, GM_SET_COLUMN_TEXT_COLOR, column, static_cast<LPARAM>(c.MainColor));
    for (HWND grid : {knownGrid, mainGrid}) {
        ColorGridFrame(grid, c.MainBkgColor, c.MainBorderColor);
        for (int column = 1; column <= 13; ++column)
            ToGrid(grid, GM_SET_COLUMN_TEXT_COLOR, column, static_cast<LPARAM>(c.MainColor));
    }

    // StripeColor is worked out anew from the background here, so this must come before the
    // stripes below, which would otherwise be drawn in the previous scheme's colour.
    UpdateStripeColor(c.MainBkgColor);
    // Only even rows are coloured, so 5 accounts stripe rows 2 and 4, and with 0 or 1 account
    // there is nothing to do.
    if (AccountCount > 1)
        for (int row = 2; row <= AccountCount; row += 2)
            for (int column : {2, 3}) {
                // The cell colour message names no cell and acts on the selected one, so each cell
                // is selected first.
                ToGrid(accounts, GM_SELECT_CELL, column, row);
                ToGrid(accounts, GM_SET_CELL_BACK_COLOR, StripeColor);
            }
    StripeHeaderGrid(mainGrid, c.MainBkgColor, StripeColor);
    StripeHeaderGrid(knownGrid, c.MainBkgColor, StripeColor);

    // The main window paints its background in MainBorderColor from its next repaint on.
    if (MainWindow) RedrawWindow(MainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // Repaints the controls too, so labels and fields here take the new colours while the window
    // is still open.
    if (OpenWindow) RedrawWindow(OpenWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
