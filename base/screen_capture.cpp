/*
 * Captures a window of the program to a bitmap and hands it to an outside picture viewer. With one
 * kind of viewer a dialog first asks for folder, name, number and size; its OK hides the dialog,
 * brings the target to the front, copies the screen and has the viewer convert the bitmap to a
 * JPEG. With another viewer the bitmap is simply made and opened. The pixels come from the screen,
 * not from the window, so the order of hiding, raising, repainting and waiting matters. Waits go
 * through a replaceable clock.
 */
#include "base/screen_capture.h"
#include "base/capture_texts.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/program_start.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/sound.h"
#include "text/text_util.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

using namespace ScreenCaptureId;

namespace {

// The compose window's editor keeps the focus through a capture of that window.
constexpr int ComposeEditorId = 4900;

// "Preserve aspect ratio" is not stored: on for every run.
bool KeepAspectRatio = true;

unsigned SystemTicks() { return GetTickCount(); }
int SystemSecondOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}
void SystemWait(unsigned ms) { Sleep(ms); }
constexpr CaptureClock SystemClock{SystemTicks, SystemSecondOfDay, SystemWait};
// The clock in use, never null: SetCaptureClock puts the system's back when given null. It keeps
// just the pointer, so a clock set there must outlive its use.
const CaptureClock* Clock = &SystemClock;

void Wait(unsigned ms) { Clock->wait(ms); }

void SetTopmost(HWND window, bool on) {
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Does nothing when the target has no control with the editor's id, so it can be called for other
// windows too.
void FocusComposeEditor(HWND target) {
    if (HWND editor = GetDlgItem(target, ComposeEditorId)) SetFocus(editor);
}

void ReportFailure(const std::string& path, DWORD error) {
    ShowMessage("Error: " + ansi::NumberText(error) + "\r\n" + path, MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
}

// The screen's pixels under the rectangle as a 32-bit bitmap's rows, bottom row first.
bool CopyScreen(const RECT& r, std::string& pixels) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the rows run from the bottom up, the order a BMP file uses, so
    // SaveWindowBitmap can append them unchanged.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (picture && bits) {
        HGDIOBJ old = SelectObject(memory, picture);
        copied = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY) != 0;
        // GDI may hold drawing calls back in a batch; the pixels are read directly from memory
        // below, so the copy must be finished first.
        GdiFlush();
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back before DeleteObject.
        SelectObject(memory, old);
        // At 4 bytes a pixel a row is a multiple of 4 bytes long and needs no padding: 3 by 2
        // pixels take 3 * 4 * 2 = 24 bytes.
        if (copied) pixels.assign(static_cast<const char*>(bits), static_cast<size_t>(width) * 4 * height);
    }
    if (picture) DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied;
}

}  // namespace

void SetCaptureClock(const CaptureClock* clock) { Clock = clock ? clock : &SystemClock; }

// Gives 1 when the file was written, else 0. A missing window or rectangle gives 0 silently; a
// failed copy or write is reported to the user first, so callers need no message of their own.
int SaveWindowBitmap(HWND window, const std::string& path) {
    RECT r;
    if (!window || !IsWindow(window) || !GetWindowRect(window, &r)) return 0;
    std::string pixels;
    if (!CopyScreen(r, pixels)) {
        ReportFailure(path, GetLastError());
        return 0;
    }
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), r.right - r.left, r.bottom - r.top, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40);
    // 14 + 40 = 54 bytes stand before the pixels. A window of 100 by 50 gives 20000 bytes of
    // pixels and a file of 20054.
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof info;
    BITMAPFILEHEADER head{0x4D42, static_cast<DWORD>(offset + pixels.size()), 0, 0, offset};
    std::string file(reinterpret_cast<const char*>(&head), sizeof head);
    file.append(reinterpret_cast<const char*>(&info), sizeof info);
    file += pixels;
    if (!WriteFileReplacing(path, file)) {
        ReportFailure(path, GetLastError());
        return 0;
    }
    return 1;
}

namespace {

// What one run of the dialog remembers: the window to capture, where the mouse was before the
// dialog moved it, and the last number, where -1 means that none is left.
struct CaptureState {
    HWND target = nullptr;
    POINT cursorAtOpen{};
    int number = 0;  // NextCaptureNumber's last answer
};

CaptureState& StateOf(HWND dlg) { return *WindowState<CaptureState>(dlg); }

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Pairs each size or mode button with its stored letter. CheckedOption and CheckOption both walk
// this table, so a new option needs one row here to work in both directions.
constexpr struct {
    int radio;
    char option;
} kOptionRadios[] = {
    {Full, CaptureOption::Full},       {ThreeQuarters, CaptureOption::ThreeQuarters},
    {Half, CaptureOption::Half},       {Quarter, CaptureOption::Quarter},
    {Percent, CaptureOption::Percent}, {Size, CaptureOption::Size},
    {Clipboard, CaptureOption::Clipboard}, {ViewerOnly, CaptureOption::ViewerOnly},
};

char CheckedOption(HWND dlg) {
    for (const auto& r : kOptionRadios)
        if (Checked(dlg, r.radio)) return r.option;
    // Reached when no button is checked; the full size is then taken.
    return CaptureOption::Full;
}

void CheckOption(HWND dlg, char option) {
    // Sets every button, not just the chosen one, because CheckDlgButton does not clear the others
    // of a group.
    for (const auto& r : kOptionRadios) CheckDlgButton(dlg, r.radio, r.option == option ? BST_CHECKED : BST_UNCHECKED);
}

// NextCaptureName: the number box from the folder, the name and Add number.
void ShowNextNumber(HWND dlg) {
    // Works from the current controls, so it must run again after a change of folder, name or
    // check box. The number is kept for ChoiceOf and its text shown in the box that JpegPathOf
    // reads.
    CaptureState& state = StateOf(dlg);
    state.number = NextCaptureNumber(Checked(dlg, AddNumber), ControlText(dlg, FolderBox), ControlText(dlg, FileBox),
                                     [](const std::string& path) { return FileExists(path); });
    SetDlgItemTextA(dlg, NumberBox, CaptureNumberText(state.number).c_str());
}

// A snapshot of the controls. numberLeft comes from the last ShowNextNumber, so that call has to
// come first when the name may have changed.
CaptureChoice ChoiceOf(HWND dlg) {
    CaptureChoice c;
    c.name = ControlText(dlg, FileBox);
    c.addNumber = Checked(dlg, AddNumber);
    c.numberLeft = StateOf(dlg).number != -1;
    c.option = CheckedOption(dlg);
    c.percent = ControlText(dlg, PercentBox);
    c.width = ControlText(dlg, WidthBox);
    c.height = ControlText(dlg, HeightBox);
    c.keepAspect = Checked(dlg, KeepAspect);
    return c;
}

// The aspect choice goes to KeepAspectRatio and lasts as long as the program runs; the rest goes
// to the settings, with the name cut to its base and the numbers trimmed.
void StoreValues(HWND dlg) {
    const CaptureChoice c = ChoiceOf(dlg);
    KeepAspectRatio = c.keepAspect;
    SetScreenCaptureValues({ControlText(dlg, FolderBox), CaptureBaseName(c.name), c.addNumber ? 1 : 0,
                            ansi::Trim(c.percent), ansi::Trim(c.width), ansi::Trim(c.height), std::string(1, c.option)});
}

// The number is taken as the box shows it, so the path is right only after ShowNextNumber has run
// for the present folder and name.
std::string JpegPathOf(HWND dlg) {
    return CaptureJpegPath(ControlText(dlg, FolderBox), CaptureBaseName(ControlText(dlg, FileBox)),
                           Checked(dlg, AddNumber) ? ControlText(dlg, NumberBox) : "");
}

bool Start(bool throughShell, const std::string& program, const std::string& parameters, int show) {
    return StartProgram({throughShell, program, parameters, show});
}

// No window is copied here: the viewer is started once to paste the clipboard into the JPEG and
// again to show that file. The second between the starts is a fixed wait for the file, with no
// check that it exists.
void SaveClipboard(HWND dlg) {
    StoreValues(dlg);
    const std::string viewer = Settings.Graphics.ImageViewerPath, jpeg = JpegPathOf(dlg);
    Start(true, viewer, ClipboardPasteParameters(jpeg), SW_SHOWMAXIMIZED);
    Wait(1000);
    Start(true, viewer, PathParameter(jpeg), SW_SHOWMAXIMIZED);
    Wait(1000);
    CloseWindowFromTable(dlg, 1);
}

void WaitForJpeg(const std::string& jpeg) {
    // Two measures of time go to CaptureWaitOver: elapsed ticks and the second of the day. The
    // unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32.
    const unsigned start = Clock->ticks();
    const int startSecond = Clock->secondOfDay();
    while (!CaptureWaitOver(FileExists(jpeg), Clock->ticks() - start, startSecond, Clock->secondOfDay())) {
        // Messages are handled between two looks at the file, so the program's windows do not
        // freeze during the wait.
        PumpMessages(10);
        Wait(10);
    }
}

// The whole capture after OK. Choices and paths are read first, then the target is raised and
// repainted, copied to the bitmap, converted, and the result shown. Each way out takes the
// target's topmost state off and closes the dialog with 1.
void Capture(HWND dlg) {
    StoreValues(dlg);
    const CaptureState state = StateOf(dlg);
    const CaptureChoice choice = ChoiceOf(dlg);
    const std::string jpeg = JpegPathOf(dlg), bitmap = AppPaths.TempBitmapPath;
    const std::string viewer = ShortPathName(Settings.Graphics.ImageViewerPath);
    HWND target = state.target;
    FocusComposeEditor(target);
    // The copy takes whatever the screen shows, so the dialog must be gone from above the target.
    ShowWindow(dlg, SW_HIDE);
    // Topmost on and then off brings the target in front of other windows without leaving it
    // pinned there.
    SetTopmost(target, true);
    Wait(100);
    SetTopmost(target, false);
    Wait(100);
    // RDW_UPDATENOW paints before the call returns, so the area the dialog covered is drawn again,
    // child windows included, before the copy.
    RedrawWindow(target, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Wait(100);
    FocusComposeEditor(target);
    // In this mode the user captures from within the viewer, so it is started visibly and no file
    // is made or deleted.
    if (choice.option == CaptureOption::ViewerOnly) {
        SetTopmost(target, false);
        Start(false, viewer, "", SW_SHOWNORMAL);
        Wait(1000);
        CloseWindowFromTable(dlg, 1);
        return;
    }
    // WaitForJpeg looks just for the file's existence; a JPEG left under the same name, as happens
    // without Add number, would end the wait at once.
    DeleteFileA(jpeg.c_str());
    PlayEventSound("Click");
    // A bitmap that could not be written (the user was told) is not converted: the viewer would
    // take the last capture's om.bmp for this one.
    if (!SaveWindowBitmap(target, bitmap)) {
        SetTopmost(target, false);
        CloseWindowFromTable(dlg, 1);
        return;
    }
    Wait(1000);
    // The viewer runs hidden for the conversion, which goes on by itself after the start; hence
    // the fixed two seconds and then the wait for the file.
    Start(false, viewer, ConversionParameters(bitmap, choice, jpeg), SW_HIDE);
    Wait(2000);
    WaitForJpeg(jpeg);
    SetTopmost(target, false);
    Wait(100);
    FocusComposeEditor(target);
    // Shows the finished JPEG. The path is quoted because it may hold blanks.
    Start(false, viewer, "\"" + jpeg + "\"", SW_SHOWNORMAL);
    Wait(500);
    // Undoes the mouse move made when the dialog opened.
    SetCursorPos(state.cursorAtOpen.x, state.cursorAtOpen.y);
    CloseWindowFromTable(dlg, 1);
}

// The Enter key can press OK while the file box still has the focus, so its leaving step may not
// have run. The name is therefore cut and the number worked out again here, before ChoiceOf reads
// them.
void OkClicked(HWND dlg) {
    SetDlgItemTextA(dlg, FileBox, CaptureBaseName(ControlText(dlg, FileBox)).c_str());
    ShowNextNumber(dlg);
    const CaptureChoice choice = ChoiceOf(dlg);
    const std::string problem = CaptureChoiceProblem(choice);
    // An empty text means the choice is usable. Otherwise the dialog stays open with its values,
    // so the user can correct them.
    if (!problem.empty()) {
        ShowMessage(problem, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    if (choice.option == CaptureOption::Clipboard) SaveClipboard(dlg);
    else Capture(dlg);
}

// Cancel still stores the entered values for next time, unlike Escape below, which drops them.
void CancelClicked(HWND dlg) {
    StoreValues(dlg);
    CloseWindowFromTable(dlg, 0);
}

void EscapePressed(HWND dlg) { CloseWindowFromTable(dlg, 0); }

void ChooseSaveFolder(HWND dlg) {
    const std::string folder =
        ChooseFolder(dlg, "Select folder to store the screen capture.", ControlText(dlg, FolderBox));
    // No folder chosen: the box and the number stay as they are.
    if (folder.empty()) return;
    SetDlgItemTextA(dlg, FolderBox, folder.c_str());
    ShowNextNumber(dlg);
}

void ViewCaptures(HWND dlg) { PickFile(dlg, {ControlText(dlg, FolderBox), ".jpg", 1}); }

void NoCaptureHere(HWND dlg) {
    ShowMessage("\tUnfortunately a screen capture\r\n\tof this window can't be done... :-)\r\n\r\n"
                "\tSelect the 'Only start IView' option,\r\n\tpress the C key on your keyboard\r\n"
                "\tand capture the window with Ctrl + F11",
                MB_ICONEXCLAMATION, ProgramTitle, dlg);
}

// Links control and command ids to the functions above. A click on Add number goes straight to
// ShowNextNumber, so the number box follows the check box. F10 brings a notice instead of a
// capture of this dialog.
constexpr CommandRow kCommands[] = {
    {.id = Ok, .run = OkClicked},
    {.id = Cancel, .run = CancelClicked},
    {.id = CmdClose, .run = EscapePressed},
    {.id = CmdScreenCapture, .key = VK_F10, .run = NoCaptureHere},
    {.id = FolderButton, .run = ChooseSaveFolder},
    {.id = View, .run = ViewCaptures},
    {.id = AddNumber, .run = ShowNextNumber},
};

constexpr DWORD Radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// ES_NUMBER stops other characters from being typed, but not from being pasted, so the texts are
// still just texts when ChoiceOf reads them.
constexpr DWORD NumberField = ES_NUMBER | ES_AUTOHSCROLL;
constexpr DWORD ReadOnlyField = ES_READONLY | ES_AUTOHSCROLL;

// The option buttons are spread over several rows but belong together: WS_GROUP stands on the
// first of them and next on Cancel, which ends the group. The columns after the text are left,
// top, width and height.
constexpr ControlRow kControls[] = {
    {FolderLabel, ControlKind::Label, "Save to folder", 10, 12, 100, 18},
    {FolderBox, ControlKind::Edit, "", 115, 10, 250, 22, ReadOnlyField | WS_TABSTOP},
    {FolderButton, ControlKind::Button, "..", 370, 10, 36, 22},
    {FileLabel, ControlKind::Label, "File name", 10, 42, 100, 18},
    {FileBox, ControlKind::Edit, "", 115, 40, 250, 22, ES_AUTOHSCROLL | WS_TABSTOP},
    {NumberLabel, ControlKind::Label, "Add number", 10, 72, 100, 18},
    {AddNumber, ControlKind::CheckBox, "", 115, 70, 20, 20},
    {NextLabel, ControlKind::Label, "Next number...", 10, 102, 100, 18},
    {NumberBox, ControlKind::Edit, "", 115, 100, 120, 22, ReadOnlyField},
    {View, ControlKind::Button, "View", 240, 100, 60, 22},
    {SizeLabel, ControlKind::Label, "Size", 10, 137, 100, 18},
    {Full, ControlKind::Other, "", 115, 136, 16, 18, Radio | WS_GROUP, 0, false, "BUTTON"},
    {FullLabel, ControlKind::Label, "100%", 133, 137, 45, 18},
    {ThreeQuarters, ControlKind::Other, "", 185, 136, 16, 18, Radio, 0, false, "BUTTON"},
    {ThreeQuartersLabel, ControlKind::Label, "75%", 203, 137, 45, 18},
    {Half, ControlKind::Other, "", 255, 136, 16, 18, Radio, 0, false, "BUTTON"},
    {HalfLabel, ControlKind::Label, "50%", 273, 137, 45, 18},
    {Quarter, ControlKind::Other, "", 325, 136, 16, 18, Radio, 0, false, "BUTTON"},
    {QuarterLabel, ControlKind::Label, "25%", 343, 137, 45, 18},
    {CustomLabel, ControlKind::Label, "Custom", 10, 167, 100, 18},
    {Percent, ControlKind::Other, "", 115, 166, 16, 18, Radio, 0, false, "BUTTON"},
    {PercentLabel, ControlKind::Label, "Percentage", 133, 167, 80, 18},
    {PercentBox, ControlKind::Edit, "", 215, 164, 50, 22, NumberField | WS_TABSTOP},
    {PercentSign, ControlKind::Label, "%", 270, 167, 20, 18},
    {CustomSizeLabel, ControlKind::Label, "Custom size", 10, 197, 100, 18},
    {Size, ControlKind::Other, "", 115, 196, 16, 18, Radio, 0, false, "BUTTON"},
    {WidthLabel, ControlKind::Label, "Width: ", 133, 197, 45, 18},
    {WidthBox, ControlKind::Edit, "", 180, 194, 50, 22, NumberField | WS_TABSTOP},
    {WidthPx, ControlKind::Label, "px", 233, 197, 20, 18},
    {HeightLabel, ControlKind::Label, "Height: ", 258, 197, 50, 18},
    {HeightBox, ControlKind::Edit, "", 310, 194, 50, 22, NumberField | WS_TABSTOP},
    {HeightPx, ControlKind::Label, "px", 363, 197, 20, 18},
    {KeepAspect, ControlKind::CheckBox, "", 133, 222, 18, 20},
    {KeepAspectLabel, ControlKind::Label, "Preserve aspect ratio", 153, 224, 200, 18},
    {ClipboardLabel, ControlKind::Label, "Save Clipboard", 10, 255, 100, 18},
    {Clipboard, ControlKind::Other, "", 115, 254, 16, 18, Radio, 0, false, "BUTTON"},
    {ClipboardNote, ControlKind::Label, "(FIRST press PrtScn to capture any screen.)", 133, 255, 285, 18},
    {ViewerOnlyLabel, ControlKind::Label, "Only start IView", 10, 285, 100, 18},
    {ViewerOnly, ControlKind::Other, "", 115, 284, 16, 18, Radio, 0, false, "BUTTON"},
    {ViewerOnlyNote, ControlKind::Label, "(Click OK and press 'C' to Capture other screen.)", 133, 285, 285, 18},
    {Cancel, ControlKind::Button, "Cancel", 120, 322, 80, 26, WS_GROUP},
    {Ok, ControlKind::DefaultButton, "OK", 220, 322, 80, 26},
};

void Fill(HWND dlg) {
    const SaveKeys& save = Settings.Save;
    // A stored folder that has since gone is replaced by the root of drive C.
    const std::string folder = FolderExists(save.LastScreenCapFolder) ? save.LastScreenCapFolder : "C:\\";
    SetDlgItemTextA(dlg, FolderBox, folder.c_str());
    SetDlgItemTextA(dlg, FileBox, CaptureBaseName(save.LastScreenCapFile).c_str());
    CheckDlgButton(dlg, AddNumber, save.ScreenCapNumberCheck == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dlg, PercentBox, save.ScreenCapCustPercent.c_str());
    SetDlgItemTextA(dlg, WidthBox, save.ScreenCapCustWidth.c_str());
    SetDlgItemTextA(dlg, HeightBox, save.ScreenCapCustHeight.c_str());
    CheckDlgButton(dlg, KeepAspect, KeepAspectRatio ? BST_CHECKED : BST_UNCHECKED);
    CheckOption(dlg, CaptureOptionOf(save.ScreenCapOption));
    // Comes last because the number depends on the folder, name and check box filled in above.
    ShowNextNumber(dlg);
}

// Handles the set-up, the colors and two focus notices; button clicks are left to kCommands.
INT_PTR CALLBACK CaptureProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{FolderBox, HeightBox, FieldText, FieldBack}, {FolderLabel, ViewerOnlyLabel, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG: {
        auto& state = *reinterpret_cast<CaptureState*>(lParam);
        AddControls(dlg, kControls);
        Fill(dlg);
        CenterWindow(dlg, 0);
        // Must be read before the next line moves the mouse, or Capture would put it back on the
        // OK button.
        GetCursorPos(&state.cursorAtOpen);
        // The middle of OK: 220 + 80 / 2 = 260 across and 322 + 26 / 2 = 335 down.
        MoveCursorToButton(dlg, 260, 335, 0);
        SetFocus(GetDlgItem(dlg, Ok));
        // FALSE keeps the focus just set on OK; TRUE would let Windows choose the control.
        return FALSE;
    }
    case WM_COMMAND:
        // The folder box is only chosen, never typed in; the name is cut as the user leaves it.
        if (LOWORD(wParam) == FolderBox && HIWORD(wParam) == EN_SETFOCUS) {
            // The focus leaves the box before the chooser opens. Otherwise it would return there
            // when the chooser closes, and this notice would open the chooser again.
            SetFocus(GetDlgItem(dlg, FolderButton));
            ChooseSaveFolder(dlg);
            return TRUE;
        }
        if (LOWORD(wParam) == FileBox && HIWORD(wParam) == EN_KILLFOCUS) {
            const std::string name = CaptureBaseName(ControlText(dlg, FileBox));
            // The text is set again only when cutting changed it.
            if (name != ControlText(dlg, FileBox)) SetDlgItemTextA(dlg, FileBox, name.c_str());
            ShowNextNumber(dlg);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void RunCaptureDialog(HWND target) {
    const WindowShape shape{{"", 0, 0, 420, 360, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE},
                            CaptureProc, kCommands};
    // Just the target is known yet; the mouse position and the number are filled in while the
    // dialog is set up.
    CaptureState state{target};
    // Closing the dialog activates the target, whose own focus memory may name another control.
    if (RunModalWindow(target, shape, state) == 1) FocusComposeEditor(target);
}

}  // namespace

// Entry point, with three outcomes: a message when the viewer's file does not exist, the dialog
// for a viewer it can steer, or a direct capture opened in another viewer.
void ShowScreenCapture(HWND window) {
    const std::string viewer = Settings.Graphics.ImageViewerPath;
    if (!FileExists(viewer)) {
        ShowMessage("Screen capture program is not installed...", MB_ICONEXCLAMATION, ProgramTitle, window);
        return;
    }
    // Compared in lower case and anywhere in the path, so "C:\Tools\I_View32.exe" leads to the
    // dialog.
    if (ansi::Lower(viewer).find("view32.exe") != std::string::npos) {
        RunCaptureDialog(window);
        return;
    }
    // Here the window stays topmost during the copy, with a short wait for the screen to settle,
    // and is released whether or not the bitmap was saved.
    SetTopmost(window, true);
    Wait(100);
    const int saved = SaveWindowBitmap(window, AppPaths.TempBitmapPath);
    SetTopmost(window, false);
    Wait(100);
    // An old bitmap is not opened in place of one that could not be written.
    if (!saved) return;
    Start(true, viewer, PathParameter(AppPaths.TempBitmapPath), SW_SHOWMAXIMIZED);
    Wait(1000);
}
