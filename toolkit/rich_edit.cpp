/*
 * Lets rich edit controls hold embedded objects, gives them a context menu, and moves text through
 * the clipboard. InstallRichEditOleCallback hands the shared g_callback to a control, which then
 * asks it for storage for new objects and for a menu. BuildRichEditContextMenu numbers the
 * entries, and the same ids come back to RunRichEditMenuCommand, which sends the control a message
 * or runs a verb through DoSelectedObjectVerb.
 */
#include "toolkit/rich_edit.h"
#include <ole2.h>
#include <richole.h>

namespace {

// The one callback object every rich edit control shares; it is never freed.
class OleCallback : public IRichEditOleCallback {
public:
    // Kept only for the answers of AddRef and Release; reaching 0 frees nothing, as g_callback is
    // a static object.
    ULONG count = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOleCallback)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    ULONG STDMETHODCALLTYPE Release() override { return count > 0 ? --count : 0; }

    HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* storage) override {
        ILockBytes* bytes = nullptr;
        // Each new object gets a compound file of its own in memory. TRUE ties the memory block to
        // the byte array, so it goes when the last reference does.
        HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
        if (FAILED(hr)) return hr;
        hr = StgCreateDocfileOnILockBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, storage);
        bytes->Release();  // the storage keeps its own reference
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                                LPOLEINPLACEFRAMEINFO) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowContainerUI(WINBOOL) override { return E_NOTIMPL; }
    // S_OK here and in QueryAcceptData lets the control go on with the insertion or paste and
    // choose the format itself.
    HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, WINBOOL, HGLOBAL) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDragDropEffect(WINBOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
    // The call does not say which control asks, and the callback is shared, so the window with the
    // focus is taken. Without a range the selection counts as empty, which greys Cut, Copy and
    // Delete. The control destroys the menu when it is done with it.
    HRESULT STDMETHODCALLTYPE GetContextMenu(WORD, LPOLEOBJECT object, CHARRANGE* range, HMENU* menu) override {
        CHARRANGE selection = range ? *range : CHARRANGE{0, 0};
        *menu = BuildRichEditContextMenu(GetFocus(), object, selection);
        return S_OK;
    }
};

OleCallback g_callback;

// OleUIAddVerbMenuA, looked up the first time an object's menu is built, so that the program
// loads the OLE dialog library only when it needs it.
using AddVerbMenuCall = BOOL(WINAPI*)(LPOLEOBJECT, LPCSTR, HMENU, UINT, UINT, UINT, BOOL, UINT, HMENU*);
AddVerbMenuCall AddVerbMenu() {
    // The lookup runs once and a failure is remembered too; the library stays loaded because the
    // pointer leads into it.
    static AddVerbMenuCall call = [] {
        HMODULE library = LoadLibraryA("oledlg.dll");
        return library ? reinterpret_cast<AddVerbMenuCall>(GetProcAddress(library, "OleUIAddVerbMenuA")) : nullptr;
    }();
    return call;
}

UINT Grey(bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); }

}  // namespace

LRESULT InstallRichEditOleCallback(HWND richEdit) {
    g_callback.count = 1;
    return SendMessageA(richEdit, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(&g_callback)));
}

HMENU BuildRichEditContextMenu(HWND richEdit, IOleObject* selectedObject, const CHARRANGE& selection) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    const bool canPaste = SendMessageA(richEdit, EM_CANPASTE, 0, 0) != 0;
    const bool hasText = SendMessageA(richEdit, WM_GETTEXTLENGTH, 0, 0) > 0;
    const bool canUndo = SendMessageA(richEdit, EM_CANUNDO, 0, 0) != 0;
    const bool selected = selection.cpMin != selection.cpMax;
    if (selectedObject) {
        HMENU verbs = nullptr;
        const AddVerbMenuCall addVerbs = AddVerbMenu();
        // Verb n gets the id FirstVerb + n; RunRichEditMenuCommand subtracts FirstVerb again.
        if (addVerbs && addVerbs(selectedObject, nullptr, menu, 0, RichEditMenu::FirstVerb, 0, FALSE, 2000, &verbs)) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // The failed call may have left an entry behind, so the menu is started anew and the
            // plain commands still appear.
            DestroyMenu(menu);
            menu = CreatePopupMenu();
            if (!menu) return nullptr;
        }
    }
    AppendMenuA(menu, Grey(canUndo), RichEditMenu::Undo, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, Grey(selected), RichEditMenu::Cut, "Cut");
    AppendMenuA(menu, Grey(selected), RichEditMenu::Copy, "Copy");
    AppendMenuA(menu, Grey(canPaste), RichEditMenu::Paste, "&Paste");
    AppendMenuA(menu, Grey(selected), RichEditMenu::Delete, "Delete");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, Grey(hasText), RichEditMenu::SelectAll, "Select &all");
    return menu;
}

bool RunRichEditMenuCommand(HWND richEdit, int id) {
    using namespace RichEditMenu;
    switch (id) {
    case Undo: SendMessageA(richEdit, EM_UNDO, 0, 0); return true;
    case Cut: SendMessageA(richEdit, WM_CUT, 0, 0); return true;
    case Copy: SendMessageA(richEdit, WM_COPY, 0, 0); return true;
    case Paste: SendMessageA(richEdit, WM_PASTE, 0, 0); return true;
    case Delete: SendMessageA(richEdit, WM_CLEAR, 0, 0); return true;
    case SelectAll: SendMessageA(richEdit, EM_SETSEL, 0, -1); return true;
    }
    // Ids for 100 verbs are accepted: 2003 runs verb 2, and 2101 is no menu command.
    if (id >= FirstVerb && id < FirstVerb + 100) {
        DoSelectedObjectVerb(richEdit, id - FirstVerb);
        return true;
    }
    return false;
}

// The control and GetObject hand out counted references, so the interface, the object and its site
// are each released here, also when only one of the last two came back.
void DoSelectedObjectVerb(HWND richEdit, int verbIndex) {
    IRichEditOle* ole = nullptr;
    if (!SendMessageA(richEdit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return;
    REOBJECT object{};
    // GetObject checks this size, so it has to be set before the call.
    object.cbStruct = sizeof object;
    if (SUCCEEDED(ole->GetObject(REO_IOB_SELECTION, &object, REO_GETOBJ_POLEOBJ | REO_GETOBJ_POLESITE))) {
        if (object.poleobj) {
            RECT area;
            GetClientRect(richEdit, &area);
            object.poleobj->DoVerb(verbIndex, nullptr, object.polesite, 0, richEdit, &area);
            object.poleobj->Release();
        }
        if (object.polesite) object.polesite->Release();
    }
    ole->Release();
}

int GetClipboardText(std::string& text) {
    if (!OpenClipboard(nullptr)) return 0;
    text.clear();
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            // The block may lack a closing zero, so its size bounds the search. The handle stays
            // the clipboard's: it is unlocked but not freed, and the text is copied before the
            // clipboard closes.
            text.assign(chars, strnlen(chars, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return 1;
}

int SetClipboardText(const std::string& text) {
    if (!OpenClipboard(nullptr)) return 0;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size() + 1)) {
        if (char* chars = static_cast<char*>(GlobalLock(memory))) {
            memcpy(chars, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the block; only a refused one is
            // freed here.
            if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return 0;
}

int PasteTextIntoControl(HWND control, const std::string& text) {
    SetFocus(control);
    // The control receives a plain C string, so the text ends at its first zero character.
    SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    return 1;
}
