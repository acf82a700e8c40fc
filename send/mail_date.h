#pragma once
#include <string>

// Local time minus UTC in whole minutes (rounded), from the current local and system clocks.
int LocalUtcOffsetMinutes();
// The same offset as RFC 5322 writes it: "+" or "-", then hours and minutes, two digits each.
std::string TimeZoneOffsetText();
// The text form of a given offset in minutes ("+0000" for 0).
std::string FormatUtcOffset(int minutes);
