#pragma once
#include <string>

// The whole life of the process: start-up checks, libraries, data folders, settings,
// the main window's loop, then shut-down.
void ProgramMain();

// The marker a starting copy of the program keeps in the program folder until its main window
// runs; a second copy waits for it (at most 11 seconds).
std::string StartMarkerPath();
// Deletes the start marker when it exists; the main window calls it just before its loop.
void DeleteStartMarker();

// 1 when every theme named in the theme file (a line starting with a double quote holds the
// name up to the next one) has its thumbnail picture in the folder, else 0.
int AllThemePicturesPresent(const std::string& themeFilePath, const std::string& themePicsFolder);

// The texts start-up writes when their files are missing.
extern const char* const ExampleGroupFileText;
extern const char* const NotesFileText;
