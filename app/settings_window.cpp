/*
 * Shows the settings as a grid of questions and values, where a click on a value switches it and
 * takes effect at once. The window procedure passes grid clicks to ValueClicked, which reads the
 * current choices, changes one, stores them and then updates the parts of the main window that
 * depend on it. Buttons go through the command table, some of them to further dialogs whose
 * results are read back into the grid. Because changes are stored as they are made, the ways of
 * closing differ in the outcome flag and in the SaveSettings call, not in what Settings holds.
 */
#include "app/settings_window.h"

#include <algorithm>

#include "accessories/help_window.h"
#include "app/main_layout.h"
#include "app/main_state.h"
#include "app/settings_dialogs.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/select_program.h"
#include "base/settings.h"
#include "base/settings_choices.h"
#include "receive/sender_photo.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"

namespace {

using namespace SettingsWindowId;

struct SettingsWindowState {
    SettingsWindowOutcome outcome;
    HWND window = nullptr;
    HWND grid = nullptr;
    bool choosingViewer = false;  // the path field's focus opens no second Select Program
};

SettingsWindowState& StateOf(HWND dlg) { return *WindowState<SettingsWindowState>(dlg); }

void Show(HWND dlg, int id, bool visible) { ShowWindow(GetDlgItem(dlg, id), visible ? SW_SHOW : SW_HIDE); }

// Called after the steps that can change the size letter: filling the grid, a value click and the
// custom size dialog.
void ShowCustomSizeButton(HWND dlg) { Show(dlg, CustomSize, Settings.Options.OMSIZE == "Z"); }

void SetUpGrid(HWND g) {
    SendMessageA(g, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    SendMessageA(g, GM_USE_CURSOR, 21, 0);
    SendMessageA(g, GM_SET_BACK_COLOR, Settings.Colors.MainBkgColor, 0);
    // Rows of 37 pixels, lower when the grid's title row (as high as the others here) and the
    // twelve rows would not all fit.
    RECT client{};
    GetClientRect(g, &client);
    // The division counts the title row too: a client height of 465 with twelve rows gives 465 /
    // 13 = 35, so rows are 35 high; from 481 upwards the limit of 37 applies.
    SendMessageA(g, GM_SET_ROW_HEIGHT, std::min<LONG>(37, client.bottom / (SettingsRowCount + 1)), 0);
    SendMessageA(g, GM_SET_HEADER_FONT_SIZE, 1, 9);
    SendMessageA(g, GM_SET_HEADER_FONT_SIZE, 0, 9);
    GridSetColumns(g, {{0, ""}, {500, "Settings"}, {5, ""}, {115, "Click..."}});
    for (int column : {QuestionColumn, ValueColumn}) {
        GridSetColumnFont(g, column, column, "Arial", 9);
        SendMessageA(g, GM_SET_COLUMN_VALIGN, static_cast<WPARAM>(column), 6);
    }
    SendMessageA(g, GM_SET_COLUMN_ALIGN, ValueColumn, 6);
}

// BuildSettingsGrid: a window-size letter of no size becomes "B" first.
void FillGrid(HWND g) {
    // The corrected letter is stored back before the rows are filled, so the grid and the settings
    // agree from the start.
    SettingsChoices choices = CurrentSettingsChoices();
    choices.OMSIZE = KnownWindowSizeLetter(choices.OMSIZE);
    SetSettingsChoices(choices);
    for (int row = 1; row <= SettingsRowCount; ++row) {
        GridSetText(g, QuestionColumn, row, SettingsQuestion(row));
        GridSetText(g, ValueColumn, row, SettingsValueText(row, choices));
        for (int column : {QuestionColumn, ValueColumn}) {
            // The colour message acts on the selected cell, so the selection has to move first.
            // Rows 2, 4, 6 and so on get the stripe.
            SendMessageA(g, GM_SELECT_CELL, static_cast<WPARAM>(column), row);
            SendMessageA(g, GM_SET_CELL_BACK_COLOR, row % 2 == 0 ? StripeColor : Settings.Colors.MainBkgColor, 0);
        }
    }
    SendMessageA(g, GM_REDRAW, 0, 0);
}

// Row 6: the main window's clock shows the time again at its next tick.
void RedrawMainClock() {
    MainWindowState* main = MainWindow ? WindowState<MainWindowState>(MainWindow) : nullptr;
    if (main && main->clock) main->clock->refresh = 1;
}

// Row 11: the main window's photo box, or the picture in its place, and the Default Photo button.
void ShowSenderPhotoChoice(HWND dlg) {
    // The option is stored the negative way round: 0 means photos are shown.
    const bool photos = Settings.Options.DoNotShowPhoto == 0;
    if (MainWindow) {
        Show(MainWindow, MainId::PhotoBox, photos);
        Show(MainWindow, MainId::DogPicture, !photos);
    }
    Show(dlg, DefaultPhoto, photos);
    if (photos) {
        SenderPhoto.PhotoResetRequest = 1;
        ResetSenderPhoto();
        SenderPhoto.PhotoBoxSender.clear();
    }
    if (MainWindow) RedrawWindow(MainWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    Sleep(100);
}

// SettingsGridClick: a click on a value switches its option to the next value.
void ValueClicked(HWND dlg, int row) {
    SettingsWindowState& s = StateOf(dlg);
    // Row 0 is the title row, so a click on it changes nothing.
    if (row < 1 || row > SettingsRowCount) return;
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
    SettingsChoices choices = CurrentSettingsChoices();
    // The switch starts from the text now in the cell, updates choices and returns the next text.
    // The cell must therefore be kept in step with the settings, as OpenCustomSize does.
    const std::string shown = SwitchSettingsChoice(row, GridGetText(s.grid, ValueColumn, row), choices);
    SetSettingsChoices(choices);
    GridSetText(s.grid, ValueColumn, row, shown);
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
    // These run after SetSettingsChoices because they depend on the stored options:
    // ShowSenderPhotoChoice, for one, reads DoNotShowPhoto again.
    switch (row) {
    case SettingsRow::MenuSide: LayoutMainWindow(1); break;
    case SettingsRow::Clock: RedrawMainClock(); break;
    case SettingsRow::SenderPhoto: ShowSenderPhotoChoice(dlg); break;
    }
    ShowCustomSizeButton(dlg);
}

// ChooseGraphicsViewer: Select Program until a viewer is chosen, and again after its list changed.
void ChooseGraphicsViewer(HWND dlg) {
    SettingsWindowState& s = StateOf(dlg);
    if (s.choosingViewer) return;
    // Raised before the dialog opens, because focus on the path field calls this function again
    // through WM_COMMAND.
    s.choosingViewer = true;
    // The focus comes back to the button, not to the field that would open the dialog again.
    SetFocus(GetDlgItem(dlg, ViewerButton));
    for (;;) {
        const SelectProgramOutcome chosen = ShowSelectProgram(dlg);
        // The loop ends when the path field holds text and the last run reported no change. With a
        // viewer present but the list changed, Select Program opens once more.
        if (ansi::Trim(ControlText(dlg, ViewerPath)).empty()) {
            ShowMessage("Select a graphics program, please.", MB_OK | MB_ICONEXCLAMATION, ProgramTitle, dlg);
            continue;
        }
        if (!chosen.SelectProgramChanged) break;
    }
    s.choosingViewer = false;
}

void LeaveForRules(HWND dlg) {
    // Set before closing, since ShowSettingsWindow returns the outcome when the modal run ends;
    // opening the rules is left to its caller.
    StateOf(dlg).outcome.OpenRulesAfterSettings = 1;
    SaveSettings();
    CloseWindowFromTable(dlg, 1);
}

void LeaveDone(HWND dlg) {
    StateOf(dlg).outcome.OpenRulesAfterSettings = 0;
    SaveSettings();
    CloseWindowFromTable(dlg, 1);
}

// Esc: the changes stay in Settings and are written at shut-down.
void CloseUnsaved(HWND dlg) {
    StateOf(dlg).outcome.OpenRulesAfterSettings = 0;
    CloseWindowFromTable(dlg, 0);
}

void OpenHelpColors(HWND dlg) { ShowHelpWindow(dlg); }
void OpenDefaultPhoto(HWND dlg) { ShowSelectDefaultPhoto(dlg); }

void OpenCustomSize(HWND dlg) {
    ShowCustomWindowSize(dlg);
    // The dialog writes to the settings directly, so the cell text is read back from there. After
    // a cancel the same text goes in again.
    const SettingsWindowState& s = StateOf(dlg);
    GridSetText(s.grid, ValueColumn, SettingsRow::WindowSize,
                SettingsValueText(SettingsRow::WindowSize, CurrentSettingsChoices()));
    SendMessageA(s.grid, GM_REDRAW, 0, 0);
    ShowCustomSizeButton(dlg);
}

constexpr CommandRow kCommands[] = {
    {.id = Done, .run = LeaveDone},
    {.id = Rules, .run = LeaveForRules},
    {.id = InfoColors, .run = OpenHelpColors},
    {.id = DefaultPhoto, .run = OpenDefaultPhoto},
    {.id = CustomSize, .run = OpenCustomSize},
    {.id = ViewerButton, .run = ChooseGraphicsViewer},
    {.id = CmdClose, .run = CloseUnsaved},
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

void BuildSettingsWindow(HWND dlg, SettingsWindowState& s) {
    s.window = dlg;
    // INFO Colors is shown if the help index file exists. Without it, Default Photo moves left
    // from 250 to 130 to close the gap.
    const bool infoColors = FileExists(AppPaths.HelpIndexPath);
    const bool photos = Settings.Options.DoNotShowPhoto == 0;
    const ControlRow controls[] = {
        {Grid, ControlKind::Grid, "3, 12", 10, 10, 610, 465},
        {CustomSize, ControlKind::Button, "?", 624, 328, 16, 24, 0, 0, true},
        {ViewerLabel, ControlKind::Label, "Graphics Viewer", 10, 480, 120, 24, SS_CENTERIMAGE},
        {ViewerPath, ControlKind::Edit, Settings.Graphics.ImageViewerPath.c_str(), 140, 480, 400, 24,
         ES_READONLY | ES_AUTOHSCROLL},
        {ViewerButton, ControlKind::Button, "..", 541, 480, 20, 20},
        {Rules, ControlKind::Button, "Message Rules", 10, 511, 120, 24},
        {InfoColors, ControlKind::Button, "INFO Colors", 130, 511, 120, 24, 0, 0, !infoColors},
        {DefaultPhoto, ControlKind::Button, "Default Photo", infoColors ? 250 : 130, 511, 120, 24, 0, 0, !photos},
        {Done, ControlKind::DefaultButton, "Done", 570, 511, 60, 24},
    };
    AddControls(dlg, controls);
    s.grid = GetDlgItem(dlg, Grid);
    SetUpGrid(s.grid);
    FillGrid(s.grid);
    ShowCustomSizeButton(dlg);
    CenterWindow(dlg, 0);
    // The target is the middle of Done: 570 + 60 / 2 = 600 and 511 + 24 / 2 = 523. This follows
    // the centring, which moves the window.
    MoveCursorToButton(dlg, 600, 523, 0);
    // Focus starts on Done and not on the path field, where it would open Select Program at once.
    SetFocus(GetDlgItem(dlg, Done));
}

INT_PTR CALLBACK SettingsWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildSettingsWindow(dlg, *reinterpret_cast<SettingsWindowState*>(lParam));
        return FALSE;
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        if (static_cast<int>(wParam) != Grid || !record || record->controlId != Grid) return FALSE;
        if (record->code == GN_CLICK && record->column == ValueColumn) ValueClicked(dlg, record->row);
        else if (record->code == GN_PAINT_DONE) GridFillAroundCells(record, Settings.Colors.MainBkgColor);
        return FALSE;
    }
    case WM_COMMAND:
        // The read-only path field works like a button: gaining the focus opens the viewer choice.
        // Other commands get FALSE here and are left to kCommands.
        if (LOWORD(wParam) == ViewerPath && HIWORD(wParam) == EN_SETFOCUS) {
            ChooseGraphicsViewer(dlg);
            return TRUE;
        }
        return FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{ViewerLabel, ViewerLabel, LabelText, LabelBack},
                                   {Grid, Grid, FieldText, FieldBack},
                                   {ViewerPath, ViewerPath, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

// The state stays on this stack frame while the modal loop runs, so the references from StateOf
// hold until the outcome is copied.
SettingsWindowOutcome ShowSettingsWindow(HWND owner, const SettingsWindowRequest&) {
    const WindowShape shape{{"", 0, 0, 640, 550, WS_POPUP | DS_MODALFRAME | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE},
                            SettingsWindowProc, kCommands};
    SettingsWindowState state;
    RunModalWindow(owner, shape, state);
    return state.outcome;
}
