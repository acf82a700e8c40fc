/*
 * Builds the file picker's window and routes its messages, while the work on files is done by the
 * functions its command table names. ShowFilePicker fills a state record from the request, runs
 * the window modally and returns the outcome left in that record. Build creates the controls and
 * then sets up the tree, the browser and the grid in that order. Tree and type-ahead events are
 * acted on only once the grid's handle is stored, because they can arrive while the window is
 * still being built.
 */
#include "accessories/file_picker.h"

#include <vector>

#include "accessories/browser_host.h"
#include "accessories/picker_commands.h"
#include "base/files.h"
#include "base/paths.h"
#include "ctlpack.h"
#include "toolkit/dialog.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"

namespace {

namespace Id = FilePickerId;

// The dialog manager can report the Enter key as IDOK, so that id runs the same handler as the row
// for VK_RETURN.
constexpr CommandRow kCommands[] = {
    {.id = Id::Jump, .tooltip = "Jump to folder", .run = JumpToUsedFolder},
    {.id = Id::Del, .tooltip = "Move selected file(s) to the recycle bin", .run = RecycleMarkedFiles},
    {.id = Id::Copy, .tooltip = "Copy selected file(s)", .run = CopyMarkedFiles},
    {.id = Id::Move, .tooltip = "Move selected file(s)", .run = MoveMarkedFiles},
    {.id = Id::Refresh, .tooltip = "Refresh the OM Speed-Read Database", .run = RefreshSpeedReadFile},
    {.id = Id::View, .tooltip = "View/Listen (Right-Click on File Name)", .run = ViewPickedFile},
    {.id = Id::Thumbs, .tooltip = "View files as Thumbnails", .run = ShowThumbnails},
    {.id = Id::Explore, .tooltip = "Use Explorer to select", .run = PickFileWithDialog},
    {.id = Id::Cancel, .tooltip = "Go back", .run = CancelFilePicker},
    {.id = Id::Select, .tooltip = "Select hi-lighted file", .run = SelectPickedFile},
    {.id = CmdClose, .key = VK_ESCAPE, .run = CancelFilePicker},
    {.id = CmdCloseEnter, .key = VK_RETURN, .run = ChooseWithEnter},
    {.id = IDOK, .run = ChooseWithEnter},
    {.id = Id::DeleteKey, .key = VK_DELETE, .run = ToggleDelMark},
};

std::vector<ControlRow> Controls(const FilePickerWindowState& st) {
    using K = ControlKind;
    // In manage mode there is nothing to select: the Select button is left out and Cancel reads
    // "Done".
    const bool manage = st.request.ManageMode == 1;
    std::vector<ControlRow> rows = {
        {Id::FolderLine, K::Edit, "", 10, 10, 185, 24, ES_READONLY | ES_AUTOHSCROLL},
        {Id::Jump, K::Button, "", 197, 10, 24, 24, 0, 128},
        {Id::Del, K::Button, "Del", 224, 10, 40, 24},
        {Id::Copy, K::Button, "Copy", 264, 10, 40, 24},
        {Id::Move, K::Button, "Move", 304, 10, 40, 24},
        {Id::TypeAhead, K::Edit, "?", 360, 10, 60, 24, ES_CENTER | ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP},
        {Id::Refresh, K::Button, "Refresh", 420, 10, 60, 24},
        {Id::View, K::Button, "View", 480, 10, 60, 24},
        {Id::Thumbs, K::Button, "Thumbs", 540, 10, 60, 24},
        {Id::Explore, K::Button, "Explore", 600, 10, 60, 24},
        {Id::Cancel, K::Button, manage ? "Done" : "Cancel", 660, 10, 60, 24},
    };
    if (!manage) rows.push_back({Id::Select, K::DefaultButton, "Select", 720, 10, 60, 24});
    // An AtlAxWin window creates the control its window text names, so the text given here decides
    // what the pane hosts.
    rows.push_back({Id::Pane, K::Other, BrowserProgId.c_str(), 10, 40, 210, 157, WS_BORDER, 0, false, "AtlAxWin"});
    rows.push_back({Id::Tree, K::Other, "", 10, 205, 210, 329, WS_TABSTOP, 0, false, CTLPACK_FOLDER_CLASS,
                    WS_EX_CLIENTEDGE});
    rows.push_back({Id::Grid, K::Grid, "8, 1", 224, 40, 556, 494});
    return rows;
}

// The left column by the filter: pictures (or all files) the large preview, sounds the small
// one, anything else no preview.
PaneLayout LayoutFor(const std::string& filter) {
    // Pictures are tested first, so a filter with both .jpg and .wav gets the large preview. The
    // test looks for a part of the text, in lower case, so .jpe also covers .jpeg. Sounds alone
    // give Small, and a filter such as .txt gives Hidden.
    for (const char* ending : {".png", ".gif", ".jpg", ".jpe", ".wmf", ".bmp", ".***"})
        if (filter.find(ending) != std::string::npos) return PaneLayout::Large;
    if (filter.find(".mid") == std::string::npos && filter.find(".wav") == std::string::npos) return PaneLayout::Hidden;
    return PaneLayout::Small;
}

void Build(HWND dlg, FilePickerWindowState& st) {
    // Both handles are stored before any control is made, so code that runs during the build can
    // already find the window.
    st.window = dlg;
    FilePicker.FilePickerWindow = dlg;
    const std::vector<ControlRow> rows = Controls(st);
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    CenterWindow(dlg, 0);
    st.grid = GetDlgItem(dlg, Id::Grid);
    st.pane = GetDlgItem(dlg, Id::Pane);
    st.tree = GetDlgItem(dlg, Id::Tree);
    const PaneLayout layout = LayoutFor(st.outcome.Filter);
    PlaceLeftColumn(st, layout);
    // True for the hidden layout as well as for the small one.
    st.paneSmall = layout != PaneLayout::Large;
    PumpMessages(5);
    SendMessageA(st.tree, CPM_REFRESH, 1, 0);
    // Setting the path can make the tree report a changed selection as if the user had clicked.
    // The flag makes the window procedure drop that report, and it can be cleared right after
    // because SendMessage has finished by then.
    st.settingTree = true;
    // The length includes the closing null: a path of 8 characters is sent as 9.
    SendMessageA(st.tree, CPM_PATH, st.folder.size() + 1, reinterpret_cast<LPARAM>(st.folder.c_str()));
    st.settingTree = false;
    SetDlgItemTextA(dlg, Id::FolderLine, PickerFolderLine(st.folder).c_str());
    AddTooltip(dlg, Id::FolderLine);
    BindPickerBrowser(st);
    SetUpPickerGrid(st);
    HWND line = GetDlgItem(dlg, Id::FolderLine);
    SetFocus(line);
    // A position past the end is cut back to the end, so the caret lands behind the last character
    // and a long path shows its deepest folder.
    SendMessageA(line, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    SendMessageA(line, EM_SCROLLCARET, 0, 0);
    HWND box = GetDlgItem(dlg, Id::TypeAhead);
    SetFocus(box);
    // Selects the "?" so that the first key typed replaces it. The focus stays here because
    // WM_INITDIALOG returns FALSE.
    SendMessageA(box, EM_SETSEL, 0, -1);
}

INT_PTR CALLBACK FilePickerProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{Id::Grid - 1, Id::Grid + 1, 26, 27}, {Id::FolderLine - 1, Id::FolderLine + 1, 28, 29}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, *reinterpret_cast<FilePickerWindowState*>(lParam));
        return FALSE;
    case WM_COMMAND: {
        FilePickerWindowState* st = WindowState<FilePickerWindowState>(dlg);
        // No state is attached yet while the first messages come in, so they are passed over.
        if (!st) return FALSE;
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == Id::Tree && code == CPN_SELCHANGE) {
            if (!st->settingTree && st->grid) FolderTreeChanged(dlg);
            return TRUE;
        }
        if (id == Id::TypeAhead && (code == EN_CHANGE || code == EN_SETFOCUS)) {
            if (st->grid) PickerTypeAhead(dlg);
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        FilePickerWindowState* st = WindowState<FilePickerWindowState>(dlg);
        if (!st) return FALSE;
        // The cast to GridNotifyRecord holds only for the grid's own notifications, hence the
        // check of both id and sender.
        if (header->idFrom == static_cast<UINT_PTR>(Id::Grid) && header->hwndFrom == st->grid) {
            // A dialog procedure's return value only says that the message was handled. The grid's
            // answer has to go through DWLP_MSGRESULT, with TRUE returned after it.
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT,
                              PickerGridNotify(dlg, *reinterpret_cast<const GridNotifyRecord*>(lParam)));
            return TRUE;
        }
        // The folder line's tip gives chosenFolder once that is set, and the current folder until
        // then.
        return AnswerTooltip(lParam, [st](int control) -> std::string {
            if (control != Id::FolderLine) return "";
            return st->chosenFolder.empty() ? st->folder : st->chosenFolder;
        });
    }
    // A parent gets WM_DESTROY before its children are destroyed, so the browser is let go while
    // its pane still exists.
    case WM_DESTROY:
        if (FilePickerWindowState* st = WindowState<FilePickerWindowState>(dlg)) ReleasePickerBrowser(*st);
        return FALSE;
    }
    return FALSE;
}

}  // namespace

FilePickerOutcome ShowFilePicker(HWND owner, const FilePickerRequest& request) {
    FilePickerWindowState st;
    st.request = request;
    st.outcome.Path = request.Path;
    // A request for .mid.wav becomes .mid.wav.zip. LayoutFor does not look for .zip, so the
    // addition leaves the preview size unchanged.
    st.outcome.Filter = request.Filter + ".zip";
    std::string start = FolderOfPath(request.Path);
    // When the folder of the given path does not exist, the program's data folder is used. The
    // next step adds a closing backslash only where one is lacking.
    if (!FolderExists(start)) start = ProgramFolder + "om_data";
    if (!start.empty() && start.back() != '\\') start += '\\';
    st.folder = start;
    const WindowShape shape{{"", 0, 0, 790, 544, WS_POPUP | DS_MODALFRAME, WS_EX_CLIENTEDGE}, FilePickerProc, kCommands};
    // The earlier value is put back afterwards instead of 0, because the picker may be opened from
    // a window that hosts a browser itself and still needs the 1.
    const int hostedBefore = HostedBrowserActive;
    HostedBrowserActive = 1;
    RunModalWindow(owner, shape, st);
    HostedBrowserActive = hostedBefore;
    FilePicker.FilePickerWindow = nullptr;
    return st.outcome;
}
