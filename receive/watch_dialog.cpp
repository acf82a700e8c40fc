/*
 * Shows the modal Watch dialog and returns what the user entered and whether Start was chosen.
 * ShowWatchDialog holds the state on its stack while the window runs; WM_INITDIALOG builds the
 * controls from it, and the handlers in kCommands read the controls and write the outcome before
 * they close the window. The rules for words and pause come from watch_rules, so the code here
 * only moves text between controls and fields.
 */
#include "receive/watch_dialog.h"

#include "base/file_pick.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace WatchDialogId;

// Same order as WatchDialogFields::words: index i here is word i there.
constexpr int kWordFields[3] = {Words1, Words2, Words3};

// Belongs to ShowWatchDialog and must outlive the window, because the handlers write the outcome
// into it through StateOf.
struct WatchDialogState {
    WatchDialogFields fields;  // what the dialog opened with
    WatchDialogOutcome outcome;
};

WatchDialogState& StateOf(HWND dlg) { return *WindowState<WatchDialogState>(dlg); }

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Ticks become 1 or 0, the values that WatchStartOptions tests. Texts are taken as typed, neither
// trimmed nor checked.
WatchDialogFields FieldsShown(HWND dlg) {
    WatchDialogFields f;
    for (int i = 0; i < 3; ++i) f.words[i] = ControlText(dlg, kWordFields[i]);
    f.anyText = Checked(dlg, AnyText) ? 1 : 0;
    f.doNotPopUp = Checked(dlg, DoNotPopUp) ? 1 : 0;
    f.pause = ControlText(dlg, Pause);
    f.sound = ControlText(dlg, Sound);
    return f;
}

// The controls are read while the window still exists, then it is closed. The fields returned are
// the settled ones: with ANY ticked and "bank" in a field, the outcome has no words.
void StartWatch(HWND dlg) {
    WatchDialogState& s = StateOf(dlg);
    s.outcome.fields = WatchStartOptions(FieldsShown(dlg));
    s.outcome.started = true;
    CloseWindowFromTable(dlg, 1);
}

// Serves both the Cancel button and CmdClose. Nothing is settled here: a pause of "0" comes back
// as "0", where Start would return "1".
void CancelWatch(HWND dlg) {
    WatchDialogState& s = StateOf(dlg);
    s.outcome.fields = FieldsShown(dlg);
    s.outcome.started = false;
    CloseWindowFromTable(dlg, 0);
}

// A command row's function gets only the window, so the field to clear is a template argument.
// Setting the text raises EN_CHANGE and thus WordChanged: ANY goes off if another word field still
// has text, and stays as it was if all are empty.
template <int Field>
void ClearWord(HWND dlg) {
    SetDlgItemTextA(dlg, Field, "");
}

// A pick that selects nothing empties the field. As the field is read-only, this is also how the
// user removes a sound.
void ChooseSound(HWND dlg) {
    const FilePicked picked = PickFile(dlg, {ControlText(dlg, Sound), ".mid.wav.mp3"});
    SetDlgItemTextA(dlg, Sound, picked.selected ? ansi::Lower(picked.path).c_str() : "");
}

// Both steps work on the text shown at that moment, so a typed value counts at once; text without
// a number counts as 0 and plus makes it "1".
void PausePlusOne(HWND dlg) { SetDlgItemTextA(dlg, Pause, WatchPausePlus(ControlText(dlg, Pause)).c_str()); }
void PauseMinusOne(HWND dlg) { SetDlgItemTextA(dlg, Pause, WatchPauseMinus(ControlText(dlg, Pause)).c_str()); }

// A word typed into any field means the words count: ANY goes off.
void WordChanged(HWND dlg) {
    // Looks at all three fields, not just the changed one. Blanks alone count as text here,
    // although WatchStartOptions later treats such a field as empty.
    for (int id : kWordFields)
        if (!ControlText(dlg, id).empty()) {
            CheckDlgButton(dlg, AnyText, BST_UNCHECKED);
            return;
        }
}

// Ties the ids of the buttons made in BuildWatchDialog to their handlers; a new button needs a row
// in both places.
constexpr CommandRow kCommands[] = {
    {.id = Start, .run = StartWatch},
    {.id = Cancel, .run = CancelWatch},
    {.id = CmdClose, .run = CancelWatch},
    {.id = Clear1, .run = ClearWord<Words1>},
    {.id = Clear2, .run = ClearWord<Words2>},
    {.id = Clear3, .run = ClearWord<Words3>},
    {.id = File, .run = ChooseSound},
    {.id = PausePlus, .run = PausePlusOne},
    {.id = PauseMinus, .run = PauseMinusOne},
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

constexpr DWORD kField = ES_AUTOHSCROLL | WS_TABSTOP;

void BuildWatchDialog(HWND dlg, const WatchDialogState& s) {
    const WatchDialogFields& f = s.fields;
    // The control rows keep bare pointers into these two strings, so they must be locals that live
    // until AddControls has run. A stored pause of "0" is shown as "3".
    const std::string sound = ansi::Lower(f.sound);
    const std::string pause = WatchOpeningPause(f.pause);
    // Some labels share an id, which works because no code here looks up a label by its id. The
    // ids still matter for the colours chosen in WatchDialogProc.
    const ControlRow controls[] = {
        {4301, ControlKind::Label, "From: or Subject: must contain these words:", 6, 0, 190, 10},
        {Words1, ControlKind::Edit, f.words[0].c_str(), 6, 10, 148, 13, kField},
        {Clear1, ControlKind::Button, "Clear", 154, 10, 31, 13},
        {4302, ControlKind::Label, "Or :", 6, 25, 40, 10},
        {Words2, ControlKind::Edit, f.words[1].c_str(), 6, 35, 148, 13, kField},
        {Clear2, ControlKind::Button, "Clear", 154, 35, 31, 13},
        {4303, ControlKind::Label, "Or :", 6, 50, 40, 10},
        {Words3, ControlKind::Edit, f.words[2].c_str(), 6, 60, 148, 13, kField},
        {Clear3, ControlKind::Button, "Clear", 154, 60, 31, 13},
        {4305, ControlKind::Label, "Warn when ANY message arrives.", 6, 73, 170, 10},
        {AnyText, ControlKind::CheckBox, "", 176, 73, 10, 10},
        {4302, ControlKind::Label, "If found then play this WAV, MIDI or MP3 file:", 6, 86, 180, 10},
        {Sound, ControlKind::Edit, sound.c_str(), 6, 96, 148, 13, ES_AUTOHSCROLL | ES_READONLY | ES_LOWERCASE},
        {File, ControlKind::Button, "File", 154, 96, 31, 13},
        {4307, ControlKind::Label, "Do not pop-up when new message arrives.", 6, 110, 170, 10},
        {DoNotPopUp, ControlKind::CheckBox, "", 176, 110, 10, 10},
        {4301, ControlKind::Label, "Pause:", 60, 130, 26, 10},
        {Pause, ControlKind::Edit, pause.c_str(), 86, 126, 20, 12, kField},
        {PausePlus, ControlKind::Button, "", 106, 124, 10, 10, 0, 164},
        {PauseMinus, ControlKind::Button, "", 106, 134, 10, 10, 0, 163},
        {4301, ControlKind::Label, "minutes.", 120, 130, 28, 10},
        {Cancel, ControlKind::Button, "Cancel", 6, 130, 31, 13},
        {Start, ControlKind::DefaultButton, "Start", 154, 130, 31, 13},
    };
    AddControls(dlg, controls, XPPlaceHCenter | XPPlaceVCenter);
    // Entry 3 exists only with at least four fonts in the table; with fewer, the fields keep the
    // font they have.
    if (FontTable.size() > 3)
        for (int id : {Words1, Words2, Words3, Pause, Sound})
            SendDlgItemMessageA(dlg, id, WM_SETFONT, reinterpret_cast<WPARAM>(FontTable[3]), FALSE);
    // Only the value 1 ticks a box; every other value leaves it clear. The boxes must exist first,
    // so this follows AddControls.
    CheckDlgButton(dlg, AnyText, f.anyText == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, DoNotPopUp, f.doNotPopUp == 1 ? BST_CHECKED : BST_UNCHECKED);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 169, 136, 1);
    SetFocus(GetDlgItem(dlg, Words1));
}

INT_PTR CALLBACK WatchDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildWatchDialog(dlg, *reinterpret_cast<WatchDialogState*>(lParam));
        // FALSE keeps the focus that BuildWatchDialog gave to the first word field; TRUE would let
        // the dialog manager set its own default.
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The high word separates a text change from other notices of the same control. Changes to
        // Pause or Sound do not affect ANY.
        if (HIWORD(wParam) == EN_CHANGE && (id == Words1 || id == Words2 || id == Words3)) {
            WordChanged(dlg);
            return TRUE;
        }
        return FALSE;
    }
    }
    // The first pair spans ids 4301 to 4308, which takes in the labels, both check boxes and the
    // sound field; the second spans 4311 to 4314, the words and the pause. Renumbering a control
    // can move it to other colours.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{4301, 4308, LabelText, LabelBack}, {Words1, Pause, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

WatchDialogOutcome ShowWatchDialog(HWND owner, const WatchDialogRequest& request) {
    const WindowShape shape{{"Watch", 0, 0, 191, 150, WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                             WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                            WatchDialogProc, kCommands};
    WatchDialogState state;
    state.fields = request.fields;
    // Filled in advance, so a window that ends without Start or Cancel still returns the opening
    // fields, with started false.
    state.outcome.fields = request.fields;
    RunModalWindow(owner, shape, state);
    return state.outcome;
}
