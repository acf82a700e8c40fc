/*
 * Makes a theme's thumbnail by showing pages in real windows and saving what their panes display.
 * The sample page is shown and grabbed to a temporary bitmap, the grab is measured and fitted into
 * the thumbnail box, and a second page showing it at that size is grabbed as the thumbnail. Both
 * windows share one opener, one window procedure and one state type. Where the browser cannot show
 * pages, an owner-drawn pane under the same id takes its place, so the grabbing code need not know
 * the difference.
 */
#include "themes/theme_thumbnails.h"

#include <algorithm>

#include "accessories/browser_host.h"
#include "base/files.h"
#include "base/font_text.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/safe_write.h"
#include "base/screen_capture.h"
#include "base/sound.h"
#include "text/text_util.h"
#include "themes/theme_page_pane.h"
#include "themes/theme_state.h"
#include "themes/theme_thumbnail_page.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/process.h"

namespace {

// The id also decides what is drawn in WM_DRAWITEM, so the drawn pane must be given the same id as
// the browser pane it replaces.
constexpr int ThemePagePane = 8424, ThumbnailPane = 8425;

// The first grab that the thumbnail page shows.
std::string fittedGrabPath;

// Allocated by OpenPageWindow and owned by the window once that exists; WM_NCDESTROY frees it.
struct PageWindowState {
    int pane = 0;
    std::string page;              // the page the pane shows
    IDispatch* browser = nullptr;  // null when the browser cannot show pages: the pane is drawn
};

PageWindowState& StateOf(HWND window) { return *WindowState<PageWindowState>(window); }

// Each round hands one pending window message to its window, or sleeps when none is pending.
void WaitRounds(int rounds, DWORD sleep) {
    // A round that finds a message does not sleep, so the total is a count of rounds and no fixed
    // time: 100 rounds at 1 ms last about 100 ms or more when idle, and less when messages are
    // waiting.
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            Sleep(sleep);
        }
    }
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The theme's sample page as the program draws it: background colour, the stationery tiled over
// it, sample lines in the theme's font and colours, and the border.
void DrawThemePage(HDC dc, const RECT& r) {
    Fill(dc, r, CurrentTheme.BackGroundColor);
    SIZE size{};
    if (IPicture* picture = CurrentTheme.YourStationery.empty() ? nullptr
                                                                 : LoadPictureFile(CurrentTheme.YourStationery, size)) {
        // Render takes the source rectangle in HIMETRIC units with its origin at the bottom left.
        // Starting at the full height and passing a negative height turns the picture the right
        // way up.
        OLE_XSIZE_HIMETRIC hx = 0;
        OLE_YSIZE_HIMETRIC hy = 0;
        picture->get_Width(&hx);
        picture->get_Height(&hy);
        // A size of zero would keep the tiling loops from ever advancing.
        if (size.cx > 0 && size.cy > 0)
            for (int y = r.top; y < r.bottom; y += size.cy)
                for (int x = r.left; x < r.right; x += size.cx)
                    picture->Render(dc, x, y, size.cx, size.cy, 0, hy, hx, -hy, nullptr);
        picture->Release();
    }
    // Text that is no number counts as 0, and a width of 50 is drawn as 20.
    const int border = std::clamp(atoi(CurrentTheme.BorderWidth.c_str()), 0, 20);
    if (border > 0) {
        HBRUSH brush = CreateSolidBrush(CurrentTheme.BorderColor);
        RECT edge = r;
        // FrameRect draws a line one pixel thick, so a wider border is built from nested frames,
        // each one pixel further in.
        for (int i = 0; i < border; ++i) {
            FrameRect(dc, &edge, brush);
            InflateRect(&edge, -1, -1);
        }
        DeleteObject(brush);
    }
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    const auto font = [&](const std::string& face, int points, int bold, int italic) {
        // A size of zero or less falls back to 12 points and an empty face to Arial, so a theme
        // with blank fields still gets readable text.
        return CreateFontA(FontHeightForPoints(points > 0 ? points : 12, pixelsPerInch), 0, 0, 0,
                           bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           face.empty() ? "Arial" : face.c_str());
    };
    HFONT text = font(CurrentTheme.Face, CurrentTheme.Size, CurrentTheme.Bold, CurrentTheme.Italic);
    HFONT quoted = font(CurrentTheme.QuotedFace, CurrentTheme.QuotedSize, CurrentTheme.QuotedBold,
                        CurrentTheme.QuotedItalic);
    SetBkMode(dc, TRANSPARENT);
    // With the built-in default theme, border 10, left margin 100 and top margin 10, the text
    // starts 130 pixels from the left and 40 from the top.
    const int left = r.left + border + 20 + atoi(CurrentTheme.MarginLeft.c_str());
    int top = r.top + border + 20 + atoi(CurrentTheme.MarginTop.c_str());
    HGDIOBJ old = SelectObject(dc, text);
    SetTextColor(dc, CurrentTheme.Color);
    TEXTMETRICA metrics{};
    // The empty string draws nothing but still moves down one line height, which leaves the blank
    // line after the greeting.
    for (const char* line : {"Hello,", "", "YOUR TEXT HERE"}) {
        GetTextMetricsA(dc, &metrics);
        TextOutA(dc, left, top, line, lstrlenA(line));
        top += metrics.tmHeight;
    }
    // One more line in the text font's height separates the quote; the metrics are measured anew
    // only after the quoted font is selected.
    top += metrics.tmHeight;
    SelectObject(dc, quoted);
    GetTextMetricsA(dc, &metrics);
    const char quote[] = "> Quoted text";
    SIZE extent{};
    GetTextExtentPoint32A(dc, quote, lstrlenA(quote), &extent);
    // The quoted background is 8 pixels wider than the text, which starts 4 pixels in, so 4 remain
    // on each side.
    const RECT back{left, top, left + extent.cx + 8, top + metrics.tmHeight};
    Fill(dc, back, CurrentTheme.QuotedBackGroundColor);
    SetTextColor(dc, CurrentTheme.QuotedColor);
    TextOutA(dc, left + 4, top, quote, lstrlenA(quote));
    // Takes the quoted font out of the device context, since a selected font must not be deleted.
    SelectObject(dc, old);
    DeleteObject(text);
    DeleteObject(quoted);
}

// The first grab fitted into the box on white, as om-thumb.htm shows it.
void DrawFittedGrab(HDC dc, const RECT& r) {
    Fill(dc, r, RGB(255, 255, 255));
    // Until a first grab has been fitted, the path is empty and the usual temporary bitmap is
    // loaded.
    HBITMAP grab = static_cast<HBITMAP>(
        LoadImageA(nullptr, (fittedGrabPath.empty() ? AppPaths.TempBitmapPath : fittedGrabPath).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    // Without a readable grab the box stays plain white.
    if (!grab) return;
    BITMAP info{};
    GetObjectA(grab, sizeof info, &info);
    // The same fitting as the page uses, so the drawn pane and the browser place the picture
    // alike.
    const ThumbnailFit fit = FitThumbnail(info.bmWidth, info.bmHeight);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, grab);
    // HALFTONE averages the source pixels when shrinking; the plainer modes drop lines and would
    // make small text ragged.
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, r.left + fit.left, r.top + fit.top, fit.width, fit.height, source, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    // The bitmap is taken out of the memory context before either is deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(grab);
}

void ReleaseBrowser(HWND window) {
    PageWindowState& s = StateOf(window);
    if (s.browser) s.browser->Release();
    // This runs on WM_CLOSE and again on WM_NCDESTROY; the null keeps the second run from
    // releasing the browser twice.
    s.browser = nullptr;
    HostedBrowserActive = 0;
}

INT_PTR CALLBACK PageWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == static_cast<UINT>(ThemePagePane)) DrawThemePage(item->hDC, item->rcItem);
        else if (item->CtlID == static_cast<UINT>(ThumbnailPane)) DrawFittedGrab(item->hDC, item->rcItem);
        else return FALSE;
        return TRUE;
    }
    case WM_CLOSE:
        // Only the browser is given up here. The state stays until WM_NCDESTROY, because messages
        // that read it can still arrive.
        ReleaseBrowser(window);
        return TRUE;
    case WM_NCDESTROY:
        ReleaseBrowser(window);
        // WM_NCDESTROY is the last message a window gets, so nothing reads the state after this;
        // the browser must be released before it, as its pointer is kept there.
        delete &StateOf(window);
        return FALSE;
    }
    return FALSE;
}

// The window with its pane, which shows the page in the browser or, where the browser cannot
// show it, drawn by the program under the same id.
HWND OpenPageWindow(HWND owner, const DialogFrame& frame, int pane, const RECT& place, const std::string& page,
                    DWORD paneBorder) {
    // On the heap because the window is modeless and outlives this function.
    auto* state = new PageWindowState{pane, page};
    const WindowShape shape{frame, PageWindowProc};
    HWND window = CreateModelessWindow(owner, shape, *state);
    if (!window) {
        delete state;
        return nullptr;
    }
    const int w = place.right - place.left, h = place.bottom - place.top;
    HWND browserPane =
        AddControl(window, "AtlAxWin", "Shell.Explorer", paneBorder, place.left, place.top, w, h, pane);
    PumpMessages(5);
    state->browser = OpenPageInPane(browserPane, page, 10);
    if (!state->browser) {
        // The empty browser pane must go before the drawn one is added: both use the same id, and
        // Grab finds its pane by that id.
        if (browserPane) DestroyWindow(browserPane);
        AddControl(window, "Static", "", SS_OWNERDRAW | paneBorder, place.left, place.top, w, h, pane);
    }
    HostedBrowserActive = 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Gives the pane time to load and paint, as callers grab its picture soon after this returns.
    WaitRounds(100, 1);
    return window;
}

RECT MainWindowRect() {
    // Used when there is no main window: an 800 x 600 area at the screen's corner.
    RECT r{0, 0, 800, 600};
    if (MainWindow && IsWindow(MainWindow)) GetWindowRect(MainWindow, &r);
    return r;
}

// Up to four grabs of the window's pane into the file; after the fourth failure the box, once.
bool Grab(HWND window, int pane, const std::string& path, bool onTopEachTry) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (onTopEachTry) {
            // A topmost window is not covered by ordinary ones, which could otherwise show up in
            // the grab. The theme page is raised once by its caller, the thumbnail before each
            // try.
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            PumpMessages(5);
        }
        if (SaveWindowBitmap(GetDlgItem(window, pane), path)) return true;
    }
    ShowMessage("Cannot create File\r\n" + path, MB_OK, ProgramTitle, nullptr);
    // After a failure the window no longer stays above the others. After a success it does, and
    // the caller destroys it.
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpMessages(5);
    return false;
}

}  // namespace

HWND ShowThemePageWindow(HWND owner) {
    const RECT main = MainWindowRect();
    const int frameX = GetSystemMetrics(SM_CXSIZEFRAME), frameY = GetSystemMetrics(SM_CYSIZEFRAME);
    const int width = main.right - main.left, height = main.bottom - main.top;
    const DialogFrame frame{ProgramTitle, main.left, main.top, width - 2 * frameX,
                            height - GetSystemMetrics(SM_CYMENU) - 3 * frameY,
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_APPWINDOW};
    // A pane 10 pixels in from the corner: 780 x 540 for an 800 x 600 window. The lower limit of 1
    // keeps a very small or minimized main window from giving a negative size.
    const RECT place{10, 10, 10 + std::max(width - 20, 1), 10 + std::max(height - 60, 1)};
    HWND window = OpenPageWindow(owner, frame, ThemePagePane, place, AppPaths.WorkHtmlPath, WS_BORDER);
    // The large page gets 200 rounds on top of those in OpenPageWindow before it is grabbed.
    if (window) WaitRounds(200, 1);
    return window;
}

HWND ShowThumbnailPageWindow(HWND owner) {
    // The frame is the 210 x 140 box with 10 more on each side, so its numbers must change along
    // with ThumbnailWidth and ThumbnailHeight.
    const DialogFrame frame{"", 0, 0, 230, 160, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE};
    const RECT place{10, 10, 10 + ThumbnailWidth, 10 + ThumbnailHeight};
    HWND window = OpenPageWindow(owner, frame, ThumbnailPane, place, AppPaths.ThumbnailPagePath, 0);
    if (window) CenterWindow(window, 0);
    return window;
}

// Each step needs the file or window of the one before, and a failure ends the work there. Nothing
// is returned, so a caller has to look for the file at thumbnailPath.
void RenderThemeThumbnail(HWND owner, const std::string& tempPath, const std::string& thumbnailPath) {
    // Removes the grab of an earlier theme, so that the file found later can only be the new one.
    if (FileExists(tempPath)) DeleteFileA(tempPath.c_str());
    HWND page = ShowThemePageWindow(owner);
    if (!page) return;
    SetWindowTextA(page, thumbnailPath.c_str());
    PumpMessages(5);
    SetWindowPos(page, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpMessages(5);
    const bool grabbed = Grab(page, ThemePagePane, tempPath, false);
    if (grabbed) PumpMessages(5);
    // Destroyed whether or not the grab worked, and before the thumbnail window opens, so the two
    // are not on the screen together.
    DestroyWindow(page);
    if (!grabbed) return;

    const std::string picture = ansi::Trim(tempPath);
    if (!FileExists(picture)) return;
    std::string w, h;
    // The size comes back as text; a picture that cannot be measured gives no fit, so the work
    // ends with the old thumbnail still in place.
    if (!MeasurePicture(picture, w, h)) return;
    const ThumbnailFit fit = FitThumbnail(atoi(w.c_str()), atoi(h.c_str()));
    // The second window loads this page when it opens, so it has to be on disk first.
    WriteFileReplacing(AppPaths.ThumbnailPagePath, ThumbnailPageText(tempPath, fit));
    Sleep(200);

    if (FileExists(thumbnailPath)) DeleteFileA(thumbnailPath.c_str());
    // Set before the window opens, because a drawn pane reads this path as soon as it is painted.
    fittedGrabPath = tempPath;
    HWND thumb = ShowThumbnailPageWindow(owner);
    if (!thumb) return;
    // The sound and its pauses mark a saved thumbnail only; the window is destroyed either way.
    if (Grab(thumb, ThumbnailPane, thumbnailPath, true)) {
        PumpMessages(15);
        PlayEventSound("Click");
        Sleep(100);
    }
    DestroyWindow(thumb);
    WaitRounds(1, 50);
}
