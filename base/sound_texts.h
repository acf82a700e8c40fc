#pragma once
// The multimedia command strings of the event sounds and what is read from their answers,
// without the device.
#include <string>
#include <string_view>

// The device type for a file by its last three characters, any case: "waveaudio" (WAV),
// "sequencer" (MID), "MPEGVideo" (MP3); "" for any other file.
std::string SoundDeviceType(std::string_view path);
// The alias a file is opened under: its last three characters as written and the minute of the
// clock without a leading zero ("wav7" at 10:07).
std::string SoundAliasFor(std::string_view path, int minute);

// The strings sent to the device; the path goes in double quotes, so a path with blanks opens too.
std::string SoundOpenCommand(const std::string& path, const std::string& alias, const std::string& type);
std::string SoundPlayCommand(const std::string& alias, bool wait);
std::string SoundStopCommand(const std::string& alias);
std::string SoundCloseCommand(const std::string& alias);
std::string SoundLengthCommand(const std::string& alias);

// The answer to the length string (milliseconds) as minutes, ":" and two-digit seconds:
// "75500" gives "1:15", anything under a second "0:00".
std::string SoundLengthFromAnswer(std::string_view milliseconds);

// The file an event plays: "WatchSound" the new-mail sound of the settings (trimmed),
// "AlarmSound" and "Click" alarm.wav and click.wav in the program folder; "" for another name.
std::string EventSoundFile(std::string_view event, const std::string& programFolder, const std::string& watchSound);
// True for the events whose play returns only once the sound has ended.
bool EventSoundWaits(std::string_view event);
