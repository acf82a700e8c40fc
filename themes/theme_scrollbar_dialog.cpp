/*
 * Edits the shared scroll-bar colours in place while a modal dialog is open, keeping a copy so
 * that Cancel can put them back. One table ties each colour box and its button to a member of the
 * colour set, and typed codes, picked colours and resets all write through to that set before the
 * display is refreshed. Detailed colours are shown by an owner-drawn diagram, quick colours by a
 * page written to disk and shown in a browser, or by a drawing where the browser cannot show it.
 * The two OK buttons differ only in the mode they record.
 */
#include "themes/theme_scrollbar_dialog.h"

#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/text_box_dialog.h"
#include "cards/page_scrollbar_preview.h"
#include "cards/scrollbar_sample.h"
#include "themes/theme_page_pane.h"
#include "themes/theme_state.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace ThemeScrollbarId;

// A colour box, the button of its colour dialog and the colour it edits.
struct ColorBox {
    int box, pick;
    // A pointer to member, so the same code can read and write whichever colour the row names.
    int ScrollbarColorSet::* field;
    // Chooses what is refreshed after a change: the preview page for true, the diagram for false.
    bool quick;
};
constexpr ColorBox kBoxes[] = {
    {ArrowBox, ArrowPick, &ScrollbarColorSet::Arrow, false},
    {LightBox, LightPick, &ScrollbarColorSet::Light3D, false},
    {HighlightBox, HighlightPick, &ScrollbarColorSet::HiLight, false},
    {FaceBox, FacePick, &ScrollbarColorSet::Face, false},
    {ShadowBox, ShadowPick, &ScrollbarColorSet::Shadow, false},
    {DarkShadowBox, DarkShadowPick, &ScrollbarColorSet::DarkShadow, false},
    {TrackBox, TrackPick, &ScrollbarColorSet::Track, false},
    {QuickFaceBox, QuickFacePick, &ScrollbarColorSet::QuickFace, true},
    {QuickBaseBox, QuickBasePick, &ScrollbarColorSet::QuickBase, true},
};

// Takes the id of either the box or its button; null for other controls, which the dialog
// procedure relies on to pass over foreign commands.
const ColorBox* BoxOf(int id) {
    for (const ColorBox& b : kBoxes)
        if (b.box == id || b.pick == id) return &b;
    return nullptr;
}

struct ThemeScrollbarState {
    ScrollbarColorSet ThemeScrollbarBackup;  // the ten values at opening, for Cancel
    ScrollbarPartColors DetailedColorsBeforeReset;
    int DetailedResetActive = 0;  // 1 while the detailed Reset shows the default colours
    IDispatch* browser = nullptr;  // the preview page's browser; null when it cannot show pages
    bool closing = false;          // boxes losing the focus to a closing window are not read
    ThemeScrollbarOutcome* outcome = nullptr;
};

// The state lives on the stack of ShowThemeScrollbarDialog, so this is valid only while the modal
// window runs.
ThemeScrollbarState& StateOf(HWND dlg) { return *WindowState<ThemeScrollbarState>(dlg); }

// Setting the text of an edit control sends no EN_KILLFOCUS, so filling the boxes does not run
// LeaveBox.
void ShowBoxes(HWND dlg, bool quick) {
    for (const ColorBox& b : kBoxes)
        if (b.quick == quick) SetDlgItemTextA(dlg, b.box, ColorToHex(ThemeScrollbarColors.*b.field).c_str());
}

void DrawScrollbarDiagram(HWND dlg) {
    // The diagram is painted through WM_DRAWITEM, which reads ThemeScrollbarColors afresh; the
    // colours must be stored before this call. UpdateWindow makes the painting happen at once
    // instead of when the queue is next empty.
    InvalidateRect(GetDlgItem(dlg, Diagram), nullptr, FALSE);
    UpdateWindow(GetDlgItem(dlg, Diagram));
    PumpMessages();
}

// The preview page written anew and shown: in the browser, or drawn where it cannot show it.
void ShowPreview(HWND dlg) {
    // The file has to be written before the browser is told to load it again. The drawn preview
    // takes the colours from memory and needs only a repaint.
    WriteScrollbarPreviewPage();
    ThemeScrollbarState& s = StateOf(dlg);
    if (s.browser) ShowPageAgain(s.browser, AppPaths.ScrollbarPreviewPath, 100);
    else InvalidateRect(GetDlgItem(dlg, DrawnPreview), nullptr, FALSE);
}

void Changed(HWND dlg, const ColorBox& b) {
    if (b.quick) ShowPreview(dlg);
    else DrawScrollbarDiagram(dlg);
}

void LeaveBox(HWND dlg, const ColorBox& b) {
    // A box can still lose the focus while the window goes away. After Cancel a quick box may hold
    // edited text, since only the detailed boxes are refilled, and reading it then would overwrite
    // the restored colour.
    if (StateOf(dlg).closing) return;
    const std::string code = TidyColorCode(ControlText(dlg, b.box));
    // The tidied code goes back into the box before it is checked, so the user sees the text that
    // is judged. A wrong code stays in the box for correction while the stored colour keeps its
    // last good value.
    SetDlgItemTextA(dlg, b.box, code.c_str());
    if (code.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage("Incorrect Color code...", MB_OK, ProgramTitle, dlg);
        return;
    }
    ThemeScrollbarColors.*b.field = static_cast<int>(HexToColor(code));
    Changed(dlg, b);
}

// The colour dialog over this one, starting from the box; the text box colour setting it works
// on is given back afterwards.
void Pick(HWND dlg, int id) {
    // The lookup cannot give null here: the ids come from the PickRow entries of kCommands, and
    // each of them has a row in kBoxes.
    const ColorBox& b = *BoxOf(id);
    // PickColor is handed no colour: it starts from this setting and leaves its choice there. The
    // reference therefore aliases the real setting, and the result must be taken before the kept
    // value is put back.
    COLORREF& chosen = Settings.Font.TextBoxColor;
    const COLORREF kept = chosen;
    chosen = HexToColor(ControlText(dlg, b.box));
    PickColor(dlg);
    ThemeScrollbarColors.*b.field = static_cast<int>(chosen);
    chosen = kept;
    SetDlgItemTextA(dlg, b.box, ColorToHex(ThemeScrollbarColors.*b.field).c_str());
    Changed(dlg, b);
}

// The command table holds functions that take only the dialog, so the button's id is fixed at
// compile time, one instance for each button.
template <int Id>
void PickRow(HWND dlg) {
    Pick(dlg, Id);
}

// A toggle: the default colours, then back to those they replaced.
void ResetDetailed(HWND dlg) {
    ThemeScrollbarState& s = StateOf(dlg);
    if (s.DetailedResetActive == 0) {
        // Only the part colours are saved, so the quick pair is not affected by this toggle.
        // Colours edited between the two presses are replaced by the saved ones on the second
        // press.
        s.DetailedColorsBeforeReset = PartColorsOf(ThemeScrollbarColors);
        SetPartColors(ThemeScrollbarColors, DefaultScrollbarParts);
        s.DetailedResetActive = 1;
    } else {
        SetPartColors(ThemeScrollbarColors, s.DetailedColorsBeforeReset);
        s.DetailedResetActive = 0;
    }
    ShowBoxes(dlg, false);
    DrawScrollbarDiagram(dlg);
}

void ResetQuick(HWND dlg) {
    // Unlike the detailed Reset this is no toggle: the former pair is not kept here, and only
    // Cancel brings back the values from the opening.
    ThemeScrollbarColors.QuickFace = ThemeScrollbarColors.QuickBase = 12632256;
    ShowBoxes(dlg, true);
    ShowPreview(dlg);
}

void Close(HWND dlg, int confirmed) {
    ThemeScrollbarState& s = StateOf(dlg);
    // Set before the window is closed, because closing can move the focus out of a colour box and
    // so call LeaveBox.
    s.closing = true;
    s.outcome->Confirmed = confirmed;
    CloseWindowFromTable(dlg, confirmed);
}

void DetailedOkPressed(HWND dlg) {
    // All ten values are kept whichever OK is pressed; this flag alone tells which group is in
    // force, and Build reads it at the next opening to place the mark.
    ThemeScrollbarColors.Quick = 0;
    Close(dlg, 1);
}

void QuickOkPressed(HWND dlg) {
    ThemeScrollbarColors.Quick = 1;
    Close(dlg, 1);
}

// The ten values as they were at opening; the name stays.
void Cancelled(HWND dlg) {
    // The restore comes first because the boxes and the diagram below are filled from
    // ThemeScrollbarColors.
    RestoreScrollbarColors(ThemeScrollbarColors, StateOf(dlg).ThemeScrollbarBackup);
    ShowBoxes(dlg, false);
    DrawScrollbarDiagram(dlg);
    Close(dlg, 0);
}

// Closing the window by its frame runs the same function as Cancel, so the colours are put back
// then too.
constexpr CommandRow kCommands[] = {
    {.id = DetailedReset, .run = ResetDetailed},
    {.id = QuickReset, .run = ResetQuick},
    {.id = ArrowPick, .run = PickRow<ArrowPick>},
    {.id = LightPick, .run = PickRow<LightPick>},
    {.id = HighlightPick, .run = PickRow<HighlightPick>},
    {.id = FacePick, .run = PickRow<FacePick>},
    {.id = ShadowPick, .run = PickRow<ShadowPick>},
    {.id = DarkShadowPick, .run = PickRow<DarkShadowPick>},
    {.id = TrackPick, .run = PickRow<TrackPick>},
    {.id = QuickFacePick, .run = PickRow<QuickFacePick>},
    {.id = QuickBasePick, .run = PickRow<QuickBasePick>},
    {.id = DetailedOk, .run = DetailedOkPressed},
    {.id = QuickOk, .run = QuickOkPressed},
    {.id = Cancel, .run = Cancelled},
    {.id = CmdClose, .run = Cancelled},
};

// One colour line: label, box and button. The label sits 2 units lower than the box to line up
// with its text, so a row at 27 has its label at 29. The last value of the button, 103, is the
// picture that Build tests for.
#define COLOR_ROW(label, name, box, pick, top, boxHeight)                                      \
    {label, ControlKind::Label, name, 0, (top) + 2, 50, 10, SS_RIGHT},                         \
    {box, ControlKind::Edit, "", 55, top, 35, boxHeight, WS_TABSTOP | ES_AUTOHSCROLL},         \
    {pick, ControlKind::Button, "", 92, top, 31, 12, 0, 103}

// The label and box ids fall in the two ranges that the dialog procedure colours, 9700 to 9715 and
// 9716 to 9726; a new label or box outside them would not get those colours.
constexpr ControlRow kControls[] = {
    {DetailedTitle, ControlKind::Label, "Detailed settings:", 5, 4, 60, 10},
    {ThemeName, ControlKind::Label, "", 130, 4, 100, 12, SS_CENTER},
    {DetailedReset, ControlKind::Button, "Reset", 55, 14, 35, 11},
    COLOR_ROW(9705, "Arrow", ArrowBox, ArrowPick, 27, 12),
    COLOR_ROW(9709, "3D Light", LightBox, LightPick, 42, 12),
    COLOR_ROW(9706, "Highlight", HighlightBox, HighlightPick, 57, 12),
    COLOR_ROW(9703, "Face", FaceBox, FacePick, 72, 12),
    COLOR_ROW(9707, "Shadow", ShadowBox, ShadowPick, 87, 12),
    COLOR_ROW(9708, "Dark Shadow", DarkShadowBox, DarkShadowPick, 102, 12),
    COLOR_ROW(9704, "Track", TrackBox, TrackPick, 117, 12),
    {Diagram, ControlKind::Other, "", 130, 15, 100, 132, SS_OWNERDRAW, 0, false, "Static", WS_EX_STATICEDGE},
    {DetailedApplyLabel, ControlKind::Label, "Apply detailed settings:", 113, 152, 70, 10, SS_RIGHT},
    {DetailedOk, ControlKind::Button, "OK", 199, 150, 31, 12},
    {Line, ControlKind::Other, "", 5, 170, 225, 1, SS_ETCHEDHORZ, 0, false, "Static"},
    {QuickTitle, ControlKind::Label, "Quick settings:", 5, 177, 60, 10},
    {QuickReset, ControlKind::Button, "Reset", 55, 179, 35, 11},
    {9712, ControlKind::Label, "Face:", 0, 194, 50, 10, SS_RIGHT},
    {QuickFaceBox, ControlKind::Edit, "", 55, 192, 35, 10, WS_TABSTOP | ES_AUTOHSCROLL},
    {QuickFacePick, ControlKind::Button, "", 92, 192, 31, 12, 0, 103},
    {9713, ControlKind::Label, "Base ", 0, 205, 50, 10, SS_RIGHT},
    {QuickBaseBox, ControlKind::Edit, "", 55, 207, 35, 10, WS_TABSTOP | ES_AUTOHSCROLL},
    {QuickBasePick, ControlKind::Button, "", 92, 207, 31, 12, 0, 103},
    {Preview, ControlKind::Other, "Shell.Explorer", 130, 177, 100, 42, WS_BORDER, 0, false, "AtlAxWin"},
    {Cancel, ControlKind::Button, "Cancel", 6, 222, 31, 12},
    {QuickApplyLabel, ControlKind::Label, "Apply quick settings:", 113, 224, 70, 10, SS_RIGHT},
    {QuickOk, ControlKind::Button, "OK", 199, 222, 31, 12},
};
#undef COLOR_ROW

// The mark of the mode in force: a button without action.
constexpr ControlRow kDetailedMark[] = {{DetailedMark, ControlKind::Button, "", 185, 150, 12, 12, 0, 121}};
// On the row of the quick OK at 222, as the detailed mark is on the row of its OK at 150.
constexpr ControlRow kQuickMark[] = {{QuickMark, ControlKind::Button, "", 185, 222, 12, 12, 0, 121}};
// The same place and size as the browser pane it stands in for, but an id of its own, because the
// hidden pane still exists under the Preview id.
constexpr ControlRow kDrawnPreview[] = {
    {DrawnPreview, ControlKind::Other, "", 130, 177, 100, 42, SS_OWNERDRAW | WS_BORDER, 0, false, "Static"}};

// The preview where the browser cannot show it: the page's grey title and a scroll bar of the
// quick colours at its right edge.
void DrawQuickPreview(const DRAWITEMSTRUCT& item) {
    const RECT& r = item.rcItem;
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(item.hDC, &r, white);
    DeleteObject(white);
    // The system's own scroll bar width, so the drawn bar is as wide as a real one: in a pane
    // ending at 150 with a width of 17 it runs from 133 to 150.
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const RECT bar{r.right - barWidth, r.top, r.right, r.bottom};
    DrawPlainScrollbar(item.hDC, bar,
                       QuickScrollbarParts(ThemeScrollbarColors.QuickFace, ThemeScrollbarColors.QuickBase));
    HFONT font = CreateFontA(-21, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Trebuchet MS");
    HGDIOBJ old = SelectObject(item.hDC, font);
    SetTextColor(item.hDC, RGB(0xC0, 0xC0, 0xC0));
    SetBkMode(item.hDC, TRANSPARENT);
    // The text area ends where the bar begins, which centres the title in the visible page and not
    // in the whole pane.
    RECT text{r.left, r.top + 8, bar.left, r.bottom};
    DrawTextA(item.hDC, "QUICK...", -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    // A font must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(item.hDC, old);
    DeleteObject(font);
}

// The controls are added before anything is written into them. The preview page comes last, as it
// waits for the browser and may add the drawn pane in its place.
void Build(HWND dlg) {
    CenterWindow(dlg, 1);
    const UINT centred = XPPlaceHCenter | XPPlaceVCenter;
    AddControls(dlg, kControls, centred);
    SetDlgItemTextA(dlg, ThemeName, CurrentThemeName.c_str());
    // The mark shows the mode at opening and does not follow edits, since the mode changes only
    // when an OK closes the dialog.
    AddControls(dlg, ThemeScrollbarColors.Quick != 0 ? std::span(kQuickMark) : std::span(kDetailedMark), centred);
    // A colour button shows a letter where its picture cannot be loaded.
    if (!SmallIcon(103))
        for (const ColorBox& b : kBoxes) SetDlgItemTextA(dlg, b.pick, "C");
    // The Reset buttons explain themselves whatever NoToolTips says.
    AddTooltip(dlg, DetailedReset);
    AddTooltip(dlg, QuickReset);
    ShowBoxes(dlg, false);
    ShowBoxes(dlg, true);
    // Written before the pane opens it, so that the browser loads the present quick colours and
    // not an earlier page.
    WriteScrollbarPreviewPage();
    ThemeScrollbarState& s = StateOf(dlg);
    s.browser = OpenPageInPane(GetDlgItem(dlg, Preview), AppPaths.ScrollbarPreviewPath, 100);
    if (!s.browser) {
        // The pane itself may not have been created, in which case there is nothing to hide.
        if (HWND pane = GetDlgItem(dlg, Preview)) ShowWindow(pane, SW_HIDE);
        AddControls(dlg, kDrawnPreview);
    }
}

INT_PTR CALLBACK ThemeScrollbarDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{9700, 9715, LabelText, LabelBack}, {9716, 9726, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_NOTIFY: {
        auto* record = reinterpret_cast<NMHDR*>(lParam);
        const int id = TooltipControlId(record);
        // The notification comes here for whatever control raised it; only the two Reset buttons
        // have a text to give.
        if (id != DetailedReset && id != QuickReset) return FALSE;
        SetTooltipText(record, "Apply Default colors");
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Both owner-drawn controls share this message and are told apart by control id. Each
        // reads the colours at the moment of painting.
        if (item->CtlID == static_cast<UINT>(Diagram))
            DrawScrollbarSample(item->hDC, item->rcItem, PartColorsOf(ThemeScrollbarColors));
        else if (item->CtlID == static_cast<UINT>(DrawnPreview)) DrawQuickPreview(*item);
        else return FALSE;
        return TRUE;
    }
    case WM_COMMAND: {
        const ColorBox* b = BoxOf(LOWORD(wParam));
        // BoxOf also finds a row by its button's id, so the last test is needed to make sure that
        // the edit box itself lost the focus. Button presses are served by kCommands.
        if (HIWORD(wParam) != EN_KILLFOCUS || !b || b->box != LOWORD(wParam)) return FALSE;
        LeaveBox(dlg, *b);
        return TRUE;
    }
    }
    return FALSE;
}

}  // namespace

bool WriteScrollbarPreviewPage() {
    return WriteFileReplacing(AppPaths.ScrollbarPreviewPath,
                              PageScrollbarPreviewText(ThemeScrollbarColors.QuickFace, ThemeScrollbarColors.QuickBase));
}

ThemeScrollbarOutcome ShowThemeScrollbarDialog(HWND owner, const ThemeScrollbarRequest&) {
    // Starts unconfirmed, so the caller gets 0 unless an OK is pressed.
    ThemeScrollbarOutcome outcome;
    ThemeScrollbarState state;
    // Copied before the window exists, while no control can yet have changed the colours.
    state.ThemeScrollbarBackup = ThemeScrollbarColors;
    state.outcome = &outcome;
    const WindowShape shape{{"", 0, 0, 237, 239, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                            ThemeScrollbarDialogProc, kCommands};
    RunModalWindow(owner, shape, state);
    // OpenPageInPane leaves the release to its caller. It is done after the modal loop, when no
    // handler can use the browser again.
    if (state.browser) state.browser->Release();
    return outcome;
}
