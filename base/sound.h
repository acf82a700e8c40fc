#pragma once
// The event sounds (new mail, alarm, click) through the system's multimedia command strings:
// one device open at a time, under an alias the program keeps.
#include <string>

// The alias of the open device; empty when none is open.
extern std::string SoundAlias;

// Closes an open device, then opens the file under a new alias. The device's error code (0 when
// opened), -1 for a file that is no WAV, MID or MP3 (nothing is opened then).
int OpenSoundFile(const std::string& path);
// Plays the open device; with wait the call returns when the sound has ended.
void PlayOpenSound(bool wait);
// Stop, or close and forget, the open device; nothing when none is open.
void StopSound();
void CloseSound();
// The open device's length as "1:15"; "" when nothing is open.
std::string SoundLengthText();
// Plays "WatchSound", "AlarmSound" or "Click" (the alarm without waiting): 1 when it was
// started, 0 for another name, a missing file or a device that would not open. The device stays
// open until the next sound or the caller's StopSound and CloseSound.
int PlayEventSound(const std::string& event);

// What the strings are sent through: the error code, and the answer when one is asked for.
// Tests put their own in; null puts the system's back.
using SoundCommandSender = unsigned long (*)(const std::string& command, std::string* answer);
void SetSoundCommandSender(SoundCommandSender sender);
