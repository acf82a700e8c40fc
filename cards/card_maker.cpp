/*
 * Runs the modal window in which a greeting card is composed, keeping its fields, the shared
 * CardSettings and the page in the browser pane in step. Button clicks arrive through the
 * kCommands table, left fields and closed choice lists through GreetingCardProc, and a change
 * usually ends in Refresh. Refresh copies the field texts into CardSettings, writes the page and
 * sends the pane to it, so a handler that changes a value shown in such a field must update the
 * field first, or the old text comes back. Sound paths, loop counts, font and mute state are not
 * part of that copy and are stored in CardSettings directly.
 */
#include "cards/card_maker.h"

#include <commctrl.h>
#include <commdlg.h>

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
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/path_parts.h"
#include "toolkit/process.h"
#include "toolkit/screen_color.h"
#include "toolkit/xpbutton.h"

// Set while the window is being built and null again once ShowGreetingCardMaker returns.
HWND CardMakerWindow = nullptr;
// An owned COM reference to the pane's browser, taken from the bind hook. Whoever releases it also
// sets it to null, because both EndCardMaker and ShowGreetingCardMaker release it.
IDispatch* CardBrowserObject = nullptr;

namespace {

using namespace CardMakerId;

// Replacements for the colour, font and save dialogs. An empty entry means the built-in dialog is
// used.
CardMakerDialogs g_dialogs;
// The two hooks that reach the browser: bind turns the pane window into CardBrowserObject, call
// invokes a method on it. With neither set the window still works, but the pane is not driven.
CardPaneBrowser g_paneBrowser;

// What the fields last refreshed with, and the frame colour last chosen: both last for the run.
AppliedValueMemory g_applied;

// Lives on the stack of ShowGreetingCardMaker for the length of the modal run; the window's
// handlers reach it through StateOf or WindowState.
struct CardMakerState {
    HWND window = nullptr;
    // Owned here. RenewEditorFont replaces it and WM_DESTROY deletes the last one.
    HFONT editorFont = nullptr;
    bool closing = false;  // fields are no longer applied once the window ends
    // 1 after Done, 0 after Cancel or when the window ended in another way.
    int result = 0;
};

// Dereferences without a check, so it is for code that runs while the state is attached to the
// window. GreetingCardProc uses WindowState itself where the state can be absent.
CardMakerState& StateOf(HWND dlg) { return *WindowState<CardMakerState>(dlg); }

std::string Text(HWND dlg, int id) { return ControlText(dlg, id); }
void SetText(HWND dlg, int id, const std::string& text) { SetDlgItemTextA(dlg, id, text.c_str()); }

// The text of a choice list's chosen entry, "" for none.
std::string ChoiceText(HWND dlg, int id) {
    // CB_GETCURSEL gives -1 when nothing is chosen. CB_GETLBTEXTLEN does not count the closing
    // null, so with 64 bytes an entry of 63 characters still fits and one of 64 is answered with
    // "" instead of overrunning the buffer.
    HWND list = GetDlgItem(dlg, id);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (index < 0) return "";
    char buffer[64] = {};
    if (SendMessageA(list, CB_GETLBTEXTLEN, index, 0) >= static_cast<LRESULT>(sizeof buffer)) return "";
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}
void ChooseEntry(HWND dlg, int id, const std::string& text) {
    // The search starts at the top because of the -1 and takes the first entry that begins with
    // the text, ignoring case. Without a match the list keeps its present choice.
    SendMessageA(GetDlgItem(dlg, id), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}
void ChooseEntryNumber(HWND dlg, int id, int entry) { SendMessageA(GetDlgItem(dlg, id), CB_SETCURSEL, entry - 1, 0); }

// Without a call hook this does nothing. The hook is handed CardBrowserObject even while that is
// null, which is the case for the REFRESH that BuildCardMaker sends before binding, so a hook has
// to cope with null.
void CallBrowser(const wchar_t* method, const std::string& argument) {
    if (g_paneBrowser.call) g_paneBrowser.call(CardBrowserObject, method, argument);
}

// ---- The fields and the card ------------------------------------------------------------

CardMakerFields FieldTexts(HWND dlg) {
    // A snapshot of the controls with no checking or conversion. The loop counts and the MIDI and
    // WAV lines are absent: LeaveLoopField and ChooseSound store those in the card themselves, and
    // the two lines show just a file name, from which the full path could not be recovered.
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

// Copies from the fields to the card; ShowCardInFields goes the other way. After loading a card
// the fields have to be filled before this runs, or the texts of the previous card overwrite the
// new one.
void CollectCardFields(HWND dlg) { CollectCardFieldTexts(FieldTexts(dlg), CardSettings); }

// The font of the message editor, made from the card's font.
HFONT CreateCardEditorFont() {
    // Points become pixels by the screen's resolution: 12 points at 96 pixels per inch give -12 *
    // 96 / 72 = -16. The minus sign asks for the height of the characters, not of the whole line
    // cell.
    LOGFONTA font{};
    font.lfHeight = -CardSettings.FontSize * ScreenPixelsPerInch() / 72;
    font.lfWeight = CardSettings.FontBold ? 800 : 0;
    font.lfItalic = static_cast<BYTE>(CardSettings.FontItalic & 0xFF) ? 1 : 0;
    font.lfOutPrecision = OUT_TT_PRECIS;
    // The face name field has LF_FACESIZE (32) bytes; a longer name is cut to 31 characters and
    // still ends in a null.
    lstrcpynA(font.lfFaceName, CardSettings.FontFace.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

// The editor is given the new font before the old one is deleted, so it does not hold a handle to
// a deleted font in between. The font line is rewritten here too, which keeps it matching the
// editor after a load and after the font dialog.
void RenewEditorFont(HWND dlg) {
    CardMakerState& s = StateOf(dlg);
    HFONT font = CreateCardEditorFont();
    SendDlgItemMessageA(dlg, Editor, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (s.editorFont) DeleteObject(s.editorFont);
    s.editorFont = font;
    SetText(dlg, FontLine, CardFontLine(CardSettings));
}

std::string PictureLine(const std::string& path) {
    // GetPictureSize works on a copy, so the line is built from the path exactly as it was given.
    std::string file = path, width, height;
    int64_t size = 0;
    GetPictureSize(file, width, height, size);
    return BackgroundLine(width, height, path);
}

// The card as its fields show it after it was read.
void ShowCardInFields(HWND dlg) {
    // Changes controls and the editor font but leaves CardSettings as it is. A background or sound
    // whose file is absent is shown as if none were set: blank texts, and "0" for the left and top
    // distances.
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
    // The order matters: the page is written from CardSettings, so the fields are collected first,
    // and the pane is sent to the page once it has been written. Messages are then pumped so that
    // the pane can act on the navigation.
    CollectCardFields(dlg);
    WriteCardPage(false);
    CallBrowser(L"NAVIGATE", AppPaths.CardPagePath);
    PumpMessages(5);
}

void AskToSelectObject(HWND dlg) { ShowMessage("First select an item in the list, please.", MB_ICONINFORMATION, ProgramTitle, dlg); }
void ReportEmptyTextBox(HWND dlg) { ShowMessage("Text Box is empty...", MB_ICONINFORMATION, ProgramTitle, dlg); }

// ---- Dialogs ------------------------------------------------------------------------------

// The chosen path of the file picker, "" when nothing was chosen.
std::string PickedPath(HWND dlg, const std::string& path, const std::string& filter) {
    const FilePicked picked = PickFile(dlg, {path, filter});
    return picked.selected ? picked.path : "";
}

// The colour dialog; tooltips are shown while it is open, whatever the user's setting.
bool ChooseCardColor(HWND dlg, COLORREF& color) {
    // The user's own tooltip setting is put back after the dialog whether or not a colour was
    // chosen.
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
    // Set before the window is closed, because closing can take the focus from a field and so send
    // EN_KILLFOCUS. GreetingCardProc drops those notices once the flag is set; otherwise a refresh
    // would run on a window that is going away.
    s.closing = true;
    s.result = result;
    if (CardBrowserObject) CardBrowserObject->Release();
    CardBrowserObject = nullptr;
    CloseWindowFromTable(dlg, result);
}

// Writes no card file and collects no fields. It does not undo what earlier refreshes already put
// into CardSettings.
void CancelCardMaker(HWND dlg) { EndCardMaker(dlg, 0); }

// The fields are read while their controls still exist, then the page and the card file are
// written from the card, and the window is closed last.
void FinishCardMaker(HWND dlg) {
    CollectCardFields(dlg);
    WriteCardPage(true);
    WriteCardFile();
    EndCardMaker(dlg, 1);
}

// Carries IDOK, the command that Enter sends in a dialog. Navigating the pane can move the focus,
// so it is returned to the control that had it, provided that window still exists.
void ApplyAll(HWND dlg) {
    HWND focus = GetFocus();
    Refresh(dlg);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

void OpenHelp(HWND dlg) {
    StartProgram({.throughShell = true, .program = AppPaths.HelpIndexPath, .show = SW_SHOWNORMAL, .verb = "", .owner = dlg});
    Sleep(100);
}

// The page is written with true for the separate view. Refresh then writes the same path again
// with false and reloads the pane, so it has to come after ShowPageFile.
void TestCard(HWND dlg) {
    CollectCardFields(dlg);
    WriteCardPage(true);
    CurrentFilePath = AppPaths.CardPagePath;
    ShowPageFile(dlg, AppPaths.CardPagePath, PageSource::Program);
    Refresh(dlg);
}

void ScreenColor(HWND dlg) { OfferColorUnderCursor(dlg, ProgramTitle); }

void OpenCardFile(HWND dlg) {
    // Despite its name, CardBG holds the full path of the last card file; SaveCardFile splits it
    // into folder and file name. Leaving the picker without a choice changes nothing.
    const std::string path = PickedPath(dlg, Settings.Folders.CardBG, ".omc");
    if (path.empty()) return;
    Settings.Folders.CardBG = path;
    ReadCardFile(path);
    ShowCardInFields(dlg);
    Refresh(dlg);
}

// Unlike ShowCardInFields alone, this shows the stored percents and sound names even when their
// files are absent. That is why the same fields are written a second time before Refresh collects
// them.
void OpenLastCard(HWND dlg) {
    ReadCardFile();
    ShowCardInFields(dlg);
    CardSettingsValues& c = CardSettings;
    if (!c.BGFile.empty()) {
        if (!FileExists(c.BGFile)) ShowMessage("File " + c.BGFile + " not found.", MB_ICONINFORMATION, ProgramTitle, dlg);
        else SetText(dlg, BGLine, PictureLine(c.BGFile));
    }
    // CardNumber gives 0 for an empty text as well as for "0", so a missing size and a zero size
    // both become 103 wide and 107 high. Any other number is kept.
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
    Refresh(dlg);
}

void SaveCardFile(HWND dlg) {
    const std::string last = Settings.Folders.CardBG;
    // Splits the remembered path for the dialog: "C:\Cards\xmas.omc" gives the folder "C:\Cards"
    // and the proposed name "xmas.omc". With nothing remembered the folder is OM_Data below the
    // program folder; a name without a backslash gives an empty folder.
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
    // The name is finished before the existence check, so the question about replacing concerns
    // the very file that will be written.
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

// Leaving the picker without a choice removes the background and resets its percents to 103, 107,
// 0 and 0. With a new picture the typed percents are kept, except that a width or height counting
// as 0 gets its default.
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
    // Puts the corrected percents into the fields before Refresh reads them back; without this an
    // empty width would replace the "103" just set.
    ShowBackgroundPercents(dlg);
    Refresh(dlg);
}

void StepBackgroundPercent(HWND dlg, int button) {
    const int field = PercentFieldOf(button);
    // Even distances from WidthPlus are the "+" buttons, odd ones the "-" buttons. When
    // SteppedPercent yields no value, the field and the preview stay as they are.
    const bool plus = (button - WidthPlus) % 2 == 0;
    const auto stepped = SteppedPercent(Text(dlg, field), plus ? 1 : -1);
    if (!stepped) return;
    SetText(dlg, field, *stepped);
    Refresh(dlg);
}

// A command row's function receives just the window, not the button's id. Each button therefore
// gets its own instance with the id fixed at compile time, and all of them share
// StepBackgroundPercent.
template <int Button>
void StepPercentOf(HWND dlg) {
    StepBackgroundPercent(dlg, Button);
}

// A field whose refresh waits for a change of its text.
void RefreshOnChange(HWND dlg, int field, const std::string& text) {
    // Saves rewriting the page and reloading the pane when the user merely passes through a field.
    // The comparison is of text, so "5" and "05" count as different.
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
    // The tidied count goes both to the field and to the card, since FieldTexts does not carry
    // loop counts and Refresh would not pick it up.
    const std::string text = LoopCountText(Text(dlg, field));
    SetText(dlg, field, text);
    (field == MidiLoop ? CardSettings.MidiLoop : CardSettings.WAVLoop) = text;
    Refresh(dlg);
}

void LeaveLinkField(HWND dlg) {
    CardSettings.URL = Text(dlg, URL);
    // The quote brings up advice, not a refusal: the address stays in the card and the refresh
    // follows either way.
    if (CardSettings.URL.find('\'') != std::string::npos)
        ShowMessage("The file name contains a single quote ( ' )\r\n\r\nYou are advised to remove that character from the "
                    "file name at the web site.",
                    MB_ICONEXCLAMATION, ProgramTitle, dlg);
    Refresh(dlg);
}

void ChooseSound(HWND dlg, bool midi) {
    // A reference, so the assignments below change the card itself. The full path is kept there
    // while the line shows the file name. Leaving the picker without a choice removes the sound
    // from the card, but the last chosen path stays in Settings.Name.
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

// Mute and Play lie on the same spot, so exactly one of them is shown: Play while muted, Mute
// otherwise. The flag is set before Refresh because the page is rewritten there.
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
    // An empty field opens the dialog at the caller's default, black (0) or white (0xFFFFFF). A
    // field with text starts from its own colour.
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
    // The card takes the text even when it is empty, so a false result also means that the card's
    // message has been cleared. Nothing is shown to the user here; NeedMessage adds the notice for
    // handlers that cannot go on without text.
    CardSettings.Message = Text(dlg, Editor);
    return !CardSettings.Message.empty();
}
bool NeedMessage(HWND dlg) {
    if (TakeMessage(dlg)) return true;
    ReportEmptyTextBox(dlg);
    return false;
}

// A size step needs text in the box: with an empty editor the user is told so and the field stays
// unchanged.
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
    // An acceptable text is remembered as typed. A corrected one is just put into the field, so
    // leaving the field again counts as a change unless that same text was remembered earlier.
    if (const auto corrected = CorrectedOpacity(text)) SetText(dlg, Opacity, *corrected);
    else g_applied.Remember(Opacity, text);
    Refresh(dlg);
}

void LeavePadding(HWND dlg) {
    const std::string text = Text(dlg, Padding);
    if (!g_applied.Differs(Padding, text)) return;
    // The tidied form is remembered, not the typed one, because it is what the field holds from
    // now on. Remembering the typed text would make the next leave look like a change whenever the
    // two differ.
    const std::string padding = PaddingText(text);
    SetText(dlg, Padding, padding);
    g_applied.Remember(Padding, padding);
    Refresh(dlg);
}

void LeaveTextColor(HWND dlg, int field) {
    // An empty background colour is allowed for the text box. It is remembered as "", so that a
    // colour typed again later counts as a change: after "FFFFFF", then empty, then "FFFFFF", the
    // last step would otherwise be skipped.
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
    // The colour stays in the field even when there is no text; the preview is then left alone,
    // without a notice. The next refresh collects the colour in any case.
    if (TakeMessage(dlg)) Refresh(dlg);
}
void PickFontColor(HWND dlg) { PickTextColor(dlg, TextColor, 0); }
void PickFontBGColor(HWND dlg) { PickTextColor(dlg, TextBG, 0xFFFFFF); }

void ChooseCardFont(HWND dlg) {
    // The dialog edits a copy, and the card takes it over when the result is above 0. The font has
    // no input field that Refresh collects, so it is stored in CardSettings here.
    FontChoice choice{CardSettings.FontFace, CardSettings.FontSize, CardSettings.FontBold, CardSettings.FontItalic};
    const int chosen = g_dialogs.chooseFont ? g_dialogs.chooseFont(dlg, choice)
                                            : ChooseSharedFont(dlg, choice, static_cast<COLORREF>(CardSettings.FontColor));
    if (chosen > 0) {
        CardSettings.FontFace = choice.face;
        CardSettings.FontSize = choice.points;
        CardSettings.FontBold = choice.bold ? 1 : 0;
        CardSettings.FontItalic = choice.italic;
    }
    // A start of -1 removes any selection in the editor.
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
    // Walks the direct children of the window, so one condition serves both hiding and showing.
    // The editor and its Done button are switched the opposite way afterwards.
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
    // The result is ignored on purpose of leaving the editor: an empty text is accepted here and
    // clears the card's message.
    TakeMessage(dlg);
    ShowEditor(dlg, false);
    Refresh(dlg);
}

void ScrollBarColorsOfCard(HWND dlg) {
    const TextboxScrollbarOutcome outcome = ShowTextboxScrollbarDialog(dlg, {TextboxScrollbarColors, true});
    // The returned colours are taken over without looking at how the dialog ended, and the refresh
    // follows in either case.
    TextboxScrollbarColors = outcome.Colors;
    Refresh(dlg);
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
};

// There is no ES_NUMBER here, so letters, signs and decimal points can be typed. The handlers
// therefore have to treat the text as possibly not a number.
constexpr DWORD kNumber = ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kColor = ES_RIGHT | ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Read-only and without a tab stop: these lines show a chosen file and are filled by the program.
constexpr DWORD kLine = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER;

ControlRow Group(int id, int x, int y, int w, int h) {
    return {id, ControlKind::Other, "", x, y, w, h, BS_GROUPBOX, 0, false, "Button", WS_EX_TRANSPARENT};
}
ControlRow Choice(int id, int x, int y, int w) { return DropDownListRow(id, x, y, w); }

// Some rows share a place on purpose: Play with Mute, the editor with the pane, and EditorDone
// with the two buttons at the bottom of the text box area. The later of each pair in use is
// started hidden by the trailing true and shown by SetPreviewMuted or ShowEditor.
std::vector<ControlRow> CardMakerControls() {
    using K = ControlKind;
    // AtlAxWin is ATL's host window class; it creates the control named by the window text, which
    // is why the pane's text is BrowserProgId and not a caption.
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
    // The last card is read and shown first, which fills the text box fields. The card is then
    // reset, and the fields that no longer apply are blanked by hand, because the first refresh
    // would otherwise collect the old card's texts again.
    ReadCardFile();
    ShowCardInFields(dlg);
    StartNewCard(CardSettings);
    for (int id : {BGLine, FirstColor, SecondColor, MidiLine, MidiLoop, WavLine, WavLoop, URL, URLFG, URLBG, Editor,
                   BorderWidth, BorderColor})
        SetText(dlg, id, "");
    ShowBackgroundPercents(dlg);
    // An empty or non-numeric padding counts as 0 and becomes "20", as does any number below 1,
    // such as "0.5". A padding of 1 or more is kept.
    if (CardNumber(CardSettings.Padding) < 1) CardSettings.Padding = "20";
    SetText(dlg, Padding, CardSettings.Padding);
}

void BuildCardMaker(HWND dlg, CardMakerState& s) {
    s.window = dlg;
    CardMakerWindow = dlg;
    SetWindowIcon(dlg, 1024);
    const std::vector<ControlRow> rows = CardMakerControls();
    // The controls must exist before the lists are filled, and the lists must be filled before
    // StartCard, since ChooseEntry can select just what is already in a list.
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    // These entries are also the values exchanged with the card: ChoiceText returns them word for
    // word and ChooseEntry looks them up. Changing a wording here means changing it wherever the
    // card's texts are made or compared.
    FillChoice(dlg, Gradient, {"Hor.", "Vert."});
    FillChoice(dlg, Align, {"left", "center", "right"});
    FillChoice(dlg, FromRight, {"from left", "from right"});
    FillChoice(dlg, FromBottom, {"from top", "from bottom"});
    CenterWindow(dlg, 0);
    StartCard(dlg);
    // The intro page is written before the pane is refreshed, bound and sent to CardPagePath.
    // Messages are pumped between these steps to let the hosted browser work, as the modal loop is
    // not yet handling them.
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

// The notice code is in the high word of wParam and the control's id in the low word.
bool IsLeaving(WPARAM wParam) { return HIWORD(wParam) == EN_KILLFOCUS; }

// Called after the focus has left a field. Width, height, left distance and the border fields
// refresh when their text has changed, others on each leave. Colour fields are checked first, and
// a refused code brings no refresh. Ids without a case are ignored.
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
    }
}

// The refresh waits until the list closes, so moving through the open list does not reload the
// pane for each entry.
void CloseList(HWND dlg, int id) {
    switch (id) {
    case Gradient:
    case Align:
    case FromRight:
    case FromBottom: Refresh(dlg); break;
    }
}

INT_PTR CALLBACK GreetingCardProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildCardMaker(dlg, *reinterpret_cast<CardMakerState*>(lParam));
        // FALSE tells the dialog manager to leave the focus alone; BuildCardMaker has already put
        // it on the pane.
        return FALSE;
    case WM_COMMAND: {
        CardMakerState* s = WindowState<CardMakerState>(dlg);
        // Notices can arrive before the state is attached or after the window has begun to end;
        // both are left unhandled. Returning FALSE for other codes leaves button clicks to the
        // command table.
        if (!s || s->closing) return FALSE;
        if (IsLeaving(wParam)) LeaveField(dlg, LOWORD(wParam));
        else if (HIWORD(wParam) == CBN_CLOSEUP) CloseList(dlg, LOWORD(wParam));
        else return FALSE;
        return TRUE;
    }
    case WM_SYSCOMMAND:
        // Only closing: the window cannot be moved or minimised.
        if ((wParam & 0xFFF0) == SC_CLOSE) CancelCardMaker(dlg);
        // A result of 0 together with TRUE marks the message as handled, so the default handling,
        // which would move or minimise the window, does not run.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_DESTROY:
        // The check covers a window destroyed without a state or before a font was made. Clearing
        // the handle keeps it from being deleted twice.
        if (CardMakerState* s = WindowState<CardMakerState>(dlg); s && s->editorFont) {
            DeleteObject(s->editorFont);
            s->editorFont = nullptr;
        }
        return TRUE;
    }
    // Reached by messages that the switch does not handle. The colours are chosen by id range:
    // 8500 to 8547 use one pair, 8548 to 8591, where the labels and frames are, the label pair.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{8500, 8547, 30, 31}, {8548, 8591, LabelText, LabelBack}});
    return FALSE;
}

}  // namespace

GreetingCardMakerOutcome ShowGreetingCardMaker(HWND owner, const GreetingCardMakerRequest&) {
    // Each opening starts with sound on, matching the controls, where Mute is visible and Play
    // hidden.
    CardSettings.CardPreviewMuted = 0;
    const WindowShape shape{{"Greeting Card Maker", 0, 0, 1024, 685, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0},
                            GreetingCardProc, kCommands};
    CardMakerState state;
    RunModalWindow(owner, shape, state);
    // Covers a window that ended without passing through EndCardMaker. After a normal end the
    // pointer is already null, so the reference is not released twice.
    if (CardBrowserObject) CardBrowserObject->Release();
    CardBrowserObject = nullptr;
    CardMakerWindow = nullptr;
    return {state.result};
}

// The hooks stay in force for later openings of the window until they are set again.
void SetCardMakerDialogs(CardMakerDialogs dialogs) { g_dialogs = std::move(dialogs); }

// Set this before the window opens: the binding is made once, while the window is being built, and
// a bind hook supplied later has no effect on a window already open.
void SetCardPaneBrowser(CardPaneBrowser browser) { g_paneBrowser = browser; }
