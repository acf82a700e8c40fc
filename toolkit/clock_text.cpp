/*
 * Gives a weekday's name in a locale and reads local time through a replaceable clock, so
 * FormatTimeAmPm follows whatever clock is installed.
 */
#include "toolkit/clock_text.h"
#include "toolkit/calendar.h"

namespace {
LocalClock g_clock = nullptr;
}

void SetLocalClock(LocalClock clock) { g_clock = clock; }

std::string LocaleDayName(int weekday, LCID locale) {
    // LOCALE_SDAYNAME1 is Monday, so Sunday must become 7 to give offset 6.
    if (weekday == 0) weekday = 7;
    if (weekday < 1 || weekday > 7) return "";
    char name[16] = {};
    if (!GetLocaleInfoA(locale, LOCALE_SDAYNAME1 + static_cast<LCTYPE>(weekday - 1), name, sizeof name)) return "";
    return name;
}

void ReadLocalClock(SYSTEMTIME& now) {
    if (g_clock) g_clock(now);
    else GetLocalTime(&now);
}

std::string FormatTimeAmPm() {
    SYSTEMTIME now{};
    ReadLocalClock(now);
    return TimeAmPm(now.wHour, now.wMinute);
}
