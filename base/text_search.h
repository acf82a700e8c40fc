#pragma once
#include <string>

// Turns the first character and every character after a run of blanks to upper case (ANSI code
// page); nothing is turned to lower case. Changes the text in place and returns it.
std::string& CapitalizeWords(std::string& text);

// The 1-based position of needle in haystack, letter case ignored (ANSI code page); 0 when either
// is empty or there is no match. start >= 1 searches forwards from that position (0 counts as 1);
// start = -n searches backwards for the last match that ends at or before the n-th character from
// the end (-1: the last match in the whole text).
int FindTextNoCase(int start, const std::string& haystack, const std::string& needle);
