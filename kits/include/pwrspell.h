#pragma once
// The spelling checker kit (pwrspell.dll). The program loads the DLL by name and takes the two
// entry points with GetProcAddress, so that a missing DLL is reported instead of stopping the
// program before it can say what is missing.
//
// The dictionary (words.db3) is UTF-8 text: the line "PWRSPELL WORDS 1", then one word a line.
// Words are compared without regard to letter case in the program's ANSI code page.
#include <windows.h>

#define PWRSPELL_SETDICTIONARY "SETDICTIONARY"
#define PWRSPELL_SPELLCHECK "SPELLCHECK"

// Loads the dictionary file, replacing any loaded before; returns the number of words, 0 when
// the file is missing or is not a dictionary (nothing is loaded then).
typedef int(__stdcall* SetDictionaryProc)(const char* path);
// Checks the text: for each word not in the dictionary a modal dialog titled `title` over the
// owner offers Ignore, Ignore All, Change and Change All with suggestions, and Close. Returns
// the text with the user's changes (the same text when nothing was changed or no word is
// unknown, in which case no dialog appears). The text belongs to the DLL and stays valid until
// the next call. options and reserved: 0.
typedef const char*(__stdcall* SpellCheckProc)(HWND owner, const char* text, const char* title, int options,
                                               int reserved);

// Control ids of the spelling dialog.
enum : int {
    PWS_CONTEXT = 101,      // read-only: the text around the unknown word, the word selected
    PWS_CHANGETO = 102,     // the replacement
    PWS_SUGGESTIONS = 103,  // list of suggestions; choosing one puts it into PWS_CHANGETO
    PWS_WORD = 104,         // the unknown word
    PWS_IGNORE = 201,
    PWS_IGNOREALL = 202,
    PWS_CHANGE = 203,       // the default button
    PWS_CHANGEALL = 204,
    // Close is IDCANCEL (also Esc): the changes made so far are kept.
};

#ifdef PWRSPELL_BUILD
extern "C" __declspec(dllexport) int __stdcall SETDICTIONARY(const char* path);
extern "C" __declspec(dllexport) const char* __stdcall SPELLCHECK(HWND owner, const char* text, const char* title,
                                                                   int options, int reserved);
#endif
