/*
 * Pins down the text of the Date and Message-Id lines of outgoing mail. The formatters that take a
 * time or an offset get fixed values, so whole lines can be compared. The functions that read the
 * clock or the time zone are checked by what holds at any moment: agreement with Windows, the
 * shape of the line, and random parts that differ.
 */
#include <gtest/gtest.h>
#include "send/mail_date.h"
#include "base/paths.h"
#include <windows.h>
#include <cctype>
#include <set>

TEST(FormatUtcOffset, SignThenTwoDigitHoursAndMinutes) {
    struct Case {
        int minutes;
        // The digits come from the size of the offset alone: -570 is 9 hours 30 minutes, "-0930",
        // and -1 keeps its minus although the hours are zero.
        const char* text;
    } cases[] = {
        {0, "+0000"}, {60, "+0100"}, {-300, "-0500"}, {330, "+0530"}, {-570, "-0930"}, {825, "+1345"}, {-1, "-0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUtcOffset(c.minutes), c.text) << c.minutes;
}

TEST(LocalUtcOffsetMinutes, AgreesWithTheSystemTimeZone) {
    TIME_ZONE_INFORMATION zone;
    DWORD kind = GetTimeZoneInformation(&zone);
    // Windows counts the bias from local time to UTC, the reverse of a mail offset. A Bias of -60
    // with a DaylightBias of -60 gives -120 in summer, so the expected offset is 120.
    long bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : kind == TIME_ZONE_ID_STANDARD ? zone.StandardBias : 0);
    EXPECT_EQ(LocalUtcOffsetMinutes(), -bias);
    EXPECT_EQ(TimeZoneOffsetText(), FormatUtcOffset(-bias));
}

TEST(FormatDateHeader, EnglishNamesTwoDigitFieldsAndTheGivenZone) {
    struct Case {
        WORD year, month, day, hour, minute, second;
        const char* offset;
        const char* line;
    } cases[] = {
        {2026, 1, 5, 9, 7, 3, "+0100", "Date: Mon, 05 Jan 2026 09:07:03 +0100"},
        {2024, 2, 29, 23, 59, 59, "-0330", "Date: Thu, 29 Feb 2024 23:59:59 -0330"},
        {2000, 3, 1, 0, 0, 0, "+0000", "Date: Wed, 01 Mar 2000 00:00:00 +0000"},
        {2026, 12, 31, 12, 30, 0, "+1345", "Date: Thu, 31 Dec 2026 12:30:00 +1345"},
        {1999, 8, 15, 6, 5, 4, "-0500", "Date: Sun, 15 Aug 1999 06:05:04 -0500"},
    };
    for (const Case& c : cases) {
        SYSTEMTIME t{};
        t.wYear = c.year;
        t.wMonth = c.month;
        t.wDay = c.day;
        t.wHour = c.hour;
        t.wMinute = c.minute;
        t.wSecond = c.second;
        t.wDayOfWeek = 6;  // ignored: the weekday comes from the date
        EXPECT_EQ(FormatDateHeaderAt(t, c.offset), c.line);
    }
    // The current line ends with the start-up offset, or the current one when none was taken.
    const std::string now = FormatDateHeader();
    EXPECT_EQ(now.rfind("Date: ", 0), 0u);
    EXPECT_EQ(now.substr(now.size() - 5), UtcOffsetText.empty() ? TimeZoneOffsetText() : UtcOffsetText);
}

TEST(MakeMessageId, StampRandomPartAndTheServerUpToItsFirstBlank) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 8;
    t.wMinute = 4;
    EXPECT_EQ(MessageIdLineAt(t, "aB3dE5fG7hJ", "smtp.example.org"),
              "Message-Id: <202603070804.aB3dE5fG7hJ000@smtp.example.org>");
    EXPECT_EQ(MessageIdLineAt(t, "aB3dE5fG7hJ", "smtp.example.org no-auth"),
              "Message-Id: <202603070804.aB3dE5fG7hJ000@smtp.example.org>");
    // An account title outside what an id may hold keeps only the characters it may.
    EXPECT_EQ(MessageIdLineAt(t, "aB3dE5fG7hJ", "B\xFCro<1>(home)"), "Message-Id: <202603070804.aB3dE5fG7hJ000@Bro1home>");
    // None of these characters may stand in an id, so localhost fills the place after the @
    // instead of leaving it empty.
    EXPECT_EQ(MessageIdLineAt(t, "aB3dE5fG7hJ", "\xC4\xD6\xDC"), "Message-Id: <202603070804.aB3dE5fG7hJ000@localhost>");

    // Ids made one after the other in the same second differ in their random part.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = MakeMessageId("mail.example.com");
        ASSERT_EQ(id.size(), std::string("Message-Id: <202603070804.aB3dE5fG7hJ000@mail.example.com>").size()) << id;
        ASSERT_EQ(id.rfind("Message-Id: <", 0), 0u);
        // The prefix takes 13 characters, the stamp 12 and the dot one, so the random part starts
        // at 26 and its 11 characters end before the 000 at 37.
        const std::string random = id.substr(26, 11);
        for (char c : random) ASSERT_TRUE(isalnum(static_cast<unsigned char>(c))) << id;
        ASSERT_EQ(id.substr(37), "000@mail.example.com>");
        seen.insert(random);
    }
    EXPECT_EQ(seen.size(), 200u);
}
