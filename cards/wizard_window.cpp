/*
 * Runs the modal window in which a framed page with picture, text and music is put together, and
 * hands its HTML back to the caller. ShowTableWizard loads the global WizardSettings, Build shows
 * them in the controls, and choosers write picked files straight into them. CollectWizardFields
 * reads the other controls back before a page is built, before Reset clears, and on closing. OK
 * and Test both go through BuildPage; with the web page box checked, OK also copies the page's
 * files into a folder. Cancel saves the settings as OK does, but leaves the outcome without a
 * page.
 */
#include "cards/wizard_window.h"

#include <ctime>
#include <random>
#include <vector>

#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/shell.h"
#include "base/shell_files.h"
#include "base/text_box_dialog.h"
#include "cards/page_scrollbar.h"
#include "cards/page_scrollbar_window.h"
#include "cards/slides.h"
#include "cards/slides_window.h"
#include "cards/textbox_scrollbar.h"
#include "cards/wizard_image_page.h"
#include "cards/wizard_options.h"
#include "cards/wizard_settings.h"
#include "cards/wizard_web_folder.h"
#include "mailbox/current_message.h"
#include "text/text_util.h"
#include "toolkit/choosers.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace WizardId;
using G = WizardOptionGroup;

// The music row uses name box 11 and the image row name box 12, so loops over file names run to
// WizardSlots, while loops over colours, widths and scrolling stop here.
constexpr int FrameSlots = 11;  // 0 to 10: the slots with colours, widths, styles and scrolling

// What Reset clears and brings back.
struct ResetBackup {
    // The base-class part of WizardSettings, with the file names among its arrays; the four texts
    // below lie outside it and are backed up by hand.
    WizardSlotArrays slots;
    std::string Message, MessageColor, Placement, Opacity;
};

// What one open window needs beyond the global settings. ShowTableWizard keeps it on its stack for
// the length of the modal run, and `outcome` points to a local of the same function, so neither
// may be used after the window is gone.
struct WizardState {
    HFONT titleFont = nullptr, textFont = nullptr;
    ResetBackup backup;
    int resetFlag = 0;  // 1: the next Reset brings the backup back
    // Set at the start of Close. From then on a colour box that loses the focus is no longer
    // checked, so a half-typed code cannot bring up a message while the window goes away.
    bool closing = false;
    TableWizardOutcome* outcome = nullptr;
};

// Dereferences without a check, so it may be called only while the state is attached to the
// window. WM_DESTROY asks WindowState itself and tests the pointer.
WizardState& StateOf(HWND dlg) { return *WindowState<WizardState>(dlg); }

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }
void SetText(HWND dlg, int id, const std::string& text) { SetDlgItemTextA(dlg, id, text.c_str()); }
bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Decides both the row heights in WizardControls and the window height in ShowTableWizard; the two
// have to follow the same answer or the last row no longer fits.
bool WideScreen() { return ScreenMetrics.ScreenWidth >= 1024; }

// ---- Lists ----------------------------------------------------------------------------------

G StyleGroup(int slot) { return slot == 0 ? G::OuterBorderStyles : G::BorderStyles; }

// Adds the options in their own order, because SelectStored uses an option's index as the row
// number in the list. The copy into a std::string supplies the terminating null that a string_view
// does not promise.
void FillList(HWND dlg, int id, G group) {
    for (std::string_view option : WizardOptions(group))
        SendMessageA(Item(dlg, id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(option).c_str()));
}

void Select(HWND dlg, int id, int index) { SendMessageA(Item(dlg, id), CB_SETCURSEL, index, 0); }

// The entry equal to the stored text (for slide transitions once both are trimmed), else the first.
void SelectStored(HWND dlg, int id, G group, const std::string& stored) {
    // A stored text that is not among the options therefore shows as the first entry, and the next
    // CollectWizardFields stores that entry in its place.
    Select(dlg, id, WizardOptionIndex(group, stored));
}

// Returns "" when nothing is selected, as CB_GETCURSEL then gives -1. The buffer has one byte more
// than the reported length for the terminating null, and the text is cut at the first null because
// the reported length may be larger than the real one.
std::string SelectedText(HWND dlg, int id) {
    HWND list = Item(dlg, id);
    const int index = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    if (index < 0) return "";
    std::string text(static_cast<size_t>(SendMessageA(list, CB_GETLBTEXTLEN, index, 0)) + 1, '\0');
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.find('\0'));
    return text;
}

// The two transition lists lie on the same spot, so exactly one is shown, chosen by the mode
// button and not by the stored setting. CollectWizardFields makes the same choice when it reads
// the transition.
void ShowModeLists(HWND dlg) {
    const bool slides = Checked(dlg, SlideShow);
    ShowWindow(Item(dlg, RevealTransitions), slides ? SW_HIDE : SW_SHOW);
    ShowWindow(Item(dlg, SlideTransitions), slides ? SW_SHOW : SW_HIDE);
}

// ---- Showing the settings -------------------------------------------------------------------

void ShowName(HWND dlg, int slot) { SetText(dlg, NameBox(slot), FileNameOfPath(WizardSettings.File[slot])); }

// Fills the slot controls from WizardSettings. The style and scroll lists must have their entries
// by now, since SelectStored can only select a row that exists.
void ShowSlots(HWND dlg) {
    const WizardSettingsValues& w = WizardSettings;
    for (int k = 0; k < WizardSlots; ++k) ShowName(dlg, k);
    for (int k = 0; k < FrameSlots; ++k) {
        SetText(dlg, ColorCode(k), ColorToHex(static_cast<uint32_t>(w.Color[k])));
        SetText(dlg, WidthBox(k), w.Width[k]);
        SetText(dlg, MattingBox(k), w.Padding[k]);
        SelectStored(dlg, StyleList(k), StyleGroup(k), w.Style[k]);
        SelectStored(dlg, ScrollList(k), G::ScrollDirections, w.Scroll[k]);
    }
}

// The transition has no field of its own: it is kept as the style of the main picture's slot,
// which is why ShowSlots, stopping at slot 10, does not show it. The stored mode tells which list
// the text belongs to.
void ShowTransition(HWND dlg) {
    const std::string& stored = WizardSettings.Style[MainPictureSlot];
    if (WizardSettings.SlideShow == "1") SelectStored(dlg, SlideTransitions, G::SlideTransitions, stored);
    else SelectStored(dlg, RevealTransitions, G::RevealTransitions, stored);
}

// A positive size gets a second blank in front: Arial, 12, neither bold nor italic gives "Arial,
// 12pt Normal ". The style words end in a blank, so the text does too.
std::string FontDescription() {
    const FontKeys& f = Settings.Font;
    return f.TextBoxFace + ", " + (f.TextBoxSize > 0 ? " " : "") + std::to_string(f.TextBoxSize) + "pt " +
           (f.TextBoxBold ? "Bold " : "Normal ") + (f.TextBoxItalic ? "Italic " : "");
}

// Takes just the face from the settings; the height stays 24 whatever size was picked, so the box
// shows the typeface and FontDescription tells the size. WM_SETFONT does not pass ownership to the
// control, hence the handle is kept in the state and deleted here or in WM_DESTROY.
void MakeTextFont(HWND dlg) {
    WizardState& s = StateOf(dlg);
    if (s.textFont) DeleteObject(s.textFont);
    s.textFont = CreateFontA(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Settings.Font.TextBoxFace.c_str());
    SendMessageA(Item(dlg, Message), WM_SETFONT, reinterpret_cast<WPARAM>(s.textFont), TRUE);
}

// ---- Collecting -----------------------------------------------------------------------------

bool ReadsAsZero(const std::string& text) { return std::atoi(ansi::Trim(text).c_str()) == 0; }

// The controls into WizardSettings. The transition comes from the list the mode buttons show.
void CollectWizardFields(HWND dlg) {
    // The file names are left out on purpose of safety for the paths: a name box shows the bare
    // name, while File holds the full path and is set directly by the choosers and RepeatFrame.
    WizardSettingsValues& w = WizardSettings;
    for (int k = 0; k < FrameSlots; ++k) {
        w.Color[k] = static_cast<int>(HexToColor(ControlText(dlg, ColorCode(k))));
        w.Width[k] = ControlText(dlg, WidthBox(k));
        w.Style[k] = SelectedText(dlg, StyleList(k));
        w.Padding[k] = ControlText(dlg, MattingBox(k));
        w.Scroll[k] = SelectedText(dlg, ScrollList(k));
    }
    const bool slides = Checked(dlg, SlideShow);
    // Read from the visible list, since the hidden one may hold a choice from the other mode. The
    // slot lies beyond the loop above, so nothing overwrites it.
    w.Style[MainPictureSlot] = SelectedText(dlg, slides ? SlideTransitions : RevealTransitions);
    w.Placement = SelectedText(dlg, Placement);
    w.Message = ControlText(dlg, Message);
    // Kept as typed and not turned into a number, unlike the frame colours, so an empty box stays
    // empty in the settings.
    w.MessageColor = ControlText(dlg, MessageColor);
    w.Opacity = ControlText(dlg, Opacity);
    w.TTime = ControlText(dlg, TTime);
    w.VTime = ControlText(dlg, VTime);
    w.SlideShow = slides ? "1" : "0";
    // Empty text, "0", "00" and text without a leading number all read as zero and become 5
    // seconds for the transition and 4 for the view; "12" is kept as it is.
    if (ReadsAsZero(w.TTime)) w.TTime = "5";
    if (ReadsAsZero(w.VTime)) w.VTime = "4";
    w.WEBPage = Checked(dlg, WebPage) ? "1" : "0";
}

// ---- Choosing files and colours -------------------------------------------------------------

template <int Slot>
void ChooseSlot(HWND dlg) {
    // In slide show mode the image button opens the slide selection instead, and the single
    // picture in File stays as it was for a return to one-image mode. The slot is a template
    // argument so that a kCommands row can name a function that takes just the window.
    if (Slot == MainPictureSlot && Checked(dlg, SlideShow)) {
        ShowSlideSelection(dlg);
        return;
    }
    WizardSettings.File[Slot] = ChoosePicture(dlg, WizardSettings.File[Slot]);
    ShowName(dlg, Slot);
}

// Leaving the picker without a selection empties the slot. YourMidi keeps the last file chosen and
// is the starting point the next time the slot is empty.
void ChooseMusic(HWND dlg) {
    std::string& file = WizardSettings.File[SoundSlot];
    const FilePicked picked = PickFile(dlg, {file.empty() ? Settings.Name.YourMidi : file, ".mid.wav"});
    file = picked.selected ? picked.path : "";
    if (!file.empty()) Settings.Name.YourMidi = file;
    ShowName(dlg, SoundSlot);
}

// A typed colour code checked and tidied; false (after the message) for a character that is no
// hexadecimal digit or "#", the text left as it is.
bool TakeColorCode(HWND dlg, int id, COLORREF& color) {
    // `color` is written only on success, so after a bad character the caller's value still
    // stands, while the box keeps the text for correction.
    const std::string typed = ControlText(dlg, id);
    if (typed.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage("Incorrect Color code...", MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return false;
    }
    const std::string code = TidyColorCode(typed);
    SetText(dlg, id, code);
    color = HexToColor(code);
    return true;
}

// The text colour goes straight into the font settings, while a frame's colour passes through a
// local and reaches WizardSettings only when the code was accepted.
void LeaveColorCode(HWND dlg, int id) {
    if (StateOf(dlg).closing) return;
    if (id == MessageColor) {
        TakeColorCode(dlg, id, Settings.Font.TextBoxColor);
        return;
    }
    // The ids of one slot's controls repeat every 5, with the colour code first: FirstColorCode +
    // 15 gives slot 3. The caller lets through only ids that are a multiple of 5 away, so the
    // division leaves no remainder.
    const int slot = (id - FirstColorCode) / 5;
    COLORREF color = 0;
    if (TakeColorCode(dlg, id, color)) WizardSettings.Color[slot] = static_cast<int>(color);
}

// PickColor works on the text colour in the font settings, so the slot's colour is lent to it
// there and the text colour put back afterwards. Without the last step, picking a frame colour
// would also recolour the text. `working` is a reference to that global, so its assignments take
// effect there.
template <int Slot>
void PickSlotColor(HWND dlg) {
    COLORREF& working = Settings.Font.TextBoxColor;
    const COLORREF kept = working;
    working = static_cast<COLORREF>(WizardSettings.Color[Slot]);
    PickColor(dlg);
    WizardSettings.Color[Slot] = static_cast<int>(working);
    SetText(dlg, ColorCode(Slot), ColorToHex(working));
    working = kept;
}

// Needs no exchange as in PickSlotColor, because the text colour is the very value PickColor works
// on.
void PickTextColor(HWND dlg) {
    PickColor(dlg);
    SetText(dlg, MessageColor, ColorToHex(Settings.Font.TextBoxColor));
}

// Does nothing when no chart is set up. CurrentFilePath is set before the page is shown, the same
// order as in PreviewWizardPage.
void ShowColorChart(HWND dlg) {
    if (AppPaths.ColorChartPath.empty()) return;
    CurrentFilePath = AppPaths.ColorChartPath;
    ShowPageFile(dlg, AppPaths.ColorChartPath, PageSource::Program);
}

void ChooseFont(HWND dlg) {
    PickTextBoxFont(dlg);
    SetText(dlg, FontText, FontDescription());
    MakeTextFont(dlg);
}

// The colours stay in a global that BuildPage hands to the page, so a change shows in the next
// Test or OK without further steps.
void TableScrollbarColors(HWND dlg) {
    TextboxScrollbarColors = ShowTextboxScrollbarDialog(dlg, {TextboxScrollbarColors, false}).Colors;
}
void MainScrollbarColors(HWND dlg) { ShowPageScrollbarDialog(dlg); }

void ModeChanged(HWND dlg) { ShowModeLists(dlg); }

// ---- Repeat and Reset -----------------------------------------------------------------------

// The last frame's picture one frame further in (from frame 9 into the text background).
void RepeatFrame(HWND dlg) {
    // Files that no longer exist are dropped first, so that the search below ends at a picture
    // that can really be repeated.
    WizardSettingsValues& w = WizardSettings;
    for (int k = 9; k >= 0; --k)
        if (!w.File[k].empty() && !FileExists(w.File[k])) w.File[k].clear();
    // Searches from the inside outwards and stops at the first filled slot. With slots 0 to 3
    // filled, slot 4 gets the picture of slot 3, and a second press fills slot 5. Slot 9 is the
    // highest source, so k + 1 is at most 10.
    for (int k = 9; k >= 0; --k) {
        if (w.File[k].empty()) continue;
        w.File[k + 1] = w.File[k];
        ShowName(dlg, k + 1);
        break;
    }
    PumpMessages(1);
}

// Works as a switch: the first press backs up and clears, the second restores, and what was
// entered in the restored fields between the two is lost. The flag lives in the window's state, so
// a backup does not outlast the window.
void ResetWindow(HWND dlg) {
    WizardState& s = StateOf(dlg);
    WizardSettingsValues& w = WizardSettings;
    if (s.resetFlag == 0) {
        // The controls are read first, so the backup holds what was just typed and not what was
        // last stored.
        CollectWizardFields(dlg);
        s.backup = {static_cast<const WizardSlotArrays&>(w), w.Message, w.MessageColor, w.Placement, w.Opacity};
        // Assigns the base-class part alone: the slot arrays, file names included, go back to
        // their initial values, while the times, the mode and the web folder stay.
        static_cast<WizardSlotArrays&>(w) = WizardSlotArrays{};
        for (int k = 0; k < WizardSlots; ++k) SetText(dlg, NameBox(k), "");
        SetText(dlg, Opacity, "100");
        for (int k = 0; k < FrameSlots; ++k) {
            SetText(dlg, ColorCode(k), "000000");
            SetText(dlg, WidthBox(k), "");
            SetText(dlg, MattingBox(k), "");
            Select(dlg, StyleList(k), 0);
            Select(dlg, ScrollList(k), 0);
        }
        Select(dlg, RevealTransitions, 0);
        Select(dlg, Placement, 0);
        SetText(dlg, Message, "");
        SetText(dlg, MessageColor, "");
        s.resetFlag = 1;
        return;
    }
    // The settings are restored before the controls, because ShowSlots and ShowTransition read
    // their values from WizardSettings.
    static_cast<WizardSlotArrays&>(w) = s.backup.slots;
    w.Message = s.backup.Message;
    w.MessageColor = s.backup.MessageColor;
    w.Placement = s.backup.Placement;
    w.Opacity = s.backup.Opacity;
    ShowSlots(dlg);
    ShowTransition(dlg);
    SelectStored(dlg, Placement, G::Placements, w.Placement);
    SetText(dlg, Message, w.Message);
    SetText(dlg, MessageColor, w.MessageColor);
    SetText(dlg, Opacity, w.Opacity);
    s.resetFlag = 0;
}

// ---- Pages ----------------------------------------------------------------------------------

// Copies one file into the web folder under the name the folder gives it; the name, or "" for a
// missing file (after the message). A file that already lies there is used as it is.
std::string CopyToWebFolder(HWND dlg, WebFolderNames& names, const std::string& path) {
    // Returns before a name is given out, so a missing file does not take a name that another file
    // of the page could have.
    if (!FileExists(path)) {
        ShowMessage("File does not exist...\r\n" + path, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return "";
    }
    const std::string name = names.NameFor(path, [](const std::string& p) { return FileExists(p); });
    // A file in the folder itself stops here; going on would send it to the recycle bin as its own
    // target.
    if (name.empty() || names.InFolder(path)) return name;
    const std::string target = names.Folder() + name;
    std::string bytes;
    // The whole source is read before the old target is removed, so an unreadable source leaves
    // the existing file in place. The result is then "" without a message, as it is when writing
    // fails.
    if (!ReadWholeFile(path, bytes)) return "";
    // A file of that name which the page itself does not use, for example from an earlier save,
    // goes to the recycle bin and is not simply overwritten.
    if (FileExists(target)) DeleteToRecycleBin(target);
    if (!WriteFileReplacing(target, bytes)) return "";
    return name;
}

// The page for the window's values: a slide show when `slides` holds the slides, else the
// one-image page; in a web folder when `names` is given.
std::string BuildPage(HWND dlg, const std::vector<std::string>* slides, WebFolderNames* names) {
    CollectWizardFields(dlg);
    // A copy, so that the widths and paddings filled in on the next line reach the page but not
    // the saved settings, where an empty field stays empty.
    WizardSettingsValues w = WizardSettings;
    FillEmptyWidthsAndPaddings(w);
    WizardPageInput in;
    in.TextboxColors = TextboxScrollbarColors;
    in.PageColors = PageScrollbarColors;
    in.TextBoxFace = Settings.Font.TextBoxFace;
    in.TextBoxSize = Settings.Font.TextBoxSize;
    in.TextBoxBold = Settings.Font.TextBoxBold != 0;
    in.TextBoxItalic = Settings.Font.TextBoxItalic != 0;
    in.FrameColorText = ControlText(dlg, ColorCode(0));
    in.FileExists = [](const std::string& p) { return FileExists(p); };
    // A picture that cannot be measured gets "0" for both sides, even if one had been filled in
    // before the failure.
    in.PictureSize = [](const std::string& p, std::string& width, std::string& height) {
        if (!MeasurePicture(p, width, height)) width = height = "0";
    };
    // Reserve has to see every source before the first copy. If slot 1 uses C:\pics\a.jpg and slot
    // 5 uses a.jpg in the web folder, the second keeps its name and the first becomes a-2.jpg;
    // without the reservation slot 1 could take the name and replace the other's file. When
    // `names` is null, Source is not set and nothing is copied.
    if (names) {
        std::vector<std::string> sources(w.File.begin(), w.File.end());
        if (slides) sources.insert(sources.end(), slides->begin(), slides->end());
        names->Reserve(sources);
        in.Source = [dlg, names](const std::string& p) { return CopyToWebFolder(dlg, *names, p); };
    }
    if (!slides) return BuildImagePage(w, in);
    // Seeded from the clock in seconds, and the callback gives the lowest bit of each number as a
    // coin toss. Two builds within the same second therefore get the same tosses.
    std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    return BuildSlideShowPage(w, in, *slides, [&generator] { return (generator() & 1) != 0; });
}

void SlideShowMessage(HWND dlg, const std::string& more) {
    ShowMessage("SLIDE SHOW MODE\r\n\r\n" + more, MB_ICONEXCLAMATION, ProgramTitle, dlg);
}

// Test: the page as it stands now, in om.htm, shown in the program's browser view.
void PreviewWizardPage(HWND dlg) {
    // Writes nothing until the slide count is checked: Test wants at least two slides, while OK is
    // content with one. Null for the names means that no file is copied for a preview.
    std::string page;
    if (Checked(dlg, SlideShow)) {
        const std::vector<std::string> slides = ReadSlides();
        if (slides.empty()) return SlideShowMessage(dlg, "Please define some Slide Show pictures...");
        if (slides.size() == 1)
            return SlideShowMessage(dlg, "You defined 1 picture for the Slide Show.\r\n\r\nPlease define some more pictures...");
        page = BuildPage(dlg, &slides, nullptr);
    } else {
        page = BuildPage(dlg, nullptr, nullptr);
    }
    CurrentFilePath = AppPaths.WorkHtmlPath;
    WriteFileReplacing(AppPaths.WorkHtmlPath, page);
    ShowPageFile(dlg, AppPaths.WorkHtmlPath, PageSource::Program);
    // The window is tested once more, as it may be gone by the time ShowPageFile returns.
    if (IsWindow(dlg)) SetFocus(Item(dlg, Message));
}

// The common end of OK and Cancel. `closing` comes first to silence the colour check, and the
// fields are collected while the controls still exist, then saved. The result goes both to the
// caller's outcome and to the window's own return value.
void Close(HWND dlg, int result) {
    WizardState& s = StateOf(dlg);
    s.closing = true;
    CollectWizardFields(dlg);
    SaveWizardSettings();
    SavePageScrollbarColors("Test");
    s.outcome->WizardResult = result;
    CloseWindowFromTable(dlg, result);
}

// The page text and file in the outcome keep their initial values; what was entered is saved all
// the same.
void CancelPressed(HWND dlg) { Close(dlg, 0); }

// The page's file in a web folder: the folder chosen (it becomes WEBPageDir at once), the name
// asked for, a file already there replaced only after a Yes. "" when the user stops.
std::string AskWebPageFile(HWND dlg) {
    // Starts in the folder used last. A choice of C:\web suggests C:\web\index.htm as the name,
    // and the answer is taken as a full path, since the suggestion is one.
    std::string folder = ChooseFolder(dlg, "Select or create a folder to store the WEB Page files.",
                                      WizardSettings.WEBPageDir);
    if (folder.empty()) return "";
    // Stored before the name is asked for, so the folder is remembered even if the user stops
    // there. After a complete answer it is stored again, then with its trailing backslash.
    WizardSettings.WEBPageDir = folder;
    if (folder.back() != '\\') folder += '\\';
    FileNameRequest request{folder + "index.htm"};
    AskFileName(dlg, request);
    std::string name = ansi::Trim(request.EnteredFileName);
    if (name.empty()) return "";
    // A double quote is not allowed in a Windows file name, so it becomes a single one.
    for (char& c : name)
        if (c == '"') c = '\'';
    if (FileExists(name) &&
        ShowMessage("This file exists...\r\n" + name + "\r\n\r\nDo you want to replace it?",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, ProgramTitle, dlg) != IDYES)
        return "";
    WizardSettings.WEBPageDir = folder;
    return name;
}

// Questions and checks come before BuildPage, because building a web page already copies files. A
// return on the way leaves the window open with its fields as they are; the outcome is filled in
// only after the page has been written.
void OkPressed(HWND dlg) {
    TableWizardOutcome& outcome = *StateOf(dlg).outcome;
    std::string pageFile;
    if (Checked(dlg, WebPage)) {
        pageFile = AskWebPageFile(dlg);
        if (pageFile.empty()) return;
    }
    std::vector<std::string> slides;
    if (Checked(dlg, SlideShow)) {
        slides = ReadSlides();
        if (slides.empty()) return SlideShowMessage(dlg, "Please define some Slide Show pictures...");
    }
    // Must follow AskWebPageFile, which sets WEBPageDir. The object is made for a mail page too,
    // but is passed on only when there is a page file.
    WebFolderNames names(WizardSettings.WEBPageDir);
    // An empty `slides` can only mean one-image mode here, since an empty slide show has already
    // returned above.
    const std::string page =
        BuildPage(dlg, slides.empty() ? nullptr : &slides, pageFile.empty() ? nullptr : &names);
    if (!pageFile.empty() && !WriteFileReplacing(pageFile, page)) {
        ShowMessage("The WEB Page could not be written:\r\n" + pageFile + "\r\n" + SystemErrorText(GetLastError()),
                    MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    outcome.WebPageMode = pageFile.empty() ? 0 : 1;
    outcome.PageFile = pageFile;
    outcome.WizardPageText = page;
    Close(dlg, 1);
}

// ---- The window -----------------------------------------------------------------------------

constexpr CommandRow kCommands[] = {
    {.id = Reset, .tooltip = "Clear every field; press again to bring them back", .run = ResetWindow},
    {.id = ChooseButton(11), .run = ChooseMusic},
    {.id = ChooseButton(12), .run = ChooseSlot<12>},
    {.id = ChooseButton(10), .run = ChooseSlot<10>},
    {.id = ChooseButton(0), .run = ChooseSlot<0>},
    {.id = ChooseButton(1), .run = ChooseSlot<1>},
    {.id = ChooseButton(2), .run = ChooseSlot<2>},
    {.id = ChooseButton(3), .run = ChooseSlot<3>},
    {.id = ChooseButton(4), .run = ChooseSlot<4>},
    {.id = ChooseButton(5), .run = ChooseSlot<5>},
    {.id = ChooseButton(6), .run = ChooseSlot<6>},
    {.id = ChooseButton(7), .run = ChooseSlot<7>},
    {.id = ChooseButton(8), .run = ChooseSlot<8>},
    {.id = ChooseButton(9), .run = ChooseSlot<9>},
    {.id = FirstColorButton + 0, .run = PickSlotColor<0>},
    {.id = FirstColorButton + 1, .run = PickSlotColor<1>},
    {.id = FirstColorButton + 2, .run = PickSlotColor<2>},
    {.id = FirstColorButton + 3, .run = PickSlotColor<3>},
    {.id = FirstColorButton + 4, .run = PickSlotColor<4>},
    {.id = FirstColorButton + 5, .run = PickSlotColor<5>},
    {.id = FirstColorButton + 6, .run = PickSlotColor<6>},
    {.id = FirstColorButton + 7, .run = PickSlotColor<7>},
    {.id = FirstColorButton + 8, .run = PickSlotColor<8>},
    {.id = FirstColorButton + 9, .run = PickSlotColor<9>},
    {.id = FirstColorButton + 10, .run = PickSlotColor<10>},
    {.id = TableScrollbar, .tooltip = "Scroll bar colours of the text box", .run = TableScrollbarColors},
    {.id = MainScrollbar, .tooltip = "Scroll bar colours of the page", .run = MainScrollbarColors},
    {.id = Font, .tooltip = "Font of the text", .run = ChooseFont},
    {.id = PickMessageColor, .tooltip = "Colour of the text", .run = PickTextColor},
    {.id = ColorChart, .tooltip = "Colour chart", .run = ShowColorChart},
    {.id = OneImage, .run = ModeChanged},
    {.id = SlideShow, .run = ModeChanged},
    {.id = Repeat, .tooltip = "Repeat the last frame's picture in the next frame", .run = RepeatFrame},
    {.id = Cancel, .run = CancelPressed},
    {.id = CmdClose, .run = CancelPressed},
    {.id = Test, .tooltip = "Show the page (F2)", .run = PreviewWizardPage},
    {.id = CmdTest, .key = VK_F2, .run = PreviewWizardPage},
    {.id = Ok, .run = OkPressed},
};

// Has no WS_TABSTOP: a name box opens its chooser as soon as it gets the focus, so moving through
// the window with Tab would open one dialog after another.
constexpr DWORD NameStyle = ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD CodeStyle = WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL;
constexpr DWORD DigitStyle = WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;

ControlRow Label(int id, const char* text, int x, int y, int w, int h, DWORD style = SS_LEFT) {
    return {id, ControlKind::Label, text, x, y, w, h, style};
}
ControlRow Edit(int id, int x, int y, int w, int h, DWORD style) { return {id, ControlKind::Edit, "", x, y, w, h, style}; }
ControlRow Button(int id, const char* text, int x, int y, int w, int h, int icon = 0) {
    return {id, ControlKind::Button, text, x, y, w, h, 0, icon};
}

// Lays out the rows from top to bottom, with H as the control height and S as the step between
// rows. On a wide screen the last row starts at 297 and ends at 309, within the window's 312; on a
// small one it runs from 252 to 262, within 270. A new row or a larger step needs both heights
// changed in ShowTableWizard.
std::vector<ControlRow> WizardControls() {
    const int H = WideScreen() ? 12 : 10, S = WideScreen() ? 15 : 12;
    std::vector<ControlRow> rows = {
        Label(Title, "TABLES WIZARD", 10, 2, 395, 14, SS_CENTER),
        Button(Reset, "Reset", 10, 2, 30, 12),
    };
    int y = 17;
    auto add = [&rows](std::initializer_list<ControlRow> more) { rows.insert(rows.end(), more); };
    add({Label(MusicLabel, "Midi music", 10, y + 2, 40, H), Edit(NameBox(11), 50, y, 85, H, NameStyle),
         Button(ChooseButton(11), "..", 136, y, H - 1, H - 1),
         Button(TableScrollbar, "Table scroll bar", 150, y, 64, H, 103),
         Button(MainScrollbar, "Main scroll bar", 214, y, 64, H, 103),
         Label(PosLabel, "Pos.", 279, y + 2, 20, H, SS_RIGHT), DropDownListRow(Placement, 300, y, 95, 100)});
    y += S;
    // WS_GROUP on the first mode button starts a radio group that the second one joins by not
    // having it, so pressing one releases the other. Both transition lists get the same place;
    // ShowModeLists decides which is seen.
    add({Label(ImageLabel, "Image", 10, y + 2, 40, H), Edit(NameBox(12), 50, y, 85, H, NameStyle),
         Button(ChooseButton(12), "..", 136, y, H - 1, H - 1),
         {OneImage, ControlKind::Other, "One image", 150, y, 55, 12,
          BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP, 0, false, "Button"},
         {SlideShow, ControlKind::Other, "Slide Show", 205, y, 55, 12, BS_AUTORADIOBUTTON | BS_PUSHLIKE, 0, false,
          "Button"},
         Label(TransitionLabel, "Transition", 260, y + 2, 39, H, SS_RIGHT),
         DropDownListRow(RevealTransitions, 300, y, 95, 270), DropDownListRow(SlideTransitions, 300, y, 95, 270)});
    y += S;
    add({Label(FontLabel, "Font", 10, y + 2, 40, H), Edit(FontText, 50, y, 132, H, NameStyle),
         Button(Font, "", 183, y, 31, H, 104), Label(ColorLabel, "Color", 215, y + 2, 20, H, SS_RIGHT),
         Edit(MessageColor, 235, y, 33, H, CodeStyle), Button(PickMessageColor, "", 269, y, 31, H, 103),
         Button(ColorChart, "", 302, y, 12, H, 123), Label(OpacityLabel, "Opacity", 339, y + 2, 30, H, SS_RIGHT),
         Edit(Opacity, 370, y, 20, H, CodeStyle), Label(PercentLabel, "%", 390, y + 2, 10, H)});
    y += S;
    add({Label(TextLabel, "Text", 10, y, 40, H),
         Edit(Message, 50, y, 345, 55, WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL)});
    y += 60;
    add({Label(9402, "Background File names", 50, y, 150, H), Label(9403, "Frame color", 160, y, 50, H),
         Label(9404, "Width", 220, y, 40, H), Label(9405, "Style", 255, y, 50, H, SS_CENTER),
         Label(9406, "Matting", 310, y, 30, H), Label(9407, "Scroll", 345, y, 50, H, SS_CENTER)});
    y += S - 5;
    static const char* const frameNames[] = {"Outer Bkg", "Frame 1", "Frame 2", "Frame 3", "Frame 4",
                                             "Frame 5",   "Frame 6", "Frame 7", "Frame 8", "Frame 9"};
    // The text background, slot 10, comes first on screen, then the frames from the outside
    // inwards. It has a label of its own, so frameNames needs just ten entries.
    for (int k : {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        // Three label ids in a row per slot: the name and the two "px". Slot 0 has 9409 to 9411,
        // slot 3 has 9418 to 9420, slot 9 ends at 9438 and slot 10 has 9439 to 9441. They stay
        // inside 9400 to 9458, which TableWizardProc colours as labels.
        const int label = k == 10 ? 9439 : k == 0 ? 9409 : 9412 + 3 * (k - 1);
        add({Label(label, k == 10 ? "Text bkg" : frameNames[k], 10, y + 2, 40, H),
             Edit(NameBox(k), 50, y, 85, H, NameStyle), Button(ChooseButton(k), "..", 136, y, H - 1, H - 1),
             Edit(ColorCode(k), 150, y, 33, H, CodeStyle), Button(FirstColorButton + k, "", 183, y, 31, H, 103),
             Edit(WidthBox(k), 220, y, 20, H, DigitStyle), Label(label + 1, "px", 241, y, 12, H),
             DropDownListRow(StyleList(k), 255, y, 50, 100), Edit(MattingBox(k), 310, y, 20, H, DigitStyle),
             Label(label + 2, "px", 331, y, 15, H), DropDownListRow(ScrollList(k), 345, y, 50, 100)});
        y += S;
    }
    add({Button(Repeat, "Repeat", 77, y, 31, H), Label(TTimeLabel, "Transition", 109, y + 2, 40, H, SS_RIGHT),
         Edit(TTime, 150, y, 15, H, DigitStyle), Label(TSeconds, "s.", 166, y + 2, 10, H),
         Label(VTimeLabel, "View", 176, y + 2, 20, H, SS_RIGHT), Edit(VTime, 200, y, 15, H, DigitStyle),
         Label(VSeconds, "s.", 216, y + 2, 10, H), Label(WebPageLabel, "Create WEB Page", 227, y + 2, 60, 10),
         {WebPage, ControlKind::CheckBox, "", 287, y + 2, 10, 10}, Button(Cancel, "Cancel", 300, y, 31, H),
         Button(Test, "Test", 332, y, 31, H), Button(Ok, "OK", 364, y, 31, H)});
    return rows;
}

// The order matters: controls first, then the entries of the lists, then the selections, and the
// mode buttons before ShowModeLists, which reads them.
void Build(HWND dlg) {
    WizardState& s = StateOf(dlg);
    const WizardSettingsValues& w = WizardSettings;
    SetWindowIcon(dlg, 1024);
    const std::vector<ControlRow> rows = WizardControls();
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    for (int id : {TableScrollbar, MainScrollbar}) SetXPButtonImagePlacement(Item(dlg, id), 9, TRUE);
    // An icon button shows a letter where its picture cannot be loaded.
    if (!SmallIcon(103)) {
        for (int k = 0; k < FrameSlots; ++k) SetText(dlg, FirstColorButton + k, "C");
        SetText(dlg, PickMessageColor, "C");
    }
    if (!SmallIcon(104)) SetText(dlg, Font, "F");
    if (!SmallIcon(123)) SetText(dlg, ColorChart, "?");
    s.titleFont = CreateFontA(22, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    SendMessageA(Item(dlg, Title), WM_SETFONT, reinterpret_cast<WPARAM>(s.titleFont), FALSE);
    MakeTextFont(dlg);

    FillList(dlg, Placement, G::Placements);
    FillList(dlg, RevealTransitions, G::RevealTransitions);
    FillList(dlg, SlideTransitions, G::SlideTransitions);
    for (int k = 0; k < FrameSlots; ++k) {
        FillList(dlg, StyleList(k), StyleGroup(k));
        FillList(dlg, ScrollList(k), G::ScrollDirections);
    }
    ShowSlots(dlg);
    SelectStored(dlg, Placement, G::Placements, w.Placement);
    const bool slides = w.SlideShow == "1";
    CheckRadioButton(dlg, OneImage, SlideShow, slides ? SlideShow : OneImage);
    // The list of the other mode gets its first entry. Without a selection, switching modes and
    // collecting would store an empty transition.
    Select(dlg, slides ? RevealTransitions : SlideTransitions, 0);
    ShowTransition(dlg);
    ShowModeLists(dlg);
    SetText(dlg, FontText, FontDescription());
    SetText(dlg, MessageColor, w.MessageColor);
    SetText(dlg, Opacity, w.Opacity);
    SetText(dlg, Message, w.Message);
    SetText(dlg, TTime, w.TTime);
    SetText(dlg, VTime, w.VTime);
    CheckDlgButton(dlg, WebPage, w.WEBPage == "1" ? BST_CHECKED : BST_UNCHECKED);
    // Registers the boxes without a text; the tip is asked for in WM_NOTIFY, so it follows a file
    // chosen later.
    for (int k = 0; k < WizardSlots; ++k) AddTooltip(dlg, NameBox(k));
    CenterWindow(dlg, 1);
}

// Also serves as the test for a name box: -1 means that the id belongs to another control.
int SlotOfNameBox(int id) {
    for (int k = 0; k < WizardSlots; ++k)
        if (NameBox(k) == id) return k;
    return -1;
}

INT_PTR CALLBACK TableWizardProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{9400, 9458, LabelText, LabelBack}, {9459, 9537, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_NOTIFY:
        // The tip gives the full path, as the box itself has room for the bare name alone. An
        // empty box gives no tip, even if File still holds the path of a file that has
        // disappeared.
        return AnswerTooltip(lParam, [dlg](int id) -> std::string {
            const int slot = SlotOfNameBox(id);
            if (slot < 0 || ansi::Trim(ControlText(dlg, id)).empty()) return "";
            return WizardSettings.File[slot];
        });
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        // The read-only name boxes and the font description answer a click, which focuses them.
        if (code == EN_SETFOCUS) {
            // The focus goes on to the button first, so that closing a chooser does not reopen it.
            const int slot = SlotOfNameBox(id);
            // 0 stands for a box without a chooser, such as the message or a width, where gaining
            // the focus needs no action.
            const int button = slot >= 0 ? ChooseButton(slot) : id == FontText ? Font : 0;
            if (button == 0) return FALSE;
            SetFocus(Item(dlg, button));
            return RunCommand(dlg, button);
        }
        // The range covers 55 ids, 5 for each of the 11 slots, and the remainder picks the colour
        // codes out of them: an offset of 10 is the code of slot 2, an offset of 11 is not a code.
        if (code == EN_KILLFOCUS && (id == MessageColor || (id >= FirstColorCode && id < FirstColorCode + 5 * FrameSlots &&
                                                           (id - FirstColorCode) % 5 == 0))) {
            LeaveColorCode(dlg, id);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        // The fonts are deleted here because the controls do not own them. The handles are cleared
        // so that a later look at the state finds none to delete again.
        if (WizardState* s = WindowState<WizardState>(dlg)) {
            if (s->titleFont) DeleteObject(s->titleFont);
            if (s->textFont) DeleteObject(s->textFont);
            s->titleFont = s->textFont = nullptr;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

// Gives "" for a file that does not exist, so a name box goes blank when its picture has been
// moved or deleted. C:\pics\a.jpg gives a.jpg, and a path without a backslash comes back whole.
std::string FileNameOfPath(const std::string& path) {
    if (!FileExists(path)) return "";
    const size_t cut = path.rfind('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The settings are loaded before the window runs, since Build fills the controls from them.
// `outcome` and `state` are locals that the window reaches through pointers, which holds because
// RunModalWindow returns only after the window has closed.
TableWizardOutcome ShowTableWizard(HWND owner, const TableWizardRequest&) {
    LoadWizardSettings();
    TableWizardOutcome outcome;
    WizardState state;
    state.outcome = &outcome;
    const WindowShape shape{{"TABLE WIZARD", 0, 0, 400, WideScreen() ? 312 : 270,
                             WS_POPUP | WS_CAPTION | DS_MODALFRAME, WS_EX_CLIENTEDGE, true},
                            TableWizardProc, kCommands};
    RunModalWindow(owner, shape, state);
    return outcome;
}
