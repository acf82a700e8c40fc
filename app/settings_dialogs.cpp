/*
 * Runs two modal dialogs that change settings or a picture file and report back whether they did.
 * Each entry point keeps a state object on its stack and hands it to RunModalWindow with a window
 * procedure and a command table. The procedure builds the controls at WM_INITDIALOG and answers
 * colour messages, while button clicks go through the table to handlers that fetch the same state.
 * A handler checks its input, then stores or writes, and sets the outcome flag after that, so a
 * refusal leaves the flag as it was.
 */
#include "app/settings_dialogs.h"

#include <string>

#include "base/file_pick.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/settings_choices.h"
#include "contacts/default_photo.h"
#include "receive/sender_photo.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"

namespace {

// ---- Custom Window Size ----

struct CustomSizeState {
    // Stays 0 unless Done stores a size. The two measures below are filled at WM_INITDIALOG and
    // are the limits Done checks against.
    CustomWindowSizeOutcome outcome;
    int workspaceWidth = 0, workspaceHeight = 0;
};

// CustomWindowSizeDone: a size larger than the workspace is named and nothing is stored.
void CustomWindowSizeDone(HWND dlg) {
    using namespace CustomWindowSizeId;
    CustomSizeState& s = *WindowState<CustomSizeState>(dlg);
    const std::string width = ControlText(dlg, CustomWidth), height = ControlText(dlg, CustomHeight);
    // The check returns the message to show, or an empty string when the size is acceptable. After
    // a refusal the dialog stays open with the typed text, ready to be corrected.
    const std::string refusal =
        CustomSizeCheckText(SizeFieldValue(width), SizeFieldValue(height), s.workspaceWidth, s.workspaceHeight);
    if (!refusal.empty()) {
        ShowMessage(refusal, MB_OK | MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    SetCustomWindowSize(LeadingRoundedNumber(width), LeadingRoundedNumber(height));
    s.outcome.CustomSizeStored = 1;
    CloseWindowFromTable(dlg, 1);
}

// Clicks reach their handlers through this table, which is why CustomSizeProc has no WM_COMMAND
// case.
constexpr CommandRow kCustomSizeCommands[] = {
    {.id = CustomWindowSizeId::Done, .run = CustomWindowSizeDone},
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

void BuildCustomSize(HWND dlg, CustomSizeState& s) {
    using namespace CustomWindowSizeId;
    RECT work{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    s.workspaceWidth = work.right - work.left;
    // The height of a menu bar is taken off as well: a work area from 0 to 1040 with a 20-pixel
    // menu leaves 1020.
    s.workspaceHeight = work.bottom - work.top - GetSystemMetrics(SM_CYMENU);
    // A size not chosen yet starts as the whole workspace.
    const int width = Settings.Options.OMSIZEWIDTH ? Settings.Options.OMSIZEWIDTH : s.workspaceWidth;
    const int height = Settings.Options.OMSIZEHEIGHT ? Settings.Options.OMSIZEHEIGHT : s.workspaceHeight;
    // These strings are named locals because the rows below take c_str() pointers into them, which
    // must stay valid until AddControls has run.
    const std::string workspaceWidth = WorkspaceSizeText(s.workspaceWidth);
    const std::string workspaceHeight = WorkspaceSizeText(s.workspaceHeight);
    const std::string customWidth = std::to_string(width), customHeight = std::to_string(height);
    const ControlRow controls[] = {
        {WorkspaceWidthLabel, ControlKind::Label, "Workspace width:", 10, 10, 60, 10},
        {WorkspaceWidth, ControlKind::Label, workspaceWidth.c_str(), 70, 10, 45, 10, SS_RIGHT},
        {WorkspaceHeightLabel, ControlKind::Label, "Workspace height:", 10, 25, 60, 10},
        {WorkspaceHeight, ControlKind::Label, workspaceHeight.c_str(), 70, 25, 45, 10, SS_RIGHT},
        {CustomWidthLabel, ControlKind::Label, "Custom width:", 10, 40, 68, 10},
        {CustomWidth, ControlKind::Edit, customWidth.c_str(), 80, 40, 25, 12, ES_AUTOHSCROLL | WS_TABSTOP},
        {CustomHeightLabel, ControlKind::Label, "Custom height:", 10, 55, 68, 10},
        {CustomHeight, ControlKind::Edit, customHeight.c_str(), 80, 55, 25, 12, ES_AUTOHSCROLL | WS_TABSTOP},
        {Done, ControlKind::DefaultButton, "Done", 75, 73, 35, 12},
    };
    AddControls(dlg, controls);
    CenterWindow(dlg, 1);
    SetFocus(GetDlgItem(dlg, CustomWidth));
}

INT_PTR CALLBACK CustomSizeProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    using namespace CustomWindowSizeId;
    if (msg == WM_INITDIALOG) {
        BuildCustomSize(dlg, *reinterpret_cast<CustomSizeState*>(lParam));
        // FALSE tells the dialog manager to leave the focus on the width field, where
        // BuildCustomSize put it.
        return FALSE;
    }
    // The id pairs are the ends of a range: 8930 to 8935 get label colours, 8936 and 8937 field
    // colours. Renumbering must keep labels and fields in separate unbroken runs.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{WorkspaceWidthLabel, CustomHeightLabel, LabelText, LabelBack},
                                   {CustomWidth, CustomHeight, FieldText, FieldBack}});
    return FALSE;
}

// ---- Select Default Photo ----

struct DefaultPhotoState {
    SelectDefaultPhotoOutcome outcome;
};

// The length is passed explicitly, since picture data can contain zero bytes that would end a
// plain C string early.
std::string BuiltInPhotoBytes() {
    return std::string(reinterpret_cast<const char*>(BuiltInDefaultPhoto), BuiltInDefaultPhotoSize);
}

// The main window's photo box shows the default photo file again, read afresh.
void ShowDefaultPhotoInMainWindow() {
    // The request is raised before the reset call, so it is already set when that runs; the
    // recorded sender is cleared last.
    SenderPhoto.PhotoResetRequest = 1;
    ResetSenderPhoto();
    SenderPhoto.PhotoBoxSender.clear();
}

void ReportUnwritten(HWND dlg) {
    ShowMessage("The default photo could not be written to\r\n" + AppPaths.NoPhotoPicturePath, MB_OK | MB_ICONEXCLAMATION,
                ProgramTitle, dlg);
}

// ChooseDefaultPhoto: the chosen picture's bytes are read before the default photo is replaced
// through a temporary file, so that choosing the default photo itself keeps it whole.
void ChooseDefaultPhoto(HWND dlg) {
    DefaultPhotoState& s = *WindowState<DefaultPhotoState>(dlg);
    const std::string original = AppPaths.PhotoFolder + OriginalDefaultPhotoName;
    // Written before the picker opens in the same folder, so the built-in picture is there to be
    // picked. An existing copy is left alone.
    if (!FileExists(original)) WriteFileReplacing(original, BuiltInPhotoBytes());
    const FilePicked picked = PickFile(dlg, {AppPaths.PhotoFolder, ".jpg"});
    if (!picked.selected || picked.path.empty()) return;
    SetDlgItemTextA(dlg, DefaultPhotoId::Path, picked.path.c_str());
    // GetPictureSize works on a copy of the path because it can empty it; an empty path afterwards
    // is its sign of failure.
    std::string path = picked.path, width, height;
    int64_t fileSize = 0;
    GetPictureSize(path, width, height, fileSize);
    if (path.empty()) return;  // gone: the reader has said so
    const std::string refusal = DefaultPhotoSizeText(width, height);
    if (!refusal.empty()) {
        ShowMessage(refusal, MB_OK | MB_ICONINFORMATION, ProgramTitle, dlg);
        return;
    }
    std::string bytes;
    // If the read fails, the || stops before the write, so the current default photo is not
    // replaced by missing data.
    if (!ReadWholeFile(path, bytes) || !WriteFileReplacing(AppPaths.NoPhotoPicturePath, bytes)) {
        ReportUnwritten(dlg);
        return;
    }
    // Set once the file is in place. The dialog stays open for another choice, and a later
    // cancelled or refused one does not take the flag back.
    s.outcome.DefaultPhotoChanged = 1;
    ShowDefaultPhotoInMainWindow();
}

// DefaultPhotoDefault: the built-in picture again, then the dialog closes.
void DefaultPhotoDefault(HWND dlg) {
    DefaultPhotoState& s = *WindowState<DefaultPhotoState>(dlg);
    if (!WriteDefaultPhoto()) {
        ReportUnwritten(dlg);
        return;
    }
    s.outcome.DefaultPhotoChanged = 1;
    ShowDefaultPhotoInMainWindow();
    CloseWindowFromTable(dlg, 1);
}

// A chosen photo is already in place.
void DefaultPhotoApply(HWND dlg) { CloseWindowFromTable(dlg, 1); }

constexpr CommandRow kDefaultPhotoCommands[] = {
    {.id = DefaultPhotoId::Choose, .run = ChooseDefaultPhoto},
    {.id = DefaultPhotoId::Default, .run = DefaultPhotoDefault},
    {.id = DefaultPhotoId::Apply, .run = DefaultPhotoApply},
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

constexpr ControlRow kDefaultPhotoControls[] = {
    {DefaultPhotoId::Label, ControlKind::Label, "Select a 90 x 90 pixels image:", 6, 10, 190, 10},
    {DefaultPhotoId::Path, ControlKind::Edit, "", 6, 20, 190, 12, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
    {DefaultPhotoId::Choose, ControlKind::Button, ". .", 202, 20, 12, 12},
    {DefaultPhotoId::Default, ControlKind::Button, "Default", 6, 65, 31, 13},
    {DefaultPhotoId::Apply, ControlKind::Button, "Apply", 183, 65, 31, 13},
};

INT_PTR CALLBACK DefaultPhotoProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        AddControls(dlg, kDefaultPhotoControls);
        CenterWindow(dlg, 1);
        SetFocus(GetDlgItem(dlg, DefaultPhotoId::Path));
        return FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{DefaultPhotoId::Label, DefaultPhotoId::Label, LabelText, LabelBack},
                                   {DefaultPhotoId::Path, DefaultPhotoId::Path, FieldText, FieldBack}});
    return FALSE;
}

}  // namespace

CustomWindowSizeOutcome ShowCustomWindowSize(HWND owner, const CustomWindowSizeRequest&) {
    const WindowShape shape{{"Custom Window Size", 0, 0, 120, 90, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, true},
                            CustomSizeProc, kCustomSizeCommands};
    CustomSizeState state;
    RunModalWindow(owner, shape, state);
    return state.outcome;
}

// The state lives on this stack frame for the whole modal run, so the handlers can use it until
// the outcome is copied out. Closing without a change returns 0.
SelectDefaultPhotoOutcome ShowSelectDefaultPhoto(HWND owner, const SelectDefaultPhotoRequest&) {
    const WindowShape shape{{" Select Default Photo...", 0, 0, 220, 85, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                            DefaultPhotoProc, kDefaultPhotoCommands};
    DefaultPhotoState state;
    RunModalWindow(owner, shape, state);
    return state.outcome;
}
