/*
 * Edits seven scroll-bar colours, and where asked for a transparent colour, in a modal dialog with
 * a drawn sample. A row number added to the first id of a kind gives that row's control, and the
 * same number picks the colour member from a table, so ids, table and rows must keep one order.
 * Fields, pick buttons and Reset write into a working set in the window state, from which the
 * sample is painted. The set the window opened with is kept beside it, and closing copies one of
 * the two to the caller.
 */
#include "cards/textbox_scrollbar.h"

#include "base/paths.h"
#include "base/settings.h"
#include "base/text_box_dialog.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace TextboxScrollbarId;

// One past the end of kParts, so code that handles this row must branch off before it indexes the
// table.
constexpr int TransparentRow = PartRows;

// The part of each row, in the rows' order.
constexpr int ScrollbarPartColors::* kParts[PartRows] = {
    &ScrollbarPartColors::Arrow,  &ScrollbarPartColors::Light3D,    &ScrollbarPartColors::HiLight,
    &ScrollbarPartColors::Face,   &ScrollbarPartColors::Shadow,     &ScrollbarPartColors::DarkShadow,
    &ScrollbarPartColors::Track,
};

struct ScrollbarWindowState {
    TextboxScrollbarColorSet colors;
    TextboxScrollbarColorSet opened;  // what Cancel gives back
    ScrollbarPartColors saved;        // what the next Reset puts back
    // Kept apart from the part colours because a Reset clears this flag too. The transparent
    // colour itself is not saved, as a Reset leaves it alone.
    int savedTransparent = 0;
    int ScrollbarResetToggle = 0;     // 1 while the defaults of a Reset are shown
    bool transparentRow = false;
    bool closing = false;             // fields are no longer read once a button closed the window
    TextboxScrollbarOutcome* outcome = nullptr;
};

ScrollbarWindowState& StateOf(HWND dlg) { return *WindowState<ScrollbarWindowState>(dlg); }

// No erasing is asked for: the sample is owner-drawn and is painted in WM_DRAWITEM.
void RedrawSample(HWND dlg) { InvalidateRect(GetDlgItem(dlg, Sample), nullptr, FALSE); }

// Overwrites the seven part fields from the working set. Setting the text sends no EN_KILLFOCUS,
// so LeaveField is not entered from here.
void ShowParts(HWND dlg) {
    const ScrollbarWindowState& s = StateOf(dlg);
    for (int row = 0; row < PartRows; ++row)
        SetDlgItemTextA(dlg, FirstField + row, ColorToHex(s.colors.*kParts[row]).c_str());
}

// The box from Transparent; the colour field and its button usable only while it is checked.
void ShowTransparent(HWND dlg) {
    const ScrollbarWindowState& s = StateOf(dlg);
    // Without the transparent row these controls were never created.
    if (!s.transparentRow) return;
    CheckDlgButton(dlg, TransparentBox, s.colors.Transparent ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg, TransparentField), s.colors.Transparent != 0);
    EnableWindow(GetDlgItem(dlg, TransparentPick), s.colors.Transparent != 0);
}

// A colour field being left: tidied in place, and taken when it holds only colour-code
// characters; else refused with the colour kept.
void LeaveField(HWND dlg, int row) {
    ScrollbarWindowState& s = StateOf(dlg);
    if (s.closing) return;
    const std::string code = TidyColorCode(ControlText(dlg, FirstField + row));
    // Written back before the check, so that a refused code stays in the field to be corrected.
    SetDlgItemTextA(dlg, FirstField + row, code.c_str());
    if (code.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage(IncorrectColorCodeText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    // The transparent colour is kept as text, not as a number, and asks for no redraw of the
    // sample.
    if (row == TransparentRow) {
        s.colors.TransColor = code;
        return;
    }
    s.colors.*kParts[row] = HexToColor(code);
    RedrawSample(dlg);
}

// The colour chooser over the window, starting from the row's field; the text box colour
// setting it works on is given back afterwards.
void Pick(HWND dlg, int row) {
    ScrollbarWindowState& s = StateOf(dlg);
    // A reference to the setting itself: PickColor is given no colour, so the start value goes in
    // and the result comes out through this setting.
    COLORREF& chosen = Settings.Font.TextBoxColor;
    const COLORREF kept = chosen;
    chosen = HexToColor(ControlText(dlg, FirstField + row));
    PickColor(dlg);
    const std::string code = ColorToHex(chosen);
    SetDlgItemTextA(dlg, FirstField + row, code.c_str());
    if (row == TransparentRow) s.colors.TransColor = code;
    else s.colors.*kParts[row] = chosen;
    // Comes after the last use of the picked colour, because chosen is the setting and this line
    // overwrites it.
    chosen = kept;
    if (row != TransparentRow) RedrawSample(dlg);
}

// A command's handler receives only the window, so the row is fixed at compile time and each pick
// button gets a function of its own.
template <int Row>
void PickRow(HWND dlg) {
    Pick(dlg, Row);
}

void ToggleTransparent(HWND dlg) {
    ScrollbarWindowState& s = StateOf(dlg);
    // The box is read into the state first, as ShowTransparent sets the box from the state again.
    s.colors.Transparent = IsDlgButtonChecked(dlg, TransparentBox) == BST_CHECKED ? 1 : 0;
    ShowTransparent(dlg);
    if (s.colors.Transparent)
        ShowMessage("Parts that have color " + s.colors.TransColor + " will be transparent.", MB_ICONINFORMATION,
                    ProgramTitle, dlg);
}

// The defaults, and at the next press the colours they replaced.
void ResetColors(HWND dlg) {
    ScrollbarWindowState& s = StateOf(dlg);
    // Refers to the part colours inside the working set, so an assignment to it replaces those
    // seven and leaves Transparent and TransColor as they are.
    ScrollbarPartColors& parts = s.colors;
    if (s.ScrollbarResetToggle == 0) {
        s.saved = parts;
        s.savedTransparent = s.colors.Transparent;
        parts = DefaultScrollbarParts;
        s.colors.Transparent = 0;
        s.ScrollbarResetToggle = 1;
    } else {
        // Part colours edited while the defaults were shown are lost here: what returns is the set
        // from before the first press.
        parts = s.saved;
        s.colors.Transparent = s.savedTransparent;
        s.ScrollbarResetToggle = 0;
    }
    ShowParts(dlg);
    ShowTransparent(dlg);
    RedrawSample(dlg);
}

void Close(HWND dlg, const TextboxScrollbarColorSet& colors, int result) {
    ScrollbarWindowState& s = StateOf(dlg);
    // Set before the window goes, as a field losing the focus on the way would otherwise be read
    // and might bring up the message about a wrong code.
    s.closing = true;
    *s.outcome = {colors, result};
    CloseWindowFromTable(dlg, result);
}

void Done(HWND dlg) {
    ScrollbarWindowState& s = StateOf(dlg);
    // Without the transparent row there is no box to ask, and the result is 0 even when the set
    // was opened with another value.
    s.colors.Transparent = s.transparentRow && IsDlgButtonChecked(dlg, TransparentBox) == BST_CHECKED ? 1 : 0;
    Close(dlg, s.colors, 1);
}

void Cancelled(HWND dlg) { Close(dlg, StateOf(dlg).opened, 0); }

// CmdClose shares its handler with Cancel, so closing the window in any way but OK gives back the
// opened colours.
constexpr CommandRow kCommands[] = {
    {.id = Reset, .tooltip = "Apply Default colors", .run = ResetColors},
    {.id = FirstPick + 0, .run = PickRow<0>},
    {.id = FirstPick + 1, .run = PickRow<1>},
    {.id = FirstPick + 2, .run = PickRow<2>},
    {.id = FirstPick + 3, .run = PickRow<3>},
    {.id = FirstPick + 4, .run = PickRow<4>},
    {.id = FirstPick + 5, .run = PickRow<5>},
    {.id = FirstPick + 6, .run = PickRow<6>},
    {.id = TransparentPick, .run = PickRow<TransparentRow>},
    {.id = TransparentBox, .run = ToggleTransparent},
    {.id = Cancel, .run = Cancelled},
    {.id = Ok, .run = Done},
    {.id = CmdClose, .run = Cancelled},
};

// Rows are 15 units apart: row 0 is at 27 and row 6 at 117. Row 7 would be at 132, which is where
// the transparent row's controls are placed.
constexpr int RowTop(int row) { return 27 + 15 * row; }

// Expands to the three controls of one row. The label sits 2 units lower than the field beside it,
// and 103 is the picture number that Build tests with SmallIcon.
#define PART_ROW(row, name)                                                                     \
    {FirstLabel + (row), ControlKind::Label, name, 0, RowTop(row) + 2, 50, 10, SS_RIGHT},       \
    {FirstField + (row), ControlKind::Edit, "", 55, RowTop(row), 35, 12, WS_TABSTOP | ES_AUTOHSCROLL}, \
    {FirstPick + (row), ControlKind::Button, "", 92, RowTop(row), 31, 12, 0, 103}

constexpr ControlRow kControls[] = {
    {Title, ControlKind::Label, "Textbox Scroll Bar Colors", 130, 4, 100, 12, SS_CENTER},
    {Reset, ControlKind::Button, "Reset", 55, 14, 35, 11},
    PART_ROW(0, "Arrow"),
    PART_ROW(1, "3D Light"),
    PART_ROW(2, "Highlight"),
    PART_ROW(3, "Face"),
    PART_ROW(4, "Shadow"),
    PART_ROW(5, "Dark Shadow"),
    PART_ROW(6, "Track"),
    {Sample, ControlKind::Other, "", 130, 20, 100, 132, SS_OWNERDRAW, 0, false, "Static", WS_EX_STATICEDGE},
};
#undef PART_ROW

// A table of its own, so that Build can leave the row out for the card maker.
constexpr ControlRow kTransparentRow[] = {
    {TransparentLabel, ControlKind::Label, "Transparent", 1, 134, 42, 12},
    {TransparentBox, ControlKind::CheckBox, "", 42, 132, 10, 12},
    {TransparentField, ControlKind::Edit, "", 55, 132, 35, 12, WS_TABSTOP | ES_AUTOHSCROLL},
    {TransparentPick, ControlKind::Button, "", 92, 132, 31, 12, 0, 103},
};

constexpr ControlRow kButtons[] = {
    {Cancel, ControlKind::Button, "Cancel", 6, 160, 31, 12},
    {Ok, ControlKind::Button, "OK", 200, 160, 31, 12},
};

void Build(HWND dlg) {
    ScrollbarWindowState& s = StateOf(dlg);
    CenterWindow(dlg, 1);
    const UINT centred = XPPlaceHCenter | XPPlaceVCenter;
    AddControls(dlg, kControls, centred);
    if (s.transparentRow) {
        // The default is filled in only where the row is shown; otherwise an empty colour goes
        // back to the caller still empty.
        if (s.colors.TransColor.empty()) s.colors.TransColor = "FF00FF";
        AddControls(dlg, kTransparentRow, centred);
        SetDlgItemTextA(dlg, TransparentField, s.colors.TransColor.c_str());
        // Needs the row's controls to exist, so it follows AddControls.
        ShowTransparent(dlg);
    }
    AddControls(dlg, kButtons);
    // A pick button shows a letter where its picture cannot be loaded.
    if (!SmallIcon(103))
        for (int row = 0; row <= TransparentRow; ++row) SetDlgItemTextA(dlg, FirstPick + row, "C");
    ShowParts(dlg);
}

INT_PTR CALLBACK ScrollbarProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{Title, Title, LabelText, LabelBack},
                                   {FirstLabel, TransparentBox, LabelText, LabelBack},
                                   {FirstField, TransparentField, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(Sample)) return FALSE;
        // Painted from the working set, so a redraw shows the latest accepted colours, not a
        // refused text in a field.
        DrawScrollbarSample(item->hDC, item->rcItem, StateOf(dlg).colors);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Takes the leaving of a field with an id from 8620 to 8627; taking off FirstField gives
        // its row, so 8627 is row 7, the transparent one.
        if (HIWORD(wParam) != EN_KILLFOCUS || id < FirstField || id > TransparentField) return FALSE;
        LeaveField(dlg, id - FirstField);
        return TRUE;
    }
    }
    return FALSE;
}

}  // namespace

TextboxScrollbarOutcome ShowTextboxScrollbarDialog(HWND owner, const TextboxScrollbarRequest& request) {
    // Starts as a cancelled result, which is what the caller gets if no button handler ever fills
    // it in.
    TextboxScrollbarOutcome outcome{request.Colors, 0};
    ScrollbarWindowState state;
    state.colors = state.opened = request.Colors;
    state.transparentRow = !request.UnderCardMaker;
    state.outcome = &outcome;
    const WindowShape shape{{"", 0, 0, 240, 180, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW, true},
                          ScrollbarProc, kCommands};
    RunModalWindow(owner, shape, state);
    return outcome;
}
