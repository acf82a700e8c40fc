#include "viewing/read_aloud.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "decode/read_aloud_text.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/window_helpers.h"
#include "toolkit/speech.h"

namespace {

// Records what each voice is given; the test may act while a piece is being spoken.
std::mutex g_mutex;
std::vector<std::string> g_heard;
std::function<void()> g_whileSpeaking;
HRESULT g_speakResult = S_OK;
int g_voicesMade = 0, g_voicesReleased = 0;

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out += static_cast<char>(*text);
    return out;
}

struct RecordingVoice : SpeechVoice {
    HRESULT Speak(const wchar_t* text) override {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_heard.push_back(Narrow(text));
        }
        if (g_whileSpeaking) g_whileSpeaking();
        return g_speakResult;
    }
    HRESULT WaitUntilDone() override { return S_OK; }
    void Release() override {
        ++g_voicesReleased;
        delete this;
    }
};

HRESULT MakeRecordingVoice(SpeechVoice** voice) {
    ++g_voicesMade;
    *voice = new RecordingVoice;
    return S_OK;
}

class ReadAloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        g_heard.clear();
        g_whileSpeaking = nullptr;
        g_speakResult = S_OK;
        g_voicesMade = g_voicesReleased = 0;
        Speech = SpeechFlags{};
        SetSpeechVoiceMaker(MakeRecordingVoice);
    }
    void TearDown() override { SetSpeechVoiceMaker(nullptr); }
    std::vector<std::string> Read(std::string text) {
        ReadMessageAloud(text);
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_heard;
    }
};

using Pieces = std::vector<std::string>;

TEST_F(ReadAloudTest, TheVoiceHearsTheRewrittenTextSentenceBySentence) {
    struct Case {
        const char* text;
        Pieces heard;
    } cases[] = {
        {"Hello world. How are you?", {"Hello world.", "How are you?"}},
        // no sentence end: one piece, as it stands, and no closing words
        {"Visit www.example.com/a.htm now", {"Visit www dot example dot com/a dot htm now"}},
        {"See http://site.org/x.html", {"See http://site dot org/x dot html"}},
        // only the dots after the "@" are read as "dot"; the one before ends a sentence
        {"Mail john.doe@mail.example.org today", {"Mail john.", " doe@mail dot example dot org today"}},
        {"Send it to a@b.com, then rest", {"Send it to a@b dot com,  then rest"}},
        // the short words only as whole words: FROM and TOMATO keep their letters
        {"FROM the OM team BTW NYC TOMATO", {"FROM the  oh em  team  by the way   new york city  TOMATO"}},
        {"IMHO it works TTYL", {"in my humble opinion it works  talk to you later!"}},
        {"IMHOS and BTWX stay", {"IMHOS and BTWX stay"}},
        {"See file.TXT and setup.exe or PIC.JPG", {"See file dot T X T and setup dot exe or PIC dot jpg"}},
        {"[OstraCafe] Hi there", {" in the happy ostra mail cafe  Hi there"}},
        {"[OM] and [OMCrew] +++", {" in the ostra mail testers group  and  in the ostra mail crew list  "}},
        {"Reply a.s.a.p. please", {"Reply  as soon as possible  please"}},
        // lone marks are not spoken
        {"Wow!!! Great", {"Wow!", "  Great"}},
        {"Wait... what", {"Wait.", "  what"}},
        // paragraphs end sentences, line breaks are blanks
        {"Line one\r\nline two\r\n\r\nNext para", {"Line one line two.", "Next para"}},
    };
    for (const Case& c : cases) {
        g_heard.clear();
        EXPECT_EQ(Read(c.text), c.heard) << c.text;
        EXPECT_EQ(Speech.SpeechBusy, 0) << c.text;
    }
    EXPECT_EQ(g_voicesMade, g_voicesReleased);
}

TEST_F(ReadAloudTest, TheRemotePictureNoteIsNotRead) {
    EXPECT_EQ(Read("*** OM Note: pictures load from the web.\r\n____\r\nThe body."), Pieces{"The body."});
}

TEST_F(ReadAloudTest, AStopRequestEndsTheReadingAfterTheSentenceBeingSpoken) {
    g_whileSpeaking = [] { Speech.SpeechStopRequest = 1; };
    EXPECT_EQ(Read("First one. Second one. Third one."), (Pieces{"First one.", ReadingStopsText}));
    EXPECT_EQ(Speech.SpeechBusy, 0);
}

TEST_F(ReadAloudTest, TheWindowsKeepAnsweringWhileASentenceIsSpoken) {
    // A window of the reading thread; the voice posts to it and waits for the answer.
    static std::atomic<int> answered{0};
    answered = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP) answered = 1;
        return DefWindowProcA(w, m, wp, lp);
    };
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ReadAloudProbe";
    RegisterClassA(&wc);
    HWND probe = CreateWindowA("ReadAloudProbe", "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(probe);
    bool seen = false;
    g_whileSpeaking = [&] {
        PostMessageA(probe, WM_APP, 0, 0);
        seen = testing_support::WaitUntil([] { return answered.load() == 1; }, 20000, 10);
    };
    Read("One sentence.");
    EXPECT_TRUE(seen);
    DestroyWindow(probe);
}

TEST_F(ReadAloudTest, AFailingVoiceEndsTheReadingWithOneMessage) {
    g_speakResult = E_FAIL;
    BoxAnswers boxes({"OK"});
    EXPECT_EQ(Read("One. Two. Three."), Pieces{"One."});
    testing_support::WaitUntil([&] { return boxes.Texts().size() == 1; });
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], SpeechFailureText(E_FAIL, true));
    EXPECT_EQ(Speech.SpeechBusy, 0);
}

TEST_F(ReadAloudTest, TheSystemVoiceFailureIsToldOnce) {
    // Wine's speech voice cannot speak: the real calls fail and the reading says why, once, after
    // the first piece.
    SetSpeechVoiceMaker(nullptr);
    BoxAnswers boxes({"OK", "OK"});
    std::string text = "One. Two. Three.";
    ReadMessageAloud(text);
    const auto texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u);
    // Wine makes the voice, and its Speak is not implemented.
    EXPECT_EQ(texts[0], "Reading aloud stopped: the speech voice failed (error 0x80004001).");
    EXPECT_EQ(Speech.SpeechBusy, 0);
}

}  // namespace
