// The note pad's text with the object callback: its context menu read back in every state, its
// commands through the real clipboard, and a picture pasted in as an object.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>
#include "accessories/notepad.h"
#include "support/window_watch.h"
#include "toolkit/rich_edit.h"
#include "toolkit/xpbutton.h"

using namespace NotePadId;

namespace {

struct Item {
    int id;
    std::string text;
    bool grey;
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Item;
// a failed comparison then prints entries instead of raw bytes.
void PrintTo(const Item& item, std::ostream* os) { *os << item.id << " \"" << item.text << "\"" << (item.grey ? " grey" : ""); }

// Goes by position because separators share the id 0 and could not be told apart by id.
std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // A separator is listed as not grey whatever flags it carries, which lets Standard() write
        // it as {0, "", false}.
        const bool separator = (state & MF_SEPARATOR) != 0;
        items.push_back({static_cast<int>(GetMenuItemID(menu, i)), text, !separator && (state & MF_GRAYED) != 0});
    }
    return items;
}

// The standard entries, each greyed as given.
std::vector<Item> Standard(bool undo, bool selection, bool paste, bool text) {
    // The arguments say what is possible and the items say what is greyed, hence the negations.
    // Paste stands at index 4, which the bitmap check in the first test relies on.
    return {{1030, "&Undo", !undo},       {0, "", false},          {1032, "Cut", !selection},
            {1033, "Copy", !selection},   {1034, "&Paste", !paste}, {1035, "Delete", !selection},
            {0, "", false},               {1036, "Select &all", !text}};
}

// Builds the menu and reads it without showing it. The menu belongs to this function, which
// destroys it after copying the entries.
std::vector<Item> MenuOf(HWND text, IOleObject* object = nullptr) {
    CHARRANGE selection{};
    SendMessageA(text, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    HMENU menu = BuildRichEditContextMenu(text, object, selection);
    std::vector<Item> items = Items(menu);
    DestroyMenu(menu);
    return items;
}

void ClipboardBitmap() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // From here on the system owns the bitmap, so it is not deleted.
    SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
}

void EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

// Sent, not posted: the pad has carried out the command when this returns, and the text or
// clipboard can be read at once.
void MenuCommand(HWND pad, int id) { SendMessageA(pad, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

}  // namespace

TEST(PadMenuTest, TheContextMenuFollowsTheEditorAndTheClipboard) {
    RegisterXPButtonClass();
    OleInitialize(nullptr);
    // Filled by the steps and compared after the pad has closed. The -1 and the "x" differ from
    // the expected 1 and "", so values that were not written show up.
    struct {
        std::vector<Item> empty, selected, noTextOnClipboard, afterTyping;
        int clipboardResult = -1;
        std::string emptyClipboard = "x", copied, pasted, afterUndo, replaced, clipboardAfterReplace, replaceUndone;
    } seen;
    WindowWatch watch("OM Pad", [&](HWND pad) {
        HWND text = GetDlgItem(pad, Text);
        EmptyTheClipboard();
        seen.clipboardResult = GetClipboardText(seen.emptyClipboard);
        // With the clipboard empty and no undo left, every entry of the untouched pad should be
        // grey.
        SendMessageA(text, EM_EMPTYUNDOBUFFER, 0, 0);
        seen.empty = MenuOf(text);

        SetWindowTextA(text, "hello world");
        // Characters 0 to 5 are "hello", which Copy must put in place of the text set on the next
        // line.
        SendMessageA(text, EM_SETSEL, 0, 5);
        SetClipboardText("on the clipboard");
        seen.selected = MenuOf(text);
        MenuCommand(pad, RichEditMenu::Copy);
        GetClipboardText(seen.copied);

        ClipboardBitmap();  // no text, still something to paste
        // The selection is collapsed to the start, so the paste below goes in front and gives
        // "PASTED hello world".
        SendMessageA(text, EM_SETSEL, 0, 0);
        seen.noTextOnClipboard = MenuOf(text);

        SetClipboardText("PASTED ");
        MenuCommand(pad, RichEditMenu::Paste);
        seen.afterTyping = MenuOf(text);
        seen.pasted = WindowWatch::TextOf(text);
        MenuCommand(pad, RichEditMenu::Undo);
        seen.afterUndo = WindowWatch::TextOf(text);

        // Generated text goes in place of the selection and leaves the clipboard alone.
        SetWindowTextA(text, "abc");
        // Selects the "b". Replacing it with "XY" gives "aXYc", and a single Undo must bring "abc"
        // back.
        SendMessageA(text, EM_SETSEL, 1, 2);
        SetClipboardText("kept");
        PasteTextIntoControl(text, "XY");
        seen.replaced = WindowWatch::TextOf(text);
        GetClipboardText(seen.clipboardAfterReplace);
        MenuCommand(pad, RichEditMenu::Undo);
        seen.replaceUndone = WindowWatch::TextOf(text);

        SetWindowTextA(text, "");  // unchanged: Done closes without asking
        EmptyTheClipboard();
        PostMessageA(pad, WM_COMMAND, MAKEWPARAM(NotePadId::Done, BN_CLICKED), 0);
        // A second way out queued behind Done, so a pad that did not close on Done gets another
        // chance to and ShowNotePad can return.
        PostMessageA(pad, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    });
    NotePadRequest request;
    ShowNotePad(nullptr, request);
    ASSERT_TRUE(watch.Seen());

    EXPECT_EQ(seen.clipboardResult, 1);
    EXPECT_EQ(seen.emptyClipboard, "");
    EXPECT_EQ(seen.empty, Standard(false, false, false, false));
    EXPECT_EQ(seen.selected, Standard(false, true, true, true));
    EXPECT_EQ(seen.copied, "hello");
    // Only what the control can paste counts: Wine's rich edit takes no bare bitmap.
    const bool bitmapPastes = seen.noTextOnClipboard.size() > 4 && !seen.noTextOnClipboard[4].grey;
    EXPECT_EQ(seen.noTextOnClipboard, Standard(false, false, bitmapPastes, true));
    EXPECT_EQ(seen.pasted, "PASTED hello world");
    EXPECT_EQ(seen.afterTyping, Standard(true, false, true, true));
    EXPECT_EQ(seen.afterUndo, "hello world");
    EXPECT_EQ(seen.replaced, "aXYc");
    EXPECT_EQ(seen.clipboardAfterReplace, "kept");
    EXPECT_EQ(seen.replaceUndone, "abc");
}

// A static picture in a rich edit control with the callback: the object's verbs, where it offers
// any, come before the standard entries.
TEST(PadMenuTest, ASelectedPictureKeepsTheStandardEntriesAfterItsVerbs) {
    OleInitialize(nullptr);
    // Loading the library is what registers the "RICHEDIT" class used on the next line.
    ASSERT_NE(LoadLibraryA("riched32.dll"), nullptr);
    HWND text = CreateWindowExA(0, "RICHEDIT", "", WS_POPUP | ES_MULTILINE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(InstallRichEditOleCallback(text), 0);
    IRichEditOle* ole = nullptr;
    ASSERT_TRUE(SendMessageA(text, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) && ole);

    ClipboardBitmap();
    IDataObject* data = nullptr;
    ASSERT_EQ(OleGetClipboard(&data), S_OK);
    IOleClientSite* site = nullptr;
    ASSERT_EQ(ole->GetClientSite(&site), S_OK);
    ILockBytes* bytes = nullptr;
    // The object's storage lives in memory and not in a file. TRUE has the memory freed with the
    // last release of the byte array.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage), S_OK);
    FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    IOleObject* picture = nullptr;
    ASSERT_EQ(OleCreateStaticFromData(data, IID_IOleObject, OLERENDER_FORMAT, &format, site, storage,
                                      reinterpret_cast<void**>(&picture)), S_OK);
    REOBJECT object{};
    // The object goes in at the selection, which in this empty control is position 0, and takes up
    // one character there.
    object.cbStruct = sizeof object;
    object.cp = REO_CP_SELECTION;
    picture->GetUserClassID(&object.clsid);
    object.poleobj = picture;
    object.pstg = storage;
    object.polesite = site;
    object.dvaspect = DVASPECT_CONTENT;
    ASSERT_EQ(ole->InsertObject(&object), S_OK);
    EXPECT_EQ(ole->GetObjectCount(), 1);

    // Position 0 to 1 is exactly the object's one character.
    SendMessageA(text, EM_SETSEL, 0, 1);
    EmptyTheClipboard();
    const std::vector<Item> menu = MenuOf(text, picture);
    ASSERT_GE(menu.size(), 8u);
    // The standard entries are the last eight; anything the object adds stands before them. The
    // ASSERT above keeps the iterator from running off the front.
    const std::vector<Item> tail(menu.end() - 8, menu.end());
    // Undo is asked of the control, since inserting the object may or may not be undoable. The
    // picture counts as text for Select all.
    EXPECT_EQ(tail, Standard(SendMessageA(text, EM_CANUNDO, 0, 0) != 0, true, false, true));
    // Written as i + 8 so that nothing is subtracted from an unsigned size. Id 0 marks a separator
    // and is passed over.
    for (size_t i = 0; i + 8 < menu.size(); ++i)
        if (menu[i].id != 0) {
            EXPECT_GE(menu[i].id, RichEditMenu::FirstVerb);
        }
    DoSelectedObjectVerb(text, 0);  // a static picture has nothing to run; it must not fail

    // These are the test's own references; the control holds its own to the inserted object until
    // it is destroyed.
    picture->Release();
    storage->Release();
    bytes->Release();
    site->Release();
    data->Release();
    ole->Release();
    DestroyWindow(text);
}
