/*
 * Speaks a text piece by piece through a COM voice while the calling thread keeps its windows
 * alive. ReadMessageAloud takes pieces from NextSentence and gives each to SpeakText, which
 * converts it to UTF-16 and starts a thread that makes a voice, speaks and frees the buffer.
 * Meanwhile the caller handles messages until an event reports the end, then joins the thread.
 * Since windows stay live, a stop request can be set during a piece; the loop looks at it once the
 * piece is over.
 */
#include "viewing/read_aloud.h"

#include <objbase.h>
#include <sapi.h>

#include <cstdio>
#include <thread>

#include "base/paths.h"
#include "decode/read_aloud_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/speech.h"

namespace {

// The SAPI 5 voice, through the three operations of ISpVoice that a reading uses.
const CLSID kSpVoiceClass = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
const IID kSpVoiceInterface = {0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};
class SapiVoice : public SpeechVoice {
public:
    explicit SapiVoice(ISpVoice* voice) : voice_(voice) {}
    HRESULT Speak(const wchar_t* text) override {
        ULONG stream = 0;
        return voice_->Speak(text, 0, &stream);  // flags 0: returns when spoken
    }
    HRESULT WaitUntilDone() override { return voice_->WaitUntilDone(0xFFFFFFFF); }
    // Gives up the COM reference and deletes the wrapper, so the pointer must not be used
    // afterwards.
    void Release() override {
        voice_->Release();
        delete this;
    }

private:
    ISpVoice* voice_;
};

// On failure the caller's pointer is left untouched; SpeakWithVoice sets it to null beforehand and
// tests it.
HRESULT MakeSapiVoice(SpeechVoice** voice) {
    ISpVoice* made = nullptr;
    const HRESULT hr = CoCreateInstance(kSpVoiceClass, nullptr, CLSCTX_INPROC_SERVER, kSpVoiceInterface,
                                        reinterpret_cast<void**>(&made));
    if (FAILED(hr)) return hr;
    if (!made) return E_POINTER;
    *voice = new SapiVoice(made);
    return S_OK;
}

SpeechVoiceMaker g_maker = nullptr;
// Why the last piece failed: true when the voice was made and its Speak failed.
bool g_lastVoiceMade = false;

// Handles the window messages that arrive until the event is set: the reading's window (and
// every other) keeps painting and taking keys while a piece is spoken.
void PumpUntil(HANDLE done) {
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT);
        // After a failed wait the join in SpeakText still waits for the piece, only without
        // handling messages.
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) return;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // The speaking thread uses locals of SpeakText by reference, so even a quit waits
                // for it. The quit is then posted again for the outer message loop.
                WaitForSingleObject(done, INFINITE);
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            if (TranslateDialogKeys(&m)) continue;
            HWND top = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
            if (top && IsDialogMessageA(top, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (WaitForSingleObject(done, 0) == WAIT_OBJECT_0) return;
    }
}

}  // namespace

void SetSpeechVoiceMaker(SpeechVoiceMaker maker) { g_maker = maker; }

std::string SpeechFailureText(HRESULT result, bool voiceMade) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    if (!voiceMade)
        return std::string("The message can not be read aloud: no speech voice is available (error ") + code + ").";
    return std::string("Reading aloud stopped: the speech voice failed (error ") + code + ").";
}

// Owns the buffer from the call on and frees it on every path, so callers must not touch it again.
HRESULT SpeakWithVoice(wchar_t* buffer) {
    if (!buffer) return E_POINTER;
    SpeechVoice* voice = nullptr;
    HRESULT hr = (g_maker ? g_maker : MakeSapiVoice)(&voice);
    g_lastVoiceMade = SUCCEEDED(hr) && voice;
    if (!g_lastVoiceMade) {
        CoTaskMemFree(buffer);
        // A maker that reports success but hands back no voice counts as a failure, with
        // E_POINTER.
        return FAILED(hr) ? hr : E_POINTER;
    }
    hr = voice->Speak(buffer);
    if (hr == S_OK) hr = voice->WaitUntilDone();
    CoTaskMemFree(buffer);
    voice->Release();
    return hr;
}

HRESULT SpeakText(std::string& text) {
    const int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    auto* buffer = static_cast<wchar_t*>(CoTaskMemAlloc((static_cast<size_t>(chars) + 1) * sizeof(wchar_t)));
    // Cleared early, so that a failure before any voice is made is not reported with the state of
    // the previous piece.
    g_lastVoiceMade = false;
    if (!buffer) return E_OUTOFMEMORY;
    // Skipped for an empty text, which leaves a buffer holding just the closing zero.
    if (chars) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer, chars);
    buffer[chars] = L'\0';
    // The string now holds raw UTF-16 bytes without the closing zero: "Hi" becomes 4 bytes. This
    // must come before the thread starts, as speaking frees the buffer.
    text.assign(reinterpret_cast<const char*>(buffer), static_cast<size_t>(chars) * sizeof(wchar_t));

    // The piece is spoken on a thread of its own, so this thread goes on handling its windows.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!done) {
        CoTaskMemFree(buffer);
        return HRESULT_FROM_WIN32(GetLastError());
    }
    HRESULT result = S_OK;
    std::thread speaker([&] {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        result = SpeakWithVoice(buffer);
        // COM is closed only if it was opened here; S_FALSE counts as opened and needs the
        // matching call.
        if (SUCCEEDED(com)) CoUninitialize();
        SetEvent(done);
    });
    PumpUntil(done);
    speaker.join();
    CloseHandle(done);
    return result;
}

void ReadMessageAloud(std::string& text) {
    Speech.SpeechBusy = 1;
    Speech.SpeechStopRequest = 0;
    text = PrepareTextForReading(std::move(text));

    // Takes the piece by value because SpeakText overwrites its argument.
    auto speak = [](std::string piece) {
        const HRESULT hr = SpeakText(piece);
        if (SUCCEEDED(hr)) return true;
        ShowMessage(SpeechFailureText(hr, g_lastVoiceMade), MB_ICONEXCLAMATION, ProgramTitle, GetActiveWindow());
        return false;
    };
    size_t begin = 0;
    for (;;) {
        SentenceStep step = NextSentence(text, begin);
        if (step.speak && !speak(step.piece)) break;
        // Tested before the stop request, so a stop during the last piece ends the reading without
        // the closing words.
        if (step.rest) break;
        if (Speech.SpeechStopRequest) {
            speak(ReadingStopsText);
            break;
        }
    }
    Speech.SpeechBusy = 0;
}
