// The control kit: "RichPad", a rich-text pad around a rich edit, and "BrowseForFolder", a
// folder tree of the drives, or of one folder, whose folders are read when they are first opened.
#include "ctlpack.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Puts two window classes around standard controls: a rich edit for text and a tree view for
// folders. Both keep their state in a heap object hung on GWLP_USERDATA, made in WM_NCCREATE and
// freed in WM_NCDESTROY, with an inner child window made in WM_CREATE that fills the client area.
// Callers drive them with CPM_* messages; what the inner window reports goes up to the control's
// parent under the control's own id. DllMain registers both classes, so the library must be loaded
// before a window of either kind is created.
HINSTANCE g_module = nullptr;
HMODULE g_richEdit = nullptr;  // riched20.dll, loaded with the first pad and kept

// Copies a text into a caller's buffer of `size` bytes, cut to fit; a size of 0 or -1 (no size
// known) copies nothing, so a short buffer is never overrun.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
    // Returns the number of characters copied, without the closing zero.
    auto* out = reinterpret_cast<char*>(buffer);
    // Signed, so that a size of -1 counts as negative and not as a huge room.
    auto room = static_cast<INT_PTR>(size);
    if (!out || room <= 0) return 0;
    // One byte stays free for the zero: "Hello" into 4 bytes copies "Hel", ends it at out[3] and
    // returns 3; a size of 1 yields just the zero.
    size_t count = std::min(text.size(), static_cast<size_t>(room - 1));
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

HWND NotifyTarget(HWND control) { return GetParent(control); }

// The id given when the control was created as a child. The inner edit gets the same id, so the
// edit's notifications already carry the number the parent knows.
int ControlId(HWND control) { return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID)); }

// ---------------------------------------------------------------- RichPad

struct Pad {
    // Null until WM_CREATE has made the edit; WM_SIZE, focus and enable messages can come before
    // that, hence the tests in PadProc.
    HWND edit = nullptr;
    // The CPO_* bits as last set, kept so that CPM_SETOPTION can hand back the former value.
    int options = 0;
    bool richText = false;  // the contents came as rich text and carry their own fonts
    char face[LF_FACESIZE] = "Arial";
    // Size in tenths of a point: 100 is 10 points.
    int size10 = 100;
};

// Null before WM_NCCREATE and after WM_NCDESTROY.
Pad* PadOf(HWND w) { return reinterpret_cast<Pad*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

// Brings the edit in line with the pad's face and size. It must run after a text is loaded as well
// as after a font change, because formatting the whole text reaches just the text present at that
// moment.
void ApplyFont(Pad* pad) {
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE;
    // A tenth of a point is 2 twips, so 100 becomes 200 twips, which is 10 points.
    cf.yHeight = pad->size10 * 2;  // twips: points x 20
    lstrcpynA(cf.szFaceName, pad->face, LF_FACESIZE);
    // The default format goes first and is set for rich text too, so text that names no font of
    // its own has one to fall back on.
    SendMessageA(pad->edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    // Rich text keeps the fonts it names; plain text takes the pad's font throughout.
    if (!pad->richText) SendMessageA(pad->edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

// Sends the three settings whatever they were before, so a bit that was cleared switches its
// feature off again.
void ApplyOptions(Pad* pad) {
    SendMessageA(pad->edit, EM_SETREADONLY, (pad->options & CPO_READONLY) ? TRUE : FALSE, 0);
    SendMessageA(pad->edit, EM_AUTOURLDETECT, (pad->options & CPO_SHOWLINKS) ? TRUE : FALSE, 0);
    // With no target device, a line width of 0 wraps at the window's edge and a width of 1 turns
    // wrapping off.
    SendMessageA(pad->edit, EM_SETTARGETDEVICE, 0, (pad->options & CPO_NOWORDWRAP) ? 1 : 0);
}

// Read position in a text the caller owns. It can live on SetPadText's stack because EM_STREAMIN
// makes its callbacks before it returns.
struct StreamSource {
    const char* next;
    size_t left;
};

// The rich edit calls this until it is given 0 bytes. With 10000 bytes left and 4096 wanted, the
// calls give 4096, 4096, 1808 and then 0.
DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* src = reinterpret_cast<StreamSource*>(cookie);
    size_t n = std::min(src->left, static_cast<size_t>(wanted));
    std::memcpy(buffer, src->next, n);
    src->next += n;
    src->left -= n;
    *given = static_cast<LONG>(n);
    // Zero means no error; another value would stop the stream and turn up in dwError.
    return 0;
}

// Replaces the contents and returns 1 on success. The kind of text has to be settled first, since
// both the stream format and ApplyFont depend on it.
LRESULT SetPadText(Pad* pad, const char* text) {
    // A null text empties the pad.
    if (!text) text = "";
    // The first five characters decide: a text with a space before the brace is loaded as plain
    // text.
    pad->richText = std::strncmp(text, "{\\rtf", 5) == 0;
    // The length is taken from the closing zero, so the text must have one.
    StreamSource src{text, std::strlen(text)};
    EDITSTREAM es = {};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&src);
    es.pfnCallback = ReadSource;
    SendMessageA(pad->edit, EM_STREAMIN, pad->richText ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&es));
    // Done after streaming so that a plain text just loaded takes the pad's font.
    ApplyFont(pad);
    // ReadSource reports no error of its own, so a failure here comes from the control.
    return es.dwError == 0 ? 1 : 0;
}

// Asks for the length first and then for the text. Both requests must use the same code page and
// the same line ends, or the buffer would not fit what is written to it.
std::string PadText(Pad* pad) {
    // Counts bytes with a line end as two characters, matching GT_USECRLF below.
    GETTEXTLENGTHEX len = {GTL_USECRLF | GTL_PRECISE | GTL_NUMBYTES, CP_ACP};
    LRESULT n = SendMessageA(pad->edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0);
    if (n <= 0) return {};
    // The extra byte takes the zero the control writes; the resize below cuts it off again. For
    // "a", a line end and "b", the buffer has 5 bytes and the result 4.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    GETTEXTEX get = {};
    get.cb = static_cast<DWORD>(text.size());
    get.flags = GT_USECRLF;
    get.codepage = CP_ACP;
    LRESULT got = SendMessageA(pad->edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                               reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// The default format colours text that has no colour of its own; wholeText also recolours what is
// there, rich text included.
LRESULT SetTextColor(Pad* pad, COLORREF color, bool wholeText) {
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = color;
    SendMessageA(pad->edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    if (wholeText) SendMessageA(pad->edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    return 1;
}

// Returns the character position of the match, or a negative number when there is none or no text
// was given. A match is also selected and scrolled into view.
LRESULT FindInPad(Pad* pad, const CtlPackFind* find) {
    if (!find || !find->text) return -1;
    FINDTEXTEXA ft = {};
    ft.chrg.cpMin = find->start;
    ft.chrg.cpMax = find->end;
    ft.lpstrText = find->text;
    // FR_DOWN makes the search run forward from `start`. In the caller's flags 1 asks for matching
    // case and 2 for whole words, so 3 asks for both.
    WPARAM flags = FR_DOWN | ((find->flags & 1) ? FR_MATCHCASE : 0) | ((find->flags & 2) ? FR_WHOLEWORD : 0);
    LRESULT at = SendMessageA(pad->edit, EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&ft));
    if (at >= 0) {
        // The control fills chrgText with the range of the match. Select before scrolling, because
        // EM_SCROLLCARET follows the caret; ES_NOHIDESEL keeps the match visible while another
        // window has the focus.
        SendMessageA(pad->edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&ft.chrgText));
        SendMessageA(pad->edit, EM_SCROLLCARET, 0, 0);
    }
    return at;
}

// The edit and rich edit messages a caller may send to the pad as if it were the edit itself.
// PadProc tries its own cases first, so a number handled there does not get this far.
bool GoesToEdit(UINT msg) {
    return (msg >= EM_GETSEL && msg <= EM_GETIMESTATUS) || (msg >= WM_USER && msg < WM_USER + 0x200) ||
           msg == WM_SETTEXT || msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || msg == WM_CUT || msg == WM_COPY ||
           msg == WM_PASTE || msg == WM_CLEAR || msg == WM_UNDO;
}

// Own messages are handled in the switch, edit messages are passed down by the default case, and
// the rest goes to DefWindowProcA.
LRESULT CALLBACK PadProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Pad* pad = PadOf(w);
    switch (msg) {
    case WM_NCCREATE:
        // Leaves through `break`, because DefWindowProcA must still see WM_NCCREATE for the
        // creation to go on.
        SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Pad));
        break;
    case WM_CREATE: {
        // Loading the library registers the rich edit's window class, so it has to come before
        // CreateWindowExA. DllMain is no place for it, as LoadLibrary must not be called there.
        if (!g_richEdit) g_richEdit = LoadLibraryA("riched20.dll");
        RECT r;
        GetClientRect(w, &r);
        pad->edit = CreateWindowExA(0, RICHEDIT_CLASSA, "",
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                                        ES_NOHIDESEL | ES_WANTRETURN,
                                    0, 0, r.right, r.bottom, w,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(w))), g_module, nullptr);
        // -1 makes the creation of the pad fail; WM_NCDESTROY then frees the state.
        if (!pad->edit) return -1;
        // Lifts the control's far lower default limit on the length of the text.
        SendMessageA(pad->edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
        ApplyFont(pad);
        ApplyOptions(pad);
        return 0;
    }
    case WM_NCDESTROY:
        // The child windows are already gone at this point, so just the state is left to free.
        delete pad;
        SetWindowLongPtrA(w, GWLP_USERDATA, 0);
        break;
    case WM_SIZE:
        if (pad && pad->edit) MoveWindow(pad->edit, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        // The pad takes no typing itself; the focus goes on to the edit.
        if (pad && pad->edit) SetFocus(pad->edit);
        return 0;
    case WM_ENABLE:
        // A child gets no WM_ENABLE of its own when its parent is disabled, so the state is passed
        // on.
        if (pad && pad->edit) EnableWindow(pad->edit, static_cast<BOOL>(wp));
        return 0;
    case WM_COMMAND:
        // The edit's notifications reach the parent as the pad's own.
        if (pad && reinterpret_cast<HWND>(lp) == pad->edit)
            return SendMessageA(NotifyTarget(w), WM_COMMAND, MAKEWPARAM(ControlId(w), HIWORD(wp)),
                                reinterpret_cast<LPARAM>(w));
        break;
    case WM_NOTIFY:
        // Passed on unchanged, so hwndFrom names the inner edit and not the pad. The parent's
        // answer goes back to the edit, which acts on it for some notifications.
        if (pad && reinterpret_cast<NMHDR*>(lp)->hwndFrom == pad->edit)
            return SendMessageA(NotifyTarget(w), WM_NOTIFY, wp, lp);
        break;
    case CPM_SETTEXT:
        return SetPadText(pad, reinterpret_cast<const char*>(lp));
    case CPM_PATH:
        // Without a buffer this asks for the length, so a caller can size its buffer first and add
        // one for the zero.
        if (lp == 0) return static_cast<LRESULT>(PadText(pad).size());
        return CopyOut(PadText(pad), wp, lp);
    case CPM_GETTEXT:
        return CopyOut(PadText(pad), wp, lp);
    case CPM_GETLENGTH:
        if (lp != 0) {
            // With a rectangle this message places the pad instead, in its parent's client
            // coordinates. Right and bottom are edges, not sizes: {10, 20, 110, 70} gives a pad of
            // 100 by 50.
            auto* r = reinterpret_cast<const RECT*>(lp);
            MoveWindow(w, r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
            return 1;
        }
        return static_cast<LRESULT>(PadText(pad).size());
    case CPM_SETOPTION: {
        int before = pad->options;
        // The whole set is replaced. To add one option, pass the old value with the new bit.
        pad->options = static_cast<int>(wp);
        ApplyOptions(pad);
        return before;
    }
    case CPM_SETFONTNAME:
        if (!lp) return 0;
        lstrcpynA(pad->face, reinterpret_cast<const char*>(lp), LF_FACESIZE);
        ApplyFont(pad);
        return 1;
    case CPM_GETFONTNAME:
        // A pointer into the pad's state: it dies with the window, and the next CPM_SETFONTNAME
        // changes what it points to.
        return reinterpret_cast<LRESULT>(pad->face);
    case CPM_SETFONTSIZE:
        if (static_cast<INT_PTR>(wp) <= 0) return 0;
        pad->size10 = static_cast<int>(wp);
        ApplyFont(pad);
        return 1;
    case CPM_GETFONTSIZE:
        return pad->size10;
    case CPM_SETBKCOLOR:
        return SendMessageA(pad->edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(wp));
    case CPM_SETTEXTCOLOR:
        // An lp of -1 recolours the text already there as well.
        return SetTextColor(pad, static_cast<COLORREF>(wp), lp == -1);
    case CPM_FIND:
        return FindInPad(pad, reinterpret_cast<const CtlPackFind*>(lp));
    default:
        if (pad && pad->edit && GoesToEdit(msg)) return SendMessageA(pad->edit, msg, wp, lp);
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// ---------------------------------------------------------------- BrowseForFolder

struct FolderTree {
    HWND tree = nullptr;
    // The selected folder as last reported, empty when there is none. It is what CPM_GETTEXT
    // reads, so the tree need not be asked.
    std::string path;
    // The one folder the tree shows with its sub-folders ("C:\\Mail"), without a trailing
    // backslash; empty: the drives.
    std::string root;
    bool quiet = false;  // no change reports while the tree is rebuilt
};

FolderTree* TreeOf(HWND w) { return reinterpret_cast<FolderTree*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

constexpr LPARAM NotRead = 0, Read = 1;  // item data: whether the item's folders were read

// Yields an empty text when the item cannot be read.
std::string ItemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    TreeView_GetItem(tree, &tv);
    return text;
}

// The part of a rooted tree's root path before its own name ("C:\\" for "C:\\Mail").
std::string RootParent(const std::string& root) {
    const size_t slash = root.rfind('\\');
    // The backslash stays, so that parent and name joined give the root again.
    return slash == std::string::npos ? std::string() : root.substr(0, slash + 1);
}

// An item's folder: a drive root keeps its backslash ("C:\\"), any other folder has none.
std::string ItemPath(HWND tree, HTREEITEM item, const std::string& root) {
    // Collected from the item upwards: for "C:\Mail\In" in the tree of the drives the parts are
    // "In", "Mail", "C:".
    std::vector<std::string> parts;
    for (HTREEITEM i = item; i; i = TreeView_GetParent(tree, i)) parts.push_back(ItemText(tree, i));
    if (parts.empty()) return {};
    if (!root.empty()) {
        std::string path = RootParent(root);
        // Walks from the top item down. With root "C:\Mail" and parts "In", "Mail" this joins
        // "C:\", "Mail\" and "In"; the last name gets no backslash.
        for (size_t k = parts.size(); k-- > 0;) path += parts[k] + (k > 0 ? "\\" : "");
        return path;
    }
    std::string path = parts.back() + "\\";
    // The drive already ends in a backslash, so the first folder below it gets none in front:
    // "C:\" + "Mail" + "\In".
    for (size_t k = parts.size() - 1; k-- > 0;) path += (k + 2 < parts.size() ? "\\" : "") + parts[k];
    return path;
}

// A child count of 1 gives an unread folder its expand button; ReadFolders corrects the count
// later.
HTREEITEM AddItem(HWND tree, HTREEITEM parent, const std::string& text) {
    TVINSERTSTRUCTA ins = {};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    // The tree view copies the text while inserting and does not write to it.
    ins.item.pszText = const_cast<char*>(text.c_str());
    ins.item.cChildren = 1;  // known only once the folder is read
    ins.item.lParam = NotRead;
    return TreeView_InsertItem(tree, &ins);
}

// The top of the tree: the root folder under its own name, or every drive.
void AddTop(HWND tree, const std::string& root) {
    if (!root.empty()) {
        AddItem(tree, TVI_ROOT, root.substr(RootParent(root).size()));
        return;
    }
    char drives[512] = {};
    // The result is a row of zero-ended strings such as "C:\", closed by an empty one. Two
    // characters of each are kept, because ItemPath adds the backslash itself.
    DWORD n = GetLogicalDriveStringsA(sizeof drives - 1, drives);
    for (const char* d = drives; d < drives + n && *d; d += std::strlen(d) + 1)
        AddItem(tree, TVI_ROOT, std::string(d, 2));
}

// Reads the visible sub-folders of an item once, in name order.
void ReadFolders(HWND tree, HTREEITEM item, const std::string& root) {
    TVITEMA tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    TreeView_GetItem(tree, &tv);
    // The mark makes repeated calls cheap and keeps folders from being added twice; SelectPath and
    // the expand notification both come through here.
    if (tv.lParam == Read) return;
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    std::string folder = ItemPath(tree, item, root);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    // A folder that cannot be listed gives no names; it is then marked as read and loses its
    // button. In the loop below, `continue` goes to the FindNextFileA test, so skipped entries
    // still advance the search.
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            if (fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
            if (!std::strcmp(fd.cFileName, ".") || !std::strcmp(fd.cFileName, "..")) continue;
            names.push_back(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // The order in which a file system lists its entries is not fixed, so the names are sorted
    // here, ignoring case.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : names) AddItem(tree, item, name);
    tv.mask = TVIF_PARAM | TVIF_CHILDREN;
    tv.lParam = Read;
    // Zero takes the expand button away from a folder without visible sub-folders.
    tv.cChildren = names.empty() ? 0 : 1;
    TreeView_SetItem(tree, &tv);
}

// Compares without regard to case. TVI_ROOT is a marker and not a real item, so the top level is
// reached through TreeView_GetRoot.
HTREEITEM FindChild(HWND tree, HTREEITEM parent, const std::string& name) {
    HTREEITEM i = parent == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, parent);
    for (; i; i = TreeView_GetNextSibling(tree, i))
        if (lstrcmpiA(ItemText(tree, i).c_str(), name.c_str()) == 0) return i;
    return nullptr;
}

std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    // The added backslash closes the last part. Empty parts are dropped: "C:\Mail//In\" gives
    // "C:", "Mail", "In".
    for (char c : path + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// Selects the folder, or the deepest existing folder on the way; true when all of it was found.
// A rooted tree finds only folders at or below its root.
bool SelectPath(FolderTree* ft, const std::string& wanted) {
    std::vector<std::string> parts = PathParts(wanted);
    // A path must begin with a drive such as "C:"; a network path, whose first part is a server
    // name, is refused.
    if (parts.empty() || parts[0].size() != 2 || parts[0][1] != ':') return false;
    if (!ft->root.empty()) {
        // For root "C:\Mail" this is just "C:". A wanted "C:\Mail\In" is then cut to "Mail", "In",
        // which matches the tree's own levels.
        const std::vector<std::string> above = PathParts(RootParent(ft->root));
        if (parts.size() <= above.size()) return false;
        for (size_t k = 0; k < above.size(); ++k)
            if (lstrcmpiA(parts[k].c_str(), above[k].c_str()) != 0) return false;
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(above.size()));
    }
    HTREEITEM at = nullptr;
    bool whole = true;
    for (const std::string& p : parts) {
        // On the first round there is no item yet and the top level is already filled. Later
        // levels must be read before FindChild can see them.
        if (at) {
            ReadFolders(ft->tree, at, ft->root);
            TreeView_Expand(ft->tree, at, TVE_EXPAND);
        }
        HTREEITEM next = FindChild(ft->tree, at ? at : TVI_ROOT, p);
        if (!next) {
            whole = false;
            break;
        }
        at = next;
    }
    if (!at) return false;
    // Selecting raises TVN_SELCHANGED, through which FolderProc stores the path and tells the
    // parent, unless `quiet` is set.
    TreeView_SelectItem(ft->tree, at);
    TreeView_EnsureVisible(ft->tree, at);
    return whole;
}

// Builds the tree anew and selects the former folder again as far as it exists. `quiet` covers the
// deletion too, since removing the selected item changes the selection and would overwrite the
// path.
void Rebuild(FolderTree* ft) {
    std::string keep = ft->path;
    ft->quiet = true;
    TreeView_DeleteAllItems(ft->tree);
    AddTop(ft->tree, ft->root);
    if (!keep.empty()) SelectPath(ft, keep);
    ft->quiet = false;
    // A rooted tree reads back only what it shows: the folder selected on the way, or nothing.
    if (!ft->root.empty()) {
        // If the root is now "C:\Mail" and the path was "D:\Old", nothing is selected and the path
        // becomes empty.
        HTREEITEM selected = TreeView_GetSelection(ft->tree);
        keep = selected ? ItemPath(ft->tree, selected, ft->root) : std::string();
    }
    ft->path = keep;
}

LRESULT CALLBACK FolderProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    FolderTree* ft = TreeOf(w);
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new FolderTree));
        break;
    case WM_CREATE: {
        // Registers the tree view's class; without it CreateWindowExA could not find that class.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        RECT r;
        GetClientRect(w, &r);
        ft->tree = CreateWindowExA(0, WC_TREEVIEWA, "",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                       TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                   0, 0, r.right, r.bottom, w, nullptr, g_module, nullptr);
        if (!ft->tree) return -1;
        // The root is still empty here, so a new control starts with the drives until CPM_ROOT
        // sets a folder.
        AddTop(ft->tree, ft->root);
        return 0;
    }
    case WM_NCDESTROY:
        delete ft;
        SetWindowLongPtrA(w, GWLP_USERDATA, 0);
        break;
    case WM_SIZE:
        if (ft && ft->tree) MoveWindow(ft->tree, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (ft && ft->tree) SetFocus(ft->tree);
        return 0;
    case WM_ENABLE:
        if (ft && ft->tree) EnableWindow(ft->tree, static_cast<BOOL>(wp));
        return 0;
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMTREEVIEWA*>(lp);
        if (!ft || nm->hdr.hwndFrom != ft->tree) break;
        // The tree view may send the ANSI or the wide form of a notification. The fields read
        // here, the action and the item handle, are the same in both.
        if ((nm->hdr.code == TVN_ITEMEXPANDINGA || nm->hdr.code == TVN_ITEMEXPANDINGW) &&
            (nm->action & TVE_EXPAND))
            ReadFolders(ft->tree, nm->itemNew.hItem, ft->root);
        if ((nm->hdr.code == TVN_SELCHANGEDA || nm->hdr.code == TVN_SELCHANGEDW) && !ft->quiet) {
            // Stored before the report goes out, so a parent that asks for the path while handling
            // it gets the new one.
            ft->path = nm->itemNew.hItem ? ItemPath(ft->tree, nm->itemNew.hItem, ft->root) : std::string();
            SendMessageA(NotifyTarget(w), WM_COMMAND, MAKEWPARAM(ControlId(w), CPN_SELCHANGE),
                         reinterpret_cast<LPARAM>(w));
        }
        return 0;
    }
    case CPM_PATH: {
        if (lp == 0) return static_cast<LRESULT>(ft->path.size());
        // Read no further than the given length, even without a terminating zero.
        const char* text = reinterpret_cast<const char*>(lp);
        size_t limit = static_cast<size_t>(wp);
        size_t n = 0;
        while (n < limit && text[n]) ++n;
        // Returns 1 when the full path was found. On 0 the selection may still have moved, to the
        // deepest folder that exists.
        return SelectPath(ft, std::string(text, n)) ? 1 : 0;
    }
    case CPM_GETTEXT:
        return CopyOut(ft->path, wp, lp);
    case CPM_GETLENGTH:
        return static_cast<LRESULT>(ft->path.size());
    case CPM_REFRESH:
        Rebuild(ft);
        return 1;
    case CPM_ROOT: {
        const char* text = reinterpret_cast<const char*>(lp);
        size_t n = 0;
        while (text && n < static_cast<size_t>(wp) && text[n]) ++n;
        std::string root(text ? text : "", n);
        while (root.size() > 3 && (root.back() == '\\' || root.back() == '/')) root.pop_back();
        // A drive ("C:" or "C:\\") is the tree of the drives.
        if (root.size() <= 3) root.clear();
        // A root that is not a folder is refused before anything changes, so the present tree
        // stays as it is.
        if (!root.empty()) {
            const DWORD attributes = GetFileAttributesA(root.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
        }
        ft->root = root;
        Rebuild(ft);
        return 1;
    }
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// Registers both classes or neither.
bool RegisterClasses() {
    WNDCLASSA wc = {};
    // A global class can be used by other modules in the process, which create the controls by
    // class name.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.hInstance = g_module;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpfnWndProc = PadProc;
    wc.lpszClassName = CTLPACK_RICHPAD_CLASS;
    if (!RegisterClassA(&wc)) return false;
    wc.lpfnWndProc = FolderProc;
    wc.lpszClassName = CTLPACK_FOLDER_CLASS;
    if (!RegisterClassA(&wc)) {
        // Takes the first class back; otherwise a failed load would leave a class whose window
        // procedure is no longer in memory.
        UnregisterClassA(CTLPACK_RICHPAD_CLASS, g_module);
        return false;
    }
    return true;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
        // FALSE makes the load of the library fail.
        return RegisterClasses() ? TRUE : FALSE;
    }
    // At process exit the classes go with the process; unregister only on FreeLibrary.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // The window procedures leave memory with the library, so the classes must go first.
        UnregisterClassA(CTLPACK_RICHPAD_CLASS, g_module);
        UnregisterClassA(CTLPACK_FOLDER_CLASS, g_module);
    }
    return TRUE;
}
