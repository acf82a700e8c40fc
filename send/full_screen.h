#pragma once
// The full-screen pop-up of a message: the sender's prepared block, its button, division and
// script.
#include <string>
#include <vector>

// Takes the "[startfsbody]" ... "[endfsbody]" block out of the text; true when there was one.
bool TakeFullScreenBlock(std::string& text, std::string& block);
// Pop-up style and script of the full-screen view for the head; its open button and division
// start, its end and hidden division, and its script for the body.
std::vector<std::string> FullScreenHeadLines();
std::string FullScreenOpening();
std::string FullScreenClosing(const std::string& block);
std::string FullScreenScript();
