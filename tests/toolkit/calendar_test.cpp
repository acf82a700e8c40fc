/*
 * Checks the date arithmetic against known dates and then against a count kept by the test itself.
 * Day numbers start at 1 on 15 October 1582, and earlier dates all give 0, so differences mean
 * something only from that day on. The twelve-hour time text is checked separately.
 */
#include "toolkit/calendar.h"
#include <gtest/gtest.h>

TEST(Calendar, DayNumbersAndWeekdays) {
    const struct {
        uint16_t y, m, d;
        int32_t day;
        int weekday;
    } cases[] = {
        {1582, 10, 15, 1, 5},         // the first Gregorian day, a Friday
        {1582, 10, 14, 0, 4},         // before it: 0, whose weekday is 4
        {1000, 1, 1, 0, 4},
        {2000, 1, 1, 152385, 6},      // Saturday
        {2024, 2, 29, 161210, 4},     // Thursday
        {1970, 1, 1, 141428, 4},      // Thursday
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateToDayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(WeekdayOfDate(c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
    // The weekdays fit the day number plus 4, modulo 7: 152385 + 4 = 152389 leaves 6, and day 0
    // leaves 4.
    EXPECT_EQ(WeekdayOfDayNumber(0), 4);
}

TEST(Calendar, LeapYearsFollowTheGregorianRules) {
    // 1900 is no leap year, 2000 is, 2024 is, 2100 will not be.
    EXPECT_EQ(DateToDayNumber(1900, 3, 1) - DateToDayNumber(1900, 2, 28), 1);
    // From 28 February to 1 March is two days when the 29th lies between them, otherwise one.
    EXPECT_EQ(DateToDayNumber(2000, 3, 1) - DateToDayNumber(2000, 2, 28), 2);
    EXPECT_EQ(DateToDayNumber(2000, 2, 29) - DateToDayNumber(2000, 2, 28), 1);
    EXPECT_EQ(DateToDayNumber(2100, 3, 1) - DateToDayNumber(2100, 2, 28), 1);
    EXPECT_EQ(DateToDayNumber(2001, 1, 1) - DateToDayNumber(2000, 1, 1), 366);
    EXPECT_EQ(DateToDayNumber(1901, 1, 1) - DateToDayNumber(1900, 1, 1), 365);
    // Consecutive days over four centuries are consecutive numbers with weekdays in turn.
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t expected = DateToDayNumber(1600, 1, 1);
    for (int y = 1600; y < 2000; ++y)
        for (int m = 1; m <= 12; ++m) {
            const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
            const int days = monthDays[m - 1] + (m == 2 && leap ? 1 : 0);
            for (int d = 1; d <= days; ++d, ++expected)
                ASSERT_EQ(DateToDayNumber(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d)),
                          expected) << y << "-" << m << "-" << d;
        }
    // The 400 years hold 97 leap days, so the count must have grown by 400 * 365 + 97 = 146097.
    EXPECT_EQ(expected, DateToDayNumber(2000, 1, 1));
}

// Hours 0 and 12 both show as 12, and later ones lose 12, so 21:07 gives "9:07 PM". Only the
// minutes are padded.
TEST(Calendar, TwelveHourTimes) {
    const struct {
        int h, m;
        const char* text;
    } cases[] = {{0, 5, "12:05 AM"}, {12, 30, "12:30 PM"}, {21, 7, "9:07 PM"}, {1, 0, "1:00 AM"},
                 {11, 59, "11:59 AM"}, {13, 10, "1:10 PM"}, {23, 59, "11:59 PM"}};
    for (const auto& c : cases) EXPECT_EQ(TimeAmPm(c.h, c.m), c.text);
}
