#include <gtest/gtest.h>
#include "send/mail_date.h"
#include <windows.h>

TEST(FormatUtcOffset, SignThenTwoDigitHoursAndMinutes) {
    struct Case {
        int minutes;
        const char* text;
    } cases[] = {
        {0, "+0000"}, {60, "+0100"}, {-300, "-0500"}, {330, "+0530"}, {-570, "-0930"}, {825, "+1345"}, {-1, "-0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUtcOffset(c.minutes), c.text) << c.minutes;
}

TEST(LocalUtcOffsetMinutes, AgreesWithTheSystemTimeZone) {
    TIME_ZONE_INFORMATION zone;
    DWORD kind = GetTimeZoneInformation(&zone);
    long bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : kind == TIME_ZONE_ID_STANDARD ? zone.StandardBias : 0);
    EXPECT_EQ(LocalUtcOffsetMinutes(), -bias);
    EXPECT_EQ(TimeZoneOffsetText(), FormatUtcOffset(-bias));
}
