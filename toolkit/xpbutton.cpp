/*
 * Implements a push button that draws itself, with the theme's parts when it can and with classic
 * GDI frames otherwise. WM_CREATE allocates one state block per window and keeps its pointer in
 * the window's extra bytes; the message handlers and the public accessors work on that block until
 * WM_DESTROY frees it. Mouse, key and focus messages change the state and repaint at once, and a
 * completed press sends BN_CLICKED to the parent. RegisterXPButtonClass has to succeed first,
 * because the accessors recognise a button by the class atom it stores.
 */
#include "toolkit/xpbutton.h"
#include "toolkit/theme_calls.h"
#include <vector>

namespace {
const char kClassName[] = "XPBUTTON";
// This window property exists while the mouse is over the button; its presence is the whole state
// and its value is not read.
const char kHotProp[] = "HOT";
constexpr UINT kDefaultTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr int kImageSlots = 3;  // normal, hot, disabled

// Theme push-button states.
constexpr int kPushButtonPart = 1;  // BP_PUSHBUTTON
constexpr int kNormal = 1, kHot = 2, kPressedState = 3, kDisabled = 4, kDefaulted = 5;

// Allocated zero-filled, so fields WM_CREATE leaves alone start as no image, not pressed and not a
// toggle. It has to stay plain data, since HeapAlloc and HeapFree run no constructor or
// destructor.
struct XPButtonState {
    int pressState;
    UINT textFormat;
    HCURSOR cursor;
    HFONT font;
    // 1 when the button must delete the font itself; the stock font set at creation leaves this 0.
    int fontOwned;
    HANDLE image[kImageSlots];
    int imageOwned[kImageSlots];
    int imageKind;
    int imageWidth;
    int imageHeight;
    // XPPlace flags for the image; 0 means that no image is drawn.
    UINT placement;
    int imageMargin;
    int textGap;
    int toggleMode;
    // 0 or -1. Presses flip it whatever the mode, but drawing looks at it only in toggle mode.
    int toggled;
    int themed;
};

// 0 until the class is registered, and until then StateOf finds no button.
ATOM g_classAtom = 0;

// Gives null for a null or dead handle and for a window of another class, whose extra bytes would
// hold something else. It is also null once WM_DESTROY has cleared the pointer, so accessors
// called late do nothing.
XPButtonState* StateOf(HWND button) {
    if (!button || !g_classAtom || !IsWindow(button)) return nullptr;
    if (GetClassWord(button, GCW_ATOM) != g_classAtom) return nullptr;
    return reinterpret_cast<XPButtonState*>(GetWindowLongPtrA(button, 0));
}

void Refresh(HWND button) {
    InvalidateRect(button, nullptr, FALSE);
    // Paints now instead of when the queue is idle, so a pressed or released face is visible
    // before a click handler starts running.
    UpdateWindow(button);
}

void RefreshIf(HWND button, BOOL redraw) {
    if (redraw) Refresh(button);
}

// Icons and bitmaps may be mixed across states, so the handle's own type decides.
void DeleteImage(HANDLE image) {
    if (!image) return;
    if (GetObjectType(image) == OBJ_BITMAP)
        DeleteObject(image);
    else
        DestroyIcon(static_cast<HICON>(image));
}

// Both values are in screen coordinates, and the cursor's present position counts, not the one
// stored in the message.
bool CursorInside(HWND button) {
    POINT p;
    RECT r;
    return GetCursorPos(&p) && GetWindowRect(button, &r) && PtInRect(&r, p);
}

void SendClick(HWND button) {
    HWND parent = GetParent(button);
    int id = GetDlgCtrlID(button);
    // This is the message a standard button sends: the id in the low word, BN_CLICKED in the high
    // word and the window in lParam. It returns only after the parent has handled it.
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Later tests override earlier ones: disabled beats pressed, and hot beats focused, so a focused
// button under the mouse gives 2, not 5. In toggle mode a switched-on button gives the pressed
// state over all the others.
int DrawingState(HWND button, const XPButtonState& s) {
    int state = kNormal;
    if (s.pressState == XPPressed) state = kPressedState;
    if (!IsWindowEnabled(button)) state = kDisabled;
    if (state == kNormal) {
        if (GetFocus() == button) state = kDefaulted;
        if (GetPropA(button, kHotProp)) state = kHot;
    }
    if (s.toggleMode && s.toggled) state = kPressedState;
    return state;
}

// Draws in layers: face, image, caption, focus frame. content starts as the client area and
// shrinks as borders and image take their room, so the order of the steps matters.
void Paint(HWND button, HDC dc, XPButtonState& s) {
    char caption[260] = "";
    // At most 259 characters and the null fit, so a longer caption is cut.
    GetWindowTextA(button, caption, sizeof caption);
    LONG style = GetWindowLongA(button, GWL_STYLE);
    // A theme that went away while the dialog was open falls back to the classic face.
    HTHEME theme = s.themed ? uxtheme::OpenThemeData(button, L"Button") : nullptr;

    const bool focused = GetFocus() == button;
    const bool pressed = s.pressState == XPPressed;
    const bool disabled = !IsWindowEnabled(button);
    const int state = DrawingState(button, s);

    RECT client;
    GetClientRect(button, &client);
    RECT content = client;
    RECT grown = client;
    if (theme) {
        // The themed face is drawn one pixel beyond the client area on each side, where it is
        // clipped. The content rectangle is asked for with the same grown bounds so that it fits
        // that face.
        InflateRect(&grown, 1, 1);
        uxtheme::DrawThemeBackground(theme, dc, kPushButtonPart, state, &grown, nullptr);
        uxtheme::GetThemeBackgroundContentRect(theme, dc, kPushButtonPart, state, &grown, &content);
    } else {
        if (focused) {
            if (!(s.toggleMode && pressed)) FrameRect(dc, &content, GetSysColorBrush(COLOR_WINDOWTEXT));
            // The face is drawn one pixel further in, so it does not cover the focus border just
            // drawn.
            InflateRect(&content, -1, -1);
        }
        if (s.toggleMode) {
            UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
            if (state == kPressedState) {
                DrawEdge(dc, &content, EDGE_SUNKEN, flags);
            } else {
                if (style & BS_FLAT) flags |= BF_FLAT;
                DrawEdge(dc, &content, EDGE_RAISED, flags);
            }
        } else {
            FillRect(dc, &content, GetSysColorBrush(COLOR_BTNFACE));
            if (pressed) {
                FrameRect(dc, &content, GetSysColorBrush(COLOR_BTNSHADOW));
            } else {
                UINT flags = DFCS_BUTTONPUSH;
                if (state == kHot) flags |= DFCS_HOT;
                if (style & BS_FLAT) flags |= DFCS_FLAT;
                RECT face = content;
                DrawFrameControl(dc, &face, DFC_BUTTON, flags);
            }
        }
    }

    const UINT place = s.placement;
    const int w = s.imageWidth, h = s.imageHeight;
    // Vertical centring is tested before bottom, and top is what remains. In content from 0 to 24,
    // a 16 high image gets y = 4.
    int y = (place & XPPlaceVCenter) ? content.top + (content.bottom - content.top - h) / 2
            : (place & XPPlaceBottom) ? content.bottom - h
                                      : content.top;
    // Right is tested before left, and left before centre. With 80 pixels of width, a margin of 4
    // and a 16 wide image, right gives 60, left gives 4 and centre gives 40 - 8 = 32.
    int x = (place & XPPlaceRight)     ? content.right - s.imageMargin - w
            : (place & XPPlaceLeft)    ? content.left + s.imageMargin
            : (place & XPPlaceHCenter) ? (client.right - client.left) / 2 - w / 2
                                       : content.left + s.imageMargin;
    if (state == kPressedState) {
        ++x;
        ++y;
    }

    bool imageDrawn = false;
    // The normal image must be set for any image to appear; the hot and disabled ones merely
    // replace it in their states.
    if (s.image[0] && place != 0) {
        HANDLE image = s.image[0];
        if (state == kHot && s.image[1]) image = s.image[1];
        if (state == kDisabled && s.image[2]) image = s.image[2];
        if (s.imageKind == XPImageIcon)
            DrawIconEx(dc, x, y, static_cast<HICON>(image), w, h, 0, nullptr, DI_NORMAL);
        else
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, x, y, 0, 0, DST_BITMAP | DSS_NORMAL);
        imageDrawn = true;
    }

    const UINT format = s.textFormat;
    const bool gapOnly = (place & XPPlaceHCenter) && (place & XPPlaceGapOnly);
    if (imageDrawn) {
        // Text on the image's side has to start beyond it. With the defaults a left image covers 4
        // to 20, left-aligned text moves by 4 + 16 + 4 = 24 and the step below adds 4 more, giving
        // 28. Centred text, the default, is not moved.
        if ((place & XPPlaceLeft) && !(format & (DT_CENTER | DT_RIGHT)))
            content.left += gapOnly ? s.textGap : s.textGap + w + s.imageMargin;
        else if ((place & XPPlaceRight) && (format & DT_RIGHT))
            content.right -= gapOnly ? s.textGap : s.textGap + w + s.imageMargin;
    }

    // An image position centred on both axes leaves no place for text, so the caption is skipped.
    const bool pictureOnly = (place & XPPlaceHCenter) && (place & XPPlaceVCenter);
    if (!pictureOnly) {
        // The gap belongs to the edge the text is aligned to, so centred text needs none.
        if (format & DT_CENTER) {
        } else if (format & DT_RIGHT) {
            content.right -= s.textGap;
        } else {
            content.left += s.textGap;
        }
        if (theme) {
            // The count includes the closing null. If the conversion fails it is 0, and the vector
            // still holds one null, which draws as an empty caption.
            int n = MultiByteToWideChar(CP_ACP, 0, caption, -1, nullptr, 0);
            std::vector<wchar_t> wide(n > 0 ? n : 1, L'\0');
            MultiByteToWideChar(CP_ACP, 0, caption, -1, wide.data(), n);
            uxtheme::DrawThemeText(theme, dc, kPushButtonPart, state, wide.data(), -1, format, 0, &content);
        } else {
            SetBkMode(dc, TRANSPARENT);
            if (disabled) {
                // A light copy one pixel down and right, then a dark one on top, gives the
                // engraved look of disabled text; the reverse order would cover the dark text.
                RECT shifted = content;
                OffsetRect(&shifted, 1, 1);
                SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
                DrawTextA(dc, caption, -1, &shifted, format);
                SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
                DrawTextA(dc, caption, -1, &content, format);
            } else {
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                DrawTextA(dc, caption, -1, &content, format);
            }
        }
    }

    // DrawFocusRect inverts pixels, so it comes last, on a freshly drawn face; a second call on
    // the same pixels would erase the frame.
    if (focused) {
        RECT focus = client;
        InflateRect(&focus, theme ? -2 : -4, theme ? -2 : -4);
        DrawFocusRect(dc, &focus);
    }
    if (theme) uxtheme::CloseThemeData(theme);
}

LRESULT CALLBACK XPButtonProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        auto* s = static_cast<XPButtonState*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(XPButtonState)));
        // -1 makes the creation fail, so the caller gets a null window instead of a button without
        // state.
        if (!s) return -1;
        SetWindowLongPtrA(button, 0, reinterpret_cast<LONG_PTR>(s));
        // Asked once, at creation; after that only EnableXPButtonTheme and DisableXPButtonTheme
        // change the answer.
        s->themed = uxtheme::IsAppThemed() && uxtheme::IsThemeActive() ? 1 : 0;
        s->font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
        s->textFormat = kDefaultTextFormat;
        s->placement = XPPlaceLeft | XPPlaceVCenter;
        s->imageMargin = 4;
        s->textGap = 4;
        s->cursor = LoadCursor(nullptr, IDC_ARROW);
        return DefWindowProcA(button, msg, wParam, lParam);
    }
    XPButtonState* s = reinterpret_cast<XPButtonState*>(GetWindowLongPtrA(button, 0));
    // Messages that arrive before WM_CREATE or after WM_DESTROY find no block and get the default
    // handling.
    if (!s) return DefWindowProcA(button, msg, wParam, lParam);

    switch (msg) {
    case WM_DESTROY:
        for (int i = 0; i < kImageSlots; ++i)
            if (s->imageOwned[i]) DeleteImage(s->image[i]);
        if (s->fontOwned && s->font) DeleteObject(s->font);
        RemovePropA(button, kHotProp);
        // The pointer is cleared before the block is freed, so messages still to come, such as
        // WM_NCDESTROY, cannot reach freed memory.
        SetWindowLongPtrA(button, 0, 0);
        HeapFree(GetProcessHeap(), 0, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, which saves a visible flash before Paint draws the
        // face.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(button, &ps);
        if (dc) {
            HGDIOBJ old = s->font ? SelectObject(dc, s->font) : nullptr;
            Paint(button, dc, *s);
            // The old font goes back before EndPaint, so the device context is not released with
            // the button's font still selected.
            if (old) SelectObject(dc, old);
        }
        EndPaint(button, &ps);
        return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
        // Notifications from controls placed inside the button are passed on to its parent, which
        // would not see them otherwise.
        SendMessageA(GetParent(button), msg, wParam, lParam);
        break;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Refresh(button);
        return 0;
    case WM_SETFONT:
        if (wParam) {
            s->font = reinterpret_cast<HFONT>(wParam);
            if (lParam && IsWindowVisible(button)) Refresh(button);
        }
        break;
    case WM_SETCURSOR:
        if (s->cursor) {
            SetCursor(s->cursor);
            return 1;
        }
        break;
    case WM_GETDLGCODE: {
        // Tells the dialog this is a push button that is not the default one at present.
        if (!lParam) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        // Asking for Enter makes the dialog hand it to the button instead of pressing the default.
        if ((m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_RETURN) return DLGC_WANTALLKEYS;
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        SendMessageA(button, WM_LBUTTONDOWN, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (CursorInside(button)) {
            // Flipped on the press, so the parent already reads the new value when BN_CLICKED
            // arrives.
            s->toggled = s->toggled ? 0 : -1;
            s->pressState = XPPressed;
            // With the capture the release comes here even when the mouse has left the button;
            // otherwise it would stay drawn as pressed.
            SetCapture(button);
            if (GetFocus() != button) SetFocus(button);
            Refresh(button);
        }
        return 0;
    case WM_LBUTTONUP: {
        ReleaseCapture();
        s->pressState = 0;
        Refresh(button);
        // The parent may close the dialog on the command: nothing of the state is used after it.
        if (CursorInside(button) && IsWindowEnabled(button)) SendClick(button);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            s->toggled = s->toggled ? 0 : -1;
            s->pressState = XPPressed;
            Refresh(button);
        }
        return 0;
    case WM_KEYUP:
        // A key that went down in another window and comes up here has not set pressState, so it
        // causes no click.
        if (s->pressState == XPPressed) {
            s->pressState = 0;
            Refresh(button);
            if (IsWindowEnabled(button)) SendClick(button);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (!GetPropA(button, kHotProp)) {
            // TrackMouseEvent reports one leave and then stops. The property keeps further moves
            // from arming it again, and WM_MOUSELEAVE removes it so that the next entry does.
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, button, 1};
            TrackMouseEvent(&t);
            SetPropA(button, kHotProp, reinterpret_cast<HANDLE>(1));
            Refresh(button);
        }
        return 0;
    case WM_MOUSELEAVE:
        RemovePropA(button, kHotProp);
        Refresh(button);
        return 0;
    }
    return DefWindowProcA(button, msg, wParam, lParam);
}
}  // namespace

// May be called repeatedly: once registered, the stored atom is returned. A failure leaves it 0,
// so the next call tries again.
ATOM RegisterXPButtonClass() {
    if (g_classAtom) return g_classAtom;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = XPButtonProc;
    // Room for the one pointer to the state block, kept at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    g_classAtom = RegisterClassExA(&wc);
    return g_classAtom;
}

// With shared FALSE the button takes over the image and deletes it when it is replaced or the
// button is destroyed; with TRUE it stays the caller's. A refused call changes nothing and returns
// null, as does the first image in a slot.
HANDLE SetXPButtonImage(HWND button, HANDLE image, int kind, int state, BOOL redraw, BOOL shared) {
    XPButtonState* s = StateOf(button);
    if (!s || !image || (kind != XPImageBitmap && kind != XPImageIcon) || state < XPImageNormal || state > XPImageDisabled)
        return nullptr;
    int i = state - 1;
    HANDLE previous = s->image[i];
    // Handing the same image in again must not delete the one being kept.
    if (s->imageOwned[i] && previous && previous != image) DeleteImage(previous);
    s->image[i] = image;
    s->imageOwned[i] = shared ? 0 : 1;
    s->imageKind = kind;
    // Each new image sets the drawn size back to 16 x 16, so SetXPButtonImageSize has to be called
    // after it.
    s->imageWidth = 16;
    s->imageHeight = 16;
    RefreshIf(button, redraw);
    return previous;
}

HANDLE SetXPButtonIcon(HWND button, HICON icon, int state, BOOL redraw) {
    return SetXPButtonImage(button, icon, XPImageIcon, state, redraw, TRUE);
}

HANDLE SetXPButtonBitmap(HWND button, HBITMAP bitmap, int state, BOOL redraw, BOOL shared) {
    return SetXPButtonImage(button, bitmap, XPImageBitmap, state, redraw, shared);
}

HANDLE SetXPButtonIconFile(HWND button, const std::string& path, int state, BOOL redraw) {
    if (!StateOf(button)) return nullptr;
    HANDLE icon = LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    if (!icon) return nullptr;
    // Nobody else holds an icon loaded here, so the button owns it.
    HANDLE previous = SetXPButtonImage(button, icon, XPImageIcon, state, redraw, FALSE);
    // A null result does not show whether the image was taken, so the slot itself is compared. If
    // the state was out of range, the icon is destroyed here instead of leaking.
    if (GetXPButtonImage(button, state) != icon) DestroyIcon(static_cast<HICON>(icon));
    return previous;
}

// With shared TRUE the loaded bitmap belongs to the caller, who can get its handle from
// GetXPButtonImage.
HANDLE SetXPButtonBitmapFile(HWND button, const std::string& path, int state, BOOL redraw, BOOL shared) {
    if (!StateOf(button)) return nullptr;
    HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!bitmap) return nullptr;
    HANDLE previous = SetXPButtonImage(button, bitmap, XPImageBitmap, state, redraw, shared);
    if (GetXPButtonImage(button, state) != bitmap) DeleteObject(bitmap);
    return previous;
}

HANDLE GetXPButtonImage(HWND button, int state) {
    XPButtonState* s = StateOf(button);
    if (!s || state < XPImageNormal || state > XPImageDisabled) return nullptr;
    return s->image[state - 1];
}

int SetXPButtonImageSize(HWND button, int width, int height, BOOL redraw) {
    XPButtonState* s = StateOf(button);
    if (!s) return 0;
    s->imageWidth = width;
    s->imageHeight = height;
    RefreshIf(button, redraw);
    return 1;
}

namespace {
// Setter of one plain field: the previous value, or 0 without a state block.
template <class T>
T SetField(HWND button, T XPButtonState::*field, T value, BOOL redraw) {
    XPButtonState* s = StateOf(button);
    if (!s) return T{};
    T previous = s->*field;
    s->*field = value;
    RefreshIf(button, redraw);
    return previous;
}

// The reading twin of SetField: 0 for a handle that is not an XPBUTTON, which looks the same as a
// field that holds 0.
template <class T>
T GetField(HWND button, T XPButtonState::*field) {
    XPButtonState* s = StateOf(button);
    return s ? s->*field : T{};
}
}  // namespace

int SetXPButtonImageWidth(HWND button, int width, BOOL redraw) { return SetField(button, &XPButtonState::imageWidth, width, redraw); }
int SetXPButtonImageHeight(HWND button, int height, BOOL redraw) { return SetField(button, &XPButtonState::imageHeight, height, redraw); }
int GetXPButtonImageWidth(HWND button) { return GetField(button, &XPButtonState::imageWidth); }
int GetXPButtonImageHeight(HWND button) { return GetField(button, &XPButtonState::imageHeight); }
// The flags replace the earlier ones as a whole, so a caller changing one reads the others first.
UINT SetXPButtonImagePlacement(HWND button, UINT flags, BOOL redraw) { return SetField(button, &XPButtonState::placement, flags, redraw); }
UINT GetXPButtonImagePlacement(HWND button) { return GetField(button, &XPButtonState::placement); }

// Ownership follows shared as it does for images. A null font is refused, so the current one
// stays, and setting the same font again does not delete it.
HFONT SetXPButtonFont(HWND button, HFONT font, BOOL redraw, BOOL shared) {
    XPButtonState* s = StateOf(button);
    if (!s || !font) return nullptr;
    HFONT previous = s->font;
    if (s->fontOwned && previous && previous != font) DeleteObject(previous);
    s->font = font;
    s->fontOwned = shared ? 0 : 1;
    RefreshIf(button, redraw);
    return previous;
}

HFONT GetXPButtonFont(HWND button) { return GetField(button, &XPButtonState::font); }

void RedrawXPButton(HWND button) {
    if (StateOf(button)) Refresh(button);
}

// Without DT_CENTER and DT_RIGHT the text counts as left-aligned, and only then does it make room
// for a left image.
UINT SetXPButtonTextFormat(HWND button, UINT drawTextFlags, BOOL redraw) {
    return SetField(button, &XPButtonState::textFormat, drawTextFlags, redraw);
}
UINT GetXPButtonTextFormat(HWND button) { return GetField(button, &XPButtonState::textFormat); }
int SetXPButtonImageMargin(HWND button, int margin, BOOL redraw) { return SetField(button, &XPButtonState::imageMargin, margin, redraw); }
int GetXPButtonImageMargin(HWND button) { return GetField(button, &XPButtonState::imageMargin); }
int SetXPButtonTextGap(HWND button, int gap, BOOL redraw) { return SetField(button, &XPButtonState::textGap, gap, redraw); }
int GetXPButtonTextGap(HWND button) { return GetField(button, &XPButtonState::textGap); }
int GetXPButtonPressState(HWND button) { return GetField(button, &XPButtonState::pressState); }
int GetXPButtonImageKind(HWND button) { return GetField(button, &XPButtonState::imageKind); }

// toggled is left as it is, and earlier presses may have flipped it, so follow this with
// SetXPButtonToggled where a known position matters.
void SetXPButtonToggleMode(HWND button, BOOL on, BOOL redraw) { SetField(button, &XPButtonState::toggleMode, on ? 1 : 0, redraw); }
int GetXPButtonToggleMode(HWND button) { return GetField(button, &XPButtonState::toggleMode); }
void SetXPButtonToggled(HWND button, BOOL on, BOOL redraw) { SetField(button, &XPButtonState::toggled, on ? -1 : 0, redraw); }
// Turns the stored -1 into 1, so callers can compare with 1.
int IsXPButtonToggled(HWND button) { return GetField(button, &XPButtonState::toggled) ? 1 : 0; }

HCURSOR SetXPButtonCursor(HWND button, HCURSOR cursor) {
    // Null is refused and leaves the present cursor in use, so WM_SETCURSOR keeps having one to
    // set.
    if (!cursor) return nullptr;
    return SetField(button, &XPButtonState::cursor, cursor, FALSE);
}
HCURSOR GetXPButtonCursor(HWND button) { return GetField(button, &XPButtonState::cursor); }
// Tells whether a theme is wanted; a paint that gets no theme handle still draws the classic face.
int IsXPButtonThemed(HWND button) { return GetField(button, &XPButtonState::themed); }

// Returns 1 for an XPBUTTON even if theming was already on. No handle has to be prepared, since
// Paint opens one each time.
int EnableXPButtonTheme(HWND button) {
    if (!StateOf(button)) return 0;
    SetField(button, &XPButtonState::themed, 1, TRUE);
    return 1;
}

int DisableXPButtonTheme(HWND button) {
    if (!StateOf(button)) return 0;
    SetField(button, &XPButtonState::themed, 0, TRUE);
    return 1;
}
