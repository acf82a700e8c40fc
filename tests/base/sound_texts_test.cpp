// The event sounds' command strings and what is read from the device's answers.
#include <gtest/gtest.h>
#include <string>
#include "base/sound_texts.h"

// The device type follows the last ending whatever its case, while the alias keeps the case as
// written: the last three characters of the path and then the minute without padding. So
// "noise.midi" gives "idi1" and no type, since its last three characters are not a known ending,
// and "ab" is shorter than three and is used whole.
TEST(SoundTexts, TypeAndAliasByTheFilesEnding) {
    const struct {
        const char* path;
        int minute;
        const char* type;
        const char* alias;
    } cases[] = {
        {"C:\\P\\alarm.wav", 7, "waveaudio", "wav7"},
        {"C:\\P\\ALARM.WAV", 0, "waveaudio", "WAV0"},
        {"C:\\P\\tune.Mid", 59, "sequencer", "Mid59"},
        {"C:\\P\\song.mp3", 30, "MPEGVideo", "mp330"},
        {"C:\\P\\song.ogg", 1, "", "ogg1"},
        {"C:\\P\\noise.midi", 1, "", "idi1"},
        {"ab", 1, "", "ab1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.type, SoundDeviceType(c.path));
        EXPECT_EQ(c.alias, SoundAliasFor(c.path, c.minute));
    }
}

TEST(SoundTexts, CommandStrings) {
    EXPECT_EQ("Open \"C:\\PROGRA~1\\alarm.wav\" ALIAS wav7 TYPE waveaudio wait",
              SoundOpenCommand("C:\\PROGRA~1\\alarm.wav", "wav7", "waveaudio"));
    EXPECT_EQ("Play wav7 wait", SoundPlayCommand("wav7", true));
    EXPECT_EQ("Play wav7", SoundPlayCommand("wav7", false));
    EXPECT_EQ("Stop wav7", SoundStopCommand("wav7"));
    EXPECT_EQ("Close wav7", SoundCloseCommand("wav7"));
    EXPECT_EQ("Status wav7 length", SoundLengthCommand("wav7"));
}

// The answer is a number of milliseconds. 75500 is 75 whole seconds, so "1:15", and 999 does not
// yet make a second. 3599999.6 is rounded to 3600000 first and so reads "60:00"; minutes run on
// past an hour. Empty, unreadable and negative answers read as zero.
TEST(SoundTexts, LengthAsMinutesAndSeconds) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {
        {"75500", "1:15"}, {"999", "0:00"}, {"0", "0:00"}, {"", "0:00"}, {"junk", "0:00"},
        {"60000", "1:00"}, {"3599999.6", "60:00"}, {"65432.4", "1:05"}, {"-5000", "0:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, SoundLengthFromAnswer(c.answer)) << c.answer;
}

TEST(SoundTexts, EventFilesByExactName) {
    const std::string folder = "C:\\P\\";
    // The third argument, the Sound setting, matters to WatchSound alone here and loses its outer
    // blanks.
    EXPECT_EQ("C:\\mail.wav", EventSoundFile("WatchSound", folder, "  C:\\mail.wav "));
    EXPECT_EQ("", EventSoundFile("WatchSound", folder, ""));
    EXPECT_EQ("C:\\P\\alarm.wav", EventSoundFile("AlarmSound", folder, ""));
    EXPECT_EQ("C:\\P\\click.wav", EventSoundFile("Click", folder, ""));
    EXPECT_EQ("", EventSoundFile("click", folder, ""));
    EXPECT_EQ("", EventSoundFile("Beep", folder, ""));
    EXPECT_TRUE(EventSoundWaits("WatchSound"));
    EXPECT_TRUE(EventSoundWaits("Click"));
    EXPECT_FALSE(EventSoundWaits("AlarmSound"));
}
