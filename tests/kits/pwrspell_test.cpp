/*
 * Loads the built spelling DLL and drives it through its two exported procedures, first with
 * dictionary files and then with texts to check. A check that meets an unknown word waits on a
 * dialog, so the tests that expect one set up a WindowWatch beforehand, whose callback plays the
 * user while Check has not yet returned. What the callback sees goes into locals captured by
 * reference. The dictionary stays in the DLL between calls, so a test that needs one loads it
 * before checking.
 */
#include "pwrspell.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "support/temp_folder.h"
#include "support/window_watch.h"

namespace {

// The DLL is loaded and freed around each test, so a dictionary set by one test does not reach the
// next. The last test relies on this to start with none.
class PwrSpell : public ::testing::Test {
protected:
    void SetUp() override {
        kit = LoadLibraryA("pwrspell.dll");
        ASSERT_NE(nullptr, kit);
        setDictionary = reinterpret_cast<SetDictionaryProc>(GetProcAddress(kit, PWRSPELL_SETDICTIONARY));
        spellCheck = reinterpret_cast<SpellCheckProc>(GetProcAddress(kit, PWRSPELL_SPELLCHECK));
        ASSERT_NE(nullptr, setDictionary);
        ASSERT_NE(nullptr, spellCheck);
        // The build puts words.db3 beside the DLL, as the program keeps it beside itself.
        char path[MAX_PATH] = {};
        GetModuleFileNameA(kit, path, MAX_PATH);
        words = path;
        // The + 1 keeps the backslash, so "C:\out\pwrspell.dll" gives "C:\out\words.db3". Without
        // a backslash npos + 1 wraps to 0 and the bare file name is left.
        words = words.substr(0, words.rfind('\\') + 1) + "words.db3";
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when kit may still be null.
        if (kit) FreeLibrary(kit);
    }
    // The title passed here is the one the tests give to WindowWatch, so the two strings must stay
    // the same.
    std::string Check(const std::string& text) { return spellCheck(nullptr, text.c_str(), "Spelling Checker", 0, 0); }

    HMODULE kit = nullptr;
    SetDictionaryProc setDictionary = nullptr;
    SpellCheckProc spellCheck = nullptr;
    std::string words;
};

std::string Text(HWND dlg, int id) { return WindowWatch::TextOf(GetDlgItem(dlg, id)); }

// Waits (bounded) until the dialog shows the given unknown word.
bool WaitForWord(HWND dlg, const std::string& word) {
    // The difference of the unsigned tick counts stays right when the counter wraps to zero. A
    // dialog that has closed is not read, and the wait then runs out after ten seconds.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10))
        if (IsWindow(dlg) && Text(dlg, PWS_WORD) == word) return true;
    return false;
}

// Sends the dialog what a clicked button sends its parent. SendMessage returns after the dialog
// has handled it, so the next step meets the result of the click.
void Click(HWND dlg, int id) {
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

std::vector<std::string> Suggestions(HWND dlg) {
    HWND list = GetDlgItem(dlg, PWS_SUGGESTIONS);
    std::vector<std::string> items;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // LB_GETTEXT takes no buffer size, so a suggestion must fit in 255 characters and its
        // terminator.
        char item[256] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
        items.push_back(item);
    }
    return items;
}

bool Has(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

TEST_F(PwrSpell, LoadsTheBuiltDictionaryAndRefusesOtherFiles) {
    TempFolder t;
    EXPECT_EQ(0, setDictionary((t.Path() + "missing.db3").c_str()));
    EXPECT_EQ(0, setDictionary(t.Write("plain.txt", "hello\nworld\n").c_str()));
    EXPECT_EQ(0, setDictionary(t.Write("empty.db3", "PWRSPELL WORDS 1\n").c_str()));
    // Three is the count when Apple repeats apple, the blank line adds nothing and mango counts
    // without a line break after it.
    EXPECT_EQ(3, setDictionary(t.Write("small.db3", "PWRSPELL WORDS 1\r\nzebra\r\napple\r\nApple\r\n\r\nmango").c_str()));
    EXPECT_GT(setDictionary(words.c_str()), 100000);
    // A failed load keeps the dictionary that was loaded.
    EXPECT_EQ(0, setDictionary((t.Path() + "missing.db3").c_str()));
    EXPECT_EQ("Hello world", Check("Hello world"));
}

TEST_F(PwrSpell, KnownWordsNeedNoDialog) {
    ASSERT_GT(setDictionary(words.c_str()), 0);
    const std::string text =
        "The quick brown fox jumps over the lazy dog.\r\nDon't worry, it's a caf\xe9 at 10am, ASAP!\r\n"
        "<   >Hello<  > WORLD";
    bool shown = false;
    std::string result;
    {
        // No window is due here. If one does appear it is cancelled, so the test fails on shown
        // instead of waiting on the dialog.
        WindowWatch guard("Spelling Checker", [&](HWND dlg) {
            shown = true;
            Click(dlg, IDCANCEL);
        });
        result = Check(text);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(text, result);
}

TEST_F(PwrSpell, ChangeAndIgnoreWordByWord) {
    ASSERT_GT(setDictionary(words.c_str()), 0);
    std::vector<std::string> helo;
    std::string context;
    std::string result;
    {
        WindowWatch watch("Spelling Checker", [&](HWND dlg) {
            if (!WaitForWord(dlg, "Helo")) return;
            helo = Suggestions(dlg);
            // Read before the first change, so it must still be the text as it was passed in.
            context = Text(dlg, PWS_CONTEXT);
            SetDlgItemTextA(dlg, PWS_CHANGETO, "Hello");
            Click(dlg, PWS_CHANGE);
            if (!WaitForWord(dlg, "tset")) return;
            Click(dlg, PWS_IGNORE);
            if (!WaitForWord(dlg, "teh")) return;
            SetDlgItemTextA(dlg, PWS_CHANGETO, "the");
            Click(dlg, PWS_CHANGE);
        });
        result = Check("Helo world, this is a tset of teh checker.");
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ("Hello world, this is a tset of the checker.", result);
    EXPECT_TRUE(Has(helo, "Hello")) << "suggestions take the word's capital";
    EXPECT_TRUE(Has(helo, "Help"));
    EXPECT_FALSE(Has(helo, "hello"));
    EXPECT_EQ("Helo world, this is a tset of teh checker.", context);
}

// Five unknown words take two answers. Change All on teh also covers the second teh and Teh, which
// keeps its capital and becomes The, and Ignore All on zqxw covers Zqxw.
TEST_F(PwrSpell, ChangeAllAndIgnoreAllCoverLaterOccurrences) {
    ASSERT_GT(setDictionary(words.c_str()), 0);
    int steps = 0;
    std::string result;
    {
        WindowWatch watch("Spelling Checker", [&](HWND dlg) {
            if (!WaitForWord(dlg, "teh")) return;
            ++steps;
            SetDlgItemTextA(dlg, PWS_CHANGETO, "the");
            Click(dlg, PWS_CHANGEALL);
            if (!WaitForWord(dlg, "zqxw")) return;
            ++steps;
            Click(dlg, PWS_IGNOREALL);
        });
        result = Check("teh cat and teh dog and Teh bird, zqxw and Zqxw");
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ(2, steps);
    EXPECT_EQ("the cat and the dog and The bird, zqxw and Zqxw", result);
}

TEST_F(PwrSpell, CloseKeepsTheChangesMadeSoFar) {
    ASSERT_GT(setDictionary(words.c_str()), 0);
    std::string result;
    {
        WindowWatch watch("Spelling Checker", [&](HWND dlg) {
            if (!WaitForWord(dlg, "Helo")) return;
            // The first suggestion is offered as the replacement.
            SendMessageA(GetDlgItem(dlg, PWS_SUGGESTIONS), LB_SETCURSEL, 0, 0);
            char first[64] = {};
            SendMessageA(GetDlgItem(dlg, PWS_SUGGESTIONS), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
            // LB_SETCURSEL sends the dialog no selection notice, so the replacement box must
            // already hold the first suggestion by itself.
            if (Text(dlg, PWS_CHANGETO) != first) return;
            SetDlgItemTextA(dlg, PWS_CHANGETO, "Hello");
            Click(dlg, PWS_CHANGE);
            if (!WaitForWord(dlg, "wrld")) return;
            Click(dlg, IDCANCEL);
        });
        result = Check("Helo wrld");
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ("Hello wrld", result);
}

TEST_F(PwrSpell, WithoutADictionaryTheUserIsToldAndTheTextStays) {
    std::string message;
    std::string result;
    {
        WindowWatch watch("Spelling Checker", [&](HWND box) {
            message = Text(box, 0xFFFF);
            // Posted and not sent, so the callback does not wait while the box closes.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        result = Check("Helo wrld");
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ("The spelling dictionary is not loaded.", message);
    EXPECT_EQ("Helo wrld", result);
}
