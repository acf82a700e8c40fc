// The main window's size, measures and control places, worked out without a window.
#include <gtest/gtest.h>
#include <algorithm>
#include "base/main_window_state.h"
#include "receive/header_grids.h"
#include "app/main_layout.h"

namespace {

// Finds the row whose id is the given one, the first if there were two, and gives nullptr when it
// is absent, so a caller must test the result before reading it. The pointer goes into the
// caller's vector and holds as long as that vector lives and is not resized.
const ControlRow* Place(const std::vector<ControlRow>& places, int id) {
    auto it = std::find_if(places.begin(), places.end(), [id](const ControlRow& p) { return p.id == id; });
    return it == places.end() ? nullptr : &*it;
}

}  // namespace

// Each row pairs a wanted letter, a custom size and a screen with the letter and size that must
// come out. Both width and height have to fit: C on 1280 x 768 is narrow enough but falls to B
// because of its height. A is the floor, and an empty letter gives F.
TEST(MainWindowSize, TheLetterIsLoweredUntilTheSizeFitsTheScreen) {
    struct Case {
        const char* letter;
        int customWidth, customHeight, screenWidth, screenHeight;
        const char* chosen;
        int width, height;
    } cases[] = {
        {"K", 0, 0, 1280, 1024, "F", 1280, 1024},  // K, J, I, H and G are too big
        {"F", 0, 0, 1280, 1024, "F", 1280, 1024},
        {"C", 0, 0, 1280, 768, "B", 1024, 768},   // wide enough but too high
        {"D", 0, 0, 1280, 768, "D", 1280, 768},
        {"A", 0, 0, 640, 480, "A", 800, 600},     // nothing lower: 800 x 600 all the same
        {"B", 0, 0, 1000, 700, "A", 800, 600},
        {"Z", 900, 700, 1280, 1024, "Z", 900, 700},
        {"Z", 2000, 1500, 1280, 1024, "Z", 2000, 1500},  // a custom size is never lowered
        {"Z", 0, 700, 1280, 1024, "Z", 1280, 700},       // 0, or less, is the screen's
        {"Z", 900, -5, 1280, 1024, "Z", 900, 1024},
        {"K", 0, 0, 1920, 1440, "K", 1920, 1440},
        {"", 0, 0, 1920, 1440, "F", 1280, 1024},
    };
    for (const Case& c : cases) {
        MainWindowSizeChoice s =
            ChooseMainWindowSize(c.letter, c.customWidth, c.customHeight, c.screenWidth, c.screenHeight);
        // The chosen letter is checked as well as the size, because a lowered choice has to be
        // reported back under its new letter, as K on 1280 x 1024 comes back as F.
        EXPECT_EQ(s.letter, c.chosen) << c.letter << " on " << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(s.width, c.width) << c.letter;
        EXPECT_EQ(s.height, c.height) << c.letter;
    }
}

// The screen's six figures are its width and height, the work area's width and height, then the
// caption's and the menu bar's heights. In the first row 1024 exceeds the work area's 994, so the
// height becomes 994 - 20 = 974; in the second the work area is 1024 high and nothing is taken
// off. The wide laptop row gives 738 - 19 = 719.
TEST(MainWindowSize, IsCutToTheWorkArea) {
    struct Case {
        MainWindowSizeChoice size;
        ScreenFacts screen;
        int width, height;
        bool smaller, laptop;
    } cases[] = {
        // As large as the screen: the height loses the caption when it exceeds the work area.
        {{"F", 1280, 1024}, {1280, 1024, 1280, 994, 20, 19}, 1280, 974, false, false},
        {{"F", 1280, 1024}, {1280, 1024, 1280, 1024, 20, 19}, 1280, 1024, false, false},
        // Smaller than the screen: cut to the work area only.
        {{"A", 800, 600}, {640, 480, 640, 450, 20, 19}, 640, 430, false, false},
        {{"E", 1280, 960}, {1280, 1024, 1280, 900, 20, 19}, 1280, 900, true, false},
        {{"Z", 900, 700}, {1280, 1024, 1280, 994, 20, 19}, 900, 700, true, false},
        // 1024 x 768 on a 1280 x 768 screen: the work area less the menu bar.
        {{"B", 1024, 768}, {1280, 768, 1280, 738, 20, 19}, 1024, 719, true, true},
        {{"B", 1024, 768}, {1280, 800, 1280, 770, 20, 19}, 1024, 768, true, false},
    };
    for (const Case& c : cases) {
        MainWindowFit fit = FitMainWindow(c.size, c.screen);
        SCOPED_TRACE(c.size.letter + " on " + std::to_string(c.screen.screenWidth) + "x" +
                     std::to_string(c.screen.screenHeight));
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
        // This flag is set although just one measure is less: 1280 x 960 on a 1280 x 1024 screen
        // counts as smaller. 800 x 600 on 640 x 480 does not, and so loses the caption's height
        // too: 450 - 20 = 430.
        EXPECT_EQ(fit.smallerThanScreen, c.smaller);
        EXPECT_EQ(fit.wideLaptopCase, c.laptop);
    }
}

// The largest left position is 1280 - 1024 = 256, so 300 is pulled back to it, while 256 and 100
// stay. Text that is no number, or empty, is left as it was, yet the top becomes 0 in each case.
TEST(MainWindowSize, TheWideLaptopWindowStaysAtTheTopWithinTheScreen) {
    struct Case {
        const char* left;
        const char* keptLeft;
    } cases[] = {{"300", "256"}, {"256", "256"}, {"100", "100"}, {"", ""}, {"x", "x"}};
    for (const Case& c : cases) {
        // Both strings are passed in and changed in place, so each case starts from fresh copies;
        // the top starts at 120 to prove that it is really overwritten.
        std::string top = "120", left = c.left;
        KeepWideLaptopWindowOnScreen(top, left);
        EXPECT_EQ(top, "0");
        EXPECT_EQ(left, c.keptLeft);
    }
}

// The divisions drop their remainders. For 1280 x 1024 with a caption of 20 the column is 1280 / 5
// - 10 = 246 and the third is (1024 - 20) / 3 = 334. The expected button areas fit height - third
// - 165: 1024 - 334 - 165 = 525, and 600 - 193 - 165 = 242.
TEST(MainWindowMeasures, MenuColumnThirdAndButtonArea) {
    struct Case {
        int width, height, caption, menuColumn, third, buttonArea;
    } cases[] = {
        {1280, 1024, 20, 246, 334, 525},
        {800, 600, 19, 150, 193, 242},
        {1280, 974, 20, 246, 318, 491},
    };
    for (const Case& c : cases) {
        MainMeasures m = ComputeMainMeasures(c.width, c.height, c.caption);
        EXPECT_EQ(m.menuColumnWidth, c.menuColumn) << c.width;
        EXPECT_EQ(m.third, c.third) << c.height;
        EXPECT_EQ(m.buttonAreaHeight, c.buttonArea) << c.height;
    }
}

// The height follows 25 * (accounts + 1) + 4 until it reaches third - 50; from there the list
// takes third - 3, here 331, and the picture below it is dropped. The picture's name changes
// between five and six accounts and is still given when no picture is placed.
TEST(MainWindowControls, AccountsListHeightAndItsBackgroundPicture) {
    struct Case {
        int accounts, third, gridHeight;
        bool picture;
        const char* pictureName;
    } cases[] = {
        // The title row and each account's row of 25, and 4 of the sunken edge.
        {0, 334, 54, true, "OMBG_BMP"},  // an empty list keeps room for one row
        {1, 334, 54, true, "OMBG_BMP"},
        {5, 334, 154, true, "OMBG_BMP"},
        {6, 334, 179, true, "OMBG2_BMP"},
        {7, 334, 204, true, "OMBG2_BMP"},
        {10, 334, 279, true, "OMBG2_BMP"},   // 279 is just below 284
        {11, 334, 331, false, "OMBG2_BMP"},  // 304 reaches third - 50: the whole third
        {12, 334, 331, false, "OMBG2_BMP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountsGridHeight(c.accounts, c.third), c.gridHeight) << c.accounts;
        EXPECT_STREQ(BackgroundPictureName(c.accounts), c.pictureName) << c.accounts;
        // The height is built backwards from the third, so that (3 * 334 + 20 - 20) / 3 gives
        // exactly 334 and the places agree with the height tested above.
        MainMeasures m = ComputeMainMeasures(1280, 3 * c.third + 20, 20);
        auto places = MainControlRows(m, {.accountCount = c.accounts});
        const ControlRow* picture = Place(places, MainId::Background);
        // The row must be missing, not merely empty, when the list fills the third. The check is
        // fatal because the lines below rest on it; the test for null then skips the cases without
        // a picture.
        ASSERT_EQ(picture != nullptr, c.picture) << c.accounts;
        if (picture) {
            EXPECT_EQ(picture->y, c.gridHeight + 18);
            // The picture fills what the list leaves: at ten accounts 334 - 279 - 10 = 45 pixels
            // are left, the smallest picture in this table.
            EXPECT_EQ(picture->h, c.third - c.gridHeight - 10);
            EXPECT_EQ(picture->w, m.menuColumnWidth);
        }
    }
}

// The figures are written out rather than computed, so a change in any formula shows here. Buttons
// of one group touch and groups stand 5 apart: 454 + 39 = 493, then 493 + 39 + 5 = 537. Both
// header lists end at 262 + 1008 = 1270, 10 short of the window's width.
TEST(MainWindowControls, PlacesFollowTheWindowsMeasures) {
    // A 1280 x 1024 window with a caption of 20: menu column 246, third 334, button area 525,
    // menu buttons 39 high, halves 116 and full buttons 231 wide.
    MainMeasures m = ComputeMainMeasures(1280, 1024, 20);
    auto places = MainControlRows(m, {.accountCount = 2});
    struct Case {
        int id, x, y, w, h;
    } cases[] = {
        {2048, 0, 0, 10, 10},      {2049, 1260, 0, 10, 10},    {2012, 10, 0, 1260, 10},
        {2050, 10, 0, 1250, 10},   {2005, 10, 13, 241, 79},    {2006, 10, 97, 246, 245},
        {2056, 78, 354, 90, 90},   {2057, 78, 354, 90, 90},
        {2030, 10, 454, 116, 39},  {2031, 126, 454, 116, 39},  {2032, 10, 493, 116, 39},
        {2033, 126, 493, 116, 39}, {2027, 10, 537, 231, 39},   {2035, 10, 581, 231, 39},
        {2036, 10, 620, 231, 39},  {2037, 10, 659, 231, 39},   {2034, 10, 698, 231, 39},
        {2038, 10, 742, 231, 39},  {2039, 10, 781, 231, 39},   {2041, 10, 820, 231, 39},
        {2040, 10, 859, 231, 39},  {2044, 10, 903, 116, 39},   {2043, 126, 903, 116, 39},
        {2042, 10, 942, 116, 39},  {2045, 126, 942, 116, 39},
        {2013, 262, 13, 60, 24},   {2016, 322, 13, 30, 24},    {2014, 352, 13, 30, 24},
        {2015, 382, 13, 30, 24},   {2020, 507, 13, 19, 24},    {2021, 527, 13, 19, 24},
        {2022, 547, 13, 19, 24},   {2023, 567, 13, 19, 24},    {2017, 710, 13, 30, 24},
        {2001, 970, 13, 80, 24},   {2024, 1051, 13, 22, 24},   {2025, 1074, 13, 34, 24},
        {2026, 1108, 13, 34, 24},  {2029, 1202, 13, 60, 24},
        {2009, 262, 45, 1008, 300}, {2008, 262, 354, 1008, 625},
    };
    // The loop below finds the listed controls but would not notice an extra one; the equal count
    // rules that out, as the ids in the table are distinct.
    EXPECT_EQ(places.size(), std::size(cases));
    for (const Case& c : cases) {
        const ControlRow* p = Place(places, c.id);
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->x, c.x) << c.id;
        EXPECT_EQ(p->y, c.y) << c.id;
        EXPECT_EQ(p->w, c.w) << c.id;
        EXPECT_EQ(p->h, c.h) << c.id;
    }
}

// The swap may change nothing but x. At 1280 the header lists move from 262 to 10, and the
// accounts list, 241 wide, must end at 1270 and so begins at 1029.
TEST(MainWindowControls, ListAtLeftSwapsTheColumnsAndASecondSwapRestoresThem) {
    for (int width : {800, 1024, 1280, 1920}) {
        MainMeasures m = ComputeMainMeasures(width, width * 3 / 4, 20);
        const auto built = MainControlRows(m, {.accountCount = 3});
        // The swap works in place, so the built rows are kept untouched to compare with.
        auto places = built;
        SwapMainColumns(places, true);
        // The main header list takes the accounts list's place; the menu column ends where
        // the header list ended.
        EXPECT_EQ(Place(places, MainId::MainGrid)->x, 10) << width;
        EXPECT_EQ(Place(places, MainId::KnownGrid)->x, 10) << width;
        EXPECT_EQ(Place(places, MainId::AccountsGrid)->x + Place(places, MainId::AccountsGrid)->w,
                  Place(built, MainId::MainGrid)->x + Place(built, MainId::MainGrid)->w);
        // The column is shifted, not mirrored: Outbox still begins where Inbox ends, so the
        // half-width pairs keep their order.
        EXPECT_EQ(Place(places, MainId::Outbox)->x - Place(places, MainId::Inbox)->x, Place(built, MainId::Inbox)->w)
            << width;
        // Rows are compared by index, which also requires the swap to keep their order in the
        // vector.
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].y, built[i].y) << places[i].id;
            const int id = places[i].id;
            // These four lie along the top edge and belong to neither column, so they must not
            // move with one.
            if (id == MainId::Connected || id == MainId::StarLeft || id == MainId::StarRight ||
                id == MainId::NotConnected) {
                EXPECT_EQ(places[i].x, built[i].x) << id;
            }
        }
        // The second argument gives the direction, and false undoes the move made with true. Each
        // x must return exactly, so no rounding may creep in at any of the four widths.
        SwapMainColumns(places, false);
        for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i].x, built[i].x) << places[i].id << " " << width;
    }
}

// One message takes the singular and three the plural. The clock pads the minutes but not the
// hour, as in 9:05; in the 12-hour form hour 0 is 12 AM, hour 12 is 12 PM and 21:07 becomes 9:07
// PM.
TEST(MainWindowTexts, CaptionReminderAndClock) {
    EXPECT_EQ(MainWindowCaption("Ostra Mail VOVU"), "Ostra Mail VOVU - v9.03");
    EXPECT_EQ(OutboxReminderText(1), "Reminder.\r\n\r\nYou have 1 unsent message in the OutBox.");
    EXPECT_EQ(OutboxReminderText(3), "Reminder.\r\n\r\nYou have 3 unsent messages in the OutBox.");

    struct Case {
        int hour, minute;
        bool time24;
        const char* shown;
    } cases[] = {
        {23, 59, true, "23:59"}, {0, 0, true, "0:00"},     {9, 5, true, "9:05"},     {10, 0, true, "10:00"},
        {0, 5, false, "12:05 AM"}, {12, 30, false, "12:30 PM"}, {21, 7, false, "9:07 PM"}, {11, 59, false, "11:59 AM"},
        {13, 0, false, "1:00 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClockText(c.hour, c.minute, c.time24), c.shown) << c.hour << ":" << c.minute;
}

TEST(HeaderGridLayout, ColumnWidthsTitlesAndRowHeight) {
    auto main = HeaderColumnWidths(1280, 246, false);
    auto known = HeaderColumnWidths(1280, 246, true);
    const int mainWidths[] = {0, 30, 30, 30, 30, 15, 15, 0, 0, 294, 30, 321, 60, 130, 0, 0, 0, 0, 0, 0};
    // The loop includes the last index, because column 0 comes in addition to the grid's
    // HeaderGridColumns columns; the table therefore has one entry more than that.
    for (int c = 0; c <= HeaderGridColumns; ++c) {
        EXPECT_EQ(main[c], mainWidths[c]) << c;
        // The known list gives column 3's width to column 4, 0 + 60 in place of 30 + 30, so the
        // columns after them line up in both lists.
        EXPECT_EQ(known[c], c == 3 ? 0 : c == 4 ? 60 : mainWidths[c]) << c;
    }
    // Narrow windows: the divisions truncate toward zero.
    EXPECT_EQ(HeaderColumnWidths(800, 150, false)[9], 102);
    EXPECT_EQ(HeaderColumnWidths(800, 150, false)[11], 129);
    // Column 9 fits (width - menu column - 445) / 2: 589 / 2 = 294, 205 / 2 = 102 and -135 / 2 =
    // -67, where rounding down would give -68. The width is not held at zero, so a narrow window
    // yields a negative one.
    EXPECT_EQ(HeaderColumnWidths(400, 90, false)[9], -67);

    const char* senderTitles[] = {"New/Unknown", "Unknown Only", "Known Only", "All messages"};
    // The mode changes the title of column 9 in the main list; the known list shows a fixed title
    // there.
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(HeaderColumnTitles(false, mode)[9], senderTitles[mode]);
    auto mainTitles = HeaderColumnTitles(false, 0);
    auto knownTitles = HeaderColumnTitles(true, 0);
    const char* expected[] = {"", "Srv", "Nr", "BL", "Del", "V", " F", "", "", "New/Unknown", "D/L", "Subject", "Size",
                              "Date", "", "", "", "", "", ""};
    // Starts at 1, so column 0's title is not part of the check.
    for (int c = 1; c <= HeaderGridColumns; ++c) EXPECT_EQ(mainTitles[c], expected[c]) << c;
    EXPECT_EQ(knownTitles[3], "");
    // The main list has a space before this letter and the known list has none, so the two titles
    // are not interchangeable.
    EXPECT_EQ(knownTitles[6], "F");
    EXPECT_EQ(knownTitles[9], "Known");

    // The expected heights fit the button area divided by 15 at 1024 and 1280 wide, 525 / 15 = 35,
    // and by 10 at 800 wide, 242 / 10 = 24.
    EXPECT_EQ(HeaderRowHeight(525, 1280), 35);
    EXPECT_EQ(HeaderRowHeight(525, 1024), 35);
    EXPECT_EQ(HeaderRowHeight(242, 800), 24);
    EXPECT_EQ(HeaderCellFontSize(96), 10);
    EXPECT_EQ(HeaderCellFontSize(119), 10);
    // The smaller font begins at 120 itself; 119 still gets the larger one.
    EXPECT_EQ(HeaderCellFontSize(120), 9);
}
