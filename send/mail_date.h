#pragma once
// The Date and Message-Id header lines of outgoing mail and the local time-zone offset.
#include <windows.h>
#include <string>

// Local time minus UTC in whole minutes (rounded), from the current local and system clocks.
int LocalUtcOffsetMinutes();
// The same offset as RFC 5322 writes it: "+" or "-", then hours and minutes, two digits each.
std::string TimeZoneOffsetText();
// The text form of a given offset in minutes ("+0000" for 0).
std::string FormatUtcOffset(int minutes);

// "Date: Mon, 05 Jan 2026 09:07:03 +0100" for the current local time and the zone offset taken
// at start-up (UtcOffsetText; the current offset when start-up has not set it).
std::string FormatDateHeader();
// The same line for a given local time and offset text; the weekday is worked out from the date.
std::string FormatDateHeaderAt(const SYSTEMTIME& local, const std::string& offsetText);

// "Message-Id: <" + yyyymmddhhmm + "." + 11 random letters and digits + "000@" + the text of
// smtpServer before its first blank + ">". The generator is seeded once per run, so two ids
// made in the same second still differ.
std::string MakeMessageId(const std::string& smtpServer);
// The line for a given local time and the 11 random characters.
std::string MessageIdLineAt(const SYSTEMTIME& local, const std::string& randomPart, const std::string& smtpServer);
