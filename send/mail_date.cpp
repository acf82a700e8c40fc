#include "send/mail_date.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>

namespace {

long long FileTimeTicks(const SYSTEMTIME& time) {
    FILETIME ft;
    SystemTimeToFileTime(&time, &ft);
    return (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace

int LocalUtcOffsetMinutes() {
    SYSTEMTIME local, utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    const long long ticksPerMinute = 600000000LL;  // 100 ns ticks
    long long diff = FileTimeTicks(local) - FileTimeTicks(utc);
    // The two clocks are read a moment apart; rounding to whole minutes absorbs that.
    long long half = ticksPerMinute / 2;
    return static_cast<int>(diff >= 0 ? (diff + half) / ticksPerMinute : -((-diff + half) / ticksPerMinute));
}

std::string FormatUtcOffset(int minutes) {
    int magnitude = std::abs(minutes);
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d%02d", minutes < 0 ? '-' : '+', magnitude / 60 % 100, magnitude % 60);
    return text;
}

std::string TimeZoneOffsetText() { return FormatUtcOffset(LocalUtcOffsetMinutes()); }
