/*
 * Runs the modal help colours window: five colour fields and a font size beside the help page in a
 * hosted browser. Each accepted change goes the same way: stored with SetHelpValues, written to
 * the style sheet in the small sizes, then shown by ReloadPage, which navigates and refreshes the
 * pane. The sheet is built from Settings.Help, so values have to be stored before the file is
 * written. Buttons and keys arrive through kCommands, fields being left through HelpWindowProc. A
 * HelpWindowState on ShowHelpWindow's stack holds the browser pointer, which is released once, by
 * CloseHelp or after the modal loop.
 */
#include "accessories/help_window.h"

#include <iterator>
#include <vector>

#include "accessories/browser_host.h"
#include "base/paths.h"
#include "base/program_start.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/screen_color.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace HelpWindowId;

void (*g_browserRecorder)(const std::string&, const std::string&) = nullptr;

// A colour slot: its field, its button and its setting.
struct ColorSlot {
    int field, button;
    // Points to the member of HelpKeys, so the same code reads and writes whichever colour the
    // slot stands for.
    std::string HelpKeys::* setting;
};
constexpr ColorSlot kSlots[] = {
    {TextColor, TextColorPick, &HelpKeys::TextColor},
    {BGColor, BGColorPick, &HelpKeys::BGColor},
    {LinkColor, LinkColorPick, &HelpKeys::LinkColor},
    {SCRBARColor, SCRBARColorPick, &HelpKeys::SCRBARColor},
    {TOPBARColor, TOPBARColorPick, &HelpKeys::TOPBARColor},
};

struct HelpWindowState {
    HWND window = nullptr;
    IDispatch* browser = nullptr;
    bool closing = false;  // fields are no longer checked once the window ends
};

// Valid once the window has its state attached; WM_INITDIALOG takes the state from lParam instead.
HelpWindowState& StateOf(HWND dlg) { return *WindowState<HelpWindowState>(dlg); }

// The order must follow the members of HelpStyleValues: all are strings, so two swapped here would
// still compile and give the page wrong colours.
HelpStyleValues StyleValues(const HelpKeys& help) {
    return {help.TextColor, help.BGColor, help.LinkColor, help.SCRBARColor, help.TOPBARColor, help.FontSize};
}

// The recorder is told before the browser is checked, so calls are recorded even when no browser
// could be bound. The method name is narrowed character by character, which suits plain ASCII
// names such as NAVIGATE.
void CallBrowser(HelpWindowState& s, const wchar_t* method, const std::string& argument, bool withArgument) {
    if (g_browserRecorder) {
        std::string name;
        for (const wchar_t* c = method; *c; ++c) name += static_cast<char>(*c);
        g_browserRecorder(name, argument);
    }
    if (!s.browser) return;
    VARIANT arg = TextArgument(argument);
    CallByName(s.browser, method, DISPATCH_METHOD, withArgument ? std::span<const VARIANT>(&arg, 1) : std::span<const VARIANT>{});
    // The argument is built on each call, with or without use for it, and is freed here after the
    // call has returned.
    VariantClear(&arg);
}

void Navigate(HelpWindowState& s) { CallBrowser(s, L"NAVIGATE", AppPaths.HelpIndexPath, true); }

// The small sheet, with the font size as the field holds it, and the page shown again.
void ReloadPage(HelpWindowState& s, DWORD pauseBeforeMs = 0) {
    HelpKeys help = Settings.Help;
    // A size typed but not yet left is taken too, so changing a colour also stores the font size
    // now in the field. The field's own text is tidied in CheckFontSize.
    help.FontSize = TidyHelpFontSize(ControlText(s.window, FontSize));
    SetHelpValues(help);
    WriteHelpStyleFile(HelpSizeSet::Small);
    Sleep(pauseBeforeMs);
    Navigate(s);
    // The page is given time to start loading before REFRESH, which makes the browser fetch the
    // rewritten sheet instead of showing a cached one.
    Sleep(100);
    CallBrowser(s, L"REFRESH", "", false);
    Sleep(100);
}

void ShowValues(HWND dlg) {
    for (const ColorSlot& slot : kSlots) SetDlgItemTextA(dlg, slot.field, (Settings.Help.*slot.setting).c_str());
    SetDlgItemTextA(dlg, FontSize, Settings.Help.FontSize.c_str());
}

// Finds a slot by its field or its button, or returns null for any other control. A caller that
// means just the field has to compare the id again, as HelpWindowProc does.
const ColorSlot* SlotOf(int id) {
    for (const ColorSlot& slot : kSlots)
        if (slot.field == id || slot.button == id) return &slot;
    return nullptr;
}

// A colour field being left: a code of colour-code characters is tidied and taken; anything else
// is refused and the field keeps the focus.
void CheckColorField(HWND dlg, const ColorSlot& slot) {
    HelpWindowState& s = StateOf(dlg);
    if (s.closing) return;
    const std::optional<std::string> code = CheckedColorCode(ControlText(dlg, slot.field));
    if (!code) {
        ShowMessage(IncorrectColorCodeText, MB_OK, ProgramTitle, dlg);
        // The setting is untouched at this point, so the page keeps the last accepted colour while
        // the user corrects the field.
        SetFocus(GetDlgItem(dlg, slot.field));
        return;
    }
    HelpKeys help = Settings.Help;
    help.*slot.setting = *code;
    SetHelpValues(help);
    SetDlgItemTextA(dlg, slot.field, (help.*slot.setting).c_str());
    ReloadPage(s);
}

void CheckFontSize(HWND dlg) {
    HelpWindowState& s = StateOf(dlg);
    if (s.closing) return;
    HelpKeys help = Settings.Help;
    help.FontSize = TidyHelpFontSize(ControlText(dlg, FontSize));
    SetHelpValues(help);
    SetDlgItemTextA(dlg, FontSize, help.FontSize.c_str());
    ReloadPage(s);
}

// The system colour dialog for one slot; tooltips are shown while it is open, whatever the
// user's setting, and the setting is put back afterwards.
void PickSlotColor(HWND dlg, const ColorSlot& slot) {
    HelpWindowState& s = StateOf(dlg);
    // The dialog starts from the stored colour, not from the text in the field.
    COLORREF color = HexToColor(Settings.Help.*slot.setting);
    const int tooltipsBefore = ShowToolTips;
    ShowToolTips = 1;
    const bool chosen = ChooseColorFrom(dlg, color);
    ShowToolTips = tooltipsBefore;
    if (!chosen) return;
    HelpKeys help = Settings.Help;
    help.*slot.setting = ColorToHex(color);
    SetHelpValues(help);
    SetDlgItemTextA(dlg, slot.field, (help.*slot.setting).c_str());
    ReloadPage(s);
}

// A command row runs a plain function that gets just the window, so the button id is built into
// the function as a template argument. The id must be in kSlots, since the result of SlotOf is
// used without a null check.
template <int Button>
void PickColorOf(HWND dlg) {
    PickSlotColor(dlg, *SlotOf(Button));
}

// Copies the five colours one by one and leaves the font size alone. All fields are filled before
// the single reload, so the page is redrawn once and not five times.
void DefaultColors(HWND dlg) {
    const HelpStyleValues d = DefaultHelpColors(Settings.Help.FontSize);
    HelpKeys help = Settings.Help;
    help.TextColor = d.TextColor;
    help.BGColor = d.BGColor;
    help.LinkColor = d.LinkColor;
    help.SCRBARColor = d.SCRBARColor;
    help.TOPBARColor = d.TOPBARColor;
    SetHelpValues(help);
    for (const ColorSlot& slot : kSlots) SetDlgItemTextA(dlg, slot.field, (help.*slot.setting).c_str());
    ReloadPage(StateOf(dlg), 500);
}

// The help in the user's own browser, with the large sizes it is read in there.
void PreviewHelp(HWND dlg, DWORD extraPauseMs) {
    // The large sheet stays on disk after a preview; the next ReloadPage writes the small one
    // again for the pane.
    WriteHelpStyleFile(HelpSizeSet::Large);
    Sleep(1000);
    StartProgram({.throughShell = true, .program = AppPaths.HelpIndexPath, .show = SW_SHOWNORMAL, .verb = "", .owner = dlg});
    Sleep(extraPauseMs);
}

void PreviewNow(HWND dlg) { PreviewHelp(dlg, 0); }
void PreviewFromKey(HWND dlg) { PreviewHelp(dlg, 100); }

void ScreenColor(HWND dlg) { OfferColorUnderCursor(dlg, ProgramTitle); }

void CloseHelp(HWND dlg) {
    HelpWindowState& s = StateOf(dlg);
    // Set before the window goes: closing takes the focus from a field, and the resulting
    // EN_KILLFOCUS would otherwise check it and might show a message.
    s.closing = true;
    if (s.browser) s.browser->Release();
    // Cleared so that ShowHelpWindow does not release the browser a second time.
    s.browser = nullptr;
    CloseWindowFromTable(dlg, 0);
}

// Takes F2 and IDOK without effect. Enter in a dialog without a default button arrives as IDOK.
void Nothing(HWND) {}

constexpr CommandRow kCommands[] = {
    {.id = Done, .run = CloseHelp},
    {.id = CmdClose, .run = CloseHelp},
    {.id = Default, .run = DefaultColors},
    {.id = Preview, .run = PreviewNow},
    {.id = CmdHelp, .key = VK_F1, .run = PreviewFromKey},
    {.id = CmdScreenColor, .key = VK_F11, .run = ScreenColor},
    {.id = 1002, .key = VK_F2, .run = Nothing},
    {.id = IDOK, .run = Nothing},
    {.id = TextColorPick, .run = PickColorOf<TextColorPick>},
    {.id = BGColorPick, .run = PickColorOf<BGColorPick>},
    {.id = LinkColorPick, .run = PickColorOf<LinkColorPick>},
    {.id = SCRBARColorPick, .run = PickColorOf<SCRBARColorPick>},
    {.id = TOPBARColorPick, .run = PickColorOf<TOPBARColorPick>},
};

// The pane's caption is the browser's ProgID: an AtlAxWin window creates the control named by its
// window text. In the right column a field and its button together are as wide as the label above:
// 909 + 80 + 1 + 24 = 1014 = 909 + 105.
std::vector<ControlRow> HelpControls() {
    using K = ControlKind;
    constexpr DWORD field = ES_RIGHT | ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    std::vector<ControlRow> rows = {
        {Pane, K::Other, BrowserProgId.c_str(), 10, 10, 890, 665, WS_BORDER, 0, false, "AtlAxWin", WS_EX_STATICEDGE},
        {8801, K::Label, "Text Color:", 909, 80, 105, 20, SS_CENTER},
        {TextColor, K::Edit, "", 909, 100, 80, 24, field},
        {TextColorPick, K::Button, "", 990, 100, 24, 24, 0, 103},
        {8802, K::Label, "Background:", 909, 140, 105, 20, SS_CENTER},
        {BGColor, K::Edit, "", 909, 160, 80, 24, field},
        {BGColorPick, K::Button, "", 990, 160, 24, 24, 0, 103},
        {8803, K::Label, "Links:", 909, 200, 105, 20, SS_CENTER},
        {LinkColor, K::Edit, "", 909, 220, 80, 24, field},
        {LinkColorPick, K::Button, "", 990, 220, 24, 24, 0, 103},
        {8804, K::Label, "Scroll bar:", 909, 260, 105, 20, SS_CENTER},
        {SCRBARColor, K::Edit, "", 909, 280, 80, 24, field},
        {SCRBARColorPick, K::Button, "", 990, 280, 24, 24, 0, 103},
        {8804, K::Label, "Title bar:", 909, 320, 105, 20, SS_CENTER},
        {TOPBARColor, K::Edit, "", 909, 340, 80, 24, field},
        {TOPBARColorPick, K::Button, "", 990, 340, 24, 24, 0, 103},
        {8806, K::Label, "Font size", 909, 394, 60, 20},
        {FontSize, K::Edit, "", 970, 390, 30, 24, field},
        {8806, K::Label, "Pt", 1005, 394, 20, 20},
        {Preview, K::Button, "Preview", 909, 430, 105, 24},
        {Default, K::Button, "Default", 909, 470, 105, 24},
        {Done, K::Button, "Done", 909, 510, 105, 24},
    };
    return rows;
}

void BuildHelpWindow(HWND dlg, HelpWindowState& s) {
    s.window = dlg;
    SetWindowIcon(dlg, 1024);
    const std::vector<ControlRow> rows = HelpControls();
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    CenterWindow(dlg, 0);
    ShowValues(dlg);
    // Written before the first navigation, so the page opens in the sizes that suit the pane.
    WriteHelpStyleFile(HelpSizeSet::Small);
    Sleep(500);
    HWND pane = GetDlgItem(dlg, Pane);
    // The help pages are the program's own: their script may run.
    s.browser = BindHostedBrowser(pane, false);
    Navigate(s);
    PumpMessages(5);
    SetFocus(pane);
}

INT_PTR CALLBACK HelpWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildHelpWindow(dlg, *reinterpret_cast<HelpWindowState*>(lParam));
        return FALSE;
    case WM_COMMAND:
        // Just fields losing the focus are handled here. SlotOf also matches the colour buttons,
        // hence the second comparison with the slot's field.
        if (HIWORD(wParam) != EN_KILLFOCUS) return FALSE;
        if (LOWORD(wParam) == FontSize) CheckFontSize(dlg);
        else if (const ColorSlot* slot = SlotOf(LOWORD(wParam)); slot && slot->field == LOWORD(wParam))
            CheckColorField(dlg, *slot);
        return TRUE;
    case WM_SYSCOMMAND:
        // Only closing: the window cannot be moved or minimised.
        if ((wParam & 0xFFF0) == SC_CLOSE) CloseHelp(dlg);
        // TRUE with a result of 0 tells the dialog manager that the command is dealt with, so its
        // default action does not follow. The mask above drops the low four bits, which Windows
        // uses internally.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
        return TRUE;
    }
    // The labels, 8801 to 8806, fall in the first id range and the edit fields, 8810 to 8815, in
    // the second.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{8800, 8808, LabelText, LabelBack}, {8809, 8816, 30, 31}});
    return FALSE;
}

}  // namespace

bool WriteHelpStyleFile(HelpSizeSet set) {
    return WriteFileReplacing(AppPaths.HelpStylePath, HelpStyleSheet(StyleValues(Settings.Help), set));
}

void ShowHelpWindow(HWND owner) {
    const WindowShape shape{{"Help Colors", 0, 0, 1024, 685, WS_POPUP | WS_CAPTION, 0}, HelpWindowProc, kCommands};
    HelpWindowState state;
    // Kept and put back, not simply cleared, in case a hosted browser was already active when this
    // window opened.
    const int hostedBefore = HostedBrowserActive;
    HostedBrowserActive = 1;
    RunModalWindow(owner, shape, state);
    HostedBrowserActive = hostedBefore;
    // Still set when the window ended by another way than CloseHelp.
    if (state.browser) state.browser->Release();
    WriteHelpStyleFile(HelpSizeSet::Large);
}

void SetHelpBrowserRecorder(void (*recorder)(const std::string&, const std::string&)) { g_browserRecorder = recorder; }
