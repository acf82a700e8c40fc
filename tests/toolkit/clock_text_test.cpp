/*
 * Checks English day names by weekday number, where 0 and 7 are both Sunday, and the current
 * time's text under a replaceable clock.
 */
#include "toolkit/clock_text.h"
#include <gtest/gtest.h>

namespace {
SYSTEMTIME g_now{};
void FixedClock(SYSTEMTIME& now) { now = g_now; }
}  // namespace

TEST(ClockText, EnglishDayNames) {
    const struct {
        int weekday;
        const char* name;
    } cases[] = {{1, "Monday"}, {3, "Wednesday"}, {6, "Saturday"}, {7, "Sunday"}, {0, "Sunday"}, {8, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(LocaleDayName(c.weekday, 1033), c.name) << c.weekday;
}

TEST(ClockText, TheTimeComesFromTheClockInTwelveHourForm) {
    const struct {
        WORD hour, minute;
        const char* text;
    } cases[] = {{0, 5, "12:05 AM"}, {12, 30, "12:30 PM"}, {21, 7, "9:07 PM"}};
    SetLocalClock(FixedClock);
    for (const auto& c : cases) {
        g_now.wHour = c.hour;
        g_now.wMinute = c.minute;
        EXPECT_EQ(FormatTimeAmPm(), c.text);
    }
    // Null brings the real clock back for later tests. Its hour is unknown here, so only the M of
    // AM or PM is checked.
    SetLocalClock(nullptr);
    EXPECT_NE(FormatTimeAmPm().find('M'), std::string::npos);
}
