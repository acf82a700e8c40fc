/*
 * Builds the multimedia command strings and the names they use, and turns the length answer into a
 * clock text. Nothing here touches a device or keeps state, so the same arguments give the same
 * text.
 */
#include "base/sound_texts.h"
#include <cmath>
#include <cstdlib>
#include "text/text_util.h"

namespace {
std::string LastThree(std::string_view path) {
    // A shorter path is returned whole; subtracting 3 from its unsigned size would wrap round.
    return std::string(path.size() < 3 ? path : path.substr(path.size() - 3));
}
}  // namespace

std::string SoundDeviceType(std::string_view path) {
    const std::string ending = ansi::Upper(LastThree(path));
    if (ending == "WAV") return "waveaudio";
    if (ending == "MID") return "sequencer";
    if (ending == "MP3") return "MPEGVideo";
    return "";
}

std::string SoundAliasFor(std::string_view path, int minute) { return LastThree(path) + std::to_string(minute); }

std::string SoundOpenCommand(const std::string& path, const std::string& alias, const std::string& type) {
    // The closing wait makes the command return after the opening is done, so a play command can
    // follow at once.
    return "Open \"" + path + "\" ALIAS " + alias + " TYPE " + type + " wait";
}

std::string SoundPlayCommand(const std::string& alias, bool wait) { return "Play " + alias + (wait ? " wait" : ""); }
std::string SoundStopCommand(const std::string& alias) { return "Stop " + alias; }
std::string SoundCloseCommand(const std::string& alias) { return "Close " + alias; }
std::string SoundLengthCommand(const std::string& alias) { return "Status " + alias + " length"; }

std::string SoundLengthFromAnswer(std::string_view milliseconds) {
    const std::string text = ansi::Trim(milliseconds);
    const double value = std::strtod(text.c_str(), nullptr);
    // An empty, negative or infinite answer counts as 0, which also keeps llround within its
    // domain for such values.
    const long long seconds = value > 0 && std::isfinite(value) ? std::llround(value) / 1000 : 0;
    // Adding 100 keeps a leading zero: 65 seconds leave 5, which becomes 105 and then "05".
    const long long rest = seconds % 60 + 100;
    return std::to_string(seconds / 60) + ":" + std::to_string(rest).substr(1);
}

std::string EventSoundFile(std::string_view event, const std::string& programFolder, const std::string& watchSound) {
    if (event == "WatchSound") return ansi::Trim(watchSound);
    if (event == "AlarmSound") return programFolder + "alarm.wav";
    if (event == "Click") return programFolder + "click.wav";
    return "";
}

bool EventSoundWaits(std::string_view event) { return event == "WatchSound" || event == "Click"; }
