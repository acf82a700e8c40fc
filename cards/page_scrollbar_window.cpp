/*
 * Runs the modal colour window directly on the global PageScrollbarColors, so an edit takes effect
 * in memory at once and only Cancel undoes it. Buttons reach their handlers through kCommands,
 * while the dialog procedure builds the window, paints the sample and reads a field when it loses
 * the focus. A changed part colour redraws the sample; a changed quick colour rewrites the preview
 * page and shows it again. The OK and Cancel handlers end in Close, which reports the result
 * through the state held by ShowPageScrollbarDialog.
 */
#include "cards/page_scrollbar_window.h"

#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/text_box_dialog.h"
#include "cards/page_scrollbar_preview.h"
#include "cards/scrollbar_sample.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace PageScrollbarId;

// Both hooks are shared by every opening of the window and may be null, so they are tested before
// each call.
ThemeScrollbarSource themeSource = nullptr;
PreviewPageShower previewShower = nullptr;

// The colour each row edits, in the rows' order.
constexpr int ScrollbarColorSet::* kRows[] = {
    &ScrollbarColorSet::Arrow,  &ScrollbarColorSet::Light3D,    &ScrollbarColorSet::HiLight,
    &ScrollbarColorSet::Face,   &ScrollbarColorSet::Shadow,     &ScrollbarColorSet::DarkShadow,
    &ScrollbarColorSet::Track,  &ScrollbarColorSet::QuickFace,  &ScrollbarColorSet::QuickBase,
};
// Must match the length of kRows. A row number is also the offset of its control ids: row 3, Face,
// has the field 8720 + 3 = 8723. Rows below PartRows belong to the sample, the last two to the
// preview.
constexpr int RowCount = 9;

struct PageScrollbarState {
    ScrollbarColorSet opened;         // what Cancel puts back
    ScrollbarPartColors saved;        // what the next detailed Reset puts back
    int ScrollbarResetToggle = 0;     // 1 while the defaults of a detailed Reset are shown
    bool closing = false;             // fields are no longer read once a button closed the window
    // Points at a local of ShowPageScrollbarDialog, which outlives the modal run; Close writes
    // Result through it.
    PageScrollbarOutcome* outcome = nullptr;
};

PageScrollbarState& StateOf(HWND dlg) { return *WindowState<PageScrollbarState>(dlg); }

void ShowRows(HWND dlg, int first, int end) {
    for (int row = first; row < end; ++row)
        SetDlgItemTextA(dlg, FirstField + row, ColorToHex(PageScrollbarColors.*kRows[row]).c_str());
}

// No background erase is asked for, because the sample starts by filling its whole area white.
void RedrawSample(HWND dlg) { InvalidateRect(GetDlgItem(dlg, Sample), nullptr, FALSE); }

// The page must be on disk before the pane is told to show it, or the pane would load the earlier
// colours.
void ShowPreview(HWND dlg) {
    WritePageScrollbarPreview();
    if (previewShower) previewShower(GetDlgItem(dlg, Preview), AppPaths.ScrollbarPreviewPath);
}

// The row's colour has changed: the sample or the preview shows it.
void Changed(HWND dlg, int row) {
    if (row < PartRows) RedrawSample(dlg);
    else ShowPreview(dlg);
}

// The tidied text goes back into the field before it is checked, so the user sees what was judged.
// A code with a character outside HexColorChars brings a message and leaves the stored colour
// alone, with the wrong text still in the field to be corrected.
void LeaveField(HWND dlg, int row) {
    // Closing can itself take the focus from a field. After Cancel has restored the colours, a
    // quick field may still hold the discarded code, and reading it here would bring that edit
    // back.
    if (StateOf(dlg).closing) return;
    const std::string code = TidyColorCode(ControlText(dlg, FirstField + row));
    SetDlgItemTextA(dlg, FirstField + row, code.c_str());
    if (code.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage(IncorrectColorCodeText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    const int color = static_cast<int>(HexToColor(code));
    // Merely tabbing through a field ends here, which spares a redraw or a rewrite of the preview
    // page.
    if (PageScrollbarColors.*kRows[row] == color) return;
    PageScrollbarColors.*kRows[row] = color;
    Changed(dlg, row);
}

// The colour chooser over the window, starting from the row's field; the text box colour
// setting it works on is given back afterwards.
template <int Row>
void Pick(HWND dlg) {
    // A reference, so the assignments below change the setting itself. The result has to be copied
    // into the row before the kept value is put back.
    COLORREF& chosen = Settings.Font.TextBoxColor;
    const COLORREF kept = chosen;
    chosen = HexToColor(ControlText(dlg, FirstField + Row));
    PickColor(dlg);
    PageScrollbarColors.*kRows[Row] = static_cast<int>(chosen);
    chosen = kept;
    ShowRows(dlg, Row, Row + 1);
    Changed(dlg, Row);
}

// Works as a switch: the first press stores the part colours and shows the defaults, the second
// brings the stored ones back, replacing edits made in between. The quick colours take no part, so
// only the seven part rows are refreshed.
void ResetDetailed(HWND dlg) {
    PageScrollbarState& s = StateOf(dlg);
    if (s.ScrollbarResetToggle == 0) {
        s.saved = PartColorsOf(PageScrollbarColors);
        SetPartColors(PageScrollbarColors, DefaultScrollbarParts);
        s.ScrollbarResetToggle = 1;
    } else {
        SetPartColors(PageScrollbarColors, s.saved);
        s.ScrollbarResetToggle = 0;
    }
    ShowRows(dlg, 0, PartRows);
    RedrawSample(dlg);
}

void ResetQuick(HWND dlg) {
    // 12632256 is C0C0C0, the same grey a new ScrollbarColorSet starts with. Unlike the detailed
    // Reset, this one keeps nothing to go back to.
    PageScrollbarColors.QuickFace = PageScrollbarColors.QuickBase = 12632256;
    ShowRows(dlg, QuickFaceRow, RowCount);
    ShowPreview(dlg);
}

// The quick colours of the theme's scroll bar and the text box's part colours.
void CopyColors(HWND dlg) {
    // The next detailed Reset must store the copied colours and show the defaults, not bring back
    // colours saved before the copy.
    StateOf(dlg).ScrollbarResetToggle = 0;
    const ScrollbarColorSet theme = themeSource ? themeSource() : ScrollbarColorSet{};
    PageScrollbarColors.QuickBase = theme.QuickBase;
    PageScrollbarColors.QuickFace = theme.QuickFace;
    // Only the seven parts are taken from the text box set; its transparency values have no place
    // in this record.
    SetPartColors(PageScrollbarColors, TextboxScrollbarColors);
    ShowRows(dlg, 0, RowCount);
    RedrawSample(dlg);
    ShowPreview(dlg);
}

void Close(HWND dlg, int result) {
    PageScrollbarState& s = StateOf(dlg);
    // Set before the window starts to close, so that a focus change on the way out no longer
    // reaches the colours.
    s.closing = true;
    s.outcome->Result = result;
    CloseWindowFromTable(dlg, result);
}

void DetailedOkPressed(HWND dlg) {
    // Edits to the quick colours are kept as well; Quick only tells which of the two groups
    // applies.
    PageScrollbarColors.Quick = 0;
    Close(dlg, 1);
}

void QuickOkPressed(HWND dlg) {
    PageScrollbarColors.Quick = 1;
    Close(dlg, 1);
}

// The colours and the choice as they were at opening; the name and the spare values stay.
void Cancelled(HWND dlg) {
    RestoreScrollbarColors(PageScrollbarColors, StateOf(dlg).opened);
    ShowRows(dlg, 0, PartRows);
    RedrawSample(dlg);
    Close(dlg, 0);
}

// CmdClose shares the handler of Cancel, so leaving by that command also puts the colours back.
// The indicator buttons have no row here, which is why pressing them does nothing.
constexpr CommandRow kCommands[] = {
    {.id = DetailedReset, .tooltip = "Apply Default colors", .run = ResetDetailed},
    {.id = Copy, .tooltip = "Copy Table scrollbar colors to Main scrollbar", .run = CopyColors},
    {.id = QuickReset, .tooltip = "Apply Default colors", .run = ResetQuick},
    {.id = FirstPick + 0, .run = Pick<0>},
    {.id = FirstPick + 1, .run = Pick<1>},
    {.id = FirstPick + 2, .run = Pick<2>},
    {.id = FirstPick + 3, .run = Pick<3>},
    {.id = FirstPick + 4, .run = Pick<4>},
    {.id = FirstPick + 5, .run = Pick<5>},
    {.id = FirstPick + 6, .run = Pick<6>},
    {.id = FirstPick + QuickFaceRow, .run = Pick<QuickFaceRow>},
    {.id = FirstPick + QuickBaseRow, .run = Pick<QuickBaseRow>},
    {.id = DetailedOk, .run = DetailedOkPressed},
    {.id = QuickOk, .run = QuickOkPressed},
    {.id = Cancel, .run = Cancelled},
    {.id = CmdClose, .run = Cancelled},
};

// Tops run from 27 for row 0 to 27 + 15 * 6 = 117 for row 6; the quick rows give their own tops.
constexpr int RowTop(int row) { return 27 + 15 * row; }

// Makes the label, field and pick button of one row with matching ids: row 4 gets 8714, 8724 and
// 8734. The label sits 2 lower than the field beside it, and 103 is the picture whose absence
// Build checks for.
#define COLOR_ROW(row, name, top)                                                              \
    {FirstLabel + (row), ControlKind::Label, name, 0, (top) + 2, 50, 10, SS_RIGHT},             \
    {FirstField + (row), ControlKind::Edit, "", 55, top, 35, 10, WS_TABSTOP | ES_AUTOHSCROLL}, \
    {FirstPick + (row), ControlKind::Button, "", 92, top, 31, 12, 0, 103}

// The preview pane is a window of ATL's host class AtlAxWin, which creates the control named by
// its window text, here the browser control Shell.Explorer. That text is therefore not a caption
// and must stay as it is.
constexpr ControlRow kControls[] = {
    {DetailedTitle, ControlKind::Label, "Detailed settings:", 5, 4, 60, 10},
    {DetailedReset, ControlKind::Button, "Reset", 55, 14, 35, 11},
    {Copy, ControlKind::Button, "Copy", 92, 14, 31, 11},
    COLOR_ROW(0, "Arrow", RowTop(0)),
    COLOR_ROW(1, "3D Light", RowTop(1)),
    COLOR_ROW(2, "Highlight", RowTop(2)),
    COLOR_ROW(3, "Face", RowTop(3)),
    COLOR_ROW(4, "Shadow", RowTop(4)),
    COLOR_ROW(5, "Dark Shadow", RowTop(5)),
    COLOR_ROW(6, "Track", RowTop(6)),
    {Sample, ControlKind::Other, "", 130, 15, 100, 132, SS_OWNERDRAW, 0, false, "Static", WS_EX_STATICEDGE},
    {DetailedApplyLabel, ControlKind::Label, "Apply detailed settings:", 113, 152, 70, 10, SS_RIGHT},
    {DetailedOk, ControlKind::Button, "OK", 199, 150, 31, 12},
    {Separator, ControlKind::Other, "", 5, 170, 225, 1, SS_ETCHEDHORZ, 0, false, "Static"},
    {QuickTitle, ControlKind::Label, "Quick settings:", 5, 177, 60, 10},
    {QuickReset, ControlKind::Button, "Reset", 55, 179, 35, 11},
    COLOR_ROW(QuickFaceRow, "Face:", 192),
    COLOR_ROW(QuickBaseRow, "Base ", 207),
    {Preview, ControlKind::Other, "Shell.Explorer", 130, 177, 100, 42, 0, 0, false, "AtlAxWin"},
    {Cancel, ControlKind::Button, "Cancel", 6, 222, 31, 12},
    {QuickApplyLabel, ControlKind::Label, "Apply quick settings:", 113, 224, 70, 10},
    {QuickOk, ControlKind::Button, "OK", 199, 222, 31, 12},
};
#undef COLOR_ROW

// The marker beside the OK of the settings that apply now: a button without action.
constexpr ControlRow kDetailedIndicator[] = {{DetailedIndicator, ControlKind::Button, "", 185, 150, 12, 12, 0, 121}};
// Differs from the detailed marker only in id and height, 222 being the top of the quick OK. Build
// adds just one of the two.
constexpr ControlRow kQuickIndicator[] = {{QuickIndicator, ControlKind::Button, "", 185, 222, 12, 12, 0, 121}};

// The controls have to exist before ShowRows can fill the fields and ShowPreview can find its
// pane.
void Build(HWND dlg) {
    CenterWindow(dlg, 1);
    const UINT centred = XPPlaceHCenter | XPPlaceVCenter;
    AddControls(dlg, kControls, centred);
    // Decided once, from Quick as it is at opening; edits in the window do not move the marker. A
    // Quick value other than 1 counts as detailed.
    AddControls(dlg, PageScrollbarColors.Quick == 1 ? std::span(kQuickIndicator) : std::span(kDetailedIndicator),
                centred);
    // A pick button shows a letter where its picture cannot be loaded.
    if (!SmallIcon(103))
        for (int row = 0; row < RowCount; ++row) SetDlgItemTextA(dlg, FirstPick + row, "C");
    ShowRows(dlg, 0, RowCount);
    ShowPreview(dlg);
}

INT_PTR CALLBACK PageScrollbarProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Answered ahead of the switch because a colour message expects a brush as its return value,
    // not TRUE or FALSE.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{DetailedTitle, DetailedTitle, LabelText, LabelBack},
                                   {FirstLabel, FirstLabel + RowCount - 1, LabelText, LabelBack},
                                   {DetailedApplyLabel, DetailedApplyLabel, LabelText, LabelBack},
                                   {QuickTitle, QuickTitle, LabelText, LabelBack},
                                   {QuickApplyLabel, QuickApplyLabel, LabelText, LabelBack},
                                   {FirstField, FirstField + RowCount - 1, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(Sample)) return FALSE;
        // Painted from the live global, so invalidating the control is enough to show a new
        // colour.
        DrawScrollbarSample(item->hDC, item->rcItem, PartColorsOf(PageScrollbarColors));
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Accepts only a loss of focus from the nine fields, ids 8720 to 8728, and turns the id
        // back into a row: 8727 is row 7, the quick face.
        if (HIWORD(wParam) != EN_KILLFOCUS || id < FirstField || id >= FirstField + RowCount) return FALSE;
        LeaveField(dlg, id - FirstField);
        return TRUE;
    }
    }
    return FALSE;
}

}  // namespace

void SetThemeScrollbarSource(ThemeScrollbarSource source) { themeSource = source; }
void SetPageScrollbarPreviewShower(PreviewPageShower shower) { previewShower = shower; }

bool WritePageScrollbarPreview() {
    return WriteFileReplacing(AppPaths.ScrollbarPreviewPath,
                              PageScrollbarPreviewText(PageScrollbarColors.QuickFace, PageScrollbarColors.QuickBase));
}

PageScrollbarOutcome ShowPageScrollbarDialog(HWND owner, const PageScrollbarRequest&) {
    PageScrollbarOutcome outcome;
    PageScrollbarState state;
    // Has to be copied before the window runs, since the first edit already overwrites the global.
    state.opened = PageScrollbarColors;
    state.outcome = &outcome;
    const WindowShape shape{{"", 0, 0, 237, 239, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW, true},
                            PageScrollbarProc, kCommands};
    // State and outcome are locals handed over by address, which holds only because this call
    // returns after the window has closed.
    RunModalWindow(owner, shape, state);
    return outcome;
}
