#pragma once
// The main window's measures and the places of its controls, worked out from the screen, the
// settings and the number of accounts alone, so that they can be checked without a window; and
// the one step that applies them to the window, the swap of its columns.
#include <string>
#include <vector>
#include "toolkit/dialog.h"

// The window size that the OMSIZE letter asks for, lowered until it fits the screen.
struct MainWindowSizeChoice {
    std::string letter;  // the letter used; OMSIZE is saved with it
    int width = 0;
    int height = 0;
};
// "A" to "K" are fixed sizes, "Z" the custom width and height. While a letter's size is wider or
// higher than the screen the letter is lowered; below "A" the size is 800 x 600 "A". "Z" is
// never lowered, and a custom width or height not above 0 is the screen's; any other text counts
// as "F".
MainWindowSizeChoice ChooseMainWindowSize(const std::string& letter, int customWidth, int customHeight,
                                          int screenWidth, int screenHeight);

struct ScreenFacts {
    int screenWidth = 0, screenHeight = 0;  // the whole screen
    int workWidth = 0, workHeight = 0;      // the work area (screen less the task bar)
    int captionHeight = 0;                  // SM_CYCAPTION
    int menuHeight = 0;                     // SM_CYMENU
};

// The size cut to the work area.
struct MainWindowFit {
    int width = 0;
    int height = 0;
    bool smallerThanScreen = false;  // a custom size, or narrower or lower than the screen
    bool wideLaptopCase = false;     // 1024 x 768 on a screen of exactly 1280 x 768
};
MainWindowFit FitMainWindow(const MainWindowSizeChoice& size, const ScreenFacts& screen);
// In the wide-laptop case the window sits at the top, at most 256 pixels from the left: the
// MainTop and MainLeft settings are changed so.
void KeepWideLaptopWindowOnScreen(std::string& mainTop, std::string& mainLeft);
// The number a setting's text begins with (blanks and a sign allowed), 0 when none.
int LeadingNumber(const std::string& text);

// The measures every part of the window is placed by; width and height are the window's own.
struct MainMeasures {
    int width = 0;
    int height = 0;
    int menuColumnWidth = 0;   // width / 5 - 10
    int third = 0;             // (height - caption) / 3: the upper part of the menu column
    int buttonAreaHeight = 0;  // height - (third + 120) - 45
};
MainMeasures ComputeMainMeasures(int width, int height, int captionHeight);

// Height of the accounts list: its title row and a row per account (at least one), 25 pixels
// each, and its sunken edge; but the whole upper third less 3 once that would come within 50
// pixels of it (the list then scrolls).
int AccountsGridHeight(int accountCount, int third);
// The picture under the accounts list: "OMBG_BMP", or "OMBG2_BMP" from 6 accounts on.
const char* BackgroundPictureName(int accountCount);

// What the control table needs to know besides the measures.
struct MainControlFacts {
    int accountCount = 0;
    int today = 1;                 // the day of the month: the calendar button's icon
    bool calendarPresent = false;  // without the calendar program its button stays hidden
    bool noPhoto = false;          // DoNotShowPhoto: the dog picture instead of the photo box
    bool listAtLeft = false;       // the columns swap once built: the list column waits hidden
};
// The main window's control table in creation (tab) order: stars, connection pictures, accounts
// list, background picture, photo box and dog, menu buttons, top row, clock, calendar, zoom,
// exit, header grids; placed for the menu column at the left. The background picture is left
// out when the accounts list leaves no room for it.
std::vector<ControlRow> MainControlRows(const MainMeasures& m, const MainControlFacts& facts);
// The ids of the two columns: the menu column (accounts list, pictures, menu buttons) and the
// list column (top row of buttons, clock, header grids).
bool IsMenuColumnControl(int id);
bool IsListColumnControl(int id);
// Swaps the two columns: with listAtLeft the header lists move to where the accounts list was
// and the menu column to the right edge; without it they go back. Controls keep their y.
void SwapMainColumns(std::vector<ControlRow>& places, bool listAtLeft);

// "Ostra Mail VOVU - v9.03".
std::string MainWindowCaption(const std::string& programTitle);
// The reminder shown at start when messages wait in the outbox.
std::string OutboxReminderText(int unsentMessages);
// The clock: "9:07 PM", or with time24 "21:07" ("0:00" at midnight, no leading zero).
std::string ClockText(int hour, int minute, bool time24);

// Moves the main window's menu column and header lists to the sides that ListAtLeft asks for.
// Call it only when the side has to change: each call swaps. With redraw 0 the controls are shown
// afterwards, otherwise the window is repainted.
void LayoutMainWindow(int redraw);
