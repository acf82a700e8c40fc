#pragma once
// The text work of the compose editor's voice, spelling, read-aloud and case commands, apart
// from any window.
#include <string>
#include <string_view>

// The voice message's file name from the local time: year, day, month (day first), then hours,
// minutes and seconds: "2026-15-12_143005.wav".
std::string VoiceFileName(int year, int month, int day, int hour, int minute, int second);

// A whole page ("<html", "<body" or "<head" in any case), which the spelling check refuses.
bool IsWholePage(std::string_view text);
// Blanks in place of everything between each "<" and the next ">", so that the checker does not
// read tag names and attributes; the length stays the same.
std::string MaskTags(std::string text);
// The checked text with the insides of its tags taken back from the copy kept before masking:
// the k-th "<...>" of each, for as long as both have one.
std::string RestoreTags(const std::string& kept, const std::string& checked);

// The text read aloud: without the first "[quote]" ... "[unquote]" block (found in any case)
// and without the first "[[...]]" placeholder.
std::string TextToReadAloud(std::string text);

// "A" to "Z" made lower case and "a" to "z" upper case; other characters stay.
std::string SwapLetterCase(std::string text);
