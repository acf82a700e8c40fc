/*
 * Checks the RichPad and BrowseForFolder controls of ctlpack.dll by sending them messages,
 * directly or through the toolkit's helper calls, and reading their state back. The fixture loads
 * the library and makes a host window; each control is a child of that host and wraps an inner
 * window of its own, which the tests reach for styles, formats and keystrokes. Notifications
 * travel from the inner window through the control to the host, whose procedure notes them in one
 * global record. The library must be loaded before a control is made and may be freed only after
 * the windows are gone.
 */
#include "ctlpack.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <richedit.h>
#include <string>
#include <vector>
#include "toolkit/ctlpack_calls.h"
#include "toolkit/dialog.h"
#include "support/temp_folder.h"

namespace {

// The count adds up over a test, while the other fields hold just the latest notification.
struct Reports {
    int count = 0;
    WORD id = 0, code = 0;
    HWND from = nullptr;
};
// Global because the window procedure is a plain callback with no way to the fixture. SetUp clears
// it for each test.
Reports reports;

LRESULT CALLBACK HostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // A control puts its window handle in lParam; a menu or accelerator command has zero there and
    // is not counted.
    if (msg == WM_COMMAND && lp) {
        ++reports.count;
        reports.id = LOWORD(wp);
        reports.code = HIWORD(wp);
        reports.from = reinterpret_cast<HWND>(lp);
    }
    return DefWindowProcA(w, msg, wp, lp);
}

class CtlPack : public ::testing::Test {
protected:
    void SetUp() override {
        kit = LoadLibraryA("ctlpack.dll");
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks both handles for null.
        ASSERT_NE(nullptr, kit);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CtlPackHost";
        // The class stays registered after a test. In a later test of the same process this call
        // fails, and the window is made from the earlier registration, which has the same
        // procedure.
        RegisterClassA(&wc);
        host = CreateWindowExA(0, "CtlPackHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        reports = {};
    }
    void TearDown() override {
        // Destroying the host also destroys the controls in it. This has to come before
        // FreeLibrary, because their window procedures are code in the library.
        if (host) DestroyWindow(host);
        if (kit) FreeLibrary(kit);
    }
    // For a child window the menu argument carries the control's id, which comes back in
    // WM_COMMAND. The cast through INT_PTR widens the int to the size of a pointer.
    HWND Make(const char* cls, int id) {
        return CreateWindowExA(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE, 5, 5, 300, 250, host,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }
    static std::string Read(HWND control, UINT lengthMsg = CPM_GETLENGTH) {
        LRESULT n = SendMessageA(control, lengthMsg, 0, 0);
        // One byte more than the length, for the closing NUL: a text of 23 characters is read with
        // a buffer of 24. The count that CPM_GETTEXT returns leaves the NUL out, so the resize
        // drops it.
        std::string text(static_cast<size_t>(n) + 1, '\0');
        LRESULT got = SendMessageA(control, CPM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(got));
        return text;
    }
    static HWND Inner(HWND control) { return GetWindow(control, GW_CHILD); }

    HMODULE kit = nullptr;
    HWND host = nullptr;
};

}  // namespace

TEST_F(CtlPack, RegistersGlobalClassesWhileLoaded) {
    WNDCLASSEXA wc = {sizeof wc};
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "RichPad", &wc));
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "BrowseForFolder", &wc));
    EXPECT_TRUE(GetClassInfoExA(nullptr, "RichPad", &wc));
    // The window goes first and the library second, and both members are set to null so that
    // TearDown does not release them again.
    DestroyWindow(host);
    host = nullptr;
    FreeLibrary(kit);
    kit = nullptr;
    // Windows does not remove a DLL's classes when the DLL is unloaded, so this holds only if the
    // library unregisters them itself.
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), "RichPad", &wc));
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), "BrowseForFolder", &wc));
}

TEST_F(CtlPack, RichPadTakesPlainAndRichTextAndReadsItBack) {
    HWND pad = Make("RichPad", 100);
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(1, SetRichPadText(host, 100, "Thank you\r\nfor the mail"));
    EXPECT_EQ("Thank you\r\nfor the mail", Read(pad));
    // With no buffer CPM_PATH returns the length: 9 for "Thank you", 2 for the line break and 12
    // for the rest.
    EXPECT_EQ(23, SendMessageA(pad, CPM_PATH, 0, 0));

    // Here the control itself is passed with id 0, where the call above passed its parent and the
    // id. The closing \par can leave a line end after the words, so only the first 16 characters
    // are compared.
    EXPECT_EQ(1, SetRichPadText(pad, 0, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} world\\par}"));
    EXPECT_EQ("Hello bold world", Read(pad).substr(0, 16));

    // Reading into a short buffer is cut to fit; a buffer of unknown size gets nothing.
    char small[6] = "zzzzz";
    EXPECT_EQ(5, SendMessageA(pad, CPM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)));
    EXPECT_STREQ("Hello", small);
    char unknown[4] = "abc";
    EXPECT_EQ(0, SendMessageA(pad, CPM_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(unknown)));
    EXPECT_STREQ("abc", unknown);
    char viaPath[32] = {};
    // With a size and a buffer CPM_PATH reads as CPM_GETTEXT does: 6 allows five characters and
    // the NUL, although the array is larger.
    EXPECT_EQ(5, SendMessageA(pad, CPM_PATH, 6, reinterpret_cast<LPARAM>(viaPath)));
    EXPECT_STREQ("Hello", viaPath);
}

TEST_F(CtlPack, RichPadFontOptionAndColours) {
    HWND pad = Make("RichPad", 100);
    SetRichPadText(host, 100, "plain words");
    EXPECT_EQ(1, SetRichPadFontName(host, 100, "Courier New"));
    // The size goes in as points and is kept in tenths of a point, so 9.5 reads back as 95 and 11
    // as 110.
    EXPECT_EQ(1, SetRichPadFontSize(host, 100, 9.5));
    EXPECT_EQ(95, SendMessageA(pad, CPM_GETFONTSIZE, 0, 0));
    EXPECT_STREQ("Courier New", reinterpret_cast<const char*>(SendMessageA(pad, CPM_GETFONTNAME, 0, 0)));
    SetRichPadFontSize(host, 100, 11);
    EXPECT_EQ(110, SendMessageA(pad, CPM_GETFONTSIZE, 0, 0));

    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    // SCF_SELECTION reports on the selected text, so the first word is selected before its format
    // is asked for.
    SendMessageA(Inner(pad), EM_SETSEL, 0, 5);
    SendMessageA(Inner(pad), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_STREQ("Courier New", cf.szFaceName) << "plain text takes the pad's font";
    // Rich edit measures height in twentieths of a point: 11 * 20 = 220.
    EXPECT_EQ(220, cf.yHeight);

    // The call returns the option that was set before, first 0 and then 6, so the order of these
    // two calls matters.
    EXPECT_EQ(0, SetRichPadOption(host, 100, 6));
    EXPECT_TRUE(GetWindowLongPtrA(Inner(pad), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(6, SetRichPadOption(host, 100, 0));
    EXPECT_FALSE(GetWindowLongPtrA(Inner(pad), GWL_STYLE) & ES_READONLY);

    SendMessageA(pad, CPM_SETBKCOLOR, RGB(1, 2, 3), 0);
    // Returns the colour from the line before, which is there only to give a known earlier value.
    EXPECT_EQ(static_cast<LRESULT>(RGB(1, 2, 3)), SendMessageA(pad, CPM_SETBKCOLOR, RGB(9, 9, 9), 0));
    EXPECT_EQ(1, SendMessageA(pad, CPM_SETTEXTCOLOR, RGB(200, 0, 0), -1));
    cf = {};
    cf.cbSize = sizeof cf;
    SendMessageA(Inner(pad), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ(RGB(200, 0, 0), cf.crTextColor);
}

TEST_F(CtlPack, RichPadFindsMovesAndReportsChanges) {
    HWND pad = Make("RichPad", 100);
    SetRichPadText(host, 100, "one Two one two");
    // With 1 in the first field case counts, so "Two" at 4 is passed over and "two" at 12 is
    // found. With 0 the same search stops at 4.
    CtlPackFind find = {1, "two", 0, -1};
    EXPECT_EQ(12, SendMessageA(pad, CPM_FIND, 0, reinterpret_cast<LPARAM>(&find)));
    find = {0, "two", 0, -1};
    EXPECT_EQ(4, SendMessageA(pad, CPM_FIND, 0, reinterpret_cast<LPARAM>(&find)));
    CHARRANGE sel = {};
    // A find also selects what it found: 4 up to 7, the end being one past the last character.
    SendMessageA(pad, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    EXPECT_EQ(4, sel.cpMin);
    EXPECT_EQ(7, sel.cpMax);
    find = {0, "three", 0, -1};
    EXPECT_EQ(-1, SendMessageA(pad, CPM_FIND, 0, reinterpret_cast<LPARAM>(&find)));

    RECT r = {0, 0, 480, 360};
    // With a rectangle in lParam this message resizes the pad and returns 1 instead of the text
    // length, which would be 15.
    EXPECT_EQ(1, SendMessageA(pad, CPM_GETLENGTH, 0, reinterpret_cast<LPARAM>(&r)));
    RECT now;
    GetWindowRect(pad, &now);
    EXPECT_EQ(480, now.right - now.left);
    EXPECT_EQ(360, now.bottom - now.top);

    // A rich edit control sends EN_CHANGE only when its event mask asks for it. The record is
    // cleared next, so that only the typed character counts.
    SendMessageA(pad, EM_SETEVENTMASK, 0, ENM_CHANGE);
    reports = {};
    SendMessageA(Inner(pad), WM_CHAR, 'x', 0);
    EXPECT_GE(reports.count, 1);
    EXPECT_EQ(100, reports.id);
    EXPECT_EQ(EN_CHANGE, reports.code);
    // The key went to the inner window, but the host must see the pad's own id and handle.
    EXPECT_EQ(pad, reports.from);
}

TEST_F(CtlPack, FolderTreeSelectsPathsAndReportsChanges) {
    TempFolder t;
    t.Folder("Mail");
    t.Folder("Mail\\Inbox");
    t.Folder("Mail\\Outbox");
    t.Folder("Mail\\Secret", FILE_ATTRIBUTE_HIDDEN);
    HWND tree = Make("BrowseForFolder", 7906);
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(1, SendMessageA(tree, CPM_REFRESH, 1, 0));
    EXPECT_EQ(0, SendMessageA(tree, CPM_GETLENGTH, 0, 0));

    std::string inbox = t.Path() + "Mail\\Inbox";
    // The extra NUL is counted in the string's size. The tree must not take it as part of the
    // path: the length read back below is that of the plain path.
    EXPECT_EQ(1, SetFolderBrowserPath(tree, inbox + std::string(1, '\0')));
    EXPECT_EQ(1, reports.count);
    EXPECT_EQ(7906, reports.id);
    EXPECT_EQ(CPN_SELCHANGE, reports.code);
    EXPECT_EQ(tree, reports.from);
    // Compared without regard to case, as Windows paths are.
    EXPECT_EQ(0, lstrcmpiA(inbox.c_str(), Read(tree).c_str())) << Read(tree);
    EXPECT_EQ(static_cast<LRESULT>(inbox.size()), SendMessageA(tree, CPM_PATH, 0, 0));

    // The user moves down one folder: Inbox, then Outbox (the hidden one is not listed).
    HWND view = Inner(tree);
    SetFocus(view);
    SendMessageA(view, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(view, WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(2, reports.count);
    EXPECT_EQ(0, lstrcmpiA((t.Path() + "Mail\\Outbox").c_str(), Read(tree).c_str())) << Read(tree);

    // A path that does not exist selects the deepest folder on the way to it.
    EXPECT_EQ(0, SetFolderBrowserPath(tree, t.Path() + "Mail\\Nowhere\\Deeper\\"));
    EXPECT_EQ(0, lstrcmpiA((t.Path() + "Mail").c_str(), Read(tree).c_str())) << Read(tree);

    // A length shorter than the text limits what is read.
    std::string longer = inbox + "\\ignored";
    EXPECT_EQ(1, SendMessageA(tree, CPM_PATH, inbox.size(), reinterpret_cast<LPARAM>(longer.c_str())));
    EXPECT_EQ(0, lstrcmpiA(inbox.c_str(), Read(tree).c_str())) << Read(tree);

    // Rebuilding keeps the selection and reports nothing.
    int before = reports.count;
    EXPECT_EQ(1, SendMessageA(tree, CPM_REFRESH, 1, 0));
    EXPECT_EQ(before, reports.count);
    EXPECT_EQ(0, lstrcmpiA(inbox.c_str(), Read(tree).c_str()));

    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    // Takes the drive of the Windows folder, such as "C:", and adds the backslash. A drive root
    // reads back with its backslash, while other folders read back without one.
    std::string root = std::string(windows, 2) + "\\";
    EXPECT_EQ(1, SetFolderBrowserPath(tree, root));
    EXPECT_EQ(0, lstrcmpiA(root.c_str(), Read(tree).c_str())) << Read(tree);
    EXPECT_EQ(0, SetFolderBrowserPath(nullptr, root));
}

// A tree with a root shows that folder under its own name and the folders below it, nothing
// above or beside it; an empty root gives the drives again and keeps the selection.
TEST_F(CtlPack, FolderTreeWithARootShowsOnlyThatFolderAndBelowIt) {
    TempFolder t;
    t.Folder("Mail");
    t.Folder("Mail\\Inbox");
    t.Folder("Mail\\Inbox\\Old");
    t.Folder("Mail\\Sent");
    t.Folder("Other");
    HWND tree = Make("BrowseForFolder", 7906);
    ASSERT_NE(nullptr, tree);
    HWND view = Inner(tree);
    auto text = [&](HTREEITEM item) { return TreeItemText(view, item); };
    const std::string mail = t.Path() + "Mail";
    // The root is given with a closing backslash, yet the top item must read "Mail".
    EXPECT_EQ(1, SetFolderBrowserRoot(tree, mail + "\\"));
    EXPECT_EQ(0, reports.count);
    HTREEITEM top = TreeView_GetRoot(view);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ("Mail", text(top));
    EXPECT_EQ(nullptr, TreeView_GetNextSibling(view, top)) << "one top item: no drives";

    // The rows run in order on one tree. The last two expect the "Sent" that the third row
    // selected, so moving a row changes what they should find.
    struct Case {
        std::string path;
        LRESULT found;
        std::string selected;
    } cases[] = {
        {mail + "\\Inbox\\Old", 1, mail + "\\Inbox\\Old"},
        {mail, 1, mail},
        {mail + "\\Sent\\", 1, mail + "\\Sent"},
        {t.Path() + "Other", 0, mail + "\\Sent"},  // beside the root: not found, nothing changes
        {t.Path(), 0, mail + "\\Sent"},            // above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.found, SetFolderBrowserPath(tree, c.path));
        EXPECT_EQ(0, lstrcmpiA(c.selected.c_str(), Read(tree).c_str())) << Read(tree);
    }
    std::vector<std::string> below;
    // Walks only the direct children of the top item, so "Old", one level further down, is not in
    // the list.
    for (HTREEITEM i = TreeView_GetChild(view, top); i; i = TreeView_GetNextSibling(view, i)) below.push_back(text(i));
    EXPECT_EQ((std::vector<std::string>{"Inbox", "Sent"}), below);

    EXPECT_EQ(0, SetFolderBrowserRoot(tree, t.Path() + "Nowhere"));
    EXPECT_EQ("Mail", text(TreeView_GetRoot(view))) << "a missing folder leaves the tree as it was";

    const int before = reports.count;
    EXPECT_EQ(1, SetFolderBrowserRoot(tree, ""));
    EXPECT_EQ(before, reports.count) << "re-rooting reports nothing";
    EXPECT_EQ(0, lstrcmpiA((mail + "\\Sent").c_str(), Read(tree).c_str())) << Read(tree);
    // The first top item is now a drive, whose text is just the letter and the colon, without the
    // backslash its path has.
    const std::string drive = text(TreeView_GetRoot(view));
    EXPECT_TRUE(drive.size() == 2 && drive[1] == ':') << drive;
}
