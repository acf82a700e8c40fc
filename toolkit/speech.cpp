/*
 * Passes text to one replaceable handler; without one, ReadAloud does nothing.
 */
#include "toolkit/speech.h"

SpeechFlags Speech;

namespace {
ReadAloudHandler g_reader = nullptr;
}

void SetReadAloudHandler(ReadAloudHandler handler) { g_reader = handler; }

void ReadAloud(std::string& text) {
    if (g_reader) g_reader(text);
}
