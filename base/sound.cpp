/*
 * Plays one sound at a time by sending command strings to the multimedia system, or to a
 * replacement sender when one is set. SoundAlias is the shared state: OpenSoundFile sets it, play,
 * stop and length commands need it, and CloseSound empties it.
 */
#include "base/sound.h"
#include <windows.h>
#include <mmsystem.h>
#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/sound_texts.h"
#include "toolkit/clock_text.h"

std::string SoundAlias;

namespace {
SoundCommandSender Sender = nullptr;

unsigned long SystemSend(const std::string& command, std::string* answer) {
    if (!answer) return mciSendStringA(command.c_str(), nullptr, 0, nullptr);
    char buffer[256] = {};
    // The last byte stays zero, and a failed command that writes nothing yields an empty answer.
    const MCIERROR error = mciSendStringA(command.c_str(), buffer, 255, nullptr);
    *answer = buffer;
    return error;
}

unsigned long Send(const std::string& command, std::string* answer = nullptr) {
    return Sender ? Sender(command, answer) : SystemSend(command, answer);
}
}  // namespace

void SetSoundCommandSender(SoundCommandSender sender) { Sender = sender; }

int OpenSoundFile(const std::string& path) {
    // Must come before the alias is replaced, or the old device could no longer be named and
    // closed.
    if (!SoundAlias.empty()) CloseSound();
    const std::string type = SoundDeviceType(path);
    if (type.empty()) return -1;
    SYSTEMTIME now;
    ReadLocalClock(now);
    SoundAlias = SoundAliasFor(path, now.wMinute);
    const unsigned long error = Send(SoundOpenCommand(ShortPathName(path), SoundAlias, type));
    // A device that did not open has nothing to close.
    if (error != 0) SoundAlias.clear();
    return static_cast<int>(error);
}

void PlayOpenSound(bool wait) {
    // After a failed open the alias is empty and nothing is sent.
    if (!SoundAlias.empty()) Send(SoundPlayCommand(SoundAlias, wait));
}

void StopSound() {
    if (!SoundAlias.empty()) Send(SoundStopCommand(SoundAlias));
}

void CloseSound() {
    if (SoundAlias.empty()) return;
    Send(SoundCloseCommand(SoundAlias));
    SoundAlias.clear();
}

std::string SoundLengthText() {
    if (SoundAlias.empty()) return "";
    std::string answer;
    Send(SoundLengthCommand(SoundAlias), &answer);
    return SoundLengthFromAnswer(answer);
}

int PlayEventSound(const std::string& event) {
    const std::string file = EventSoundFile(event, ProgramFolder, Settings.Watch.Sound);
    if (file.empty() || !FileExists(file)) return 0;
    // Covers both the device's error codes and the -1 for an unsupported file type.
    if (OpenSoundFile(file) != 0) return 0;
    PlayOpenSound(EventSoundWaits(event));
    return 1;
}
