#pragma once
// Day names of a locale and the clock in 12-hour form.
#include <windows.h>
#include <string>

// The locale's full name of the weekday (1 Monday to 7 Sunday; 0 counts as 7); "" when the locale
// cannot give it. The message builder passes 1033 (English, United States).
std::string LocaleDayName(int weekday, LCID locale);
// The local time as "9:07 PM".
std::string FormatTimeAmPm();

// The local time as the clock below gives it.
void ReadLocalClock(SYSTEMTIME& now);

// The clock FormatTimeAmPm and ReadLocalClock read; tests put their own in, null puts the system's back.
using LocalClock = void (*)(SYSTEMTIME& now);
void SetLocalClock(LocalClock clock);
