#include "cards/card_maker.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "base/done_box.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/program_start.h"
#include "base/settings.h"
#include "base/shell.h"
#include "cards/card_maker_values.h"
#include "cards/greeting_card.h"
#include "cards/textbox_scrollbar.h"
#include "mailbox/current_message.h"
#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/path_parts.h"
#include "toolkit/process.h"
#include "toolkit/screen_color.h"
#include "toolkit/xpbutton.h"

HWND CardMakerWindow = nullptr;
IDispatch* CardBrowserObject = nullptr;

namespace {

using namespace CardMakerId;

CardMakerDialogs g_dialogs;
CardPaneBrowser g_paneBrowser;

// What the fields last refreshed with, and the frame colour last chosen: both last for the run.
AppliedValueMemory g_applied;
COLORREF g_frameColorChoice = 0;

struct CardMakerState {
    HWND window = nullptr;
    HFONT editorFont = nullptr;
    // The object list's selection: the row (0 for none), the row the panel showed before the
    // last click (0 after every refill) and what the row is.
    int row = 0, previousRow = 0;
    bool isLink = false, isTextBox = false;
    bool closing = false;  // fields are no longer applied once the window ends
    int result = 0;
};

CardMakerState& StateOf(HWND dlg) { return *WindowState<CardMakerState>(dlg); }

std::string Text(HWND dlg, int id) { return ControlText(dlg, id); }
void SetText(HWND dlg, int id, const std::string& text) { SetDlgItemTextA(dlg, id, text.c_str()); }

// The text of a choice list's chosen entry, "" for none.
std::string ChoiceText(HWND dlg, int id) {
    HWND list = GetDlgItem(dlg, id);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (index < 0) return "";
    char buffer[64] = {};
    if (SendMessageA(list, CB_GETLBTEXTLEN, index, 0) >= static_cast<LRESULT>(sizeof buffer)) return "";
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}
void ChooseEntry(HWND dlg, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dlg, id), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}
void ChooseEntryNumber(HWND dlg, int id, int entry) { SendMessageA(GetDlgItem(dlg, id), CB_SETCURSEL, entry - 1, 0); }

void CallBrowser(const wchar_t* method, const std::string& argument) {
    if (g_paneBrowser.call) g_paneBrowser.call(CardBrowserObject, method, argument);
}

// ---- The fields and the card ------------------------------------------------------------

CardMakerFields FieldTexts(HWND dlg) {
    CardMakerFields f;
    f.BGLine = Text(dlg, BGLine);
    f.Width = Text(dlg, BGWidth);
    f.Height = Text(dlg, BGHeight);
    f.Left = Text(dlg, BGLeft);
    f.Top = Text(dlg, BGTop);
    f.FirstColor = Text(dlg, FirstColor);
    f.SecondColor = Text(dlg, SecondColor);
    f.Gradient = ChoiceText(dlg, Gradient);
    f.BorderWidth = Text(dlg, BorderWidth);
    f.BorderColor = Text(dlg, BorderColor);
    f.URL = Text(dlg, URL);
    f.URLFG = Text(dlg, URLFG);
    f.URLBG = Text(dlg, URLBG);
    f.Message = Text(dlg, Editor);
    f.TextWidth = Text(dlg, TextWidth);
    f.TextHeight = Text(dlg, TextHeight);
    f.Align = ChoiceText(dlg, Align);
    f.FromRight = ChoiceText(dlg, FromRight);
    f.HorPos = Text(dlg, HorPos);
    f.FromBottom = ChoiceText(dlg, FromBottom);
    f.VertPos = Text(dlg, VertPos);
    f.Opacity = Text(dlg, Opacity);
    f.Padding = Text(dlg, Padding);
    f.TextColor = Text(dlg, TextColor);
    f.TextBG = Text(dlg, TextBG);
    return f;
}

void CollectCardFields(HWND dlg) { CollectCardFieldTexts(FieldTexts(dlg), CardSettings); }

// The font of the message editor, made from the card's font.
HFONT CreateCardEditorFont() {
    LOGFONTA font{};
    font.lfHeight = -CardSettings.FontSize * ScreenPixelsPerInch() / 72;
    font.lfWeight = CardSettings.FontBold ? 800 : 0;
    font.lfItalic = static_cast<BYTE>(CardSettings.FontItalic & 0xFF) ? 1 : 0;
    font.lfOutPrecision = OUT_TT_PRECIS;
    lstrcpynA(font.lfFaceName, CardSettings.FontFace.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

void RenewEditorFont(HWND dlg) {
    CardMakerState& s = StateOf(dlg);
    HFONT font = CreateCardEditorFont();
    SendDlgItemMessageA(dlg, Editor, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (s.editorFont) DeleteObject(s.editorFont);
    s.editorFont = font;
    SetText(dlg, FontLine, CardFontLine(CardSettings));
}

std::string PictureLine(const std::string& path) {
    std::string file = path, width, height;
    int64_t size = 0;
    GetPictureSize(file, width, height, size);
    return BackgroundLine(width, height, path);
}

// The card as its fields show it after it was read.
void ShowCardInFields(HWND dlg) {
    const CardMakerFields f = CardFieldTexts(CardSettings);
    SetText(dlg, Editor, f.Message);
    RenewEditorFont(dlg);
    SetText(dlg, TextColor, f.TextColor);
    SetText(dlg, TextBG, f.TextBG);
    SetText(dlg, TextWidth, f.TextWidth);
    SetText(dlg, TextHeight, f.TextHeight);
    SetText(dlg, HorPos, f.HorPos);
    SetText(dlg, VertPos, f.VertPos);
    ChooseEntry(dlg, FromRight, f.FromRight);
    ChooseEntry(dlg, FromBottom, f.FromBottom);
    ChooseEntry(dlg, Align, f.Align);
    SetText(dlg, Opacity, f.Opacity);
    SetText(dlg, Padding, f.Padding);
    const bool background = !CardSettings.BGFile.empty() && FileExists(CardSettings.BGFile);
    SetText(dlg, BGLine, background ? PictureLine(CardSettings.BGFile) : "");
    SetText(dlg, BGWidth, background ? f.Width : "");
    SetText(dlg, BGHeight, background ? f.Height : "");
    SetText(dlg, BGLeft, background ? f.Left : "0");
    SetText(dlg, BGTop, background ? f.Top : "0");
    SetText(dlg, FirstColor, f.FirstColor);
    SetText(dlg, SecondColor, f.SecondColor);
    ChooseEntry(dlg, Gradient, f.Gradient);
    SetText(dlg, BorderWidth, f.BorderWidth);
    SetText(dlg, BorderColor, f.BorderColor);
    const bool midi = !CardSettings.Midi.empty() && FileExists(CardSettings.Midi);
    SetText(dlg, MidiLine, midi ? FileNameFromPath(CardSettings.Midi) : "");
    SetText(dlg, MidiLoop, midi ? CardSettings.MidiLoop : "");
    const bool wav = !CardSettings.WAV.empty() && FileExists(CardSettings.WAV);
    SetText(dlg, WavLine, wav ? FileNameFromPath(CardSettings.WAV) : "");
    SetText(dlg, WavLoop, wav ? CardSettings.WAVLoop : "");
    SetText(dlg, URL, f.URL);
    SetText(dlg, URLFG, f.URLFG);
    SetText(dlg, URLBG, f.URLBG);
}

// Every field into the card, the card file and the preview written, the preview shown.
void Refresh(HWND dlg) {
    CollectCardFields(dlg);
    WriteCardPage(false);
    CallBrowser(L"NAVIGATE", AppPaths.CardPagePath);
    PumpMessages(5);
}

void AskToSelectObject(HWND dlg) { ShowMessage("First select an item in the list, please.", MB_ICONINFORMATION, ProgramTitle, dlg); }
void FillCardObjectList(HWND dlg);  // the object list, below
void ReportEmptyTextBox(HWND dlg) { ShowMessage("Text Box is empty...", MB_ICONINFORMATION, ProgramTitle, dlg); }

// ---- Dialogs ------------------------------------------------------------------------------

// The chosen path of the file picker, "" when nothing was chosen.
std::string PickedPath(HWND dlg, const std::string& path, const std::string& filter) {
    const FilePicked picked = PickFile(dlg, {path, filter});
    return picked.selected ? picked.path : "";
}

// The colour dialog; tooltips are shown while it is open, whatever the user's setting.
bool ChooseCardColor(HWND dlg, COLORREF& color) {
    const int tooltipsBefore = ShowToolTips;
    ShowToolTips = 1;
    const bool chosen = g_dialogs.chooseColor ? g_dialogs.chooseColor(dlg, color) : ChooseColorFrom(dlg, color);
    ShowToolTips = tooltipsBefore;
    return chosen;
}

// ---- Commands of the window ------------------------------------------------------------------

void EndCardMaker(HWND dlg, int result) {
    CardMakerState& s = StateOf(dlg);
    if (s.closing) return;  // the window is already ending, by Done or by Cancel
    s.closing = true;
    s.result = result;
    if (CardBrowserObject) CardBrowserObject->Release();
    CardBrowserObject = nullptr;
    CloseWindowFromTable(dlg, result);
}

void CancelCardMaker(HWND dlg) { EndCardMaker(dlg, 0); }

void FinishCardMaker(HWND dlg) {
    CollectCardFields(dlg);
    WriteCardPage(true);
    WriteCardFile();
    EndCardMaker(dlg, 1);
}

void ApplyAll(HWND dlg) {
    HWND focus = GetFocus();
    Refresh(dlg);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

void OpenHelp(HWND dlg) {
    StartProgram({.throughShell = true, .program = AppPaths.HelpIndexPath, .show = SW_SHOWNORMAL, .verb = "", .owner = dlg});
    Sleep(100);
}

void TestCard(HWND dlg) {
    CollectCardFields(dlg);
    WriteCardPage(true);
    CurrentFilePath = AppPaths.CardPagePath;
    ShowPageFile(dlg, AppPaths.CardPagePath, PageSource::Program);
    Refresh(dlg);
}

void ScreenColor(HWND dlg) { OfferColorUnderCursor(dlg, ProgramTitle); }

void OpenCardFile(HWND dlg) {
    const std::string path = PickedPath(dlg, Settings.Folders.CardBG, ".omc");
    if (path.empty()) return;
    Settings.Folders.CardBG = path;
    ReadCardFile(path);
    ShowCardInFields(dlg);
    FillCardObjectList(dlg);
    Refresh(dlg);
}

void OpenLastCard(HWND dlg) {
    ReadCardFile();
    ShowCardInFields(dlg);
    CardSettingsValues& c = CardSettings;
    if (!c.BGFile.empty()) {
        if (!FileExists(c.BGFile)) ShowMessage("File " + c.BGFile + " not found.", MB_ICONINFORMATION, ProgramTitle, dlg);
        else SetText(dlg, BGLine, PictureLine(c.BGFile));
    }
    if (CardNumber(c.WPerc) == 0) c.WPerc = "103";
    if (CardNumber(c.HPerc) == 0) c.HPerc = "107";
    SetText(dlg, BGWidth, c.WPerc);
    SetText(dlg, BGHeight, c.HPerc);
    SetText(dlg, BGTop, c.TPerc);
    SetText(dlg, BGLeft, c.LPerc);
    SetText(dlg, MidiLine, FileNameFromPath(c.Midi));
    SetText(dlg, MidiLoop, c.MidiLoop);
    SetText(dlg, WavLine, FileNameFromPath(c.WAV));
    SetText(dlg, WavLoop, c.WAVLoop);
    FillCardObjectList(dlg);
    Refresh(dlg);
}

void SaveCardFile(HWND dlg) {
    const std::string last = Settings.Folders.CardBG;
    const size_t slash = last.rfind('\\');
    const std::string folder = last.empty() ? ProgramFolder + "OM_Data" : (slash == std::string::npos ? "" : last.substr(0, slash));
    const std::string proposed = FileNameFromPath(last);
    std::string chosen;
    if (g_dialogs.saveName) {
        chosen = g_dialogs.saveName(dlg, folder, proposed);
    } else {
        chosen = proposed;
        DWORD flags = OFN_HIDEREADONLY | OFN_LONGNAMES;
        if (!ChooseFileToSave(dlg, "Save Greeting Card Data as .OMC File", chosen, folder, "OMC File|*.omc", "omc", flags))
            chosen.clear();
    }
    if (chosen.empty()) return;
    const std::string name = CardSaveName(chosen);
    Settings.Folders.CardBG = name;
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ShowMessage("This file exists...\r\nDo you want to replace it?", MB_YESNO | MB_ICONQUESTION, ProgramTitle, dlg) != IDYES)
        return;
    CollectCardFields(dlg);
    if (WriteCardFile(name)) ShowDoneBox(dlg);
    else ShowMessage("The card could not be saved as " + name + ".", MB_ICONEXCLAMATION, ProgramTitle, dlg);
}

// ---- Background, sound and link ---------------------------------------------------------------

// The four percent fields and their "+" and "-" buttons, 8600 + 2 * (field - 8502).
int PercentFieldOf(int button) { return BGWidth + (button - WidthPlus) / 2; }

void ShowBackgroundPercents(HWND dlg) {
    SetText(dlg, BGWidth, CardSettings.WPerc);
    SetText(dlg, BGHeight, CardSettings.HPerc);
    SetText(dlg, BGLeft, CardSettings.LPerc);
    SetText(dlg, BGTop, CardSettings.TPerc);
}

void ChooseCardBackground(HWND dlg) {
    CardSettingsValues& c = CardSettings;
    const std::string start = c.BGFile.empty() ? ProgramFolder + "OM_Data\\OM_Stationery" : c.BGFile;
    const std::string path = PickedPath(dlg, start, ".png.gif.jpg.jpe.wmf.bmp");
    if (!path.empty()) {
        c.BGFile = path;
        SetText(dlg, BGLine, PictureLine(path));
        if (CardNumber(Text(dlg, BGWidth)) == 0) c.WPerc = "103";
        else c.WPerc = Text(dlg, BGWidth);
        if (CardNumber(Text(dlg, BGHeight)) == 0) c.HPerc = "107";
        else c.HPerc = Text(dlg, BGHeight);
        c.LPerc = Text(dlg, BGLeft);
        c.TPerc = Text(dlg, BGTop);
    } else {
        c.BGFile.clear();
        SetText(dlg, BGLine, "");
        c.WPerc = "103";
        c.HPerc = "107";
        c.LPerc = "0";
        c.TPerc = "0";
    }
    ShowBackgroundPercents(dlg);
    Refresh(dlg);
}

void StepBackgroundPercent(HWND dlg, int button) {
    const int field = PercentFieldOf(button);
    const bool plus = (button - WidthPlus) % 2 == 0;
    const auto stepped = SteppedPercent(Text(dlg, field), plus ? 1 : -1);
    if (!stepped) return;
    SetText(dlg, field, *stepped);
    Refresh(dlg);
}

template <int Button>
void StepPercentOf(HWND dlg) {
    StepBackgroundPercent(dlg, Button);
}

// A field whose refresh waits for a change of its text.
void RefreshOnChange(HWND dlg, int field, const std::string& text) {
    if (!g_applied.Differs(field, text)) return;
    g_applied.Remember(field, text);
    Refresh(dlg);
}

// A colour field being left: the tidied code written back, or the field refused and kept.
std::optional<std::string> CheckColorField(HWND dlg, int field, bool mayBeEmpty) {
    const auto code = CheckedColorCode(Text(dlg, field), mayBeEmpty);
    if (!code) {
        ShowMessage("Incorrect Color code...", MB_ICONEXCLAMATION, ProgramTitle, dlg);
        SetFocus(GetDlgItem(dlg, field));
        return std::nullopt;
    }
    SetText(dlg, field, *code);
    return code;
}

void LeaveLoopField(HWND dlg, int field) {
    const std::string text = LoopCountText(Text(dlg, field));
    SetText(dlg, field, text);
    (field == MidiLoop ? CardSettings.MidiLoop : CardSettings.WAVLoop) = text;
    Refresh(dlg);
}

void LeaveLinkField(HWND dlg) {
    CardSettings.URL = Text(dlg, URL);
    if (CardSettings.URL.find('\'') != std::string::npos)
        ShowMessage("The file name contains a single quote ( ' )\r\n\r\nYou are advised to remove that character from the "
                    "file name at the web site.",
                    MB_ICONEXCLAMATION, ProgramTitle, dlg);
    FillCardObjectList(dlg);
    Refresh(dlg);
}

void ChooseSound(HWND dlg, bool midi) {
    std::string& sound = midi ? CardSettings.Midi : CardSettings.WAV;
    const std::string start = !sound.empty() ? sound : ProgramFolder + (midi ? "OM_Data\\OM_Music" : "OM_Data\\OM_Sounds");
    const std::string path = PickedPath(dlg, start, midi ? ".mid" : ".wav");
    if (!path.empty()) {
        (midi ? Settings.Name.YourMidi : Settings.Name.YourWAV) = path;
        sound = path;
        SetText(dlg, midi ? MidiLine : WavLine, " " + FileNameFromPath(path));
    } else {
        sound.clear();
        SetText(dlg, midi ? MidiLine : WavLine, "");
    }
    Refresh(dlg);
}
void ChooseCardMidi(HWND dlg) { ChooseSound(dlg, true); }
void ChooseCardWav(HWND dlg) { ChooseSound(dlg, false); }

void SetPreviewMuted(HWND dlg, int muted) {
    CardSettings.CardPreviewMuted = muted;
    ShowWindow(GetDlgItem(dlg, Mute), muted ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dlg, Play), muted ? SW_SHOW : SW_HIDE);
    Refresh(dlg);
}
void MutePreview(HWND dlg) { SetPreviewMuted(dlg, 1); }
void PlayPreview(HWND dlg) { SetPreviewMuted(dlg, 0); }

// A colour button: the dialog from the field's colour; a cancelled dialog changes nothing.
void PickFieldColor(HWND dlg, int field, COLORREF unset) {
    const std::string text = Text(dlg, field);
    COLORREF color = ansi::Trim(text).empty() ? unset : HexToColor(text);
    if (!ChooseCardColor(dlg, color)) return;
    SetText(dlg, field, ColorToHex(color));
    Refresh(dlg);
}
void PickFirstColor(HWND dlg) { PickFieldColor(dlg, FirstColor, 0xFFFFFF); }
void PickSecondColor(HWND dlg) { PickFieldColor(dlg, SecondColor, 0xFFFFFF); }
void PickBorderColor(HWND dlg) { PickFieldColor(dlg, BorderColor, 0); }
void PickURLFG(HWND dlg) { PickFieldColor(dlg, URLFG, 0); }
void PickURLBG(HWND dlg) { PickFieldColor(dlg, URLBG, 0xFFFFFF); }

// ---- Text box ---------------------------------------------------------------------------------

// The editor's text into the card; false (after telling so) when the text box is empty.
bool TakeMessage(HWND dlg) {
    CardSettings.Message = Text(dlg, Editor);
    return !CardSettings.Message.empty();
}
bool NeedMessage(HWND dlg) {
    if (TakeMessage(dlg)) return true;
    ReportEmptyTextBox(dlg);
    return false;
}

void StepTextSize(HWND dlg, int field, int delta) {
    if (!NeedMessage(dlg)) return;
    const auto stepped = SteppedPercent(Text(dlg, field), delta, 101);
    if (!stepped) return;
    SetText(dlg, field, *stepped);
    Refresh(dlg);
}
void TextWidthUp(HWND dlg) { StepTextSize(dlg, TextWidth, 1); }
void TextWidthDown(HWND dlg) { StepTextSize(dlg, TextWidth, -1); }
void TextHeightUp(HWND dlg) { StepTextSize(dlg, TextHeight, 1); }
void TextHeightDown(HWND dlg) { StepTextSize(dlg, TextHeight, -1); }

void LeaveTextPosition(HWND dlg, int field) {
    if (!NeedMessage(dlg)) return;
    Refresh(dlg);
}

void LeaveOpacity(HWND dlg) {
    const std::string text = Text(dlg, Opacity);
    if (!g_applied.Differs(Opacity, text)) return;
    if (const auto corrected = CorrectedOpacity(text)) SetText(dlg, Opacity, *corrected);
    else g_applied.Remember(Opacity, text);
    Refresh(dlg);
}

void LeavePadding(HWND dlg) {
    const std::string text = Text(dlg, Padding);
    if (!g_applied.Differs(Padding, text)) return;
    const std::string padding = PaddingText(text);
    SetText(dlg, Padding, padding);
    g_applied.Remember(Padding, padding);
    Refresh(dlg);
}

void LeaveTextColor(HWND dlg, int field) {
    if (field == TextBG && Text(dlg, field).empty()) {
        g_applied.Remember(field, "");
        Refresh(dlg);
        return;
    }
    if (const auto code = CheckColorField(dlg, field, false)) RefreshOnChange(dlg, field, *code);
}

void PickTextColor(HWND dlg, int field, COLORREF unset) {
    const std::string text = Text(dlg, field);
    COLORREF color = ansi::Trim(text).empty() ? unset : HexToColor(text);
    if (!ChooseCardColor(dlg, color)) return;
    SetText(dlg, field, ColorToHex(color));
    if (TakeMessage(dlg)) Refresh(dlg);
}
void PickFontColor(HWND dlg) { PickTextColor(dlg, TextColor, 0); }
void PickFontBGColor(HWND dlg) { PickTextColor(dlg, TextBG, 0xFFFFFF); }

void ChooseCardFont(HWND dlg) {
    FontChoice choice{CardSettings.FontFace, CardSettings.FontSize, CardSettings.FontBold, CardSettings.FontItalic};
    const int chosen = g_dialogs.chooseFont ? g_dialogs.chooseFont(dlg, choice)
                                            : ChooseSharedFont(dlg, choice, static_cast<COLORREF>(CardSettings.FontColor));
    if (chosen > 0) {
        CardSettings.FontFace = choice.face;
        CardSettings.FontSize = choice.points;
        CardSettings.FontBold = choice.bold ? 1 : 0;
        CardSettings.FontItalic = choice.italic;
    }
    SendDlgItemMessageA(dlg, Editor, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    RenewEditorFont(dlg);
    Refresh(dlg);
}

// The controls "Enter Text" hides while the editor is open.
bool HiddenWhileEditing(int id) {
    return (id >= FontLine && id <= Padding) || (id >= 8572 && id <= 8578) || (id >= FontPick && id <= EnterText) ||
           id == Pane;
}

void ShowEditor(HWND dlg, bool open) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (HiddenWhileEditing(GetDlgCtrlID(c))) ShowWindow(c, open ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dlg, EditorDone), open ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dlg, Editor), open ? SW_SHOW : SW_HIDE);
}

void OpenCardTextEditor(HWND dlg) {
    ShowEditor(dlg, true);
    SetFocus(GetDlgItem(dlg, Editor));
}

void CloseCardTextEditor(HWND dlg) {
    TakeMessage(dlg);
    ShowEditor(dlg, false);
    FillCardObjectList(dlg);
    Refresh(dlg);
}

void ScrollBarColorsOfCard(HWND dlg) {
    const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(dlg, {TextboxScrollbarColors, true});
    TextboxScrollbarColors = outcome.Colors;
    Refresh(dlg);
}


// ---- Object list ------------------------------------------------------------------------------

HWND ObjectGrid(HWND dlg) { return GetDlgItem(dlg, ObjectList); }

// The marquee detail fields: labels, lists, number fields and their "+" and "-".
bool IsMarqueeDetail(int id) {
    return (id >= 8585 && id <= 8590) || id == Behavior || id == Direction || (id >= Amount && id <= MarqueeWidth) ||
           (id >= AmountPlus && id <= MarqueeWidthMinus);
}
void ShowMarqueeFields(HWND dlg, bool show) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsMarqueeDetail(GetDlgCtrlID(c))) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

// Chooses the entry with exactly this text; none for a text that is no entry.
void ChooseExact(HWND dlg, int id, const std::string& text) {
    HWND list = GetDlgItem(dlg, id);
    const LRESULT index = text.empty() ? CB_ERR
                                       : SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(list, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
}

void SetUpCardObjectList(HWND dlg) {
    HWND grid = ObjectGrid(dlg);
    const auto& colors = Settings.Colors;
    SendMessageA(grid, GM_SET_BACK_COLOR, colors.MainBkgColor, 0);
    SendMessageA(grid, GM_GRID_COLOR_1412, colors.MainBorderColor, 0);
    SendMessageA(grid, GM_GRID_COLOR_1426, StripeColorFor(colors.MainBkgColor), 0);
    SendMessageA(grid, GM_SET_ZOOM, Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom, 0);
    GridSetColumns(grid, {{20, ""}, {115, "Image Files"}});
    GridSetColumnFont(grid, 0, 1, "Arial", 8, colors.MainColor);
}

void FillCardObjectList(HWND dlg) {
    HWND grid = ObjectGrid(dlg);
    const std::vector<std::string> rows = CardObjectRows(CardSettings);
    GridResetRows(grid, rows.empty() ? 1 : static_cast<int>(rows.size()));
    GridSetText(grid, 1, 1, "");
    for (size_t i = 0; i < rows.size(); ++i) GridSetText(grid, 1, static_cast<int>(i) + 1, rows[i]);
    GridStripeRows(grid, 1, Settings.Colors.MainBkgColor, StripeColorFor(Settings.Colors.MainBkgColor));
    InvalidateRect(grid, nullptr, TRUE);
    CardMakerState& s = StateOf(dlg);
    s.row = 0;
    s.previousRow = 0;
    s.isLink = s.isTextBox = false;
    ChooseExact(dlg, Marquee, " ");
}

// The picture the selection is, or null.
CardImageRecord* SelectedPicture(HWND dlg) {
    const CardMakerState& s = StateOf(dlg);
    if (s.row < 1 || s.isLink || s.isTextBox || s.row > static_cast<int>(CardSettings.Images.size())) return nullptr;
    return &CardSettings.Images[s.row - 1];
}

CardPanelTexts PanelTexts(HWND dlg) {
    CardPanelTexts p;
    p.Marquee = ChoiceText(dlg, Marquee);
    p.ZIndex = Text(dlg, ZIndex);
    p.FrameWidth = Text(dlg, FrameWidth);
    p.FrameColor = Text(dlg, FrameColor);
    p.HorRef = ChoiceText(dlg, PanelFromRight);
    p.VertRef = ChoiceText(dlg, PanelFromBottom);
    p.FrameStyle = ChoiceText(dlg, FrameStyle);
    p.Behavior = ChoiceText(dlg, Behavior);
    p.Direction = ChoiceText(dlg, Direction);
    p.Amount = Text(dlg, Amount);
    p.Delay = Text(dlg, Delay);
    p.Width = Text(dlg, MarqueeWidth);
    return p;
}

void ShowPlace(HWND dlg, const CardPanelTexts& p) {
    SetText(dlg, ObjectName, p.Name);
    ChooseExact(dlg, PanelFromRight, p.HorRef);
    SetText(dlg, PanelHorPos, p.HorPos);
    ChooseExact(dlg, PanelFromBottom, p.VertRef);
    SetText(dlg, PanelVertPos, p.VertPos);
}
void ShowMarqueeDetails(HWND dlg, const CardPanelTexts& p) {
    ChooseExact(dlg, Behavior, p.Behavior);
    ChooseExact(dlg, Direction, p.Direction);
    SetText(dlg, Amount, p.Amount);
    SetText(dlg, Delay, p.Delay);
    SetText(dlg, MarqueeWidth, p.Width);
}
void ShowFrame(HWND dlg, const CardPanelTexts& p) {
    SetText(dlg, FrameWidth, p.FrameWidth);
    SetText(dlg, FrameColor, p.FrameColor);
    ChooseExact(dlg, FrameStyle, p.FrameStyle);
}

void ObjectRowClicked(HWND dlg, int row) {
    CardMakerState& s = StateOf(dlg);
    if (s.previousRow > 0) {
        const CardObjectKind previous = CardObjectAt(CardSettings, s.previousRow);
        if (previous.picture > 0) StorePanelInPicture(PanelTexts(dlg), CardSettings.Images[previous.picture - 1]);
    }
    const CardObjectKind kind = CardObjectAt(CardSettings, row);
    s.row = row;
    s.isLink = kind.link;
    s.isTextBox = kind.textBox;
    if (kind.link) {
        ShowPlace(dlg, LinkPanel(CardSettings));
    } else if (kind.textBox) {
        const CardPanelTexts p = TextBoxPanel(CardSettings);
        ShowPlace(dlg, p);
        ShowFrame(dlg, p);
        ChooseExact(dlg, Marquee, p.Marquee);
        if (CardSettings.IsMarquee) ShowMarqueeDetails(dlg, p);
        ShowMarqueeFields(dlg, CardSettings.IsMarquee != 0);
    } else if (kind.picture > 0) {
        const CardPanelTexts p = PicturePanel(CardSettings.Images[kind.picture - 1]);
        ChooseExact(dlg, Marquee, p.Marquee);
        ShowMarqueeFields(dlg, p.Marquee == "yes");
        SetText(dlg, ZIndex, p.ZIndex);
        ShowFrame(dlg, p);
        ShowMarqueeDetails(dlg, p);
        SetText(dlg, MarqueeWidthLabel, p.SizeLabel);
        ShowPlace(dlg, p);
    } else {
        s.row = 0;  // the empty row of an empty list: the panel keeps what it shows
    }
    s.previousRow = s.row;
}

LRESULT ObjectListNotify(HWND dlg, const GridNotifyRecord& record) {
    if (record.code == GN_PAINT_DONE) GridFillAroundCells(&record, Settings.Colors.MainBkgColor);
    else if (record.code == GN_CLICK) ObjectRowClicked(dlg, record.row);
    return 0;
}

void AddCardPicture(HWND dlg) {
    std::string& folder = Settings.Folders.CardPict;
    if (folder.empty()) folder = CardSettings.BGFile;
    const std::string path = PickedPath(dlg, folder, ".png.gif.jpg.jpe.wmf.bmp");
    if (path.empty()) return;
    folder = path;
    std::string file = path, width, height;
    int64_t size = 0;
    GetPictureSize(file, width, height, size);
    if (!AddCardPictureRecord(CardSettings, path, CardWholeNumber(width), CardWholeNumber(height),
                              static_cast<int>(size))) {
        ShowMessage("A card holds at most " + std::to_string(MaxCardPictures) + " pictures.", MB_ICONINFORMATION,
                    ProgramTitle, dlg);
        return;
    }
    FillCardObjectList(dlg);
    Refresh(dlg);
}

void RemoveCardObject(HWND dlg) {
    const CardMakerState& s = StateOf(dlg);
    if (s.row == 0) return;
    if (s.isTextBox) {
        CardSettings.Message.clear();
        SetText(dlg, Editor, "");
    } else if (s.isLink) {
        CardSettings.URL.clear();
        SetText(dlg, URL, "");
    } else if (!RemoveCardPicture(CardSettings, s.row)) {
        AskToSelectObject(dlg);
        return;
    }
    FillCardObjectList(dlg);
    Refresh(dlg);
}

// ---- Compass and selection panel ------------------------------------------------------------

bool HasSelection(HWND dlg) { return StateOf(dlg).row != 0; }
// A handler that needs a selection: asks for one when there is none.
bool NeedSelection(HWND dlg) {
    if (HasSelection(dlg)) return true;
    AskToSelectObject(dlg);
    return false;
}

// The text box's place is also shown, and collected, in the text box area.
void ShowTextBoxPlace(HWND dlg) {
    SetText(dlg, HorPos, CardPercentText(CardSettings.HorPerc));
    SetText(dlg, VertPos, CardPercentText(CardSettings.VertPerc));
    ChooseEntryNumber(dlg, FromRight, CardSettings.FromRight);
    ChooseEntryNumber(dlg, FromBottom, CardSettings.FromBottom);
}

// The selected object's horizontal and vertical positions.
std::pair<float*, float*> SelectedPlace(HWND dlg) {
    const CardMakerState& s = StateOf(dlg);
    if (s.isLink) return {&CardSettings.URLHorPerc, &CardSettings.URLVertPerc};
    if (s.isTextBox) return {&CardSettings.HorPerc, &CardSettings.VertPerc};
    if (CardImageRecord* r = SelectedPicture(dlg)) return {&r->LeftPerc, &r->TopPerc};
    return {nullptr, nullptr};
}

// Up and left are -1, down and right +1; the sign turns when the place is measured from the
// bottom or the right, so that up always moves the object up on the page.
void MoveCardObject(HWND dlg, int vertical, int horizontal) {
    if (!NeedSelection(dlg)) return;
    const auto [hor, vert] = SelectedPlace(dlg);
    if (!hor) return;
    const int step = MoveStepTenths(Text(dlg, MoveStep));
    if (vertical) {
        const int sign = ChoiceText(dlg, PanelFromBottom) == "from bottom" ? -vertical : vertical;
        *vert = MovedCardPercent(*vert, step, sign);
    }
    if (horizontal) {
        const int sign = ChoiceText(dlg, PanelFromRight) == "from right" ? -horizontal : horizontal;
        *hor = MovedCardPercent(*hor, step, sign);
    }
    SetText(dlg, PanelVertPos, CardPercentText(*vert));
    SetText(dlg, PanelHorPos, CardPercentText(*hor));
    if (StateOf(dlg).isTextBox) ShowTextBoxPlace(dlg);
    Refresh(dlg);
}
template <int Vertical, int Horizontal>
void MoveBy(HWND dlg) {
    MoveCardObject(dlg, Vertical, Horizontal);
}

void ChangeMoveStep(HWND dlg, bool up) { SetText(dlg, MoveStep, MoveStepText(NextMoveStep(MoveStepTenths(Text(dlg, MoveStep)), up))); }
void MoveStepUp(HWND dlg) { ChangeMoveStep(dlg, true); }
void MoveStepDown(HWND dlg) { ChangeMoveStep(dlg, false); }

void LeavePanelPosition(HWND dlg, int field) {
    if (!HasSelection(dlg)) return;
    const auto [hor, vert] = SelectedPlace(dlg);
    if (!hor) return;
    *(field == PanelHorPos ? hor : vert) = static_cast<float>(CardNumber(Text(dlg, field)));
    if (StateOf(dlg).isTextBox) ShowTextBoxPlace(dlg);
    Refresh(dlg);
}

void CloseReferenceList(HWND dlg, int list) {
    if (!NeedSelection(dlg)) return;
    const bool horizontal = list == PanelFromRight;
    const bool fromFarEdge = ChoiceText(dlg, list) == (horizontal ? "from right" : "from bottom");
    const CardMakerState& s = StateOf(dlg);
    if (s.isLink) {
        (horizontal ? CardSettings.URLFromRight : CardSettings.URLFromBottom) = fromFarEdge ? 1 : 0;
    } else if (s.isTextBox) {
        (horizontal ? CardSettings.FromRight : CardSettings.FromBottom) = fromFarEdge ? 2 : 1;
        ShowTextBoxPlace(dlg);
    } else if (CardImageRecord* r = SelectedPicture(dlg)) {
        (horizontal ? r->LeftRight : r->TopBottom) = fromFarEdge ? 2 : 1;
    }
    Refresh(dlg);
}

void LeaveZIndex(HWND dlg) {
    CardImageRecord* r = SelectedPicture(dlg);
    if (!r) return;
    const std::string text = Text(dlg, ZIndex);
    if (!IsCardZIndexText(text)) {
        ShowMessage("Only numbers and minus character are allowed.", MB_ICONINFORMATION, ProgramTitle, dlg);
        return;
    }
    r->ZIndex = CardWholeNumber(text);
    Refresh(dlg);
}
void StepZIndex(HWND dlg, int delta) {
    if (!NeedSelection(dlg)) return;
    CardImageRecord* r = SelectedPicture(dlg);
    if (!r) return;
    r->ZIndex = CardWholeNumber(Text(dlg, ZIndex)) + delta;
    SetText(dlg, ZIndex, std::to_string(r->ZIndex));
    Refresh(dlg);
}
void ZIndexUp(HWND dlg) { StepZIndex(dlg, 1); }
void ZIndexDown(HWND dlg) { StepZIndex(dlg, -1); }

void LeaveFrameWidth(HWND dlg) {
    const CardMakerState& s = StateOf(dlg);
    if (s.row == 0 || s.isLink) return;
    if (s.isTextBox) CardSettings.FrameWidth = Text(dlg, FrameWidth);
    else if (CardImageRecord* r = SelectedPicture(dlg)) r->FrameWidth = CardWholeNumber(Text(dlg, FrameWidth));
    Refresh(dlg);
}

void ApplyFrameColor(HWND dlg, const std::string& code) {
    if (StateOf(dlg).isTextBox) CardSettings.FrameColor = code;
    else if (CardImageRecord* r = SelectedPicture(dlg)) r->FrameColor = code.empty() ? -1 : static_cast<int>(HexToColor(code));
    Refresh(dlg);
}
void LeaveFrameColor(HWND dlg) {
    if (!HasSelection(dlg)) return;
    const auto code = CheckColorField(dlg, FrameColor, true);
    if (code && !StateOf(dlg).isLink) ApplyFrameColor(dlg, *code);
}
// A cancelled dialog applies nothing.
void PickFrameColor(HWND dlg) {
    if (!NeedSelection(dlg) || StateOf(dlg).isLink) return;
    if (!ChooseCardColor(dlg, g_frameColorChoice)) return;
    SetText(dlg, FrameColor, ColorToHex(g_frameColorChoice));
    ApplyFrameColor(dlg, ColorToHex(g_frameColorChoice));
}

void CloseFrameStyle(HWND dlg) {
    if (!NeedSelection(dlg) || StateOf(dlg).isLink) return;
    const std::string entry = ChoiceText(dlg, FrameStyle);
    if (StateOf(dlg).isTextBox) CardSettings.FrameType = entry;
    else if (CardImageRecord* r = SelectedPicture(dlg)) r->FrameStyle = CardFrameStyleNumber(entry);
    Refresh(dlg);
}

void CloseMarquee(HWND dlg) {
    if (!HasSelection(dlg)) {
        AskToSelectObject(dlg);
        ChooseExact(dlg, Marquee, "no");
        ShowMarqueeFields(dlg, false);
        return;
    }
    const CardMakerState& s = StateOf(dlg);
    if (s.isLink) return;
    const bool on = ChoiceText(dlg, Marquee) == "yes";
    if (s.isTextBox) {
        CardSettings.IsMarquee = on ? 1 : 0;
        if (on) ShowMarqueeDetails(dlg, TextBoxPanel(CardSettings));
    } else if (CardImageRecord* r = SelectedPicture(dlg)) {
        r->IsMarquee = on ? 1 : 0;
        if (!on) ChooseExact(dlg, Marquee, "no");
    }
    ShowMarqueeFields(dlg, on);
    Refresh(dlg);
}

// The behaviour and direction lists: their entry number into the selected object.
void CloseMarqueeChoice(HWND dlg, int list) {
    if (!HasSelection(dlg)) {
        AskToSelectObject(dlg);
        ChooseEntryNumber(dlg, list, 1);
        return;
    }
    const CardMakerState& s = StateOf(dlg);
    if (s.isLink) return;
    const bool behaviour = list == Behavior;
    const int n = behaviour ? CardEntryNumber(kCardBehaviors, 3, ChoiceText(dlg, list))
                            : CardEntryNumber(kCardDirections, 4, ChoiceText(dlg, list));
    if (n == 0) return;
    if (s.isTextBox) (behaviour ? CardSettings.Behavior : CardSettings.Direction) = n;
    else if (CardImageRecord* r = SelectedPicture(dlg)) (behaviour ? r->MarqueeBehavior : r->MarqueeDirection) = n;
    if (!behaviour) SetText(dlg, MarqueeWidthLabel, CardMarqueeSizeLabel(n));
    Refresh(dlg);
}

// The amount, delay and width of the scrolling: the selected object's value, null for the link
// and for the text box's width, which stays 100.
int* MarqueeValue(HWND dlg, int field) {
    const CardMakerState& s = StateOf(dlg);
    if (s.isLink) return nullptr;
    if (s.isTextBox) return field == Amount ? &CardSettings.Amount : field == Delay ? &CardSettings.Delay : nullptr;
    CardImageRecord* r = SelectedPicture(dlg);
    if (!r) return nullptr;
    return field == Amount ? &r->MarqueeAmount : field == Delay ? &r->MarqueeDelay : &r->MarqueeWidth;
}
// What a value below 1 becomes.
int MarqueeFallback(int field) { return field == Amount ? 1 : field == Delay ? 50 : 100; }

void LeaveMarqueeNumber(HWND dlg, int field) {
    if (!NeedSelection(dlg) || StateOf(dlg).isLink) return;
    int* value = MarqueeValue(dlg, field);
    if (!value) {  // the text box's width
        SetText(dlg, field, "100");
        return;
    }
    const int n = CardWholeNumber(Text(dlg, field));
    if (CardNumber(Text(dlg, field)) >= 1) {
        *value = n;
    } else {
        *value = MarqueeFallback(field);
        SetText(dlg, field, std::to_string(*value));
        if (field != Delay) return;
    }
    Refresh(dlg);
}
void StepMarqueeNumber(HWND dlg, int field, int delta) {
    if (!NeedSelection(dlg) || StateOf(dlg).isLink) return;
    int* value = MarqueeValue(dlg, field);
    if (!value) {
        SetText(dlg, field, "100");
        return;
    }
    const int n = CardWholeNumber(Text(dlg, field));
    if (delta < 0 && n <= 1) return;
    *value = n + delta;
    SetText(dlg, field, std::to_string(*value));
    Refresh(dlg);
}
template <int Field, int Delta>
void StepMarquee(HWND dlg) {
    StepMarqueeNumber(dlg, Field, Delta);
}

// The compass arrows, drawn at 48 by 48 pixels pointing (dx, dy).
HICON MakeCompassIcon(int dx, int dy) {
    const double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    const POINT shape[] = {{-16, -4}, {2, -4}, {2, -12}, {16, 0}, {2, 12}, {2, 4}, {-16, 4}};
    POINT points[std::size(shape)];
    for (size_t i = 0; i < std::size(shape); ++i) {
        const double x = shape[i].x, y = shape[i].y;
        points[i] = {24 + static_cast<LONG>(std::lround(x * std::cos(angle) - y * std::sin(angle))),
                     24 + static_cast<LONG>(std::lround(x * std::sin(angle) + y * std::cos(angle)))};
    }
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP color = CreateCompatibleBitmap(screen, 48, 48);
    HBITMAP mask = CreateBitmap(48, 48, 1, 1, nullptr);
    const RECT all{0, 0, 48, 48};
    HGDIOBJ old = SelectObject(dc, mask);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, points, static_cast<int>(std::size(points)));
    SelectObject(dc, color);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH fill = CreateSolidBrush(RGB(40, 110, 190));
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(20, 60, 120));
    SelectObject(dc, fill);
    SelectObject(dc, edge);
    Polygon(dc, points, static_cast<int>(std::size(points)));
    SelectObject(dc, old);
    DeleteObject(fill);
    DeleteObject(edge);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

void SetUpCompass(HWND dlg) {
    const struct {
        int id, dx, dy;
    } arrows[] = {{CompassUpLeft, -1, -1}, {CompassUp, 0, -1},      {CompassUpRight, 1, -1},  {CompassLeft, -1, 0},
                  {CompassRight, 1, 0},    {CompassDownLeft, -1, 1}, {CompassDown, 0, 1},     {CompassDownRight, 1, 1}};
    for (const auto& a : arrows) {
        HWND button = GetDlgItem(dlg, a.id);
        SetXPButtonImage(button, MakeCompassIcon(a.dx, a.dy), XPImageIcon, XPImageNormal, FALSE, FALSE);
        SetXPButtonImageWidth(button, 48, FALSE);
        SetXPButtonImageHeight(button, 48, FALSE);
        SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, TRUE);
    }
}

// ---- Tables -----------------------------------------------------------------------------------

constexpr CommandRow kCommands[] = {
    {.id = IDOK, .run = ApplyAll},
    {.id = CmdHelp, .key = VK_F1, .run = OpenHelp},
    {.id = CmdTest, .key = VK_F2, .run = TestCard},
    {.id = CmdScreenColor, .key = VK_F11, .run = ScreenColor},
    {.id = CmdClose, .run = CancelCardMaker},
    {.id = Cancel, .run = CancelCardMaker},
    {.id = Done, .run = FinishCardMaker},
    {.id = Test, .run = TestCard},
    {.id = Open, .run = OpenCardFile},
    {.id = OpenLast, .run = OpenLastCard},
    {.id = Save, .run = SaveCardFile},
    {.id = ChooseBackground, .run = ChooseCardBackground},
    {.id = WidthPlus, .run = StepPercentOf<WidthPlus>},
    {.id = WidthPlus + 1, .run = StepPercentOf<WidthPlus + 1>},
    {.id = WidthPlus + 2, .run = StepPercentOf<WidthPlus + 2>},
    {.id = WidthPlus + 3, .run = StepPercentOf<WidthPlus + 3>},
    {.id = WidthPlus + 4, .run = StepPercentOf<WidthPlus + 4>},
    {.id = WidthPlus + 5, .run = StepPercentOf<WidthPlus + 5>},
    {.id = WidthPlus + 6, .run = StepPercentOf<WidthPlus + 6>},
    {.id = WidthPlus + 7, .run = StepPercentOf<WidthPlus + 7>},
    {.id = FirstColorPick, .run = PickFirstColor},
    {.id = SecondColorPick, .run = PickSecondColor},
    {.id = BorderColorPick, .run = PickBorderColor},
    {.id = ChooseMidi, .run = ChooseCardMidi},
    {.id = ChooseWav, .run = ChooseCardWav},
    {.id = URLFGPick, .run = PickURLFG},
    {.id = URLBGPick, .run = PickURLBG},
    {.id = Mute, .run = MutePreview},
    {.id = Play, .run = PlayPreview},
    {.id = TextWidthPlus, .run = TextWidthUp},
    {.id = TextWidthMinus, .run = TextWidthDown},
    {.id = TextHeightPlus, .run = TextHeightUp},
    {.id = TextHeightMinus, .run = TextHeightDown},
    {.id = TextColorPick, .run = PickFontColor},
    {.id = TextBGPick, .run = PickFontBGColor},
    {.id = FontPick, .run = ChooseCardFont},
    {.id = ScrollbarColors, .run = ScrollBarColorsOfCard},
    {.id = EnterText, .run = OpenCardTextEditor},
    {.id = EditorDone, .run = CloseCardTextEditor},
    {.id = Add, .run = AddCardPicture},
    {.id = Remove, .run = RemoveCardObject},
    {.id = CompassUpLeft, .run = MoveBy<-1, -1>},
    {.id = CompassUp, .run = MoveBy<-1, 0>},
    {.id = CompassUpRight, .run = MoveBy<-1, 1>},
    {.id = CompassLeft, .run = MoveBy<0, -1>},
    {.id = CompassRight, .run = MoveBy<0, 1>},
    {.id = CompassDownLeft, .run = MoveBy<1, -1>},
    {.id = CompassDown, .run = MoveBy<1, 0>},
    {.id = CompassDownRight, .run = MoveBy<1, 1>},
    {.id = StepPlus, .run = MoveStepUp},
    {.id = StepMinus, .run = MoveStepDown},
    {.id = FrameColorPick, .run = PickFrameColor},
    {.id = ZIndexPlus, .run = ZIndexUp},
    {.id = ZIndexMinus, .run = ZIndexDown},
    {.id = AmountPlus, .run = StepMarquee<Amount, 1>},
    {.id = AmountMinus, .run = StepMarquee<Amount, -1>},
    {.id = DelayPlus, .run = StepMarquee<Delay, 1>},
    {.id = DelayMinus, .run = StepMarquee<Delay, -1>},
    {.id = MarqueeWidthPlus, .run = StepMarquee<MarqueeWidth, 1>},
    {.id = MarqueeWidthMinus, .run = StepMarquee<MarqueeWidth, -1>},
};

constexpr DWORD kNumber = ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kColor = ES_RIGHT | ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLine = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER;

ControlRow Group(int id, int x, int y, int w, int h) {
    return {id, ControlKind::Other, "", x, y, w, h, BS_GROUPBOX, 0, false, "Button", WS_EX_TRANSPARENT};
}
ControlRow Choice(int id, int x, int y, int w) { return DropDownListRow(id, x, y, w); }

std::vector<ControlRow> CardMakerControls() {
    using K = ControlKind;
    std::vector<ControlRow> rows = {
        {Pane, K::Other, BrowserProgId.c_str(), 10, 10, 682, 512, WS_BORDER, 0, false, "AtlAxWin", WS_EX_STATICEDGE},
        {Open, K::Button, "Open", 699, 10, 105, 24},
        {OpenLast, K::Button, "Open Last...", 804, 10, 105, 24},
        {Save, K::Button, "Save", 909, 10, 105, 24},
        {Cancel, K::Button, "Cancel", 699, 40, 105, 24},
        {Test, K::Button, "Test", 804, 40, 105, 24},
        {Done, K::Button, "Done", 909, 40, 105, 24},
        // Background area.
        Group(8550, 695, 65, 324, 200),
        {8549, K::Label, "BG Image:", 699, 85, 65, 20, SS_RIGHT},
        {BGLine, K::Edit, "", 766, 80, 218, 24, kLine, 0, false, nullptr, 0},
        {ChooseBackground, K::Button, "..", 990, 80, 24, 24},
        {8554, K::Label, "Width:", 699, 125, 65, 20, SS_RIGHT},
        {BGWidth, K::Edit, "", 764, 120, 30, 24, kNumber},
        {WidthPlus, K::Button, "+", 794, 116, 20, 15},
        {WidthPlus + 1, K::Button, "-", 794, 132, 20, 15},
        {8555, K::Label, "%", 816, 125, 15, 20},
        {8556, K::Label, "Height:", 880, 125, 50, 20, SS_RIGHT},
        {BGHeight, K::Edit, "", 932, 120, 30, 24, kNumber},
        {WidthPlus + 2, K::Button, "+", 964, 116, 20, 15},
        {WidthPlus + 3, K::Button, "-", 964, 132, 20, 15},
        {8557, K::Label, "%", 986, 125, 15, 20},
        {8558, K::Label, "From Left:", 699, 165, 65, 20, SS_RIGHT},
        {BGLeft, K::Edit, "0", 764, 160, 30, 24, kNumber},
        {WidthPlus + 4, K::Button, "+", 794, 156, 20, 15},
        {WidthPlus + 5, K::Button, "-", 794, 172, 20, 15},
        {8559, K::Label, "%", 816, 165, 15, 20},
        {8560, K::Label, "From Top:", 860, 165, 70, 20, SS_RIGHT},
        {BGTop, K::Edit, "0", 932, 160, 30, 24, kNumber},
        {WidthPlus + 6, K::Button, "+", 964, 156, 20, 15},
        {WidthPlus + 7, K::Button, "-", 964, 172, 20, 15},
        {8561, K::Label, "%", 986, 165, 15, 20},
        {8562, K::Label, "BG Colors:", 699, 205, 65, 20, SS_RIGHT},
        {FirstColor, K::Edit, "", 764, 200, 65, 24, kColor},
        {FirstColorPick, K::Button, "", 829, 200, 24, 24, 0, 103},
        {SecondColor, K::Edit, "", 854, 200, 65, 24, kColor},
        {SecondColorPick, K::Button, "", 920, 200, 24, 24, 0, 103},
        Choice(Gradient, 948, 200, 66),
        {8563, K::Label, "Border:", 699, 235, 65, 20, SS_RIGHT},
        {BorderWidth, K::Edit, "", 764, 230, 30, 24, kNumber},
        {8564, K::Label, "px  Color:", 794, 235, 60, 20},
        {BorderColor, K::Edit, "", 854, 230, 65, 24, kColor},
        {BorderColorPick, K::Button, "", 920, 230, 24, 24, 0, 103},
        // Object area.
        Group(8551, 695, 260, 324, 420),
        {CompassUpLeft, K::Button, "", 699, 280, 48, 48},
        {CompassUp, K::Button, "", 748, 280, 48, 48},
        {CompassUpRight, K::Button, "", 797, 280, 48, 48},
        {CompassLeft, K::Button, "", 699, 329, 48, 48},
        {MoveStep, K::Edit, "1", 748, 340, 25, 24, kNumber | WS_BORDER},
        {StepPlus, K::Button, "+", 774, 337, 20, 15},
        {StepMinus, K::Button, "-", 774, 353, 20, 15},
        {CompassRight, K::Button, "", 797, 329, 48, 48},
        {CompassDownLeft, K::Button, "", 699, 379, 48, 48},
        {CompassDown, K::Button, "", 748, 379, 48, 48},
        {CompassDownRight, K::Button, "", 797, 379, 48, 48},
        {ObjectList, K::Grid, "1, 1", 849, 280, 165, 240},
        {Remove, K::Button, "Remove", 849, 520, 82, 24},
        {Add, K::Button, "Add", 932, 520, 82, 24},
        {ObjectName, K::Edit, "", 699, 430, 147, 24, kLine},
        Choice(PanelFromRight, 699, 460, 99),
        {PanelHorPos, K::Edit, "", 798, 460, 30, 24, kNumber},
        {8580, K::Label, "%", 830, 465, 15, 20, SS_RIGHT},
        Choice(PanelFromBottom, 699, 490, 99),
        {PanelVertPos, K::Edit, "", 798, 490, 30, 24, kNumber},
        {8581, K::Label, "%", 830, 495, 15, 20, SS_RIGHT},
        {8579, K::Label, "Z-Index:", 703, 525, 60, 20, SS_RIGHT},
        {ZIndex, K::Edit, "", 763, 520, 35, 24, kNumber},
        {ZIndexPlus, K::Button, "+", 800, 516, 20, 15},
        {ZIndexMinus, K::Button, "-", 800, 531, 20, 15},
        {8582, K::Label, "Border:", 703, 555, 60, 20, SS_RIGHT},
        {FrameWidth, K::Edit, "", 763, 550, 35, 24, kNumber | ES_NUMBER},
        {8583, K::Label, "px", 800, 555, 15, 20},
        {FrameColor, K::Edit, "", 820, 550, 65, 24, kColor},
        {FrameColorPick, K::Button, "", 887, 550, 24, 24, 0, 103},
        DropDownListRow(FrameStyle, 913, 550, 100, 100),
        {8584, K::Label, "Marquee:", 703, 585, 60, 24, SS_RIGHT},
        Choice(Marquee, 763, 580, 80),
        {8585, K::Label, "Behavior:", 703, 615, 60, 20, SS_RIGHT},
        Choice(Behavior, 763, 610, 80),
        {8586, K::Label, "Direction:", 703, 645, 60, 20, SS_RIGHT},
        Choice(Direction, 763, 640, 80),
        {8587, K::Label, "Amount:", 853, 585, 60, 20, SS_RIGHT},
        {Amount, K::Edit, "", 913, 580, 40, 24, kNumber},
        {AmountPlus, K::Button, "+", 954, 577, 20, 15},
        {AmountMinus, K::Button, "-", 954, 592, 20, 15},
        {8588, K::Label, "Delay:", 853, 615, 60, 20, SS_RIGHT},
        {Delay, K::Edit, "", 913, 610, 40, 24, kNumber},
        {DelayPlus, K::Button, "+", 954, 608, 20, 15},
        {DelayMinus, K::Button, "-", 954, 623, 20, 15},
        {MarqueeWidthLabel, K::Label, "Width:", 853, 645, 60, 20, SS_RIGHT},
        {MarqueeWidth, K::Edit, "", 913, 640, 40, 24, kNumber},
        {MarqueeWidthPlus, K::Button, "+", 954, 638, 20, 15},
        {MarqueeWidthMinus, K::Button, "-", 954, 653, 20, 15},
        {8590, K::Label, "%", 976, 645, 15, 24},
        // Sound and link area.
        Group(8552, 10, 517, 313, 163),
        {8565, K::Label, "MIDI file", 15, 535, 60, 20},
        {MidiLine, K::Edit, "", 75, 530, 150, 24, kLine},
        {ChooseMidi, K::Button, "..", 226, 530, 24, 24},
        {8566, K::Label, "Loop:", 251, 535, 40, 20, SS_RIGHT},
        {MidiLoop, K::Edit, "", 291, 530, 25, 24, kNumber | WS_BORDER},
        {8567, K::Label, "WAV file", 15, 565, 60, 20},
        {WavLine, K::Edit, "", 75, 560, 150, 24, kLine},
        {ChooseWav, K::Button, "..", 226, 560, 24, 24},
        {8568, K::Label, "Loop:", 251, 565, 40, 20, SS_RIGHT},
        {WavLoop, K::Edit, "", 291, 560, 25, 24, kNumber | WS_BORDER},
        {Play, K::Button, "Play", 268, 590, 48, 24, 0, 0, true},
        {Mute, K::Button, "Mute", 268, 590, 48, 24},
        {8569, K::Label, "URL", 15, 625, 60, 20},
        {URL, K::Edit, "", 75, 620, 241, 24, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {8570, K::Label, "Color FG", 15, 655, 60, 20},
        {URLFG, K::Edit, "", 75, 650, 65, 24, kColor},
        {URLFGPick, K::Button, "", 141, 650, 24, 24, 0, 103},
        {8571, K::Label, "BG", 205, 655, 20, 20},
        {URLBG, K::Edit, "", 226, 650, 65, 24, kColor},
        {URLBGPick, K::Button, "", 292, 650, 24, 24, 0, 103},
        // Text box area.
        Group(8553, 328, 517, 362, 163),
        {8572, K::Label, "Text Width", 335, 535, 65, 24},
        {TextWidth, K::Edit, "", 400, 530, 30, 24, kNumber},
        {TextWidthPlus, K::Button, "+", 432, 527, 20, 15},
        {TextWidthMinus, K::Button, "-", 432, 542, 20, 15},
        {8573, K::Label, "%      Height", 453, 535, 72, 24},
        {TextHeight, K::Edit, "", 525, 530, 30, 24, kNumber},
        {TextHeightPlus, K::Button, "+", 556, 527, 20, 15},
        {TextHeightMinus, K::Button, "-", 556, 542, 20, 15},
        {8574, K::Label, "%", 577, 535, 15, 24},
        Choice(Align, 603, 530, 75),
        Choice(FromRight, 335, 560, 99),
        {HorPos, K::Edit, "", 435, 560, 30, 24, kNumber},
        Choice(FromBottom, 465, 560, 99),
        {VertPos, K::Edit, "", 565, 560, 30, 24, kNumber},
        {8575, K::Label, "Opacity:", 595, 565, 53, 24, SS_RIGHT},
        {Opacity, K::Edit, "", 648, 560, 30, 24, kNumber},
        {8576, K::Label, "Text:", 335, 595, 35, 24},
        {TextColor, K::Edit, "", 370, 590, 60, 24, kColor},
        {TextColorPick, K::Button, "", 432, 590, 24, 24, 0, 103},
        {8577, K::Label, "BG:", 478, 595, 25, 24},
        {TextBG, K::Edit, "", 504, 590, 60, 24, kColor},
        {TextBGPick, K::Button, "", 566, 590, 24, 24, 0, 103},
        {8578, K::Label, "Padding:", 594, 595, 53, 24, SS_RIGHT},
        {Padding, K::Edit, "", 648, 590, 30, 24, kNumber},
        {FontLine, K::Edit, "", 335, 620, 271, 24, ES_READONLY | ES_AUTOHSCROLL},
        {FontPick, K::Button, "", 608, 620, 70, 24, 0, 104},
        {ScrollbarColors, K::Button, "Scroll Bar Colors", 336, 650, 170, 24},
        {EnterText, K::Button, "Enter Text", 507, 650, 171, 24},
        {EditorDone, K::Button, "Done", 435, 650, 130, 24, 0, 0, true},
        {Editor, K::Edit, "", 10, 10, 682, 512, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
         0, true},
    };
    return rows;
}

void FillChoice(HWND dlg, int id, std::initializer_list<const char*> entries) {
    for (const char* e : entries) SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e));
}

// A new card that keeps only the text box of the last one, with the fields to match.
void StartCard(HWND dlg) {
    ReadCardFile();
    ShowCardInFields(dlg);
    StartNewCard(CardSettings);
    for (int id : {BGLine, FirstColor, SecondColor, MidiLine, MidiLoop, WavLine, WavLoop, URL, URLFG, URLBG, Editor,
                   BorderWidth, BorderColor})
        SetText(dlg, id, "");
    ShowBackgroundPercents(dlg);
    if (CardNumber(CardSettings.Padding) < 1) CardSettings.Padding = "20";
    SetText(dlg, Padding, CardSettings.Padding);
}

void BuildCardMaker(HWND dlg, CardMakerState& s) {
    s.window = dlg;
    CardMakerWindow = dlg;
    SetWindowIcon(dlg, 1024);
    const std::vector<ControlRow> rows = CardMakerControls();
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    FillChoice(dlg, Gradient, {"Hor.", "Vert."});
    FillChoice(dlg, Align, {"left", "center", "right"});
    FillChoice(dlg, FromRight, {"from left", "from right"});
    FillChoice(dlg, FromBottom, {"from top", "from bottom"});
    FillChoice(dlg, PanelFromRight, {"from left", "from right"});
    FillChoice(dlg, PanelFromBottom, {"from top", "from bottom"});
    for (const char* e : kCardFrameStyles) FillChoice(dlg, FrameStyle, {e});
    for (const char* e : kCardMarqueeChoices) FillChoice(dlg, Marquee, {e});
    for (const char* e : kCardBehaviors) FillChoice(dlg, Behavior, {e});
    for (const char* e : kCardDirections) FillChoice(dlg, Direction, {e});
    ChooseExact(dlg, FrameStyle, "None");
    ChooseExact(dlg, Behavior, "scroll");
    ChooseExact(dlg, Direction, "left");
    SetUpCompass(dlg);
    SetUpCardObjectList(dlg);
    CenterWindow(dlg, 0);
    StartCard(dlg);
    FillCardObjectList(dlg);
    ShowMarqueeFields(dlg, false);
    WriteCardIntroPage();
    PumpMessages(5);
    CallBrowser(L"REFRESH", "");
    PumpMessages(10);
    HWND pane = GetDlgItem(dlg, Pane);
    // The card is the user's own page, made by the program: its script may run.
    CardBrowserObject = g_paneBrowser.bind ? g_paneBrowser.bind(pane) : nullptr;
    CallBrowser(L"NAVIGATE", AppPaths.CardPagePath);
    PumpMessages(5);
    SetFocus(pane);
}

bool IsLeaving(WPARAM wParam) { return HIWORD(wParam) == EN_KILLFOCUS; }

void LeaveField(HWND dlg, int id) {
    switch (id) {
    case BGWidth:
    case BGHeight:
    case BGLeft: RefreshOnChange(dlg, id, Text(dlg, id)); break;
    case BGTop: Refresh(dlg); break;
    case FirstColor:
    case SecondColor:
    case URLFG:
    case URLBG:
        if (CheckColorField(dlg, id, false)) Refresh(dlg);
        break;
    case BorderWidth: RefreshOnChange(dlg, id, Text(dlg, id)); break;
    case BorderColor:
        if (const auto code = CheckColorField(dlg, id, false)) RefreshOnChange(dlg, id, *code);
        break;
    case MidiLoop:
    case WavLoop: LeaveLoopField(dlg, id); break;
    case URL: LeaveLinkField(dlg); break;
    case TextWidth:
    case TextHeight:
        TakeMessage(dlg);
        Refresh(dlg);
        break;
    case HorPos:
    case VertPos: LeaveTextPosition(dlg, id); break;
    case Opacity: LeaveOpacity(dlg); break;
    case Padding: LeavePadding(dlg); break;
    case TextColor:
    case TextBG: LeaveTextColor(dlg, id); break;
    case PanelHorPos:
    case PanelVertPos: LeavePanelPosition(dlg, id); break;
    case ZIndex: LeaveZIndex(dlg); break;
    case FrameWidth: LeaveFrameWidth(dlg); break;
    case FrameColor: LeaveFrameColor(dlg); break;
    case Amount:
    case Delay:
    case MarqueeWidth: LeaveMarqueeNumber(dlg, id); break;
    }
}

void CloseList(HWND dlg, int id) {
    switch (id) {
    case Gradient:
    case Align:
    case FromRight:
    case FromBottom: Refresh(dlg); break;
    case PanelFromRight:
    case PanelFromBottom: CloseReferenceList(dlg, id); break;
    case FrameStyle: CloseFrameStyle(dlg); break;
    case Marquee: CloseMarquee(dlg); break;
    case Behavior:
    case Direction: CloseMarqueeChoice(dlg, id); break;
    }
}

INT_PTR CALLBACK GreetingCardProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildCardMaker(dlg, *reinterpret_cast<CardMakerState*>(lParam));
        return FALSE;
    case WM_COMMAND: {
        CardMakerState* s = WindowState<CardMakerState>(dlg);
        if (!s || s->closing) return FALSE;
        if (IsLeaving(wParam)) LeaveField(dlg, LOWORD(wParam));
        else if (HIWORD(wParam) == CBN_CLOSEUP) CloseList(dlg, LOWORD(wParam));
        else return FALSE;
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        if (record->controlId != ObjectList || !WindowState<CardMakerState>(dlg)) return FALSE;
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, ObjectListNotify(dlg, *record));
        return TRUE;
    }
    case WM_SYSCOMMAND:
        // Only closing: the window cannot be moved or minimised.
        if ((wParam & 0xFFF0) == SC_CLOSE) CancelCardMaker(dlg);
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_DESTROY:
        if (CardMakerState* s = WindowState<CardMakerState>(dlg); s && s->editorFont) {
            DeleteObject(s->editorFont);
            s->editorFont = nullptr;
        }
        return TRUE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{8500, 8547, 30, 31}, {8548, 8591, LabelText, LabelBack}});
    return FALSE;
}

}  // namespace

GreetingCardMakerOutcome ShowGreetingCardMaker(HWND owner, const GreetingCardMakerRequest&) {
    CardSettings.CardPreviewMuted = 0;
    const WindowShape shape{{"Greeting Card Maker", 0, 0, 1024, 685, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0},
                            GreetingCardProc, kCommands};
    CardMakerState state;
    RunModalWindow(owner, shape, state);
    if (CardBrowserObject) CardBrowserObject->Release();
    CardBrowserObject = nullptr;
    CardMakerWindow = nullptr;
    return {state.result};
}

void SetCardMakerDialogs(CardMakerDialogs dialogs) { g_dialogs = std::move(dialogs); }

void SetCardPaneBrowser(CardPaneBrowser browser) { g_paneBrowser = browser; }
