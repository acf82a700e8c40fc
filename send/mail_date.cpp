/*
 * Builds the Date and Message-Id lines from the local clock and finds the local offset from UTC by
 * comparing two clock readings. FormatDateHeader and MakeMessageId read the clock and hand the
 * time to the functions ending in At, which do the formatting. The Date line takes its offset from
 * the shared UtcOffsetText when that is set and measures it otherwise. The random characters of an
 * id come from one generator that lives as long as the program runs.
 */
#include "send/mail_date.h"
#include "base/paths.h"
#include "toolkit/calendar.h"
#include "toolkit/clock_text.h"
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace {

// A FILETIME holds its count of 100 ns units in two 32-bit halves; joined into one signed number,
// two times can be subtracted and the difference may be negative.
long long FileTimeTicks(const SYSTEMTIME& time) {
    FILETIME ft;
    SystemTimeToFileTime(&time, &ft);
    return (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The English day name's first three letters; the header is English whatever the user's locale.
std::string DayAbbreviation(const SYSTEMTIME& date) {
    return LocaleDayName(WeekdayOfDate(date.wYear, date.wMonth, date.wDay), 1033).substr(0, 3);
}

// Seeded on the first call and shared by every later one, so ids go on along one random sequence.
// The process id is part of the seed, so two copies of the program started at the same moment
// still seed it differently.
std::mt19937_64& MessageIdGenerator() {
    static std::mt19937_64 generator = [] {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        std::seed_seq seed{static_cast<unsigned>(counter.LowPart), static_cast<unsigned>(counter.HighPart),
                           static_cast<unsigned>(now.dwLowDateTime), static_cast<unsigned>(now.dwHighDateTime),
                           static_cast<unsigned>(GetCurrentProcessId()), static_cast<unsigned>(GetTickCount())};
        return std::mt19937_64(seed);
    }();
    return generator;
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
    // Integer division cuts toward zero, so the half minute is added to the magnitude and the sign
    // put back afterwards: -17999990000 ticks become 18299990000 / 600000000 = 30, returned as
    // -30.
    return static_cast<int>(diff >= 0 ? (diff + half) / ticksPerMinute : -((-diff + half) / ticksPerMinute));
}

std::string FormatUtcOffset(int minutes) {
    int magnitude = std::abs(minutes);
    char text[16];
    // The sign comes from minutes because magnitude has lost it: -210 gives hours 3 and minutes
    // 30, so "-0330". The % 100 holds the hours to two digits.
    std::snprintf(text, sizeof text, "%c%02d%02d", minutes < 0 ? '-' : '+', magnitude / 60 % 100, magnitude % 60);
    return text;
}

std::string TimeZoneOffsetText() { return FormatUtcOffset(LocalUtcOffsetMinutes()); }

std::string FormatDateHeaderAt(const SYSTEMTIME& local, const std::string& offsetText) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 counts as January, which keeps the index into months within the
    // table.
    int month = local.wMonth >= 1 && local.wMonth <= 12 ? local.wMonth : 1;
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02u %s %04u %02u:%02u:%02u ",
                  DayAbbreviation(local).c_str(), local.wDay, months[month - 1], local.wYear,
                  local.wHour, local.wMinute, local.wSecond);
    return text + offsetText;
}

std::string FormatDateHeader() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return FormatDateHeaderAt(local, UtcOffsetText.empty() ? TimeZoneOffsetText() : UtcOffsetText);
}

std::string MessageIdLineAt(const SYSTEMTIME& local, const std::string& randomPart, const std::string& smtpServer) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u%02u%02u.", local.wYear, local.wMonth, local.wDay, local.wHour,
                  local.wMinute);
    // An account title (the file for another mailer) may hold what an id cannot: only the
    // characters of a dot-atom stay.
    std::string domain;
    // Without a blank, find returns npos and substr keeps the whole text. "my host" gives "my",
    // and "host:25" gives "host25".
    for (char c : smtpServer.substr(0, smtpServer.find(' ')))
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos)
            domain += c;
    if (domain.empty()) domain = "localhost";
    return "Message-Id: <" + std::string(stamp) + randomPart + "000@" + domain + ">";
}

std::string MakeMessageId(const std::string& smtpServer) {
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The range 0 to 61 covers the 10 digits and 52 letters and leaves out the alphabet's closing
    // NUL.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string randomPart(11, '0');
    for (char& c : randomPart) c = alphabet[pick(MessageIdGenerator())];
    SYSTEMTIME local;
    GetLocalTime(&local);
    return MessageIdLineAt(local, randomPart, smtpServer);
}
