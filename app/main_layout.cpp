/*
 * Works out the main window's size, the place of each control and the texts it shows, mostly as
 * plain calculation on values passed in. A size letter becomes a size that fits the screen, that
 * size is cut to the work area, and the measures taken from the window then feed one table of
 * control rows. The table is laid out with the menu column at the left; swapping the columns is a
 * separate step that shifts x positions. LayoutMainWindow is the part that touches a real window:
 * it reads where the controls stand, swaps the columns and moves them.
 */
#include "app/main_layout.h"
#include <commctrl.h>
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "toolkit/picture_box.h"
#include <algorithm>
#include <cstdio>

namespace {

struct LetterSize {
    char letter;
    int width, height;
};
// The search for a fitting size walks this table from the wanted letter down to "A", so the order
// is the order of preference. It is not sorted by height: "D" is lower than "C", so a 1280 x 768
// screen takes "D" although "C" is too high for it.
constexpr LetterSize kLetterSizes[] = {
    {'A', 800, 600},   {'B', 1024, 768},  {'C', 1152, 864},  {'D', 1280, 768},
    {'E', 1280, 960},  {'F', 1280, 1024}, {'G', 1400, 1050}, {'H', 1600, 1200},
    {'I', 1800, 1440}, {'J', 1920, 1200}, {'K', 1920, 1440},
};

int IndexOfLetter(char letter) {
    for (int i = 0; i < static_cast<int>(std::size(kLetterSizes)); ++i)
        if (kLetterSizes[i].letter == letter) return i;
    // A letter that is not in the table, a lower-case one included, starts from index 5, the row
    // of "F". The number has to follow if rows are put in before it.
    return 5;  // "F"
}

bool ContainsId(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

ControlRow* Find(std::vector<ControlRow>& places, int id) {
    for (ControlRow& p : places)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace

MainWindowSizeChoice ChooseMainWindowSize(const std::string& letter, int customWidth, int customHeight,
                                          int screenWidth, int screenHeight) {
    // A custom width or height of 0 (or a damaged one below it) means the screen's, as the custom
    // size dialog shows it: never a window without width or height.
    if (letter == "Z")
        return {"Z", customWidth > 0 ? customWidth : screenWidth, customHeight > 0 ? customHeight : screenHeight};
    // Both sides must fit. "H" on a 1366 x 768 screen passes over H and G as too wide, F and E as
    // too high, and ends at "D" with 1280 x 768.
    for (int i = IndexOfLetter(letter.empty() ? 'F' : letter[0]); i >= 0; --i) {
        const LetterSize& s = kLetterSizes[i];
        if (s.width <= screenWidth && s.height <= screenHeight) return {std::string(1, s.letter), s.width, s.height};
    }
    // Reached on a screen narrower than 800 or lower than 600. The size is then larger than the
    // screen, and FitMainWindow cuts it to the work area.
    return {"A", 800, 600};
}

// Width and height are cut separately, and the letter's own size, not the cut one, decides
// smallerThanScreen. "F" on a 1280 x 1024 screen with a work height of 994 and a caption of 19 is
// not smaller, so its height becomes 994 - 19 = 975; a custom size of the same measures would get
// the full 994.
MainWindowFit FitMainWindow(const MainWindowSizeChoice& size, const ScreenFacts& screen) {
    MainWindowFit fit{size.width, size.height, false, false};
    fit.smallerThanScreen =
        size.letter == "Z" || size.width < screen.screenWidth || size.height < screen.screenHeight;
    if (fit.width > screen.workWidth) fit.width = screen.workWidth;
    // This test comes before the general height cut because it takes off the menu height instead
    // of the caption's: a work height of 738 and a menu height of 19 give 719.
    if (size.width == 1024 && size.height == 768 && screen.screenWidth == 1280 && screen.screenHeight == 768) {
        fit.wideLaptopCase = true;
        fit.height = screen.workHeight - screen.menuHeight;
    } else if (fit.height > screen.workHeight) {
        fit.height = screen.workHeight - (fit.smallerThanScreen ? 0 : screen.captionHeight);
    }
    return fit;
}

int LeadingNumber(const std::string& text) {
    // sscanf leaves the value alone when the text does not begin with a number, so the 0 set here
    // is the answer for empty or other text.
    int value = 0;
    std::sscanf(text.c_str(), "%d", &value);
    return value;
}

void KeepWideLaptopWindowOnScreen(std::string& mainTop, std::string& mainLeft) {
    mainTop = "0";
    // 256 is 1280 - 1024, the furthest left edge at which the whole width is still on the screen.
    // "300" becomes "256", while a smaller or negative number is kept as it is.
    if (LeadingNumber(mainLeft) > 256) mainLeft = "256";
}

// The divisions drop their remainders. A window of 1024 x 768 with a caption of 19 gives a menu
// column of 204 - 10 = 194, a third of 749 / 3 = 249 and a button area of 768 - 369 - 45 = 354.
MainMeasures ComputeMainMeasures(int width, int height, int captionHeight) {
    MainMeasures m;
    m.width = width;
    m.height = height;
    m.menuColumnWidth = width / 5 - 10;
    m.third = (height - captionHeight) / 3;
    m.buttonAreaHeight = height - (m.third + 120) - 45;
    return m;
}

int AccountsGridHeight(int accountCount, int third) {
    // The title row and every account's row, 25 pixels each, inside the sunken edge.
    const int rows = 25 * (std::max(accountCount, 1) + 1) + 4;
    // With a third of 249 the limit is 199: six accounts need 25 * 7 + 4 = 179 and keep that
    // height, seven need 204 and get 246. No accounts counts as one, which gives 54.
    return rows >= third - 50 ? third - 3 : rows;
}

const char* BackgroundPictureName(int accountCount) { return accountCount >= 6 ? "OMBG2_BMP" : "OMBG_BMP"; }

// The order of the push_back calls is the order in which the controls are made, and so the tab
// order. A line with rows.back() changes the row pushed just before it and must stay directly
// behind it. The worked numbers below are for a 1024 x 768 window with a menu column of 194 and a
// third of 249.
std::vector<ControlRow> MainControlRows(const MainMeasures& m, const MainControlFacts& facts) {
    using namespace MainId;
    const int W = m.width, H = m.height, mcw = m.menuColumnWidth, third = m.third;
    constexpr DWORD kPicture = SS_BITMAP | SS_REALSIZECONTROL;
    constexpr ControlKind kButton = ControlKind::Button;
    std::vector<ControlRow> rows;
    auto picture = [&](int id, const char* bitmap, DWORD style, int x, int y, int w, int h) {
        rows.push_back({id, ControlKind::Other, bitmap, x, y, w, h, kPicture | style, 0, false, "Static"});
    };
    picture(StarLeft, "STAR_BMP", SS_NOTIFY, 0, 0, 10, 10);
    picture(StarRight, "STAR_BMP", SS_NOTIFY, W - 20, 0, 10, 10);
    picture(Connected, "GREEN_BMP", SS_NOTIFY, 10, 0, W - 20, 10);
    rows.back().hidden = true;
    picture(NotConnected, "RED_BMP", 0, 10, 0, W - 30, 10);
    const int gridHeight = AccountsGridHeight(facts.accountCount, third);
    rows.push_back({AccountsGrid, ControlKind::Grid, "3, 1", 10, 13, mcw - 5, gridHeight, WS_VSCROLL | WS_TABSTOP});
    // The picture starts 5 below the list and ends at third + 8, above the photo box at third +
    // 20. Six accounts leave 249 - 179 - 10 = 60 for it; seven make the list 246 high, the result
    // is negative and the row is left out, so other code must expect that this control may not
    // exist.
    const int pictureHeight = third - gridHeight - 10;
    if (pictureHeight > 0)
        picture(Background, BackgroundPictureName(facts.accountCount), SS_SUNKEN, 10, gridHeight + 18, mcw, pictureHeight);
    // No edge: the whole 90 x 90 is the picture's.
    rows.push_back({PhotoBox, ControlKind::Other, "", mcw / 2 - 45, third + 20, 90, 90, 0, 0, facts.noPhoto,
                    PictureBoxClass()});
    // The dog has the very place of the photo box, and the two hidden flags are opposites, so one
    // of them shows at a time.
    picture(DogPicture, "DOG-ICO_BMP", 0, mcw / 2 - 45, third + 20, 90, 90);
    rows.back().hidden = !facts.noPhoto;

    // The menu buttons: 13 rows in the button area, with gaps of 5 between the groups.
    struct MenuButton {
        int id;
        const char* caption;
        int icon;
    };
    // A button area of 354 gives rows of 339 / 13 = 26. The 13 counts a pair as one row, so adding
    // a row of buttons means changing it.
    const int rowHeight = (m.buttonAreaHeight - 15) / 13;
    const int half = mcw / 2 - 7, full = mcw - 15;
    int y = third + 120;
    // Both lambdas move y on by one row after placing their buttons, so the order of the calls
    // below is also the order on the screen from top to bottom.
    auto pair = [&](MenuButton left, MenuButton right) {
        rows.push_back({left.id, kButton, left.caption, 10, y, half, rowHeight, 0, left.icon});
        rows.push_back({right.id, kButton, right.caption, 10 + half, y, half, rowHeight, 0, right.icon});
        y += rowHeight;
    };
    auto whole = [&](MenuButton b) {
        rows.push_back({b.id, kButton, b.caption, 10, y, full, rowHeight, 0, b.icon});
        y += rowHeight;
    };
    pair({Inbox, "Inbox", 186}, {Outbox, "Outbox", 187});
    pair({Sent, "Sent", 188}, {Log, "Log", 189});
    y += 5;
    whole({Info, "F1 - Info", 114});
    y += 5;
    for (MenuButton b : {MenuButton{View, "F2 - View", 177}, MenuButton{Reply, "F3 - Reply", 178},
                         MenuButton{Forward, "F4 - Forward", 179}, MenuButton{NewMessage, "F5 - New Message", 176}})
        whole(b);
    y += 5;
    for (MenuButton b : {MenuButton{Stationery, "F6 - Stationery", 161}, MenuButton{AddressBook, "F7 - Address Book", 180},
                         MenuButton{Accounts, "F8 - Accounts", 182}, MenuButton{Preferences, "F9 - Preferences", 181}})
        whole(b);
    y += 5;
    pair({Run, "Run", 184}, {Watch, "Watch", 183});
    pair({Colors, "Colors", 103}, {Notes, "Notes", 185});

    // The top row over the header lists.
    const int d = ((W - mcw - 372) / 2 - 80) / 2;
    rows.push_back({Check, kButton, "Check", mcw + 16, 13, 60, 24});
    rows.push_back({BlackList, kButton, "BL", mcw + 76, 13, 30, 24});
    rows.push_back({Delete, kButton, "Del", mcw + 106, 13, 30, 24});
    rows.push_back({WhiteList, kButton, "WL", mcw + 136, 13, 30, 24});
    const int views[] = {SplitView, UnknownView, KnownView, AllView};
    // The icon number follows the position in the array, 105 for SplitView up to 108 for AllView,
    // so changing the order of the array changes the pictures too.
    for (int i = 0; i < 4; ++i) rows.push_back({views[i], kButton, "", mcw + 136 + d + 20 * i, 13, 19, 24, 0, 105 + i});
    rows.push_back({Download, kButton, "D/L", (W - mcw - 397) / 2 + mcw + 146, 13, 30, 24});
    rows.push_back({Clock, ControlKind::Other, "", W - 310, 13, 80, 24, SS_CENTER | SS_CENTERIMAGE, 0, false, "Static",
                    WS_EX_CLIENTEDGE});
    // The icon number is 300 plus the day of the month, 307 on the 7th. The clock thread uses the
    // same sum when the day changes.
    rows.push_back({Calendar, kButton, "", W - 229, 13, 22, 24, 0, 300 + facts.today, !facts.calendarPresent});
    rows.push_back({ZoomIn, kButton, "", W - 206, 13, 34, 24, 0, 112});
    rows.push_back({ZoomOut, kButton, "", W - 172, 13, 34, 24, 0, 113});
    rows.push_back({Exit, kButton, "Exit", W - 78, 13, 60, 24, 0, 125});

    rows.push_back({MainGrid, ControlKind::Grid, "19, 1", mcw + 16, 45, W - mcw - 26, third - 34,
                    WS_VSCROLL | WS_HSCROLL | WS_TABSTOP});
    // The upper grid ends at third + 11 and this one begins at third + 20. Its height leaves 45
    // pixels free at the bottom: here it runs from 269 to 723 in a height of 768.
    rows.push_back({KnownGrid, ControlKind::Grid, "19, 1", mcw + 16, third + 20, W - mcw - 26, H - third - 65,
                    WS_VSCROLL | WS_HSCROLL | WS_TABSTOP});
    // Hidden until the columns have swapped sides.
    if (facts.listAtLeft)
        for (ControlRow& r : rows)
            if (IsListColumnControl(r.id) || r.id == AccountsGrid) r.hidden = true;
    return rows;
}

bool IsMenuColumnControl(int id) {
    using namespace MainId;
    // Besides the named ids this takes each id numbered from Inbox to Notes. An id later given a
    // number in that range moves with the menu column.
    return ContainsId({AccountsGrid, Background, PhotoBox, DogPicture, Info}, id) || (id >= Inbox && id <= Notes);
}

bool IsListColumnControl(int id) {
    using namespace MainId;
    return ContainsId({Check, BlackList, Delete, WhiteList, SplitView, UnknownView, KnownView, AllView, Download, Clock,
                       Calendar, ZoomIn, ZoomOut, Exit, MainGrid, KnownGrid},
                      id);
}

// Both directions are worked out from the two grids as they stand now. With the accounts list at x
// 10, 189 wide, and the headers at 210, 804 wide, the menu column goes to 210 + 804 - 189 = 825
// and the headers to 10. Going back, the accounts list returns to 10 and the headers to 10 + 189 +
// 11 = 210. A control in neither column stays where it is.
void SwapMainColumns(std::vector<ControlRow>& places, bool listAtLeft) {
    ControlRow* accounts = Find(places, MainId::AccountsGrid);
    ControlRow* headers = Find(places, MainId::MainGrid);
    // Without both grids there is nothing to measure from, and the places are left unchanged.
    if (!accounts || !headers) return;
    // Where the menu column goes, and how far the list column moves.
    int menuLeft, listShift;
    if (listAtLeft) {
        menuLeft = headers->x + headers->w - accounts->w;
        listShift = accounts->x - headers->x;
    } else {
        // Back to the start: the header list right of the accounts list, as the window was built.
        menuLeft = headers->x;
        listShift = menuLeft + accounts->w + 11 - headers->x;
    }
    // Both shifts must be fixed before the loop: accounts and headers point into places, so the
    // loop changes the values they were worked out from.
    const int menuShift = menuLeft - accounts->x;
    for (ControlRow& p : places) {
        if (IsMenuColumnControl(p.id)) p.x += menuShift;
        else if (IsListColumnControl(p.id)) p.x += listShift;
    }
}

std::string MainWindowCaption(const std::string& programTitle) {
    constexpr int kVersionHundredths = 903;
    char version[16];
    // The two-digit remainder keeps its zero: 903 gives "9.03", not "9.3".
    std::snprintf(version, sizeof version, "%d.%02d", kVersionHundredths / 100, kVersionHundredths % 100);
    return programTitle + " - v" + version;
}

std::string OutboxReminderText(int unsentMessages) {
    return "Reminder.\r\n\r\nYou have " + std::to_string(unsentMessages) + " unsent message" +
           (unsentMessages > 1 ? "s" : "") + " in the OutBox.";
}

std::string ClockText(int hour, int minute, bool time24) {
    char text[16];
    if (time24) {
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
        // One zero at most is dropped: "09:07" becomes "9:07" and "00:05" becomes "0:05".
        return text[0] == '0' ? std::string(text + 1) : std::string(text);
    }
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 1.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d %s", shown, minute, hour < 12 ? "AM" : "PM");
    return text;
}

void LayoutMainWindow(int redraw) {
    HWND dlg = MainWindow;
    if (!dlg) return;
    // Every control of the table (without accounts the background picture is one of them) where
    // it stands now.
    std::vector<ControlRow> places;
    // The table serves here for its ids and kinds; the places come from the window itself. The
    // empty facts mean no accounts, hence a short list, so the background picture's row is
    // normally included, and a control that was not made is skipped below.
    for (const ControlRow& row : MainControlRows(ComputeMainMeasures(MainGeometry.Size.cx, MainGeometry.Size.cy, GetSystemMetrics(SM_CYCAPTION)), {})) {
        HWND control = GetDlgItem(dlg, row.id);
        if (!control) continue;
        RECT r;
        GetWindowRect(control, &r);
        // MoveWindow wants a child's place relative to its parent's client area, while
        // GetWindowRect gives screen coordinates. The 2 converts both corners of the rectangle.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        places.push_back({row.id, row.kind, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    const bool listAtLeft = Settings.Options.ListAtLeft != 0;
    SwapMainColumns(places, listAtLeft);
    for (const ControlRow& p : places) MoveWindow(GetDlgItem(dlg, p.id), p.x, p.y, p.w, p.h, FALSE);
    if (redraw) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        return;
    }
    // With the list at the right the table hid nothing for the swap, so there is nothing to show.
    if (!listAtLeft) return;
    for (const ControlRow& p : places) {
        // These three are hidden or shown by a state of their own: the connection picture is left
        // as it is, and the photo box and the dog are settled after the loop.
        if (p.id == MainId::Connected || p.id == MainId::PhotoBox || p.id == MainId::DogPicture) continue;
        if (p.id == MainId::Calendar && !FileExists(AppPaths.CalendarProgramPath)) continue;
        ShowWindow(GetDlgItem(dlg, p.id), SW_SHOW);
    }
    const bool noPhoto = Settings.Options.DoNotShowPhoto != 0;
    ShowWindow(GetDlgItem(dlg, MainId::PhotoBox), noPhoto ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dlg, MainId::DogPicture), noPhoto ? SW_SHOW : SW_HIDE);
}
