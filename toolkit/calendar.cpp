/*
 * Turns a date into a serial day number by integer arithmetic and takes the weekday from that
 * number's remainder by seven; the clock text is independent of both.
 */
#include "toolkit/calendar.h"

namespace {

// Division rounding down, also for negative numbers.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int32_t DateToDayNumber(uint16_t year, uint16_t month, uint16_t day) {
    int64_t y = year, m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the year's end.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const int64_t years = y - 1600;
    // For 15 October 1582, years is -18 and the sum is 275 - 6575 + 6286 + 0 - 0 + 15 = 1.
    // Rounding toward zero would give -6574 and be a day off.
    const int64_t n = FloorDiv((m - 1) * 306 + 2, 10) + FloorDiv(1461 * years, 4) + 6286 + years / 400 -
                      years / 100 + day;
    return n < 1 ? 0 : static_cast<int32_t>(n);
}

int WeekdayOfDayNumber(int32_t dayNumber) {
    // Day 1 gives (1 + 3) % 7 + 1 = 5, a Friday.
    const int64_t r = (static_cast<int64_t>(dayNumber) + 3) % 7;
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

int WeekdayOfDate(uint16_t year, uint16_t month, uint16_t day) {
    return WeekdayOfDayNumber(DateToDayNumber(year, month, day));
}

std::string TimeAmPm(int hour, int minute) {
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    std::string text = std::to_string(shown) + ":";
    if (minute < 10) text += "0";
    return text + std::to_string(minute) + (hour < 12 ? " AM" : " PM");
}
