// The event sounds: the strings sent to the device through a recording sender, and one real
// PlayEventSound under Wine, where no sound device opens.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/sound.h"
#include "support/program_folder.h"
#include "toolkit/clock_text.h"

namespace {

std::vector<std::string> Sent;
unsigned long OpenAnswer = 0;
std::string LengthAnswer;
unsigned long RecordSend(const std::string& command, std::string* answer) {
    Sent.push_back(command);
    if (answer) *answer = LengthAnswer;
    return command.rfind("Open ", 0) == 0 ? OpenAnswer : 0;
}

void SevenPastTen(SYSTEMTIME& now) {
    GetLocalTime(&now);
    now.wHour = 10;
    now.wMinute = 7;
}

// A WAV of silence, a MIDI file with one empty track, and one silent MP3 frame.
std::string WavFile() {
    std::string data(800, '\0');
    auto dword = [](unsigned v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    return "RIFF" + dword(36 + data.size()) + "WAVEfmt " + dword(16) + std::string("\x01\x00\x01\x00", 4) +
           dword(8000) + dword(8000) + std::string("\x01\x00\x08\x00", 4) + "data" + dword(data.size()) +
           std::string(data.size(), '\x80');
}
std::string MidiFile() {
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + std::string("MTrk\0\0\0\x04\0\xFF\x2F\0", 12);
}
std::string Mp3File() { return std::string("\xFF\xFB\x90\x64", 4) + std::string(413, '\0'); }

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("snd");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ProgramFolder = folder;
        keptSound = Settings.Watch.Sound;
        for (const char* name : {"alarm.wav", "click.wav", "mail.wav"})
            ASSERT_TRUE(testing_support::WriteBytes(folder + name, WavFile()));
        ASSERT_TRUE(testing_support::WriteBytes(folder + "TUNE.MID", MidiFile()));
        ASSERT_TRUE(testing_support::WriteBytes(folder + "song.Mp3", Mp3File()));
        ASSERT_TRUE(testing_support::WriteBytes(folder + "song.ogg", "OggS"));
        Settings.Watch.Sound = " " + folder + "mail.wav ";
        Sent.clear();
        OpenAnswer = 0;
        SoundAlias.clear();
        SetSoundCommandSender(RecordSend);
        SetLocalClock(SevenPastTen);
    }
    void TearDown() override {
        SetSoundCommandSender(nullptr);
        SetLocalClock(nullptr);
        SoundAlias.clear();
        Settings.Watch.Sound = keptSound;
        testing_support::DeleteTree(folder);
    }
    std::string Open(const std::string& name, const std::string& alias, const std::string& type) {
        return "Open \"" + ShortPathName(folder + name) + "\" ALIAS " + alias + " TYPE " + type + " wait";
    }
    std::string folder, keptSound;
};

}  // namespace

TEST_F(SoundTest, OpenNamesTheDeviceByTheFilesEndingAndClosesTheOneBefore) {
    EXPECT_EQ(0, OpenSoundFile(folder + "alarm.wav"));
    EXPECT_EQ("wav7", SoundAlias);
    EXPECT_EQ(0, OpenSoundFile(folder + "TUNE.MID"));
    EXPECT_EQ("MID7", SoundAlias);
    EXPECT_EQ(0, OpenSoundFile(folder + "song.Mp3"));
    EXPECT_EQ(-1, OpenSoundFile(folder + "song.ogg"));
    EXPECT_EQ("", SoundAlias);
    EXPECT_EQ(-1, OpenSoundFile(folder + "song.ogg"));  // nothing open, nothing sent
    EXPECT_EQ((std::vector<std::string>{
                  Open("alarm.wav", "wav7", "waveaudio"),
                  "Close wav7",
                  Open("TUNE.MID", "MID7", "sequencer"),
                  "Close MID7",
                  Open("song.Mp3", "Mp37", "MPEGVideo"),
                  "Close Mp37",
              }),
              Sent);
}

TEST_F(SoundTest, PlayStopCloseAndLength) {
    PlayOpenSound(true);
    StopSound();
    CloseSound();
    EXPECT_EQ("", SoundLengthText());
    EXPECT_TRUE(Sent.empty());  // nothing open: nothing sent
    ASSERT_EQ(0, OpenSoundFile(folder + "alarm.wav"));
    Sent.clear();
    PlayOpenSound(true);
    PlayOpenSound(false);
    LengthAnswer = "75500";
    EXPECT_EQ("1:15", SoundLengthText());
    LengthAnswer = "640";
    EXPECT_EQ("0:00", SoundLengthText());
    StopSound();
    CloseSound();
    EXPECT_EQ("", SoundAlias);
    EXPECT_EQ((std::vector<std::string>{"Play wav7 wait", "Play wav7", "Status wav7 length", "Status wav7 length",
                                        "Stop wav7", "Close wav7"}),
              Sent);
}

TEST_F(SoundTest, EventSoundsPlayTheirFilesAndAnswerWhetherTheyStarted) {
    const struct {
        const char* event;
        std::string watch;  // the Sound setting
        unsigned long openAnswer;
        int result;
        std::vector<std::string> sent;
    } cases[] = {
        {"WatchSound", " mail ", 0, 0, {}},  // set to a missing file
        {"WatchSound", "", 0, 0, {}},
        {"WatchSound", folder + "mail.wav", 0, 1, {Open("mail.wav", "wav7", "waveaudio"), "Play wav7 wait"}},
        {"Click", "", 0, 1, {Open("click.wav", "wav7", "waveaudio"), "Play wav7 wait"}},
        {"AlarmSound", "", 0, 1, {Open("alarm.wav", "wav7", "waveaudio"), "Play wav7"}},
        {"AlarmSound", "", 263, 0, {Open("alarm.wav", "wav7", "waveaudio")}},  // the device would not open
        {"alarmsound", "", 0, 0, {}},
        {"Beep", "", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " [" + c.watch + "]");
        Settings.Watch.Sound = c.watch;
        OpenAnswer = c.openAnswer;
        Sent.clear();
        EXPECT_EQ(c.result, PlayEventSound(c.event));
        EXPECT_EQ(c.sent, Sent);
        CloseSound();
    }
    DeleteFileA((folder + "click.wav").c_str());
    Sent.clear();
    EXPECT_EQ(0, PlayEventSound("Click"));
    EXPECT_TRUE(Sent.empty());
}

// The real device strings on a machine without a sound device (this one): a device that opens
// is played, the play fails at once without holding the call, and it is closed again; a device
// that does not open (MP3 here, whose player needs more than the machine has) answers 0 and
// leaves nothing open. WAV and MIDI open here; the length of the 0.1 s WAV reads "0:00".
TEST_F(SoundTest, RealDevicesWithoutASoundCardPlayNothing) {
    SetSoundCommandSender(nullptr);
    const struct {
        const char* file;
        int started;
    } cases[] = {{"mail.wav", 1}, {"TUNE.MID", 1}, {"song.Mp3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Settings.Watch.Sound = folder + c.file;
        const DWORD start = GetTickCount();
        const int started = PlayEventSound("WatchSound");
        EXPECT_LT(GetTickCount() - start, 15000u);  // the waiting play does not hang without a device
        EXPECT_EQ(c.started, started);
        EXPECT_EQ(started == 1, !SoundAlias.empty());
        if (started && std::string(c.file) == "mail.wav") EXPECT_EQ("0:00", SoundLengthText());
        StopSound();
        CloseSound();
        EXPECT_EQ("", SoundAlias);
        EXPECT_EQ("", SoundLengthText());
    }
    EXPECT_EQ(1, PlayEventSound("AlarmSound"));
    StopSound();
    CloseSound();
    EXPECT_EQ("", SoundAlias);
}
