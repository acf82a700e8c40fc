#include "base/text_box_dialog.h"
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

TextBoxLook TextBox;

namespace {

using namespace TextBoxId;

void (*g_chartViewer)(HWND, const std::string&) = nullptr;

FontKeys& Font() { return Settings.Font; }

int FontHeight(int points) {
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

std::string FontDescription() {
    std::string text = Font().TextBoxFace + ", " + (Font().TextBoxSize >= 0 ? " " : "") +
                       std::to_string(Font().TextBoxSize) + "pt " + (Font().TextBoxBold ? "Bold " : "Normal ");
    if (Font().TextBoxItalic) text += "Italic ";
    return text;
}

void FillDefaults() {
    auto fill = [](std::string& value, const char* standard) {
        if (value.empty()) value = standard;
    };
    fill(Font().TextBoxPadding, "20");
    fill(TextBox.GradientDirection, "Top - Down");
    fill(TextBox.MinimumHeight, "200");
    fill(TextBox.Width, "100");
    fill(TextBox.WidthUnit, "%");
    fill(TextBox.TextAlignment, "Left");
    fill(TextBox.BoxAlignment, "Center");
    fill(TextBox.BorderWidth, "1");
    fill(TextBox.BorderStyle, "None");
}

void AddList(HWND dlg, int id, std::initializer_list<const char*> entries, const std::string& current, int x, int y,
             int w) {
    HWND list = AddControl(dlg, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, y, w, 80, id);
    int index = 0;
    for (const char* entry : entries) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        if (current == entry) SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ++index;
    }
}

std::string ListText(HWND dlg, int id) {
    HWND list = GetDlgItem(dlg, id);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return "";
    char text[64] = {};
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

void AddIconButton(HWND dlg, int id, int icon, const char* fallback, int x, int y) {
    HICON picture = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(icon), IMAGE_ICON, 16, 16, LR_SHARED));
    HWND button = AddButton(dlg, id, picture ? "" : fallback, x, y, 14, 13);
    if (picture) {
        SetXPButtonIcon(button, picture, XPImageNormal, FALSE);
        SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
    }
    AddTooltip(dlg, id);
}

// The colour a colour-code field stands for.
COLORREF& ColorOf(int field) {
    switch (field) {
    case FontColor: return Font().TextBoxColor;
    case StartColor: return Font().TextBoxStartColor;
    case EndColor: return Font().TextBoxEndColor;
    default: return TextBox.BorderColor;
    }
}

void RenewPreview(HWND dlg) { InvalidateRect(GetDlgItem(dlg, Preview), nullptr, FALSE); }

void ShowColor(HWND dlg, int field) { SetDlgItemTextA(dlg, field, ColorToHex(ColorOf(field)).c_str()); }

// A colour-code field left by the user: refused with a message when it holds a foreign
// character, else tidied to six upper-case digits and taken.
void CheckColorField(HWND dlg, int field) {
    std::string text = ControlText(dlg, field);
    if (text.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage("Incorrect Color code...", MB_ICONEXCLAMATION, ProgramTitle, dlg);
        ShowColor(dlg, field);
        return;
    }
    std::string digits;
    for (char c : text)
        if (c != '#') digits += static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
    digits = (digits + "000000").substr(0, 6);
    SetDlgItemTextA(dlg, field, digits.c_str());
    ColorOf(field) = HexToColor(digits);
    if (field != BorderColor) RenewPreview(dlg);
}

void CheckSizeField(HWND dlg, int field) {
    if (std::atoi(ControlText(dlg, field).c_str()) >= 1) return;
    ShowMessage(field == MinimumHeight ? "Text Box Height should not be 0." : "Text Box Width should not be 0.",
                MB_ICONINFORMATION, ProgramTitle, dlg);
}

void TakeValues(HWND dlg, int result) {
    TextBox.GradientDirection = ListText(dlg, Direction);
    TextBox.MinimumHeight = ControlText(dlg, MinimumHeight);
    TextBox.Width = ControlText(dlg, Width);
    TextBox.WidthUnit = ListText(dlg, WidthUnit);
    TextBox.TextAlignment = ListText(dlg, TextAlignment);
    const std::string padding = ControlText(dlg, Padding);
    Font().TextBoxPadding = std::atoi(padding.c_str()) < 1 ? "0" : padding;
    TextBox.BorderWidth = ControlText(dlg, BorderWidth);
    TextBox.BorderStyle = ListText(dlg, BorderStyle);
    TextBox.BoxAlignment = ListText(dlg, BoxAlignment);
    TextBox.Result = result;
    EndDialog(dlg, result);
}

void Build(HWND dlg) {
    CenterWindow(dlg, 1);
    FillDefaults();
    AddLabel(dlg, Title, "TEXTBOX PROPERTIES", 5, 3, 265, 10, SS_CENTER);
    AddControl(dlg, "Button", "Font", BS_GROUPBOX, 5, 14, 162, 48, FontFrame);
    AddEdit(dlg, FontText, FontDescription(), ES_READONLY | ES_AUTOHSCROLL, 10, 25, 134, 12);
    AddIconButton(dlg, PickFont, 104, "F", 147, 24);
    AddEdit(dlg, FontColor, ColorToHex(Font().TextBoxColor), WS_TABSTOP, 10, 43, 46, 12);
    AddIconButton(dlg, PickFontColor, 103, "C", 59, 42);
    AddIconButton(dlg, ColorChart, 123, "?", 76, 42);

    AddControl(dlg, "Button", "Gradient Background Colors", BS_GROUPBOX, 5, 64, 162, 48, GradientFrame);
    AddLabel(dlg, 7504, "Start", 10, 77, 18, 10);
    AddEdit(dlg, StartColor, ColorToHex(Font().TextBoxStartColor), WS_TABSTOP, 30, 75, 40, 12);
    AddIconButton(dlg, PickStart, 103, "C", 72, 74);
    AddLabel(dlg, 7505, "End", 90, 77, 14, 10);
    AddEdit(dlg, EndColor, ColorToHex(Font().TextBoxEndColor), WS_TABSTOP, 106, 75, 40, 12);
    AddIconButton(dlg, PickEnd, 103, "C", 148, 74);
    AddList(dlg, Direction, {"Top - Down", "Left - Right"}, TextBox.GradientDirection, 10, 93, 80);

    AddControl(dlg, "Button", "Border", BS_GROUPBOX, 5, 114, 162, 48, BorderFrame);
    AddLabel(dlg, 7506, "Color", 10, 127, 20, 10);
    AddEdit(dlg, BorderColor, ColorToHex(TextBox.BorderColor), WS_TABSTOP, 32, 125, 40, 12);
    AddIconButton(dlg, PickBorder, 103, "C", 74, 124);
    AddLabel(dlg, 7507, "Width", 92, 127, 22, 10);
    AddEdit(dlg, BorderWidth, TextBox.BorderWidth, WS_TABSTOP, 116, 125, 24, 12);
    AddLabel(dlg, 7508, "px", 142, 127, 12, 10);
    AddLabel(dlg, 7509, "Style", 10, 145, 20, 10);
    AddList(dlg, BorderStyle, {"Outset", "Inset", "Dashed", "Dotted", "Double", "Ridge", "Groove", "Solid", "None"},
            TextBox.BorderStyle, 32, 143, 70);

    AddControl(dlg, "Button", "Box", BS_GROUPBOX, 5, 164, 265, 56, BoxFrame);
    AddLabel(dlg, 7512, "Minimum Text Box Height", 10, 175, 88, 10);
    AddEdit(dlg, MinimumHeight, TextBox.MinimumHeight, WS_TABSTOP, 100, 173, 30, 12);
    AddLabel(dlg, 7513, "px", 132, 175, 10, 10);
    AddLabel(dlg, 7514, "Text Box Width", 10, 190, 88, 10);
    AddEdit(dlg, Width, TextBox.Width, WS_TABSTOP, 100, 188, 30, 12);
    AddList(dlg, WidthUnit, {"%", "px"}, TextBox.WidthUnit, 132, 187, 30);
    AddLabel(dlg, 7516, "Padding", 10, 205, 88, 10);
    AddEdit(dlg, Padding, Font().TextBoxPadding, WS_TABSTOP, 100, 203, 30, 12);
    AddLabel(dlg, 7518, "px", 132, 205, 10, 10);
    AddLabel(dlg, 7519, "Alignment of text IN Text Box", 168, 173, 100, 10);
    AddList(dlg, TextAlignment, {"Left", "Center", "Right"}, TextBox.TextAlignment, 168, 183, 50);
    AddLabel(dlg, 7520, "Alignment of the Text Box itself", 168, 197, 100, 10);
    AddList(dlg, BoxAlignment, {"Center", "Left", "Right"}, TextBox.BoxAlignment, 168, 207, 50);

    AddControl(dlg, "Static", "", SS_OWNERDRAW, 170, 14, 100, 100, Preview, WS_EX_CLIENTEDGE);
    AddButton(dlg, Cancel, "Cancel", 180, 225, 40, 14);
    AddButton(dlg, Ok, "OK", 230, 225, 40, 14, true);
    AddTooltip(dlg, Cancel);
    AddTooltip(dlg, Ok);
    SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
    SetFocus(GetDlgItem(dlg, Ok));
    MoveCursorToButton(dlg, 251, 230, 1);
}

std::string TooltipText(int id) {
    switch (id) {
    case PickFont: return "Select box text font";
    case PickFontColor: return "Select box text font color";
    case ColorChart: return "View Color Chart";
    case PickStart: return "Select gradient start color";
    case PickEnd: return "Select gradient end color";
    case Cancel: return "Cancel";
    case Ok: return "Done";
    }
    return "";
}

void PickFieldColor(HWND dlg, int field) {
    ChooseColorFrom(dlg, ColorOf(field));
    ShowColor(dlg, field);
    if (field != BorderColor) RenewPreview(dlg);
}

INT_PTR CALLBACK TextBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{7500, 7522, LabelText, LabelBack}, {7523, 7536, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return FALSE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(Preview)) return FALSE;
        DrawTextBoxPreview(item->hDC, item->rcItem);
        return TRUE;
    }
    case WM_NOTIFY:
        return AnswerTooltip(lParam, TooltipText);
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        switch (id) {
        case FontColor:
        case StartColor:
        case EndColor:
        case BorderColor:
            if (code == EN_KILLFOCUS) CheckColorField(dlg, id);
            return TRUE;
        case MinimumHeight:
        case Width:
            if (code == EN_KILLFOCUS) CheckSizeField(dlg, id);
            return TRUE;
        case Direction:
        case TextAlignment:
            if (code == CBN_CLOSEUP || code == CBN_SELCHANGE) {
                TextBox.GradientDirection = ListText(dlg, Direction);
                TextBox.TextAlignment = ListText(dlg, TextAlignment);
                RenewPreview(dlg);
            }
            return TRUE;
        case WidthUnit:
        case BoxAlignment:
        case BorderStyle:
            if (code == CBN_CLOSEUP) RenewPreview(dlg);
            return TRUE;
        }
        if (id == CmdScreenCapture) {
            CaptureDialog(dlg);
            return TRUE;
        }
        if (id == CmdClose || id == IDCANCEL) {
            TakeValues(dlg, 0);
            return TRUE;
        }
        if (code != BN_CLICKED) return FALSE;
        switch (id) {
        case PickFont:
            if (PickTextBoxFont(dlg) > 0) {
                SetDlgItemTextA(dlg, FontText, FontDescription().c_str());
                RenewPreview(dlg);
            }
            return TRUE;
        case PickFontColor:
            PickColor(dlg);
            ShowColor(dlg, FontColor);
            RenewPreview(dlg);
            return TRUE;
        case ColorChart:
            if (g_chartViewer) g_chartViewer(dlg, AppPaths.ColorChartPath);
            else if (!AppPaths.ColorChartPath.empty()) ShellOpen(dlg, AppPaths.ColorChartPath);
            return TRUE;
        case PickStart: PickFieldColor(dlg, StartColor); return TRUE;
        case PickEnd: PickFieldColor(dlg, EndColor); return TRUE;
        case PickBorder: PickFieldColor(dlg, BorderColor); return TRUE;
        case Ok: TakeValues(dlg, 1); return TRUE;
        case Cancel: TakeValues(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

void SetColorChartViewer(void (*viewer)(HWND, const std::string&)) { g_chartViewer = viewer; }

int PickColor(HWND owner) {
    ChooseColorFrom(owner, Font().TextBoxColor);
    return 1;
}

int PickTextBoxFont(HWND owner) {
    LOGFONTA font{};
    font.lfHeight = FontHeight(Font().TextBoxSize);
    font.lfWeight = Font().TextBoxBold ? 800 : FW_NORMAL;
    font.lfItalic = Font().TextBoxItalic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, Font().TextBoxFace.c_str(), LF_FACESIZE);
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    dialog.rgbColors = Font().TextBoxColor;
    const int result = ChooseFontA(&dialog);
    if (result <= 0) return result;
    Font().TextBoxFace = font.lfFaceName;
    Font().TextBoxSize = dialog.iPointSize / 10;
    Font().TextBoxBold = font.lfWeight >= FW_BOLD ? 1 : 0;
    Font().TextBoxItalic = font.lfItalic ? 1 : 0;
    return result;
}

void DrawTextBoxPreview(HDC dc, const RECT& area) {
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 101, 101, nullptr);
    SetViewportExtEx(dc, area.right - area.left, area.bottom - area.top, nullptr);
    SetViewportOrgEx(dc, area.left, area.top, nullptr);
    int start[3], end[3];
    HexToRgb(ColorToHex(Font().TextBoxStartColor), start[0], start[1], start[2]);
    HexToRgb(ColorToHex(Font().TextBoxEndColor), end[0], end[1], end[2]);
    const bool topDown = TextBox.GradientDirection != "Left - Right";
    for (int i = 0; i <= 100; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            const double value = start[k] + i * (end[k] - start[k]) / 100.0;
            c[k] = std::max(0, std::min(255, static_cast<int>(std::lround(value))));
        }
        HBRUSH brush = CreateSolidBrush(RGB(c[0], c[1], c[2]));
        const RECT line = topDown ? RECT{0, i, 101, i + 1} : RECT{i, 0, i + 1, 101};
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
    RestoreDC(dc, saved);

    HFONT font = CreateFontA(FontHeight(Font().TextBoxSize > 0 ? Font().TextBoxSize : 10), 0, 0, 0,
                             Font().TextBoxBold ? 800 : FW_NORMAL, Font().TextBoxItalic ? TRUE : FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, Font().TextBoxFace.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, Font().TextBoxColor);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const UINT align = TextBox.TextAlignment == "Center" ? DT_CENTER : TextBox.TextAlignment == "Right" ? DT_RIGHT : DT_LEFT;
    int y = area.top;
    for (int line = 0; line < 6; ++line) {
        RECT row{area.left, y, area.right, y + metrics.tmHeight};
        DrawTextA(dc, line % 2 == 0 ? "SAMPLE TEXT" : "sample text", -1, &row, align | DT_SINGLELINE | DT_NOPREFIX);
        y += metrics.tmHeight + metrics.tmExternalLeading;
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

void ShowTextBoxProperties(HWND owner) {
    DialogFrame frame{"TEXT BOX", 0, 0, 275, 246, WS_POPUP | DS_MODALFRAME, WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, TextBoxProc, 0);
}
