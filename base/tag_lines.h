#pragma once
// A random line of the tag-line file, for the compose window and the themes.
#include <string>

// The tag-line file in use; the settings keep it as YourTagFile.
extern std::string CurrentTagFile;

// One line of CurrentTagFile chosen evenly among all its lines (the first and an unfinished last
// one included), with double quotes turned into apostrophes; YourTagFile becomes CurrentTagFile.
// "" for an empty file; when the file does not exist CurrentTagFile is emptied and "" returned.
std::string PickRandomTagLine();
