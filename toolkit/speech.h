#pragma once
// Reading a text aloud, shared by every window that offers it. The reader itself lives higher
// up and is installed at start-up; without it nothing is read.
#include <string>

struct SpeechFlags {
    int SpeechBusy = 0;         // 1 while a text is being read
    int SpeechStopRequest = 0;  // 1 stops the reading after the current sentence
};
extern SpeechFlags Speech;

using ReadAloudHandler = void (*)(std::string& text);
void SetReadAloudHandler(ReadAloudHandler handler);
// Reads the text through the installed reader (which may change it in place).
void ReadAloud(std::string& text);
