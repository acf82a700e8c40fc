/*
 * Drives the XPBUTTON window class through real windows: defaults, mouse and keys, toggling,
 * images, fonts, ownership and painted look. Input is posted to the button and Pump then runs the
 * messages; clicks arrive as WM_COMMAND and are collected in Commands, which ClicksOf counts.
 * Looks are judged from pixels read back after a forced repaint, so those tests settle cursor and
 * focus first, because a hot button or a focus rectangle would change the pixels.
 */
#include <functional>
#include "support/dialog_fixture.h"

using namespace testdlg;

namespace {
constexpr int kButton = 501;

// Made compatible with the screen, since a bitmap compatible with a fresh memory context would be
// monochrome. It is selected out again before it is returned, because a bitmap can be in just one
// context at a time. The caller owns it until a button takes it over.
HBITMAP SolidBitmap(COLORREF c, int size = 16) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH brush = CreateSolidBrush(c);
    RECT r{0, 0, size, size};
    FillRect(mem, &r, brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bmp;
}

// One bit per pixel makes 4 bytes a row, so 32 rows need 128 bytes a mask. The caller destroys the
// icon.
HICON SmallIcon() {
    BYTE andMask[32 * 4] = {}, xorMask[32 * 4] = {};
    return CreateIcon(GetModuleHandleA(nullptr), 32, 32, 1, 1, andMask, xorMask);
}

// GetObjectType does not cover icons, so this asks GetIconInfo, which fails for a destroyed one.
// On success it hands out fresh bitmaps that have to be deleted here.
bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
}

// The button's client area as painted on screen.
std::vector<COLORREF> Snapshot(HWND w) {
    // Repaints at once so that the pixels show the current state. They are stored row by row:
    // pixel x, y is at y * width + x.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(w, dc);
    return pixels;
}

class XPButtonTest : public DialogTest {
protected:
    HWND Button(int id = kButton, const std::string& caption = "Press", int x = 20, int y = 20) {
        return AddButton(dlg, id, caption, x, y, 100, 30);
    }
    size_t ClicksOf(int id) {
        size_t n = 0;
        for (WPARAM w : Commands) n += (LOWORD(w) == id && HIWORD(w) == BN_CLICKED);
        return n;
    }
};
}  // namespace

TEST_F(XPButtonTest, ClassAndCreationDefaults) {
    Open();
    HWND b = Button();
    ASSERT_TRUE(b);
    EXPECT_EQ("XPBUTTON", ClassOf(b));
    EXPECT_EQ(static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS), GetClassLongA(b, GCL_STYLE) & 0xFFFF);
    EXPECT_EQ(static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE), GetXPButtonTextFormat(b));
    EXPECT_EQ(9u, GetXPButtonImagePlacement(b));
    EXPECT_EQ(4, GetXPButtonImageMargin(b));
    EXPECT_EQ(4, GetXPButtonTextGap(b));
    EXPECT_EQ(0, GetXPButtonImageWidth(b));
    // Loading a system cursor again gives the same shared handle, so handles can be compared.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetXPButtonCursor(b));
    // The builder hands the dialog's font on.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)), GetXPButtonFont(b));
    EXPECT_EQ(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, SendMessageA(b, WM_GETDLGCODE, 0, 0));
}

TEST_F(XPButtonTest, MouseClickSendsOnlyWhenReleasedOverTheButton) {
    Open();
    HWND b = Button();
    HWND other = Button(502, "Other", 150, 20);
    struct Case {
        const char* name;
        bool releaseInside;
        bool enabled;
        size_t commands;
    } cases[] = {
        {"press and release inside", true, true, 1},
        {"release outside", false, true, 0},
        {"disabled button", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Commands.clear();
        EnableWindow(b, c.enabled);
        const POINT in = CentreOf(b), out = CentreOf(other);
        // The real cursor is moved because the release is judged by where the cursor is: the
        // posted coordinates stay 5, 5 even in the case that releases outside.
        SetCursorPos(in.x, in.y);
        PostMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        Pump(dlg);
        // Posting goes past the system's input filter, so a disabled button is pressed as well;
        // what it must not do is send the command on release.
        EXPECT_EQ(XPPressed, GetXPButtonPressState(b));
        // With the mouse captured, the button gets the release even when the cursor has left it.
        EXPECT_EQ(b, GetCapture());
        EXPECT_EQ(0u, ClicksOf(kButton)) << "nothing is sent on the press";
        if (!c.releaseInside) SetCursorPos(out.x, out.y);
        PostMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        Pump(dlg);
        EXPECT_EQ(0, GetXPButtonPressState(b)) << "the button comes back up";
        EXPECT_EQ(c.commands, ClicksOf(kButton));
        EXPECT_EQ(0u, ClicksOf(502));
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(XPButtonTest, EnterAndSpaceSendOnKeyUp) {
    Open();
    HWND b = Button();
    Button(502, "Second", 150, 20);
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_SPACE)}) {
        SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Space");
        Commands.clear();
        SetFocus(b);
        // Through the dialog manager: the button asks for Enter, so the dialog does not turn it
        // into IDOK.
        PostMessageA(b, WM_KEYDOWN, key, 1);
        Pump(dlg);
        EXPECT_EQ(XPPressed, GetXPButtonPressState(b));
        EXPECT_TRUE(Commands.empty());
        // The two top bits mark a released key that was down before, and the 1 is the repeat
        // count.
        PostMessageA(b, WM_KEYUP, key, 0xC0000001);
        Pump(dlg);
        EXPECT_EQ(0, GetXPButtonPressState(b));
        // An extra IDOK from the dialog manager would show up here as a second entry.
        ASSERT_EQ(1u, Commands.size());
        EXPECT_EQ(MAKEWPARAM(kButton, BN_CLICKED), Commands[0]);
    }
    // Other keys press nothing, and a key-up without a press sends nothing.
    Commands.clear();
    PostMessageA(b, WM_KEYDOWN, 'A', 1);
    PostMessageA(b, WM_KEYUP, 'A', 0xC0000001);
    PostMessageA(b, WM_KEYUP, VK_RETURN, 0xC0000001);
    Pump(dlg);
    EXPECT_EQ(0u, ClicksOf(kButton));
}

TEST_F(XPButtonTest, AsksForEnterOnly) {
    Open();
    HWND b = Button();
    struct Row { UINT message; WPARAM key; LRESULT code; } rows[] = {
        {WM_KEYDOWN, VK_RETURN, DLGC_WANTALLKEYS}, {WM_CHAR, VK_RETURN, DLGC_WANTALLKEYS},
        {WM_KEYDOWN, VK_ESCAPE, 0}, {WM_KEYDOWN, VK_TAB, 0}, {WM_KEYUP, VK_RETURN, 0},
    };
    for (const Row& r : rows) {
        // lParam points to the message about to be handled, as the dialog manager passes it. The
        // answer 0 leaves Esc and Tab to the dialog, which needs them to cancel and to move the
        // focus.
        MSG m{b, r.message, r.key, 0};
        EXPECT_EQ(r.code, SendMessageA(b, WM_GETDLGCODE, r.key, reinterpret_cast<LPARAM>(&m))) << r.message << "/" << r.key;
    }
}

TEST_F(XPButtonTest, ToggledFlipsOnEveryPressAndCommandIsSentEachTime) {
    Open();
    HWND b = Button();
    SetXPButtonToggleMode(b, TRUE, FALSE);
    EXPECT_EQ(1, GetXPButtonToggleMode(b));
    SetFocus(b);
    for (int press = 1; press <= 3; ++press) {
        PostMessageA(b, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageA(b, WM_KEYUP, VK_SPACE, 0xC0000001);
        Pump(dlg);
        // Presses 1, 2 and 3 leave the toggle at 1, 0 and 1.
        EXPECT_EQ(press % 2, IsXPButtonToggled(b)) << press;
        EXPECT_EQ(static_cast<size_t>(press), ClicksOf(kButton));
    }
    SetXPButtonToggled(b, TRUE, TRUE);
    EXPECT_EQ(1, IsXPButtonToggled(b));
    SetXPButtonToggled(b, FALSE, TRUE);
    EXPECT_EQ(0, IsXPButtonToggled(b));
    // A mode of 5 reads back as 1: the value is reduced to on or off.
    SetXPButtonToggleMode(b, 5, FALSE);
    EXPECT_EQ(1, GetXPButtonToggleMode(b));
}

TEST_F(XPButtonTest, OperationsRefuseWhatIsNotAButton) {
    Open();
    HWND label = AddLabel(dlg, 600, "not a button", 0, 0, 50, 20);
    HBITMAP bmp = SolidBitmap(RGB(255, 0, 0));
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    // Each result is turned into LONG_PTR so that a null handle, a FALSE and a zero compare alike.
    // The last entry calls two operations whose results are not used and then reads the toggle to
    // see that nothing was set.
    const std::function<LONG_PTR(HWND)> ops[] = {
        [&](HWND w) { return reinterpret_cast<LONG_PTR>(SetXPButtonBitmap(w, bmp, 1, TRUE, TRUE)); },
        [&](HWND w) { return reinterpret_cast<LONG_PTR>(GetXPButtonImage(w, 1)); },
        [&](HWND w) { return LONG_PTR(SetXPButtonImageSize(w, 8, 8, TRUE)); },
        [&](HWND w) { return LONG_PTR(SetXPButtonImagePlacement(w, 12, TRUE)); },
        [&](HWND w) { return LONG_PTR(GetXPButtonImagePlacement(w)); },
        [&](HWND w) { return reinterpret_cast<LONG_PTR>(SetXPButtonFont(w, font, TRUE, TRUE)); },
        [&](HWND w) { return LONG_PTR(SetXPButtonTextFormat(w, DT_RIGHT, TRUE)); },
        [&](HWND w) { return LONG_PTR(GetXPButtonTextGap(w)); },
        [&](HWND w) { return reinterpret_cast<LONG_PTR>(SetXPButtonCursor(w, LoadCursor(nullptr, IDC_HAND))); },
        [&](HWND w) { return LONG_PTR(IsXPButtonThemed(w)); },
        [&](HWND w) { return LONG_PTR(EnableXPButtonTheme(w)); },
        [&](HWND w) { return LONG_PTR(DisableXPButtonTheme(w)); },
        [&](HWND w) { RedrawXPButton(w); SetXPButtonToggled(w, TRUE, TRUE); return LONG_PTR(IsXPButtonToggled(w)); },
    };
    for (size_t i = 0; i < std::size(ops); ++i) {
        EXPECT_EQ(0, ops[i](nullptr)) << "operation " << i << " on a null handle";
        // The label and the dialog are valid windows, so a check for a null or dead handle would
        // not be enough to refuse them.
        EXPECT_EQ(0, ops[i](label)) << "operation " << i << " on a label";
        EXPECT_EQ(0, ops[i](dlg)) << "operation " << i << " on the dialog";
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(bmp)) << "a refused image is left alone";
    DeleteObject(bmp);
}

TEST_F(XPButtonTest, SettersReturnThePreviousValue) {
    Open();
    HWND b = Button();
    struct Row {
        const char* name;
        std::function<LONG_PTR(HWND, LONG_PTR)> set;
        std::function<LONG_PTR(HWND)> get;
        LONG_PTR initial, next;
    } rows[] = {
        {"image width", [](HWND w, LONG_PTR v) { return LONG_PTR(SetXPButtonImageWidth(w, int(v), TRUE)); },
         [](HWND w) { return LONG_PTR(GetXPButtonImageWidth(w)); }, 0, 24},
        {"image height", [](HWND w, LONG_PTR v) { return LONG_PTR(SetXPButtonImageHeight(w, int(v), FALSE)); },
         [](HWND w) { return LONG_PTR(GetXPButtonImageHeight(w)); }, 0, 20},
        {"placement", [](HWND w, LONG_PTR v) { return LONG_PTR(SetXPButtonImagePlacement(w, UINT(v), TRUE)); },
         [](HWND w) { return LONG_PTR(GetXPButtonImagePlacement(w)); }, 9, 12},
        {"text format", [](HWND w, LONG_PTR v) { return LONG_PTR(SetXPButtonTextFormat(w, UINT(v), TRUE)); },
         [](HWND w) { return LONG_PTR(GetXPButtonTextFormat(w)); }, DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT},
        {"image margin", [](HWND w, LONG_PTR v) { return LONG_PTR(SetXPButtonImageMargin(w, int(v), TRUE)); },
         [](HWND w) { return LONG_PTR(GetXPButtonImageMargin(w)); }, 4, 7},
        {"text gap", [](HWND w, LONG_PTR v) { return LONG_PTR(SetXPButtonTextGap(w, int(v), TRUE)); },
         [](HWND w) { return LONG_PTR(GetXPButtonTextGap(w)); }, 4, 9},
        {"cursor", [](HWND w, LONG_PTR v) { return reinterpret_cast<LONG_PTR>(SetXPButtonCursor(w, reinterpret_cast<HCURSOR>(v))); },
         [](HWND w) { return reinterpret_cast<LONG_PTR>(GetXPButtonCursor(w)); },
         reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_ARROW)), reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_HAND))},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // For the image width, setting 24 returns 0 and setting 0 again returns 24. Going back
        // also leaves the button as it was for the next row.
        EXPECT_EQ(r.initial, r.set(b, r.next));
        EXPECT_EQ(r.next, r.get(b));
        EXPECT_EQ(r.next, r.set(b, r.initial));
        EXPECT_EQ(r.initial, r.get(b));
    }
    // A null cursor is refused.
    EXPECT_EQ(nullptr, SetXPButtonCursor(b, nullptr));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetXPButtonCursor(b));
    // Unlike the single setters above, this one reports success, not an earlier value.
    EXPECT_EQ(1, SetXPButtonImageSize(b, 40, 30, TRUE));
    EXPECT_EQ(40, GetXPButtonImageWidth(b));
    EXPECT_EQ(30, GetXPButtonImageHeight(b));
    EXPECT_EQ(1, DisableXPButtonTheme(b));
    EXPECT_EQ(0, IsXPButtonThemed(b));
    EXPECT_EQ(1, EnableXPButtonTheme(b));
    EXPECT_EQ(1, IsXPButtonThemed(b));
}

TEST_F(XPButtonTest, ImageRefusalsAndSizeReset) {
    Open();
    HWND b = Button();
    HICON icon = SmallIcon();
    HBITMAP bmp = SolidBitmap(RGB(0, 255, 0));
    // A size other than the reset value of 16, so a refused image that still reset it would be
    // noticed.
    SetXPButtonImageSize(b, 32, 32, FALSE);
    // Kinds 2 and -1 are neither icon nor bitmap, and 0 and 4 lie just outside the states 1 to 3.
    struct Row { const char* name; HANDLE image; int kind, state; } refused[] = {
        {"no image", nullptr, XPImageIcon, 1}, {"kind 2", icon, 2, 1}, {"kind -1", icon, -1, 1},
        {"state 0", icon, XPImageIcon, 0}, {"state 4", icon, XPImageIcon, 4},
    };
    for (const Row& r : refused) {
        EXPECT_EQ(nullptr, SetXPButtonImage(b, r.image, r.kind, r.state, TRUE, TRUE)) << r.name;
        EXPECT_EQ(32, GetXPButtonImageWidth(b)) << r.name << " changed the size";
        EXPECT_EQ(nullptr, GetXPButtonImage(b, 1)) << r.name;
    }
    // Any accepted image resets the size to 16 x 16 and reports the state's previous image.
    EXPECT_EQ(nullptr, SetXPButtonIcon(b, icon, XPImageHot, FALSE));
    EXPECT_EQ(16, GetXPButtonImageWidth(b));
    EXPECT_EQ(16, GetXPButtonImageHeight(b));
    // The kind belongs to the button as a whole, not to a state: the bitmap set below for another
    // state turns it from icon to bitmap.
    EXPECT_EQ(XPImageIcon, GetXPButtonImageKind(b));
    EXPECT_EQ(icon, GetXPButtonImage(b, XPImageHot));
    EXPECT_EQ(nullptr, GetXPButtonImage(b, XPImageNormal));
    EXPECT_EQ(nullptr, GetXPButtonImage(b, 4));
    // Null, because the normal state had no image yet; the icon in the hot state does not count.
    EXPECT_EQ(nullptr, SetXPButtonBitmap(b, bmp, XPImageNormal, FALSE, TRUE));
    EXPECT_EQ(XPImageBitmap, GetXPButtonImageKind(b));
    EXPECT_EQ(bmp, SetXPButtonBitmap(b, bmp, XPImageNormal, FALSE, TRUE));
    DestroyWindow(b);
    // An icon set through SetXPButtonIcon stays the caller's, so the test destroys it itself.
    EXPECT_TRUE(IconAlive(icon));
    DestroyIcon(icon);
    DeleteObject(bmp);
}

TEST_F(XPButtonTest, OwnedImagesAndFontsGoWithTheButtonSharedOnesStay) {
    Open();
    HWND b = Button();
    HBITMAP replaced = SolidBitmap(RGB(1, 1, 1));
    HBITMAP owned = SolidBitmap(RGB(2, 2, 2));
    HBITMAP sharedHot = SolidBitmap(RGB(3, 3, 3));
    HICON sharedIcon = SmallIcon();
    HFONT ownedFont = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HFONT sharedFont = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");

    // The last argument decides ownership: FALSE gives the bitmap to the button, TRUE leaves it
    // with the caller.
    SetXPButtonBitmap(b, replaced, XPImageNormal, FALSE, FALSE);
    // The returned handle is already deleted at this point and is good for comparison alone.
    EXPECT_EQ(replaced, SetXPButtonBitmap(b, owned, XPImageNormal, TRUE, FALSE));
    // GetObjectType gives 0 for a handle that no longer names an object.
    EXPECT_EQ(0u, GetObjectType(replaced)) << "an owned image is deleted when it is replaced";
    SetXPButtonBitmap(b, sharedHot, XPImageHot, FALSE, TRUE);
    SetXPButtonIcon(b, sharedIcon, XPImageDisabled, FALSE);

    EXPECT_EQ(nullptr, SetXPButtonFont(b, nullptr, TRUE, FALSE));
    SetXPButtonFont(b, ownedFont, TRUE, FALSE);
    // If the font were deleted here as a replaced one, the button would be left holding a dead
    // handle.
    EXPECT_EQ(ownedFont, SetXPButtonFont(b, ownedFont, TRUE, FALSE));
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(ownedFont)) << "the same font handed in again is kept";

    DestroyWindow(b);
    EXPECT_EQ(0u, GetObjectType(owned));
    EXPECT_EQ(0u, GetObjectType(ownedFont));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(sharedHot));
    EXPECT_TRUE(IconAlive(sharedIcon));

    // A shared font survives its button too.
    HWND b2 = Button(503);
    SetXPButtonFont(b2, sharedFont, FALSE, TRUE);
    DestroyWindow(b2);
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(sharedFont));
    DeleteObject(sharedHot);
    DestroyIcon(sharedIcon);
    DeleteObject(sharedFont);
}

TEST_F(XPButtonTest, PicturePlacementTwelveHidesTheCaption) {
    Open(400, 200);
    HWND edit = AddEdit(dlg, 700, "", WS_TABSTOP, 10, 150, 100, 20);
    // The two buttons differ in id, caption and place but not in size or picture, so a difference
    // between their snapshots comes from the caption.
    HWND captioned = Button(511, "WWWWWWW", 10, 10);
    HWND blank = Button(512, "", 150, 10);
    // Each button gets a bitmap of its own because it will delete it; one bitmap for both would be
    // deleted twice.
    for (HWND b : {captioned, blank}) SetXPButtonBitmap(b, SolidBitmap(RGB(255, 0, 0)), XPImageNormal, FALSE, FALSE);
    SetFocus(edit);  // no focus rectangle on either button
    SetCursorPos(0, 0);
    Pump(dlg);

    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed ? "themed face (classic where the system has no theme)" : "classic face");
        for (HWND b : {captioned, blank}) themed ? EnableXPButtonTheme(b) : DisableXPButtonTheme(b);
        struct Row { UINT placement; bool captionShows; } rows[] = {{12, false}, {9, true}, {0, true}};
        for (const Row& r : rows) {
            SCOPED_TRACE(r.placement);
            SetXPButtonImagePlacement(captioned, r.placement, TRUE);
            SetXPButtonImagePlacement(blank, r.placement, TRUE);
            const auto withCaption = Snapshot(captioned), without = Snapshot(blank);
            ASSERT_EQ(withCaption.size(), without.size());
            EXPECT_EQ(r.captionShows, withCaption != without);
        }
        // Placement 12 puts the picture in the middle of the face; placement 0 draws none.
        SetXPButtonImagePlacement(blank, 12, TRUE);
        RECT c;
        GetClientRect(blank, &c);
        auto pixels = Snapshot(blank);
        // The middle pixel is at row height / 2 and column width / 2. For a client area of 100 by
        // 30 that is index 15 * 100 + 50 = 1550, well inside a centred picture of 16 by 16.
        EXPECT_EQ(RGB(255, 0, 0), pixels[(c.bottom / 2) * c.right + c.right / 2]);
        SetXPButtonImagePlacement(blank, 0, TRUE);
        pixels = Snapshot(blank);
        EXPECT_EQ(0, std::count(pixels.begin(), pixels.end(), RGB(255, 0, 0)));
    }
}

TEST_F(XPButtonTest, HotAndDisabledPicturesStandInForTheNormalOne) {
    Open(400, 200);
    HWND edit = AddEdit(dlg, 700, "", WS_TABSTOP, 10, 150, 100, 20);
    HWND b = Button(521, "", 10, 10);
    HWND hotOnly = Button(522, "", 150, 10);
    const COLORREF green = RGB(0, 255, 0), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    for (HWND w : {b, hotOnly}) {
        DisableXPButtonTheme(w);
        // Placement 12 centres the picture, so the middle pixel alone tells which state's picture
        // was drawn.
        SetXPButtonImagePlacement(w, 12, FALSE);
    }
    SetXPButtonBitmap(b, SolidBitmap(green), XPImageNormal, FALSE, FALSE);
    SetXPButtonBitmap(b, SolidBitmap(red), XPImageHot, FALSE, FALSE);
    SetXPButtonBitmap(b, SolidBitmap(blue), XPImageDisabled, FALSE, FALSE);
    SetXPButtonBitmap(hotOnly, SolidBitmap(red), XPImageHot, FALSE, FALSE);
    SetFocus(edit);
    SetCursorPos(0, 0);
    Pump(dlg);

    auto centre = [](HWND w) {
        RECT c;
        GetClientRect(w, &c);
        return Snapshot(w)[(c.bottom / 2) * c.right + c.right / 2];
    };
    // Moves the real cursor and posts the move as well, so that message and position agree. The
    // button marks itself hot with a window property, which serves as the result.
    auto hover = [&](HWND w) {
        POINT p = CentreOf(w);
        SetCursorPos(p.x, p.y);
        PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        Pump(dlg);
        return GetPropA(w, "HOT") != nullptr;
    };
    EXPECT_EQ(green, centre(b));
    ASSERT_TRUE(hover(b));
    EXPECT_EQ(red, centre(b));

    // Leaving the button takes the hot look away again.
    SetCursorPos(0, 0);
    // Leaving is noticed while messages are pumped and may take a while, so this waits up to five
    // seconds. The unsigned subtraction stays right when the tick count wraps.
    for (DWORD start = GetTickCount(); GetPropA(b, "HOT") && GetTickCount() - start < 5000;) {
        Pump(dlg);
        Sleep(10);
    }
    EXPECT_EQ(nullptr, GetPropA(b, "HOT"));
    EXPECT_EQ(green, centre(b));
    // The button is no longer hot, so the blue picture comes from disabling alone.
    EnableWindow(b, FALSE);
    EXPECT_EQ(blue, centre(b));

    // Without a normal picture nothing is drawn, hot or not.
    ASSERT_TRUE(hover(hotOnly));
    auto pixels = Snapshot(hotOnly);
    // The button is hot by now, so the missing red shows that a hot picture needs a normal one
    // beside it.
    EXPECT_EQ(0, std::count(pixels.begin(), pixels.end(), red));
}
