/*
 * Builds dialogs from in-memory templates and drives them through one shared procedure, HostProc,
 * which keeps a DialogHost for each window in a window property. Creation sets a pending host, the
 * first message adopts it, WM_INITDIALOG sizes the window before the caller's procedure adds
 * controls, and WM_NCDESTROY frees the host. In windows made with a command table, its rows answer
 * commands and tooltips before the caller's procedure, while default closing and capture come
 * after it. Accelerators work through a message hook shared by the dialogs of a thread. The rest
 * are helpers for controls, colours, tooltips and placement.
 */
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include <vector>

HWND MainWindow = nullptr;
int ShowToolTips = 1;

namespace {
bool g_autoCursor = true;
void (*g_captureHandler)(HWND) = nullptr;

const char kHostProp[] = "OML.Dialog";
const char kTooltipProp[] = "OML.Tooltip";

// What a dialog made here carries: the caller's procedure and frame, and its keys; for a window
// made with its tables, those, its state and how it ends.
struct DialogHost {
    DLGPROC proc;
    DialogFrame frame;
    HACCEL keys = nullptr;
    // A view, not a copy: the caller's table has to outlive the window.
    std::span<const CommandRow> commands{};
    void* state = nullptr;
    // StateOf gives the state only to a caller with the same tag; a non-null tag also marks a
    // window made with tables.
    const void* tag = nullptr;
    bool modal = true;
};

// The dialog being created picks its host up with its first message.
thread_local DialogHost* t_pendingHost = nullptr;
thread_local HHOOK t_keyHook = nullptr;
thread_local int t_keyHookUsers = 0;

DialogHost* HostOf(HWND dlg) { return dlg ? static_cast<DialogHost*>(GetPropA(dlg, kHostProp)) : nullptr; }

LRESULT CALLBACK KeyFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && TranslateDialogKeys(reinterpret_cast<MSG*>(lParam))) return 1;
    return CallNextHookEx(t_keyHook, code, wParam, lParam);
}

// The dialog manager offers every message of a dialog's loop to this hook before it handles the
// dialog keys itself, so the dialog's own keys come first.
void UseKeyHook() {
    if (t_keyHookUsers++ == 0)
        t_keyHook = SetWindowsHookExA(WH_MSGFILTER, KeyFilter, nullptr, GetCurrentThreadId());
}

void ReleaseKeyHook() {
    // The handle is tested too, since setting the hook may have failed while the count went up.
    if (t_keyHookUsers > 0 && --t_keyHookUsers == 0 && t_keyHook) {
        UnhookWindowsHookEx(t_keyHook);
        t_keyHook = nullptr;
    }
}

void InstallKeys(DialogHost* host, const std::vector<ACCEL>& table);

void DropKeys(DialogHost* host) {
    // WM_DESTROY and WM_NCDESTROY both come here; this test makes the second call do nothing, so
    // the hook count drops once for each table.
    if (!host->keys) return;
    DestroyAcceleratorTable(host->keys);
    host->keys = nullptr;
    ReleaseKeyHook();
}

RECT ScreenArea() {
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return r;
}

// Size and place the dialog by its frame before the caller builds the controls.
void ApplyFrame(HWND dlg, const DialogFrame& f) {
    const LONG style = GetWindowLongA(dlg, GWL_STYLE);
    SetWindowTextA(dlg, f.title.c_str());
    if (!f.dialogUnits) {
        // A pixel frame gives the size of the client area. AdjustWindowRectEx adds borders and
        // caption around it, and the differences of the edges are the outer size.
        RECT r{0, 0, f.width, f.height};
        AdjustWindowRectEx(&r, style, FALSE, GetWindowLongA(dlg, GWL_EXSTYLE));
        int w = r.right - r.left, h = r.bottom - r.top, x = f.x, y = f.y;
        // The template of a pixel frame is 0 by 0, so the system centred an empty window; it is
        // centred again at its real size. An area from 0 to 1920 and a width of 400 give x = 760.
        if (style & DS_CENTER) {
            RECT area = ScreenArea();
            x = area.left + (area.right - area.left - w) / 2;
            y = area.top + (area.bottom - area.top - h) / 2;
        }
        SetWindowPos(dlg, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (!(style & DS_CENTER)) {
        SetWindowPos(dlg, nullptr, f.x, f.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

const CommandRow* RowOf(const DialogHost* host, int id) {
    for (const CommandRow& row : host->commands)
        if (row.id == id) return &row;
    return nullptr;
}

bool RunRow(HWND dlg, const CommandRow& row) {
    if (row.enabled && !row.enabled(dlg)) return false;
    if (row.run) row.run(dlg);
    return true;
}

// Esc, Cancel and the close box: the CmdClose row when there is one, else the window ends.
void CloseByHost(HWND dlg, const DialogHost* host) {
    // A CmdClose row whose enabled check refuses keeps the window open, as nothing falls back to
    // closing it.
    if (const CommandRow* row = RowOf(host, CmdClose)) RunRow(dlg, *row);
    else CloseWindowFromTable(dlg, 0);
}

// Keys and tooltips of the command table, once the procedure has built the controls. Esc and
// F10 get their shared commands unless a row takes the key.
void InstallTables(HWND dlg, DialogHost* host) {
    std::vector<ACCEL> keys;
    bool escTaken = false, f10Taken = false;
    for (const CommandRow& row : host->commands) {
        if (row.tooltip) AddTooltip(dlg, row.id);
        if (!row.key) continue;
        keys.push_back({static_cast<BYTE>(FVIRTKEY | row.modifiers), row.key, static_cast<WORD>(row.id)});
        // Only the bare key counts as taken: Ctrl+F10 in a row leaves F10 itself to the capture
        // command.
        escTaken |= row.key == VK_ESCAPE && !row.modifiers;
        f10Taken |= row.key == VK_F10 && !row.modifiers;
    }
    if (!escTaken) keys.push_back({FVIRTKEY, VK_ESCAPE, CmdClose});
    if (!f10Taken) keys.push_back({FVIRTKEY, VK_F10, CmdScreenCapture});
    InstallKeys(host, keys);
}

// The messages the tables answer before the procedure sees them: a command of a row (a click,
// a key or a WM_COMMAND sent without a control) and a tooltip a row carries.
bool AnswerBeforeProc(HWND dlg, const DialogHost* host, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        const WORD code = HIWORD(wParam);
        const bool fromControl = lParam != 0;
        // From a control only BN_CLICKED counts, so an edit box's EN_CHANGE goes on to the
        // procedure. Without a control, 0 is a menu or sent command and 1 an accelerator.
        if (fromControl ? code != BN_CLICKED : code > 1) return false;
        const CommandRow* row = RowOf(host, LOWORD(wParam));
        if (!row) return false;
        // The answer is ignored: a command refused by its enabled check is still used up here and
        // does not reach the procedure.
        RunRow(dlg, *row);
        return true;
    }
    if (msg == WM_NOTIFY) {
        const auto* record = reinterpret_cast<const NMHDR*>(lParam);
        if (!IsTooltipTextRequest(record)) return false;
        const CommandRow* row = RowOf(host, TooltipControlId(record));
        if (!row || !row->tooltip) return false;
        if (ShowToolTips) SetTooltipText(const_cast<NMHDR*>(record), row->tooltip);
        return true;
    }
    return false;
}

// What the host does with a message the procedure left: F10 captures, Esc, Cancel and the close
// box end the window.
bool AnswerAfterProc(HWND dlg, const DialogHost* host, UINT msg, WPARAM wParam) {
    if (msg == WM_CLOSE) {
        CloseByHost(dlg, host);
        return true;
    }
    if (msg != WM_COMMAND || HIWORD(wParam) > 1) return false;
    switch (LOWORD(wParam)) {
    case CmdScreenCapture: CaptureDialog(dlg); return true;
    case CmdClose:
    case IDCANCEL: CloseByHost(dlg, host); return true;
    }
    return false;
}

// Each message goes to the tables, then to the procedure, and what that leaves unanswered goes to
// the host's defaults. The host is adopted on the first message of any kind, because some, such as
// WM_SETFONT, arrive before WM_INITDIALOG.
INT_PTR CALLBACK HostProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogHost* host = HostOf(dlg);
    if (!host) {
        if (!t_pendingHost) return FALSE;
        host = t_pendingHost;
        // An empty slot marks the host as owned by the window, so ForgetUnusedHost leaves it
        // alone.
        t_pendingHost = nullptr;
        SetPropA(dlg, kHostProp, host);
    }
    const bool tables = host->tag != nullptr;
    if (msg == WM_INITDIALOG) {
        ApplyFrame(dlg, host->frame);
        if (tables) lParam = reinterpret_cast<LPARAM>(host->state);
    }
    // A row may have destroyed a modeless window and its host with it, so host is not touched once
    // this is true.
    if (tables && AnswerBeforeProc(dlg, host, msg, wParam, lParam)) return TRUE;
    INT_PTR result = host->proc ? host->proc(dlg, msg, wParam, lParam) : FALSE;
    if (tables && msg == WM_INITDIALOG) InstallTables(dlg, host);
    if (tables && !result && AnswerAfterProc(dlg, host, msg, wParam)) return TRUE;
    if (msg == WM_DESTROY) DropKeys(host);
    if (msg == WM_NCDESTROY) {
        DropKeys(host);
        RemovePropA(dlg, kHostProp);
        RemovePropA(dlg, kTooltipProp);
        // WM_NCDESTROY is the last message a window gets, and the property is gone already, so no
        // later lookup can find the host.
        delete host;
    }
    return result;
}

void PushDword(std::vector<WORD>& t, DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
}

// An empty template: no controls, no title (set later as ANSI text), the dialogs' font.
std::vector<WORD> EmptyTemplate(const DialogFrame& f) {
    std::vector<WORD> t;
    // A dialog template is a packed run of 16-bit words, so the order of the pushes is its layout.
    // DS_SETFONT announces the point size and face name at the end; without it they would not be
    // read.
    PushDword(t, f.style | DS_SETFONT);
    PushDword(t, f.exStyle);
    t.push_back(0);  // no items
    t.push_back(0);  // x, y: placed in WM_INITDIALOG
    t.push_back(0);
    // Only dialog units belong in the template; a pixel frame stays 0 by 0 until ApplyFrame sizes
    // it.
    t.push_back(static_cast<WORD>(f.dialogUnits ? f.width : 0));
    t.push_back(static_cast<WORD>(f.dialogUnits ? f.height : 0));
    t.push_back(0);  // no menu
    t.push_back(0);  // standard dialog class
    t.push_back(0);  // empty title
    t.push_back(8);  // point size
    // Template strings are UTF-16 even with the ANSI dialog functions; the 0 pushed after the loop
    // ends the name.
    for (const wchar_t* p = L"MS Shell Dlg"; *p; ++p) t.push_back(static_cast<WORD>(*p));
    t.push_back(0);
    return t;
}

DialogHost* PrepareHost(const DialogFrame& frame, DLGPROC proc) {
    // On the heap because a modeless window outlives the call that makes it. HostProc deletes the
    // host at WM_NCDESTROY, or ForgetUnusedHost does when no window took it.
    auto* host = new DialogHost{proc, frame};
    t_pendingHost = host;
    return host;
}

DialogHost* PrepareTableHost(const WindowShape& shape, void* state, const void* tag, bool modal) {
    DialogHost* host = PrepareHost(shape.frame, shape.proc);
    host->commands = shape.commands;
    host->state = state;
    host->tag = tag;
    host->modal = modal;
    return host;
}

// A host that no window took up (creation failed before the first message) is dropped here.
void ForgetUnusedHost(DialogHost* host) {
    // Equal only while no message has adopted the host. After a modal run the window has already
    // freed it, so the address is compared but not read.
    if (t_pendingHost == host) {
        t_pendingHost = nullptr;
        delete host;
    }
}

bool InUnits(HWND dlg) {
    DialogHost* host = HostOf(dlg);
    return host && host->frame.dialogUnits;
}

RECT ControlRect(HWND dlg, int x, int y, int w, int h) {
    RECT r{x, y, x + w, y + h};
    if (InUnits(dlg)) MapDialogRect(dlg, &r);
    return r;
}

// Top left corner that centres the window over the main window, before clamping.
POINT CentredOrigin(HWND window) {
    RECT main;
    if (!MainWindow || !GetWindowRect(MainWindow, &main)) main = ScreenArea();
    RECT own{};
    GetWindowRect(window, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    // A main window at 100 with width 800 and a dialog 300 wide give x = 100 + 400 - 150 = 350.
    return {main.left + (main.right - main.left) / 2 - w / 2, main.top + (main.bottom - main.top) / 2 - h / 2};
}
}  // namespace

void SetAutoCursorEnabled(bool on) { g_autoCursor = on; }
bool AutoCursorEnabled() { return g_autoCursor; }

namespace {
// Makes the dialog of the prepared host: modal (the value given to EndDialog) or modeless (its
// handle as the value).
INT_PTR MakeDialog(HWND owner, const DialogFrame& frame, DialogHost* host, bool modal, LPARAM param) {
    std::vector<WORD> t = EmptyTemplate(frame);
    const auto* dialogTemplate = reinterpret_cast<LPCDLGTEMPLATEA>(t.data());
    const INT_PTR result =
        modal ? DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner, HostProc, param)
              : reinterpret_cast<INT_PTR>(
                    CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner, HostProc, param));
    ForgetUnusedHost(host);
    return result;
}
}  // namespace

INT_PTR RunModalDialog(HWND owner, const DialogFrame& frame, DLGPROC proc, LPARAM param) {
    return MakeDialog(owner, frame, PrepareHost(frame, proc), true, param);
}

HWND CreateModelessDialog(HWND owner, const DialogFrame& frame, DLGPROC proc, LPARAM param) {
    return reinterpret_cast<HWND>(MakeDialog(owner, frame, PrepareHost(frame, proc), false, param));
}

namespace window_detail {
INT_PTR RunModal(HWND owner, const WindowShape& shape, void* state, const void* tag) {
    return MakeDialog(owner, shape.frame, PrepareTableHost(shape, state, tag, true), true,
                      reinterpret_cast<LPARAM>(state));
}

HWND CreateModeless(HWND owner, const WindowShape& shape, void* state, const void* tag) {
    return reinterpret_cast<HWND>(MakeDialog(owner, shape.frame, PrepareTableHost(shape, state, tag, false), false,
                                             reinterpret_cast<LPARAM>(state)));
}

void* StateOf(HWND window, const void* tag) {
    // Climbs from a child control to the nearest window with a host, so a control's handle works
    // as well as the dialog's. It stops at a window that is no child, where GetParent could give
    // the owner, another dialog. A host with a different tag gives null, not a state of the wrong
    // type.
    for (HWND w = window; w; w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
        if (DialogHost* host = HostOf(w)) return host->tag == tag ? host->state : nullptr;
    return nullptr;
}
}  // namespace window_detail

void CloseWindowFromTable(HWND window, INT_PTR result) {
    // A modeless window has no modal loop to end, so it is destroyed and the result dropped; a
    // window without a host goes to EndDialog.
    DialogHost* host = HostOf(window);
    if (host && !host->modal) DestroyWindow(window);
    else EndDialog(window, result);
}

bool RunCommand(HWND window, int id) {
    DialogHost* host = HostOf(window);
    const CommandRow* row = host ? RowOf(host, id) : nullptr;
    // True only when a row was found and its enabled check let it run; a window without a host
    // gives false.
    return row && RunRow(window, *row);
}

HWND AddControl(HWND dlg, const char* className, const std::string& text, DWORD style,
                int x, int y, int w, int h, int id, DWORD exStyle) {
    RECT r = ControlRect(dlg, x, y, w, h);
    HWND control = CreateWindowExA(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // The template's font is not passed on to controls made later, so it is copied from the
    // dialog; FALSE spares a repaint.
    if (control) SendMessageA(control, WM_SETFONT, SendMessageA(dlg, WM_GETFONT, 0, 0), FALSE);
    return control;
}

HWND AddButton(HWND dlg, int id, const std::string& caption, int x, int y, int w, int h, bool isDefault) {
    return AddControl(dlg, "XPBUTTON", caption, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : 0), x, y, w, h, id);
}

HWND AddLabel(HWND dlg, int id, const std::string& text, int x, int y, int w, int h, DWORD style) {
    return AddControl(dlg, "Static", text, style, x, y, w, h, id);
}

HWND AddEdit(HWND dlg, int id, const std::string& text, DWORD style, int x, int y, int w, int h, DWORD exStyle) {
    return AddControl(dlg, "Edit", text, style, x, y, w, h, id, exStyle);
}

HWND AddCheckBox(HWND dlg, int id, const std::string& text, int x, int y, int w, int h, bool checked, DWORD style) {
    HWND box = AddControl(dlg, "Button", text, BS_AUTOCHECKBOX | style, x, y, w, h, id);
    if (box && checked) SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    return box;
}

HWND AddGrid(HWND dlg, int id, const std::string& size, DWORD style, int x, int y, int w, int h) {
    return AddControl(dlg, "EGRID32", size, WS_CLIPCHILDREN | style, x, y, w, h, id, WS_EX_CLIENTEDGE);
}

std::string ControlText(HWND dlg, int id) {
    HWND control = GetDlgItem(dlg, id);
    if (!control) return "";
    // The extra character is room for the terminating null. The resize then cuts to the count
    // really copied, as the length call may report more than that.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string TreeItemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    TreeView_GetItem(tree, &tv);
    return text;
}

int TextWidthInControl(HWND control, const std::string& text) {
    if (!control) return 0;
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return r.right - r.left;
}

int CheckBoxWidthForText(HWND checkBox) {
    if (!checkBox) return 0;
    std::string text(static_cast<size_t>(GetWindowTextLengthA(checkBox)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(checkBox, text.data(), static_cast<int>(text.size()))));
    // The box, the gap before the text (an average character, as the system leaves it) and the text.
    HDC dc = GetDC(checkBox);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(checkBox, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(checkBox, dc);
    // With a box of 15 pixels, an average character of 6 and text of 80, the width is 15 + 6 + 80
    // + 2 = 103.
    return GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth + TextWidthInControl(checkBox, text) + 2;
}

void WidenControl(HWND dlg, int id, int width) {
    HWND control = GetDlgItem(dlg, id);
    if (!control) return;
    RECT client, place;
    GetClientRect(dlg, &client);
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&place), 2);
    if (place.right - place.left >= width) return;
    const int margin = place.left;
    // The left margin is kept on the right as well: a control at 10 widened to 300 in a client
    // area of 280 needs 10 + 300 + 10 - 280 = 40 pixels more.
    const int grow = place.left + width + margin - client.right;
    if (grow > 0) {
        // Controls that reached the old right margin keep reaching it.
        for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
            if (child != control && r.right >= client.right - margin)
                SetWindowPos(child, nullptr, 0, 0, r.right - r.left + grow, r.bottom - r.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RECT frame;
        GetWindowRect(dlg, &frame);
        SetWindowPos(dlg, nullptr, 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(control, nullptr, 0, 0, width, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CenterWindow(HWND window, int) {
    if (!window) return 0;
    POINT p = CentredOrigin(window);
    // Raising a negative corner to 0 matters when the main window hangs over the left or top edge
    // of the primary screen: x = -50 becomes 0.
    SetWindowPos(window, nullptr, p.x < 0 ? 0 : p.x, p.y < 0 ? 0 : p.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(10);
    return 0;
}

int MoveCursorToButton(HWND window, int x, int y, int inUnits) {
    if (!g_autoCursor || !window) return 0;
    POINT origin = CentredOrigin(window);
    RECT point{x, y, x, y};
    if (inUnits) MapDialogRect(window, &point);
    // The point is in client coordinates: add the frame between the window edge and its client area.
    RECT frame;
    POINT client{0, 0};
    GetWindowRect(window, &frame);
    ClientToScreen(window, &client);
    // With the client area 3 right of and 26 below the window's corner, the point (20, 30) lands
    // 23 right of and 56 below the centred origin.
    SetCursorPos(origin.x + (client.x - frame.left) + point.left, origin.y + (client.y - frame.top) + point.top);
    return 0;
}

bool IsControlColorMessage(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
        return true;
    }
    return false;
}

INT_PTR AnswerControlColor(UINT msg, WPARAM wParam, LPARAM lParam, std::initializer_list<ColorRange> ranges,
                           int dialogText, int dialogBack) {
    if (!IsControlColorMessage(msg)) return 0;
    HDC dc = reinterpret_cast<HDC>(wParam);
    auto answer = [dc](int text, int back) {
        // A slot outside the palette answers 0, which leaves the default colours in place.
        if (text < 0 || text >= PaletteSlots || back < 0 || back >= PaletteSlots) return INT_PTR{0};
        SetTextColor(dc, ColorTable[text]);
        SetBkColor(dc, ColorTable[back]);
        // For these messages a dialog procedure returns the brush itself, not TRUE. It comes from
        // the same slot as the text background, so the text does not stand on a patch of another
        // colour.
        return reinterpret_cast<INT_PTR>(BrushTable[back]);
    };
    if (msg == WM_CTLCOLORDLG) return answer(dialogText, dialogBack);
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    for (const ColorRange& r : ranges)
        if (id >= r.firstId && id <= r.lastId) return answer(r.textSlot, r.backSlot);
    return 0;
}

HWND DialogTooltipWindow(HWND dlg) {
    if (!dlg) return nullptr;
    // One tooltip window serves the whole dialog and is found again through the property; IsWindow
    // rejects a handle whose window has since been destroyed.
    HWND tip = static_cast<HWND>(GetPropA(dlg, kTooltipProp));
    if (tip && IsWindow(tip)) return tip;
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_BALLOON,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dlg, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    if (tip) SetPropA(dlg, kTooltipProp, tip);
    return tip;
}

void AddTooltip(HWND dlg, int controlId) {
    HWND tip = DialogTooltipWindow(dlg);
    HWND control = GetDlgItem(dlg, controlId);
    if (!tip || !control) return;
    TTTOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;  // accepted by every version of the common controls
    // TTF_IDISHWND makes uId a window handle, which TooltipControlId turns back into an id;
    // TTF_SUBCLASS lets the tooltip watch the mouse without relayed messages.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = dlg;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    // No text is stored: the tooltip asks the dialog with TTN_NEEDTEXT, and the command table or
    // AnswerTooltip supplies it.
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

bool AnswerTooltip(LPARAM lParam, const std::function<std::string(int)>& textFor) {
    NMHDR* record = reinterpret_cast<NMHDR*>(lParam);
    if (!IsTooltipTextRequest(record)) return false;
    if (ShowToolTips) SetTooltipText(record, textFor(TooltipControlId(record)));
    return true;
}

int IsTooltipTextRequest(const NMHDR* record) { return record && record->code == TTN_NEEDTEXTA ? 1 : 0; }

int TooltipControlId(const NMHDR* record) {
    if (!IsTooltipTextRequest(record)) return 0;
    const auto* info = reinterpret_cast<const NMTTDISPINFOA*>(record);
    if (info->uFlags & TTF_IDISHWND) return GetDlgCtrlID(reinterpret_cast<HWND>(record->idFrom));
    return static_cast<int>(record->idFrom);
}

void SetTooltipText(NMHDR* record, const std::string& text) {
    if (!IsTooltipTextRequest(record) || text.find_first_not_of(' ') == std::string::npos) return;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(record);
    // szText holds 80 characters, so 79 remain beside the terminating null; a text of 200 is cut
    // to 79.
    const size_t n = text.size() < 79 ? text.size() : 79;
    // The characters go into the record's own buffer, because text may be a temporary that is gone
    // when the tooltip draws.
    text.copy(info->szText, n);
    info->szText[n] = '\0';
    info->lpszText = info->szText;
}

int IsTabSelectionChange(const NMHDR* record) { return record && record->code == static_cast<UINT>(TCN_SELCHANGE) ? 1 : 0; }

int TabSelectionControlId(const NMHDR* record) {
    return IsTabSelectionChange(record) ? static_cast<int>(record->idFrom) : 0;
}

namespace {
void InstallKeys(DialogHost* host, const std::vector<ACCEL>& table) {
    DropKeys(host);
    if (table.empty()) return;
    host->keys = CreateAcceleratorTableA(const_cast<ACCEL*>(table.data()), static_cast<int>(table.size()));
    // The hook is taken only for a table that was really created, matching DropKeys, which
    // releases it only when there is one.
    if (host->keys) UseKeyHook();
}
}  // namespace

void SetDialogKeys(HWND dlg, std::initializer_list<DialogKey> keys) {
    // The new list replaces the keys the dialog had, those of its command rows included. Called
    // during WM_INITDIALOG of a table window, it is itself replaced when InstallTables runs
    // afterwards.
    DialogHost* host = HostOf(dlg);
    if (!host) return;
    std::vector<ACCEL> table;
    for (const DialogKey& k : keys) table.push_back({static_cast<BYTE>(FVIRTKEY | k.modifiers), k.key, k.command});
    InstallKeys(host, table);
}

bool TranslateDialogKeys(MSG* msg) {
    if (!msg || !msg->hwnd) return false;
    // F10 and Alt combinations come as WM_SYSKEYDOWN, so both messages are needed.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
    HWND dlg = GetAncestor(msg->hwnd, GA_ROOT);
    DialogHost* host = HostOf(dlg);
    // TranslateAccelerator sends WM_COMMAND with 1 in the high word, a code AnswerBeforeProc
    // accepts, and returns once the command has been handled.
    return host && host->keys && TranslateAcceleratorA(dlg, host->keys, msg) != 0;
}

void SetScreenCaptureHandler(void (*handler)(HWND)) { g_captureHandler = handler; }

void CaptureDialog(HWND window) {
    if (g_captureHandler && window) g_captureHandler(window);
}

HICON SmallIcon(int iconId) {
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId), IMAGE_ICON, 16, 16, LR_SHARED));
}

void AddControls(HWND dlg, std::span<const ControlRow> rows, UINT iconPlacement) {
    // Rows are created in order, which also makes their order in the table the tab order.
    for (const ControlRow& r : rows) {
        const std::string caption = r.caption ? r.caption : "";
        HWND control = nullptr;
        switch (r.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            control = AddButton(dlg, r.id, caption, r.x, r.y, r.w, r.h, r.kind == ControlKind::DefaultButton);
            // AddButton takes no style, so the row's bits are added afterwards; this can set bits
            // but not clear them.
            if (control && r.style) SetWindowLongA(control, GWL_STYLE, GetWindowLongA(control, GWL_STYLE) | r.style);
            if (control && r.icon) {
                SetXPButtonIcon(control, SmallIcon(r.icon), XPImageNormal, FALSE);
                if (iconPlacement) SetXPButtonImagePlacement(control, iconPlacement, FALSE);
            }
            break;
        case ControlKind::Label:
            control = AddLabel(dlg, r.id, caption, r.x, r.y, r.w, r.h, r.style ? r.style : SS_LEFT);
            break;
        case ControlKind::Edit: control = AddEdit(dlg, r.id, caption, r.style, r.x, r.y, r.w, r.h); break;
        case ControlKind::CheckBox:
            control = AddCheckBox(dlg, r.id, caption, r.x, r.y, r.w, r.h, false, WS_TABSTOP | r.style);
            break;
        case ControlKind::Grid: control = AddGrid(dlg, r.id, caption, r.style, r.x, r.y, r.w, r.h); break;
        case ControlKind::Other:
            control = AddControl(dlg, r.className ? r.className : "Static", caption, r.style, r.x, r.y, r.w, r.h, r.id,
                                 r.exStyle);
            break;
        }
        if (control && r.hidden) ShowWindow(control, SW_HIDE);
    }
}

// The entries come first, in their own order, each as its command's row with the entry's caption
// and key name; commands no entry names follow unchanged. Commands A, B, C with entries C, A give
// C, A, B. An entry with an unknown id adds nothing, and a repeated entry adds its row again.
std::vector<CommandRow> CommandTableFor(std::span<const CommandRow> commands, std::span<const CommandEntry> entries) {
    std::vector<CommandRow> rows;
    for (const CommandEntry& e : entries)
        for (const CommandRow& row : commands)
            if (row.id == e.id) {
                // The caption and key name are set on this copy, so the caller's table stays as it
                // was.
                rows.push_back(row);
                rows.back().caption = e.caption;
                rows.back().keyName = e.keyName;
            }
    for (const CommandRow& row : commands) {
        bool listed = false;
        for (const CommandEntry& e : entries) listed |= e.id == row.id;
        if (!listed) rows.push_back(row);
    }
    return rows;
}
