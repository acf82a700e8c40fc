/*
 * Builds file names that start with a time stamp and, when one is taken, moves the stamp on a
 * second at a time until a free name turns up.
 */
#include "viewing/forward_names.h"

#include <chrono>
#include <cstdio>

namespace forward_names {

namespace {

// Goes through calendar types so that a carry reaches every field: 2024-02-28 23:59:59 becomes
// 2024-02-29 00:00:00. No time zone is applied.
Stamp NextSecond(const Stamp& at) {
    using namespace std::chrono;
    const sys_days day{year{at.year} / month{static_cast<unsigned>(at.month)} / std::chrono::day{static_cast<unsigned>(at.day)}};
    const sys_seconds next = day + hours{at.hour} + minutes{at.minute} + seconds{at.second + 1};
    const sys_days nextDay = floor<days>(next);
    const year_month_day ymd{nextDay};
    const hh_mm_ss<seconds> time{next - nextDay};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

}  // namespace

// The year keeps its last two digits, so 2024 gives "24".
std::string NameAt(const Stamp& at, const std::string& safeSubject) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d %02d%02d%02d ", at.year % 100, at.month, at.day, at.hour,
                  at.minute, at.second);
    return stamp + safeSubject + ".eml";
}

// Ends only when `taken` answers false. The subject never changes; only the stamp does.
std::string FreeName(Stamp at, const std::string& safeSubject, const std::function<bool(const std::string&)>& taken) {
    for (;;) {
        const std::string name = NameAt(at, safeSubject);
        if (!taken(name)) return name;
        at = NextSecond(at);
    }
}

}  // namespace forward_names
