#pragma once
// The smiley codes of a message's text become small animated pictures.
#include <string>
#include <vector>

// The smiley codes of the text become pictures.
void ApplySmileys(std::string& text);
