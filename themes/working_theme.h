#pragma once
// The working theme file om-theme.tmp (the theme with the message being written) and the theme
// rollback file om-theme.rbk (the theme as it was when the theme editor opened).
#include <string>

void SaveWorkingTheme();
void SaveWorkingThemeAndSender();
void SaveThemeRollback();
void RestoreThemeRollback();

// The message font of CurrentTheme as the compose window shows it: Face + ", " + " <size>pt " +
// "Bold " or "Normal " + "Italic " when italic.
std::string MessageFontDescription();
// Puts the font description, the stationery, MIDI, WAV and Mail-Me file names and the title
// into the open compose window.
void RefreshComposeThemeFields();
