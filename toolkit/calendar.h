#pragma once
// Day numbers of the Gregorian calendar (day 1 is 15 October 1582) and weekdays (Monday 1 to
// Sunday 7).
#include <cstdint>
#include <string>

// The serial day number; 0 for a date before 15 October 1582.
int32_t DateToDayNumber(uint16_t year, uint16_t month, uint16_t day);
int WeekdayOfDayNumber(int32_t dayNumber);
int WeekdayOfDate(uint16_t year, uint16_t month, uint16_t day);
// "9:07 PM": hours 1 to 12 without a leading zero, two-digit minutes, AM or PM.
std::string TimeAmPm(int hour, int minute);
