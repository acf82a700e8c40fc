#pragma once
#include <cstdint>
#include <string>

// Tells whether a text was edited: s1 is the running byte sum and s2 the running sum of s1,
// the result s2 * 65536 + s1, all modulo 2^32. The empty text gives 0.
uint32_t TextChecksum(const std::string& text);
