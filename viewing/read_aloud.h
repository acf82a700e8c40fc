#pragma once
// Reading a text aloud through the system's speech voice, sentence by sentence, for every window
// that offers it (installed at start-up with SetReadAloudHandler). The window that started the
// reading keeps answering while a sentence is spoken; a stop request is taken between sentences.
#include <windows.h>
#include <string>

// The voice one piece is spoken with: made for the piece, used and released.
struct SpeechVoice {
    virtual HRESULT Speak(const wchar_t* text) = 0;  // synchronous: returns when it was spoken
    virtual HRESULT WaitUntilDone() = 0;
    virtual void Release() = 0;
    virtual ~SpeechVoice() = default;
};
// Makes a voice, or says why none could be made. Called on the thread that speaks the piece,
// with COM initialised there.
using SpeechVoiceMaker = HRESULT (*)(SpeechVoice** voice);
// Tests put a voice of their own in; null puts the system's SAPI voice back.
void SetSpeechVoiceMaker(SpeechVoiceMaker maker);

// Prepares the text (in place) and reads it; SpeechBusy is 1 throughout. A voice that cannot be
// made or a piece that fails ends the reading with one message over the active window.
void ReadMessageAloud(std::string& text);

// Converts the text (in place) to UTF-16 and speaks it; the result of SpeakWithVoice, or
// E_OUTOFMEMORY when the speech buffer could not be had.
HRESULT SpeakText(std::string& text);
// Speaks one zero-ended UTF-16 buffer from task memory and frees it; the last COM result.
HRESULT SpeakWithVoice(wchar_t* buffer);

// The message that ends a reading: a voice that could not be made, or a piece that failed.
std::string SpeechFailureText(HRESULT result, bool voiceMade);
