/*
 * Lists a folder in the picker's grid, previews files in a browser pane beside it and hands files
 * to outside programs or page views. The functions share one FilePickerWindowState, whose window
 * handles must be set before the grid or the layout is touched. SetUpPickerGrid shapes the columns
 * and ends in FillPickerGrid, which loads the rows and starts the first preview. A preview is
 * written to a single work page on disk, which the pane's browser is then told to load. The pane
 * size recorded by PlaceLeftColumn decides how a picture is fitted, so layout comes before
 * preview.
 */
#include "accessories/picker_window.h"
#include "base/program_start.h"

#include <algorithm>

#include "accessories/browser_host.h"
#include "accessories/speed_read.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/shell.h"
#include "cards/greeting_card.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"

FilePickerState FilePicker;

namespace {

void (*g_browserRecorder)(const std::string&, const std::string&) = nullptr;
// Null until SetLetterPackagePageMaker is called; ShowLetterPackage does nothing while it is.
LetterPackagePageMaker g_packagePages = nullptr;

LRESULT Send(const FilePickerWindowState& st, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(st.grid, msg, wParam, lParam);
}

// Calls a browser method by its name through IDispatch. The recorder runs before the test for a
// browser, so calls are recorded even when none is bound. A name the object does not know ends the
// call silently.
void CallBrowser(FilePickerWindowState& st, const wchar_t* method, const std::string& argument, bool withArgument) {
    if (g_browserRecorder) {
        std::string name;
        // Narrowing each character by a cast is enough because the method names passed here are
        // plain ASCII.
        for (const wchar_t* c = method; *c; ++c) name += static_cast<char>(*c);
        g_browserRecorder(name, argument);
    }
    if (!st.browser) return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    if (FAILED(st.browser->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return;
    VARIANT arg;
    VariantInit(&arg);
    DISPPARAMS params{};
    if (withArgument) {
        // With -1 as length the count includes the closing null, so "abc" gives 4. If the
        // conversion fails, n is 0 and the one-character buffer yields an empty string.
        const int n = MultiByteToWideChar(CP_ACP, 0, argument.c_str(), -1, nullptr, 0);
        std::wstring wide(n > 0 ? n : 1, L'\0');
        MultiByteToWideChar(CP_ACP, 0, argument.c_str(), -1, wide.data(), n);
        arg.vt = VT_BSTR;
        arg.bstrVal = SysAllocString(wide.c_str());
        params.rgvarg = &arg;
        params.cArgs = 1;
    }
    st.browser->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    // Frees the string allocated above, which stays the caller's after Invoke. Without an argument
    // the variant is still empty and this does nothing.
    VariantClear(&arg);
}

// om.htm is on disk: the pane shows it.
void ShowWorkPage(FilePickerWindowState& st) {
    CallBrowser(st, L"NAVIGATE", AppPaths.WorkHtmlPath, true);
    // Each preview reuses the same path, so the refresh makes the browser read the new contents
    // instead of keeping the page it already shows.
    CallBrowser(st, L"REFRESH", "", false);
}

// The picture preview page for the file, written as om.htm; false when nothing was written.
bool WritePicturePage(FilePickerWindowState& st, const std::string& picture, bool isLogo) {
    std::string path = picture;
    // Null characters become blanks first, so that the trim can take padding of either kind off
    // the path.
    std::replace(path.begin(), path.end(), '\0', ' ');
    path = ansi::Trim(path);
    if (path.empty() || !FileExists(path)) return false;
    std::string width, height;
    int64_t bytes = 0;
    GetPictureSize(path, width, height, bytes);
    const SIZE pane = st.paneSize;
    // The sizes arrive as text; an empty one becomes 0 here. The pane size is that of the layout
    // last placed, so a layout change must come before this call.
    const PreviewFit fit = FitPicture(pane.cx, pane.cy, std::atoi(width.c_str()), std::atoi(height.c_str()));
    return WriteFileReplacing(AppPaths.WorkHtmlPath, PicturePreviewPage(path, fit, isLogo, st.outcome.Path));
}

}  // namespace

// Needs a window whose state is already attached, since the pointer is dereferenced untested.
FilePickerWindowState& PickerOf(HWND dlg) { return *WindowState<FilePickerWindowState>(dlg); }

// ---- The grid -----------------------------------------------------------------------------------

std::string RowName(const FilePickerWindowState& st, int row) {
    return ansi::Trim(GridGetText(st.grid, PickerCol::Name, row));
}

std::string RowPath(FilePickerWindowState& st, int row, bool lower) {
    // The missing backslash is added to the state's own folder, not to a copy, which is why the
    // state is not const here. An empty folder stays empty and the result is the bare name.
    if (!st.folder.empty() && st.folder.back() != '\\') st.folder += '\\';
    const std::string name = RowName(st, row);
    return st.folder + (lower ? ansi::Lower(name) : name);
}

// Grid row 1 goes to index 0, because row 0 is the heading. An empty folder still has one blank
// row, so it gives one entry of empty marks.
std::vector<MarkCells> ReadMarks(const FilePickerWindowState& st) {
    std::vector<MarkCells> marks(static_cast<size_t>(std::max(st.rowCount, 0)));
    for (int row = 1; row <= st.rowCount; ++row) {
        MarkCells& m = marks[static_cast<size_t>(row - 1)];
        m.Del = GridGetText(st.grid, PickerCol::Del, row);
        m.Copy = GridGetText(st.grid, PickerCol::Copy, row);
        m.Move = GridGetText(st.grid, PickerCol::Move, row);
    }
    return marks;
}

// The vector's length sets how many rows are written, so pass one taken from ReadMarks with no
// refill in between.
void WriteMarks(FilePickerWindowState& st, const std::vector<MarkCells>& marks) {
    for (int row = 1; row <= static_cast<int>(marks.size()); ++row) {
        const MarkCells& m = marks[static_cast<size_t>(row - 1)];
        GridSetText(st.grid, PickerCol::Del, row, m.Del);
        GridSetText(st.grid, PickerCol::Copy, row, m.Copy);
        GridSetText(st.grid, PickerCol::Move, row, m.Move);
    }
}

void RedrawGrid(const FilePickerWindowState& st) { Send(st, GM_REDRAW); }

void MakeCellCurrent(const FilePickerWindowState& st, int column, int row) {
    Send(st, GM_SET_FOCUS_CELL, column, row);
}

void SetUpPickerGrid(FilePickerWindowState& st) {
    const auto& colors = Settings.Colors;
    Send(st, GM_USE_CURSOR, 21);
    Send(st, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    // The same character as the '\xFF' that FillPickerGrid puts between the cells of a row; change
    // both together.
    Send(st, GM_SET_SEPARATOR, 255);
    Send(st, GM_SET_BACK_COLOR, colors.MainBkgColor);
    Send(st, GM_GRID_COLOR_1456, 4, colors.MainBorderColor);
    Send(st, GM_GRID_COLOR_1412, colors.MainBorderColor);
    Send(st, GM_GRID_COLOR_1418, RGB(255, 255, 255));
    Send(st, GM_GRID_COLOR_1426, StripeColorFor(colors.MainBkgColor));
    GridSetColumnFont(st.grid, 1, PickerCol::SortKey, "MS Sans Serif", 8, colors.MainColor);
    // A zoom setting below 100 is raised to 100, so the grid is not shown smaller than normal.
    Send(st, GM_SET_ZOOM, Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom);
    const bool manage = st.request.ManageMode == 1;
    // The manager's hidden S column gives its 15 to the name column: 0 + 276 and 15 + 261 both
    // make 276, so the total width is the same in both modes. The order must match PickerCol, with
    // column 0 first.
    GridSetColumns(st.grid, {{0, ""},
                             {40, "Del"},
                             {40, "Copy"},
                             {40, "Move"},
                             {manage ? 0 : 15, "S"},
                             {manage ? 276 : 261, "Sort by Extension"},
                             {75, "Pixels"},
                             {60, "KB"},
                             {0, ""}});
    Send(st, GM_SET_COLUMN_KIND, PickerCol::S, 1);
    for (int column = PickerCol::Del; column <= PickerCol::Move; ++column) Send(st, GM_SET_COLUMN_ALIGN, column, 6);
    Send(st, GM_SET_COLUMN_ALIGN, PickerCol::KB, 2);
    FillPickerGrid(st);
}

void FillPickerGrid(FilePickerWindowState& st) {
    // The flag and the heading go back together, because the new rows come in the order of the
    // fresh list.
    st.sortByExtension = false;
    GridSetText(st.grid, PickerCol::Name, 0, "Sort by Extension");
    GridResetRows(st.grid, 1);
    const std::vector<PickerEntry> entries =
        BuildSpeedReadFile(st.folder, st.outcome.Filter, ProgramFolder + "om_data\\");
    st.fileCount = static_cast<int>(entries.size());
    // The grid keeps one row even for an empty folder. With 5 files, 4 rows are added to the one
    // left by the reset; with none, rowCount is 1 and fileCount 0, so loops over files must use
    // fileCount.
    st.rowCount = std::max(st.fileCount, 1);
    if (st.fileCount > 1) Send(st, GM_ADD_ROWS, st.fileCount - 1);
    const std::string sep(1, '\xFF');
    for (int row = 1; row <= st.fileCount; ++row) {
        const PickerEntry& e = entries[static_cast<size_t>(row - 1)];
        // Cells fill from column 1. The four leading separators leave Del, Copy, Move and S empty,
        // which clears the marks and puts the name in column 5; the last separator leaves SortKey
        // empty.
        GridSetRowText(st.grid, row,
                       sep + sep + sep + sep + ansi::Trim(e.Name) + sep + ansi::Trim(e.Pixels) + sep + ansi::Trim(e.KB) + sep);
    }
    GridStripeRows(st.grid, PickerCol::KB, Settings.Colors.MainBkgColor, StripeColorFor(Settings.Colors.MainBkgColor));
    // Both pictures must exist before the previews below: WritePicturePage writes nothing for a
    // missing file, and the sound page refers to the second one.
    if (!FileExists(AppPaths.LogoPicturePath)) WriteLogoPicture();
    if (!FileExists(AppPaths.RecPicturePath)) WriteRecPicture();
    st.currentRow = 0;
    MakeCellCurrent(st, 0, 0);
    const std::string& wanted = st.request.HighlightName;
    if (!wanted.empty()) {
        for (int row = 1; row <= st.fileCount; ++row) {
            const std::string name = entries[static_cast<size_t>(row - 1)].Name;
            // The comparison is exact, letter case included, against the name as the folder gives
            // it.
            if (name != wanted) continue;
            MakeCellCurrent(st, PickerCol::Name, row);
            Send(st, GM_SCROLL_TO_ROW, 1, row);
            // Set before the preview because the logo page picks its hint from this path:
            // "c:\pics\" and "Tune.MID" give "c:\pics\tune.mid", which brings the hint to play.
            st.outcome.Path = st.folder + ansi::Lower(name);
            const bool picture = IsPreviewPicture(name);
            // Placed first, since the picture is fitted to the pane size set here: 210 x 157 for
            // Large, 210 x 50 for Small.
            PlaceLeftColumn(st, picture ? PaneLayout::Large : PaneLayout::Small);
            if (picture) PreviewPicture(st, st.outcome.Path);
            else PreviewLogo(st);
            break;
        }
    } else {
        PreviewLogo(st);
    }
    RedrawGrid(st);
    // Going topmost and straight back lifts the window above the other ordinary windows without
    // keeping it there.
    SetWindowPos(st.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(st.window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---- The left column ----------------------------------------------------------------------------

void PlaceLeftColumn(FilePickerWindowState& st, PaneLayout layout) {
    // Hidden records the small height of 50 too. In all three layouts the tree ends at 534: 205 +
    // 329, 100 + 434 and 40 + 494, so a change to one top needs a matching height.
    st.paneSize = {210, layout == PaneLayout::Large ? 157 : 50};
    switch (layout) {
    case PaneLayout::Large:
        MoveWindow(st.pane, 10, 40, 210, 157, TRUE);
        MoveWindow(st.tree, 10, 205, 210, 329, TRUE);
        break;
    case PaneLayout::Small:
        MoveWindow(st.pane, 10, 40, 210, 50, TRUE);
        MoveWindow(st.tree, 10, 100, 210, 434, TRUE);
        break;
    case PaneLayout::Hidden:
        MoveWindow(st.pane, 10, 40, 210, 50, TRUE);
        MoveWindow(st.tree, 10, 40, 210, 494, TRUE);
        ShowWindow(st.pane, SW_HIDE);
        st.paneHidden = true;
        // Leaves before the test below, which would show the pane again at once.
        return;
    }
    if (st.paneHidden) {
        ShowWindow(st.pane, SW_SHOW);
        st.paneHidden = false;
    }
}

namespace {

void SwitchLayout(FilePickerWindowState& st, PaneLayout layout) {
    // Holds drawing so the pane and the tree are not seen moving one after the other. It must be
    // turned on again on every way out, and what was missed is then painted by the RedrawWindow
    // call.
    SendMessageA(st.window, WM_SETREDRAW, FALSE, 0);
    PlaceLeftColumn(st, layout);
    SendMessageA(st.window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(st.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    st.paneSmall = layout == PaneLayout::Small;
}

}  // namespace

void SwitchToLarge(FilePickerWindowState& st) {
    if (st.paneSmall || st.paneHidden) SwitchLayout(st, PaneLayout::Large);
}

void SwitchToSmall(FilePickerWindowState& st) { SwitchLayout(st, PaneLayout::Small); }

// ---- Previews -----------------------------------------------------------------------------------

void PreviewPicture(FilePickerWindowState& st, const std::string& path) {
    // When the file is missing or the page cannot be written, the browser is not called and the
    // pane keeps what it showed.
    if (WritePicturePage(st, path, false)) ShowWorkPage(st);
}

void PreviewLogo(FilePickerWindowState& st) {
    if (WritePicturePage(st, AppPaths.LogoPicturePath, true)) ShowWorkPage(st);
}

// Cleans and checks the path as WritePicturePage does, but needs no measuring, since the sound
// page is not fitted to the pane.
void PreviewSound(FilePickerWindowState& st, const std::string& sound) {
    std::string path = sound;
    std::replace(path.begin(), path.end(), '\0', ' ');
    path = ansi::Trim(path);
    if (path.empty() || !FileExists(path)) return;
    if (WriteFileReplacing(AppPaths.WorkHtmlPath, SoundPreviewPage(path, AppPaths.RecPicturePath))) ShowWorkPage(st);
}

void BindPickerBrowser(FilePickerWindowState& st) {
    // The pane shows the user's own files: no script runs there.
    st.browser = BindHostedBrowser(st.pane, true);
}

void ReleasePickerBrowser(FilePickerWindowState& st) {
    if (st.browser) st.browser->Release();
    // Cleared so that a second release, or a late preview through CallBrowser, finds no browser
    // and does nothing.
    st.browser = nullptr;
}

void SetPickerBrowserRecorder(void (*recorder)(const std::string&, const std::string&)) { g_browserRecorder = recorder; }

// ---- Outside programs ---------------------------------------------------------------------------

std::string QuotedArgument(const std::string& text) {
    // A closing backslash doubled, so that it does not take the quote after it ("c:\\").
    return "\"" + text + (!text.empty() && text.back() == '\\' ? "\\" : "") + "\"";
}

void RunOutsideProgram(const std::string& program, const std::string& parameters, int show, bool wait) {
    ProgramStart start;
    start.program = program;
    start.parameters = parameters;
    start.show = show;
    start.waitUntilReady = wait;
    StartProgram(start);
}

std::string FolderWindowProgram() {
    char windows[MAX_PATH] = {};
    const UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
    // The call returns 0 on failure and the size needed when the buffer is too small, so only a
    // value between the two is a length. "C:\Windows" then gains its backslash before the program
    // name.
    std::string folder(windows, n > 0 && n < MAX_PATH ? n : 0);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "explorer.exe";
}

// The setting is trimmed before the test, and the trimmed path is returned. Callers must check for
// "" before starting anything; the user has been told by then.
std::string PictureViewerOrTell(HWND owner) {
    const std::string viewer = ansi::Trim(Settings.Graphics.ImageViewerPath);
    if (FileExists(viewer)) return viewer;
    ShowMessage("The picture viewer program was not found:\r\n\r\n" + viewer, MB_ICONEXCLAMATION, ProgramTitle, owner);
    return "";
}

// ---- Pages --------------------------------------------------------------------------------------

void SetLetterPackagePageMaker(LetterPackagePageMaker maker) { g_packagePages = maker; }

void ShowLetterPackage(HWND owner, const std::string& package) {
    if (!g_packagePages) return;
    const std::string page = g_packagePages(owner, package);
    // Marked as coming from outside, unlike the card page below, which the program writes itself.
    if (!page.empty()) ShowPageFile(owner, page, PageSource::Outside);
}

// The card passes from reading to writing through the card code's own state, not an argument, so
// the order is fixed. Stopping at the first failure keeps a page left from an earlier card from
// being shown for this one.
void ShowCardFile(HWND owner, const std::string& card) {
    if (!ReadCardFile(card)) return;
    if (!WriteCardPage(true)) return;
    ShowPageFile(owner, AppPaths.CardPagePath, PageSource::Program);
}
