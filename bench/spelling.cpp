// The spelling kit: loading words.db3 and checking a long text whose words are all known.
#include <windows.h>
#include <cstdio>
#include <string>
#include "pwrspell.h"

// Turns two counter readings into milliseconds: 25,000 ticks at 10,000,000 a second give 2.5. The
// multiplication is done in double, so large counts do not overflow.
static double Ms(const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

int main() {
    HMODULE kit = LoadLibraryA("pwrspell.dll");
    if (!kit) {
        std::printf("pwrspell.dll not found\n");
        return 1;
    }
    auto setDictionary = reinterpret_cast<SetDictionaryProc>(GetProcAddress(kit, PWRSPELL_SETDICTIONARY));
    auto spellCheck = reinterpret_cast<SpellCheckProc>(GetProcAddress(kit, PWRSPELL_SPELLCHECK));
    char path[MAX_PATH] = {};
    // The path the kit was really loaded from, so words.db3 is looked for beside the DLL wherever
    // the loader found it.
    GetModuleFileNameA(kit, path, MAX_PATH);
    std::string words = path;
    // The +1 keeps the backslash; a path without one gives npos + 1 = 0, which leaves just the
    // file name.
    words = words.substr(0, words.rfind('\\') + 1) + "words.db3";

    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    int count = setDictionary(words.c_str());
    QueryPerformanceCounter(&b);
    std::printf("SETDICTIONARY: %d words in %.1f ms\n", count, Ms(a, b));

    std::string text;
    while (text.size() < 200000) text += "The quick brown fox jumps over the lazy dog while we write letters. ";
    QueryPerformanceCounter(&a);
    const char* result = spellCheck(nullptr, text.c_str(), "Spelling Checker", 0, 0);
    QueryPerformanceCounter(&b);
    std::printf("SPELLCHECK: %zu bytes of known words in %.1f ms (%s)\n", text.size(), Ms(a, b),
                text == result ? "unchanged" : "CHANGED");
    // The result came from the kit, so it is compared and printed before the kit is unloaded.
    FreeLibrary(kit);
    return 0;
}
