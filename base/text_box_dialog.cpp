/*
 * Runs the modal dialog for a text box's font, colours, border and size. Its values live in two
 * places: font, colours and padding in the shared Settings.Font, the rest in the caller's
 * TextBoxLook. Accepted colours and fonts are stored at once and the preview is drawn from them,
 * while most other fields are read by TakeValues as the window closes. OK and Cancel both go
 * through TakeValues, so the caller tells them apart by the result, 1 or 0.
 */
#include "base/text_box_dialog.h"
#include "base/font_choice.h"
#include "base/font_text.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shell.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include <commdlg.h>
#include <cmath>
#include <cstdlib>

namespace {

using namespace TextBoxId;

struct TextBoxState {
    // Points to the caller's look, which has to outlive the modal run.
    TextBoxLook* look = nullptr;
};

// Needs the window's state to be attached, with its look set; neither pointer is tested.
TextBoxLook& LookOf(HWND dlg) { return *WindowState<TextBoxState>(dlg)->look; }

FontKeys& Font() { return Settings.Font; }

int FontHeight(int points) { return FontHeightForPoints(points, ScreenPixelsPerInch()); }

std::string TextBoxFontDescription() {
    return FontDescription(Font().TextBoxFace, Font().TextBoxSize, Font().TextBoxBold, Font().TextBoxItalic);
}

// Gives empty values a standard and leaves others alone, even "0". The standards for the lists
// must be spelled exactly as the entries in Build, because FillList selects by equal text. The
// padding goes into the shared settings, not into the look.
void FillDefaults(TextBoxLook& look) {
    auto fill = [](std::string& value, const char* standard) {
        if (value.empty()) value = standard;
    };
    fill(Font().TextBoxPadding, "20");
    fill(look.GradientDirection, "Top - Down");
    fill(look.MinimumHeight, "200");
    fill(look.Width, "100");
    fill(look.WidthUnit, "%");
    fill(look.TextAlignment, "Left");
    fill(look.BoxAlignment, "Center");
    fill(look.BorderWidth, "1");
    fill(look.BorderStyle, "None");
}

void FillList(HWND dlg, int id, std::initializer_list<const char*> entries, const std::string& current) {
    HWND list = GetDlgItem(dlg, id);
    int index = 0;
    for (const char* entry : entries) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        // The lists are made without CBS_SORT, so the counter equals the entry's position. A text
        // that matches no entry leaves the list without a selection, and ListText then returns "".
        // Selecting by message sends no CBN_SELCHANGE, so FieldChanged does not run for it.
        if (current == entry) SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ++index;
    }
}

std::string ListText(HWND dlg, int id) {
    HWND list = GetDlgItem(dlg, id);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return "";
    // CB_GETLBTEXT is given no buffer size, so every entry has to fit in 63 characters; the
    // longest one in Build has 12.
    char text[64] = {};
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The colour a colour-code field stands for.
COLORREF& ColorOf(HWND dlg, int field) {
    switch (field) {
    case FontColor: return Font().TextBoxColor;
    case StartColor: return Font().TextBoxStartColor;
    case EndColor: return Font().TextBoxEndColor;
    default: return LookOf(dlg).BorderColor;
    }
}

// No erasing is asked for, since the gradient covers the whole area again and erasing first would
// flicker.
void RenewPreview(HWND dlg) { InvalidateRect(GetDlgItem(dlg, Preview), nullptr, FALSE); }

void ShowColor(HWND dlg, int field) { SetDlgItemTextA(dlg, field, ColorToHex(ColorOf(dlg, field)).c_str()); }

// A colour-code field left by the user: refused with a message when it holds a foreign
// character, else tidied to six upper-case digits and taken.
void CheckColorField(HWND dlg, int field) {
    const std::optional<std::string> digits = CheckedColorCode(ControlText(dlg, field));
    if (!digits) {
        ShowMessage(IncorrectColorCodeText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        // Puts back the last accepted colour, which the refused text has not touched.
        ShowColor(dlg, field);
        return;
    }
    SetDlgItemTextA(dlg, field, digits->c_str());
    ColorOf(dlg, field) = HexToColor(*digits);
    // The preview draws no border, so a new border colour needs no repainting.
    if (field != BorderColor) RenewPreview(dlg);
}

void CheckSizeField(HWND dlg, int field) {
    // atoi reads the leading number, so "12px" passes, while "", "0" and "-5" bring the message.
    // The text stays in the field as typed.
    if (std::atoi(ControlText(dlg, field).c_str()) >= 1) return;
    ShowMessage(field == MinimumHeight ? "Text Box Height should not be 0." : "Text Box Width should not be 0.",
                MB_ICONINFORMATION, ProgramTitle, dlg);
}

void TakeValues(HWND dlg, int result) {
    TextBoxLook& look = LookOf(dlg);
    // Everything is read before the window is closed, because the controls must still exist. A
    // list without a selection stores "", which FillDefaults replaces the next time the dialog
    // opens.
    look.GradientDirection = ListText(dlg, Direction);
    look.MinimumHeight = ControlText(dlg, MinimumHeight);
    look.Width = ControlText(dlg, Width);
    look.WidthUnit = ListText(dlg, WidthUnit);
    look.TextAlignment = ListText(dlg, TextAlignment);
    const std::string padding = ControlText(dlg, Padding);
    // A padding of "abc" or "-3" is stored as "0", while "12px" is kept as typed.
    Font().TextBoxPadding = std::atoi(padding.c_str()) < 1 ? "0" : padding;
    look.BorderWidth = ControlText(dlg, BorderWidth);
    look.BorderStyle = ListText(dlg, BorderStyle);
    look.BoxAlignment = ListText(dlg, BoxAlignment);
    look.Result = result;
    CloseWindowFromTable(dlg, result);
}

void Build(HWND dlg, TextBoxLook& look) {
    CenterWindow(dlg, 1);
    // Has to run before the rows are built, since they take their texts from these values and the
    // lists select by them.
    FillDefaults(look);
    // An icon button shows a letter where its picture cannot be loaded.
    const auto iconCaption = [](int icon, const char* letter) { return SmallIcon(icon) ? "" : letter; };
    // In the rows below, the height of 80 for such a list includes the part that drops down.
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // The rows hold bare pointers into these strings, so they must be named variables that live
    // until AddControls has run; temporaries would be gone by then.
    const std::string font = TextBoxFontDescription(), fontColor = ColorToHex(Font().TextBoxColor),
                      start = ColorToHex(Font().TextBoxStartColor), end = ColorToHex(Font().TextBoxEndColor),
                      border = ColorToHex(look.BorderColor);
    const ControlRow controls[] = {
        {Title, ControlKind::Label, "TEXTBOX PROPERTIES", 5, 3, 265, 10, SS_CENTER},
        {FontFrame, ControlKind::Other, "Font", 5, 14, 162, 48, BS_GROUPBOX, 0, false, "Button"},
        {FontText, ControlKind::Edit, font.c_str(), 10, 25, 134, 12, ES_READONLY | ES_AUTOHSCROLL},
        {PickFont, ControlKind::Button, iconCaption(104, "F"), 147, 24, 14, 13, 0, 104},
        {FontColor, ControlKind::Edit, fontColor.c_str(), 10, 43, 46, 12, WS_TABSTOP},
        {PickFontColor, ControlKind::Button, iconCaption(103, "C"), 59, 42, 14, 13, 0, 103},
        {ColorChart, ControlKind::Button, iconCaption(123, "?"), 76, 42, 14, 13, 0, 123},

        {GradientFrame, ControlKind::Other, "Gradient Background Colors", 5, 64, 162, 48, BS_GROUPBOX, 0, false, "Button"},
        {StartLabel, ControlKind::Label, "Start", 10, 77, 18, 10},
        {StartColor, ControlKind::Edit, start.c_str(), 30, 75, 40, 12, WS_TABSTOP},
        {PickStart, ControlKind::Button, iconCaption(103, "C"), 72, 74, 14, 13, 0, 103},
        {EndLabel, ControlKind::Label, "End", 90, 77, 14, 10},
        {EndColor, ControlKind::Edit, end.c_str(), 106, 75, 40, 12, WS_TABSTOP},
        {PickEnd, ControlKind::Button, iconCaption(103, "C"), 148, 74, 14, 13, 0, 103},
        {Direction, ControlKind::Other, "", 10, 93, 80, 80, list, 0, false, "ComboBox"},

        {BorderFrame, ControlKind::Other, "Border", 5, 114, 162, 48, BS_GROUPBOX, 0, false, "Button"},
        {BorderColorLabel, ControlKind::Label, "Color", 10, 127, 20, 10},
        {BorderColor, ControlKind::Edit, border.c_str(), 32, 125, 40, 12, WS_TABSTOP},
        {PickBorder, ControlKind::Button, iconCaption(103, "C"), 74, 124, 14, 13, 0, 103},
        {BorderWidthLabel, ControlKind::Label, "Width", 92, 127, 22, 10},
        {BorderWidth, ControlKind::Edit, look.BorderWidth.c_str(), 116, 125, 24, 12, WS_TABSTOP},
        {BorderWidthUnit, ControlKind::Label, "px", 142, 127, 12, 10},
        {BorderStyleLabel, ControlKind::Label, "Style", 10, 145, 20, 10},
        {BorderStyle, ControlKind::Other, "", 32, 143, 70, 80, list, 0, false, "ComboBox"},

        {BoxFrame, ControlKind::Other, "Box", 5, 164, 265, 56, BS_GROUPBOX, 0, false, "Button"},
        {MinimumHeightLabel, ControlKind::Label, "Minimum Text Box Height", 10, 175, 88, 10},
        {MinimumHeight, ControlKind::Edit, look.MinimumHeight.c_str(), 100, 173, 30, 12, WS_TABSTOP},
        {MinimumHeightUnit, ControlKind::Label, "px", 132, 175, 10, 10},
        {WidthLabel, ControlKind::Label, "Text Box Width", 10, 190, 88, 10},
        {Width, ControlKind::Edit, look.Width.c_str(), 100, 188, 30, 12, WS_TABSTOP},
        {WidthUnit, ControlKind::Other, "", 132, 187, 30, 80, list, 0, false, "ComboBox"},
        {PaddingLabel, ControlKind::Label, "Padding", 10, 205, 88, 10},
        {Padding, ControlKind::Edit, Font().TextBoxPadding.c_str(), 100, 203, 30, 12, WS_TABSTOP},
        {PaddingUnit, ControlKind::Label, "px", 132, 205, 10, 10},
        {TextAlignmentLabel, ControlKind::Label, "Alignment of text IN Text Box", 168, 173, 100, 10},
        {TextAlignment, ControlKind::Other, "", 168, 183, 50, 80, list, 0, false, "ComboBox"},
        {BoxAlignmentLabel, ControlKind::Label, "Alignment of the Text Box itself", 168, 197, 100, 10},
        {BoxAlignment, ControlKind::Other, "", 168, 207, 50, 80, list, 0, false, "ComboBox"},

        {Preview, ControlKind::Other, "", 170, 14, 100, 100, SS_OWNERDRAW, 0, false, "Static", WS_EX_CLIENTEDGE},
        {Cancel, ControlKind::Button, "Cancel", 180, 225, 40, 14},
        {Ok, ControlKind::DefaultButton, "OK", 230, 225, 40, 14},
    };
    // Creates the controls, so the lists can be filled and the focus set only after this call.
    AddControls(dlg, controls, XPPlaceHCenter | XPPlaceVCenter);
    FillList(dlg, Direction, {"Top - Down", "Left - Right"}, look.GradientDirection);
    FillList(dlg, BorderStyle, {"Outset", "Inset", "Dashed", "Dotted", "Double", "Ridge", "Groove", "Solid", "None"},
             look.BorderStyle);
    FillList(dlg, WidthUnit, {"%", "px"}, look.WidthUnit);
    FillList(dlg, TextAlignment, {"Left", "Center", "Right"}, look.TextAlignment);
    FillList(dlg, BoxAlignment, {"Center", "Left", "Right"}, look.BoxAlignment);
    SetFocus(GetDlgItem(dlg, Ok));
    MoveCursorToButton(dlg, 251, 230, 1);
}

void PickFieldColor(HWND dlg, int field) {
    ChooseColorFrom(dlg, ColorOf(dlg, field));
    // The code is written again from the stored colour without asking how the chooser ended.
    ShowColor(dlg, field);
    if (field != BorderColor) RenewPreview(dlg);
}

void PickFontOf(HWND dlg) {
    // Zero or a negative result means no font was taken, so the description and preview stay as
    // they are.
    if (PickTextBoxFont(dlg) <= 0) return;
    SetDlgItemTextA(dlg, FontText, TextBoxFontDescription().c_str());
    RenewPreview(dlg);
}

void PickFontColorOf(HWND dlg) {
    PickColor(dlg);
    ShowColor(dlg, FontColor);
    RenewPreview(dlg);
}

void ShowColorChart(HWND dlg) {
    // With no page viewer installed, ShowPageFile hands the chart to the shell.
    ShowPageFile(dlg, AppPaths.ColorChartPath, PageSource::Program);
}

// The command table calls its functions with the window alone, so these small functions supply the
// field or the result.
void PickStartColor(HWND dlg) { PickFieldColor(dlg, StartColor); }
void PickEndColor(HWND dlg) { PickFieldColor(dlg, EndColor); }
void PickBorderColor(HWND dlg) { PickFieldColor(dlg, BorderColor); }
void Done(HWND dlg) { TakeValues(dlg, 1); }
void Cancelled(HWND dlg) { TakeValues(dlg, 0); }

// Buttons are handled here, field and list notifications in FieldChanged. CmdClose runs the same
// function as Cancel, so closing the window also passes through TakeValues and gives 0.
constexpr CommandRow kCommands[] = {
    {.id = PickFont, .tooltip = "Select box text font", .run = PickFontOf},
    {.id = PickFontColor, .tooltip = "Select box text font color", .run = PickFontColorOf},
    {.id = ColorChart, .tooltip = "View Color Chart", .run = ShowColorChart},
    {.id = PickStart, .tooltip = "Select gradient start color", .run = PickStartColor},
    {.id = PickEnd, .tooltip = "Select gradient end color", .run = PickEndColor},
    {.id = PickBorder, .run = PickBorderColor},
    {.id = Cancel, .tooltip = "Cancel", .run = Cancelled},
    {.id = Ok, .tooltip = "Done", .run = Done},
    {.id = CmdClose, .run = Cancelled},
};

// The fields' and lists' notifications: a field is checked as it is left, a list renews the
// preview. False for another control.
bool FieldChanged(HWND dlg, int id, int code) {
    switch (id) {
    case FontColor:
    case StartColor:
    case EndColor:
    case BorderColor:
        // Waiting until the focus leaves lets the user type a code that is incomplete for a while.
        if (code == EN_KILLFOCUS) CheckColorField(dlg, id);
        break;
    case MinimumHeight:
    case Width:
        if (code == EN_KILLFOCUS) CheckSizeField(dlg, id);
        break;
    case Direction:
    case TextAlignment:
        // These two lists change what the preview shows, so their texts go into the look at once.
        // CBN_SELCHANGE follows the arrow keys as well, where no list needs to drop down.
        if (code == CBN_CLOSEUP || code == CBN_SELCHANGE) {
            TextBoxLook& look = LookOf(dlg);
            look.GradientDirection = ListText(dlg, Direction);
            look.TextAlignment = ListText(dlg, TextAlignment);
            RenewPreview(dlg);
        }
        break;
    // The values of these lists reach the look in TakeValues, not here.
    case WidthUnit:
    case BoxAlignment:
    case BorderStyle:
        if (code == CBN_CLOSEUP) RenewPreview(dlg);
        break;
    default:
        return false;
    }
    return true;
}

INT_PTR CALLBACK TextBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Answered before the switch, because the reply to a colour message is a brush and not TRUE or
    // FALSE.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{7500, 7522, LabelText, LabelBack}, {7523, 7536, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, *reinterpret_cast<TextBoxState*>(lParam)->look);
        // FALSE keeps the focus that Build gave to OK; TRUE would let the dialog manager choose
        // the first control.
        return FALSE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(Preview)) return FALSE;
        DrawTextBoxPreview(item->hDC, item->rcItem, LookOf(dlg));
        return TRUE;
    }
    case WM_COMMAND:
        // FALSE reports a command that belongs to none of the checked fields and lists.
        return FieldChanged(dlg, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    }
    return FALSE;
}

}  // namespace


// Returns 1 whatever the chooser did, so the result does not tell whether a colour was picked.
int PickColor(HWND owner) {
    ChooseColorFrom(owner, Font().TextBoxColor);
    return 1;
}

int PickTextBoxFont(HWND owner) {
    // Works on a copy of the font, so a cancelled or failed choice leaves the face, size and
    // styles in the settings alone.
    FontChoice font{Font().TextBoxFace, Font().TextBoxSize, Font().TextBoxBold, Font().TextBoxItalic};
    const int result = ChooseSharedFont(owner, font, Font().TextBoxColor);
    if (result <= 0) return result;
    Font().TextBoxFace = font.face;
    Font().TextBoxSize = font.points;
    Font().TextBoxBold = font.bold;
    Font().TextBoxItalic = font.italic;
    return result;
}

// Draws the gradient and then six sample lines over it, from the shared font settings and the
// look's direction and alignment.
void DrawTextBoxPreview(HDC dc, const RECT& area, const TextBoxLook& look) {
    // Keeps the mapping of the device context, which the gradient changes and the text must not
    // inherit.
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    // Makes the area 101 units wide and high whatever its size in pixels, so the loop below can
    // draw 101 strips of one unit.
    SetWindowExtEx(dc, 101, 101, nullptr);
    SetViewportExtEx(dc, area.right - area.left, area.bottom - area.top, nullptr);
    SetViewportOrgEx(dc, area.left, area.top, nullptr);
    int start[3], end[3];
    HexToRgb(ColorToHex(Font().TextBoxStartColor), start[0], start[1], start[2]);
    HexToRgb(ColorToHex(Font().TextBoxEndColor), end[0], end[1], end[2]);
    // An empty or unknown direction also runs from top to bottom.
    const bool topDown = look.GradientDirection != "Left - Right";
    for (int i = 0; i <= 100; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            // Strip 0 has the start colour exactly and strip 100 the end colour. From 0 to 255,
            // strip 50 gives 127.5, which lround makes 128.
            const double value = start[k] + i * (end[k] - start[k]) / 100.0;
            c[k] = std::max(0, std::min(255, static_cast<int>(std::lround(value))));
        }
        HBRUSH brush = CreateSolidBrush(RGB(c[0], c[1], c[2]));
        const RECT line = topDown ? RECT{0, i, 101, i + 1} : RECT{i, 0, i + 1, 101};
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
    // Back to the former mapping before any text: the font height and the rows are counted in the
    // units of area, not in strips.
    RestoreDC(dc, saved);

    // A size of 0 or less, as in settings without a chosen font, is drawn at 10 points.
    HFONT font = CreateFontA(FontHeight(Font().TextBoxSize > 0 ? Font().TextBoxSize : 10), 0, 0, 0,
                             Font().TextBoxBold ? 800 : FW_NORMAL, Font().TextBoxItalic ? TRUE : FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, Font().TextBoxFace.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, Font().TextBoxColor);
    // Lets the gradient show between the letters.
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const UINT align = look.TextAlignment == "Center" ? DT_CENTER : look.TextAlignment == "Right" ? DT_RIGHT : DT_LEFT;
    int y = area.top;
    for (int line = 0; line < 6; ++line) {
        RECT row{area.left, y, area.right, y + metrics.tmHeight};
        DrawTextA(dc, line % 2 == 0 ? "SAMPLE TEXT" : "sample text", -1, &row, align | DT_SINGLELINE | DT_NOPREFIX);
        y += metrics.tmHeight + metrics.tmExternalLeading;
    }
    // A font must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
}

int ShowTextBoxProperties(HWND owner, TextBoxLook& look) {
    const WindowShape shape{{"TEXT BOX", 0, 0, 275, 246, WS_POPUP | DS_MODALFRAME, WS_EX_CLIENTEDGE, true}, TextBoxProc,
                          kCommands};
    // May live on the stack, because RunModalWindow returns after the dialog has ended.
    TextBoxState state{&look};
    RunModalWindow(owner, shape, state);
    // The answer is the value TakeValues left in the look, not what RunModalWindow returns.
    return look.Result;
}
