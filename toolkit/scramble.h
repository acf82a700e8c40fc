#pragma once
#include <string>

// The account file's old password scrambling: a reversible, position-dependent substitution over
// the characters 32 to 254 that keeps the length; other characters pass unchanged. It hides a
// password from a casual glance only; it is no protection. New account files store no password
// here: UnscrambleText is kept to read the files that earlier versions wrote.
std::string& ScrambleText(std::string& text);
// Reverses ScrambleText up to the first zero character; what follows it is left as it is.
std::string& UnscrambleText(std::string& text);
