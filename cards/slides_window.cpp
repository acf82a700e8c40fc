/*
 * Runs a modal dialog that edits the slide list on disk. The list boxes are a view of that file:
 * an edit changes the file first, then the lists are refilled or emptied to match, so a row number
 * serves as the slide's index. The preview follows the row clicked or the slide just added. The
 * window's state is a local of the opening function, reached through the window handle, and the
 * slide count goes back through a pointer in it.
 */
#include "cards/slides_window.h"

#include <string>
#include <vector>

#include "base/paths.h"
#include "base/picture_size.h"
#include "base/settings.h"
#include "cards/slides.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace SlidesId;

constexpr int WindowWidth = 300;  // dialog units
constexpr int PreviewLeft = 10, PreviewTop = 135, PreviewWidth = 280;

struct SlidesState {
    HFONT titleFont = nullptr;
    SIZE previewLimit{};  // dialog units: the pane as built, never grown past
    SlideSelectionOutcome* outcome = nullptr;
};

SlidesState& StateOf(HWND dlg) { return *WindowState<SlidesState>(dlg); }

// The taller window leaves the preview 312 - 145 = 167 units, the lower one 270 - 145 = 125.
int WindowHeight() { return ScreenMetrics.ScreenWidth >= 1024 ? 312 : 270; }

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

// Refills the three lists from the file; a missing file leaves them as they are.
void LoadSlideList(HWND dlg) {
    // Because of this early return, removing the last slide and resetting have to empty the lists
    // themselves.
    if (GetFileAttributesA(AppPaths.SlideListPath.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    for (int id : {Paths, Widths, Heights}) SendMessageA(Item(dlg, id), LB_RESETCONTENT, 0, 0);
    for (const std::string& path : ReadSlides()) {
        // The size is taken with a copy, so the path added to the list below is the one read from
        // the file.
        std::string measured = path, width, height;
        int64_t size = 0;
        GetPictureSize(measured, width, height, size);
        SendMessageA(Item(dlg, Paths), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
        SendMessageA(Item(dlg, Widths), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("w=" + width).c_str()));
        SendMessageA(Item(dlg, Heights), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("h=" + height).c_str()));
    }
}

// Pixels of this window's dialog units, as {x per 4 units, y per 8 units}.
SIZE BaseUnits(HWND dlg) {
    // MapDialogRect scales x by the base width over 4 and y by the base height over 8, so this
    // rectangle comes back as the base units themselves.
    RECT r{0, 0, 4, 8};
    MapDialogRect(dlg, &r);
    return {r.right, r.bottom};
}

// The pane takes the picture's size when it fits, its width with the limit's height when only
// the height is too large, and the whole limit at the left margin when the width is too large.
void ShowInPreview(HWND dlg, const std::string& path) {
    std::string measured = path, widthText, heightText;
    int64_t size = 0;
    GetPictureSize(measured, widthText, heightText, size);
    const SIZE base = BaseUnits(dlg);
    // From pixels to dialog units, rounded: with a base width of 6, a picture of 300 pixels is 200
    // units wide. A text that is no number counts as 0 and gives a pane without width.
    const int w = MulDiv(std::atoi(widthText.c_str()), 4, base.cx);
    const int h = MulDiv(std::atoi(heightText.c_str()), 8, base.cy);
    const SIZE limit = StateOf(dlg).previewLimit;
    RECT pane{};
    if (w <= limit.cx) {
        // A pane 200 units wide starts at (300 - 200) / 2 = 50.
        const int x = (WindowWidth - w) / 2;
        pane = {x, PreviewTop, x + w, PreviewTop + (h <= limit.cy ? h : limit.cy)};
    } else {
        pane = {PreviewLeft, PreviewTop, PreviewLeft + limit.cx, PreviewTop + limit.cy};
    }
    MapDialogRect(dlg, &pane);
    SetWindowPos(Item(dlg, Preview), nullptr, pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The pane has its new size by now even when the file is gone; the box is then given no new
    // picture.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) SetPictureBoxFile(Item(dlg, Preview), path);
}

// LB_GETCURSEL answers -1 when nothing is selected, which the callers test as a row below 0.
int SelectedRow(HWND dlg) { return static_cast<int>(SendMessageA(Item(dlg, Paths), LB_GETCURSEL, 0, 0)); }

// LB_SETCURSEL sends no LBN_SELCHANGE, so a selection made here does not reload the preview; row
// -1 clears the selection.
void SelectRow(HWND dlg, int row) { SendMessageA(Item(dlg, Paths), LB_SETCURSEL, row, 0); }

void AddPressed(HWND dlg) {
    const std::string chosen = ChoosePicture(dlg, Settings.Save.LastSlidesFolder);
    if (chosen.empty()) return;
    AddSlide(chosen);
    Settings.Save.LastSlidesFolder = chosen;
    LoadSlideList(dlg);
    // Read back from the file, so the preview gets the last path as it is stored, not as it was
    // chosen.
    const std::vector<std::string> slides = ReadSlides();
    if (!slides.empty()) ShowInPreview(dlg, slides.back());
}

// Exchanges the selected slide with its neighbour, step -1 being up and 1 down. At either end the
// file stays untouched. Refilling the lists loses the selection, so it is set again on the target
// row, and repeated presses carry the same slide along.
void Move(HWND dlg, int step) {
    const int row = SelectedRow(dlg);
    if (row < 0) return;
    const int rows = static_cast<int>(SendMessageA(Item(dlg, Paths), LB_GETCOUNT, 0, 0));
    const int target = row + step;
    if (target < 0 || target >= rows) {
        SelectRow(dlg, row);
        return;
    }
    SwapSlides(row, target);
    LoadSlideList(dlg);
    SelectRow(dlg, target);
}

void UpPressed(HWND dlg) { Move(dlg, -1); }
void DownPressed(HWND dlg) { Move(dlg, 1); }

// Leaves no row selected, so a second press does nothing until another slide is chosen. The row
// must be read before the lists are refilled, as that clears the selection.
void RemovePressed(HWND dlg) {
    const int row = SelectedRow(dlg);
    if (row < 0) return;
    RemoveSlide(row);
    LoadSlideList(dlg);
    // The last slide took the file with it: the lists show what is left, nothing.
    if (SlideCount() == 0)
        for (int id : {Paths, Widths, Heights}) SendMessageA(Item(dlg, id), LB_RESETCONTENT, 0, 0);
    SelectRow(dlg, -1);
}

void ResetPressed(HWND dlg) {
    if (ShowMessage("Are you sure...?", MB_YESNO | MB_ICONQUESTION, "RESET", dlg) != IDYES) return;
    DeleteSlideList();
    for (int id : {Paths, Widths, Heights}) SendMessageA(Item(dlg, id), LB_RESETCONTENT, 0, 0);
}

// Serves the Done button and the closing of the window alike: the edits are already in the file,
// so there is nothing to take back.
void DonePressed(HWND dlg) {
    SlidesState& s = StateOf(dlg);
    s.outcome->Slides = SlideCount();
    CloseWindowFromTable(dlg, 1);
}

constexpr CommandRow kCommands[] = {
    {.id = Reset, .tooltip = "Remove every slide", .run = ResetPressed},
    {.id = Up, .tooltip = "Move the selected slide up", .run = UpPressed},
    {.id = Down, .tooltip = "Move the selected slide down", .run = DownPressed},
    {.id = Add, .tooltip = "Add a picture", .run = AddPressed},
    {.id = Remove, .tooltip = "Remove the selected slide", .run = RemovePressed},
    {.id = Done, .run = DonePressed},
    {.id = CmdClose, .run = DonePressed},
};

// LBS_SORT is left out on purpose of the row numbers: the rows must stay in file order, as a row
// is used as the slide's index and the three lists are read side by side.
constexpr DWORD ListStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

constexpr ControlRow kControls[] = {
    {Title, ControlKind::Label, "SELECT SLIDES", 100, 2, 100, 14, SS_CENTER | SS_NOPREFIX},
    {Reset, ControlKind::Button, "Reset", 10, 2, 30, 11},
    {Paths, ControlKind::Other, "", 10, 15, 185, 105, ListStyle, 0, false, "ListBox"},
    {Widths, ControlKind::Other, "", 195, 15, 40, 105, ListStyle, 0, false, "ListBox"},
    {Heights, ControlKind::Other, "", 235, 15, 40, 105, ListStyle, 0, false, "ListBox"},
    {Up, ControlKind::Button, "", 277, 15, 15, 12, 0, 129},
    {Down, ControlKind::Button, "", 277, 99, 15, 12, 0, 130},
    {Add, ControlKind::Button, "Add", 10, 115, 31, 13},
    {Remove, ControlKind::Button, "Remove", 135, 115, 31, 13},
    {Done, ControlKind::DefaultButton, "Done", 262, 115, 31, 13},
};

void Build(HWND dlg) {
    SlidesState& s = StateOf(dlg);
    SetWindowIcon(dlg, 1024);
    AddControls(dlg, kControls, XPPlaceHCenter | XPPlaceVCenter);
    // Set before anything is previewed, as ShowInPreview measures against it. The 145 is the
    // pane's top of 135 plus 10 units left free below it.
    s.previewLimit = {PreviewWidth, WindowHeight() - 145};
    // An arrow button shows a letter where its picture cannot be loaded.
    if (!SmallIcon(129)) SetDlgItemTextA(dlg, Up, "^");
    if (!SmallIcon(130)) SetDlgItemTextA(dlg, Down, "v");
    AddPictureBox(dlg, Preview, PreviewLeft, PreviewTop, s.previewLimit.cx, s.previewLimit.cy);
    // This font belongs to the window and is deleted in WM_DESTROY; the one from FontTable is
    // shared and is not deleted here.
    s.titleFont = CreateFontA(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    SendMessageA(Item(dlg, Title), WM_SETFONT, reinterpret_cast<WPARAM>(s.titleFont), FALSE);
    if (FontTable.size() > 3)
        for (int id : {Paths, Widths, Heights})
            SendMessageA(Item(dlg, id), WM_SETFONT, reinterpret_cast<WPARAM>(FontTable[3]), FALSE);
    // Only the path list takes clicks; the size lists only show.
    EnableWindow(Item(dlg, Widths), FALSE);
    EnableWindow(Item(dlg, Heights), FALSE);
    CenterWindow(dlg, 1);
    LoadSlideList(dlg);
    // The point is the middle of the Done button: 262 + 31 / 2 gives 277 and 115 + 13 / 2 gives
    // 121.
    MoveCursorToButton(dlg, 277, 121, 1);
}

INT_PTR CALLBACK SlidesProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{Title, Title, LabelText, LabelBack}, {Paths, Preview, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != Paths || HIWORD(wParam) != LBN_SELCHANGE) return FALSE;
        if (const int row = SelectedRow(dlg); row >= 0) {
            const std::vector<std::string> slides = ReadSlides();
            // The file is read anew at each click and may hold fewer slides than the lists show,
            // so the row is checked first.
            if (row < static_cast<int>(slides.size())) ShowInPreview(dlg, slides[row]);
        }
        return TRUE;
    case WM_DESTROY:
        // The state may be absent here, hence the pointer instead of StateOf. The handle is
        // cleared after the delete so that it cannot be deleted twice.
        if (SlidesState* s = WindowState<SlidesState>(dlg); s && s->titleFont) {
            DeleteObject(s->titleFont);
            s->titleFont = nullptr;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

SlideSelectionOutcome ShowSlideSelection(HWND owner, const SlideSelectionRequest&) {
    SlideSelectionOutcome outcome;
    SlidesState state;
    // The window keeps pointers to both locals, so they have to live until RunModalWindow returns.
    state.outcome = &outcome;
    const WindowShape shape{{"Select Slides", 0, 0, WindowWidth, WindowHeight(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_CLIENTEDGE, true},
                            SlidesProc, kCommands};
    RunModalWindow(owner, shape, state);
    // Covers a window that ended without DonePressed, which leaves the count at 0; for a list that
    // is really empty the answer is 0 again.
    if (outcome.Slides == 0) outcome.Slides = SlideCount();
    return outcome;
}
