#pragma once
// Moving backgrounds and the pictures of "FIT_" tables.
#include <string>
#include <vector>

// Table background pictures named in the text and in the full-screen block; hidden copies of
// them for the end of the text; the page script that moves the background or the tables.
std::vector<std::string> TableBackgroundPictures(const std::string& text, const std::string& fullScreenBlock);
std::string HiddenTablePictures(const std::vector<std::string>& pictures);
std::string PageMovementScript(int moveVertical, int moveHorizontal, const std::vector<std::string>& pictures);
