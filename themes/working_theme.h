#pragma once
// The working theme file om-theme.tmp (the theme with the message being written) and the theme
// rollback file om-theme.rbk (the theme as it was when the theme editor opened).
#include <string>
#include <string_view>

#include "themes/theme_record.h"

// Writes CurrentTheme with the compose subject, text and MessageTagLine to om-theme.tmp; a
// blank editor leaves the file as it was.
void SaveWorkingTheme();
// On closing the compose window: LogReplies and the sender fields into the settings, then the
// working theme as above; an editor holding only blanks deletes om-theme.tmp instead.
void SaveWorkingThemeAndSender();
// CurrentTheme to om-theme.rbk, and back from it for the theme editor's Cancel (which also
// refreshes the compose window, reloads the scroll-bar colours and closes the editor). A missing
// or damaged file leaves CurrentTheme as it was.
void SaveThemeRollback();
void RestoreThemeRollback();

// The message font of CurrentTheme as the compose window shows it: Face + ", " + " <size>pt " +
// "Bold " or "Normal " + "Italic " when italic.
std::string MessageFontDescription();
// Puts the font description, the stationery, MIDI, WAV and Mail-Me file names and the title
// into the open compose window.
void RefreshComposeThemeFields();

// The line of om-theme.tmp without its CR LF: the 43 fields of `theme` (an empty category as
// "General", double quotes of the home page as the character 255), then the subject (double
// quotes as the character 255), the text (each line break as two characters 254, double quotes
// as 255) and the tag line (double quotes as apostrophes).
std::string WorkingThemeLine(ThemeRecord theme, std::string_view subject, std::string_view text,
                             std::string_view tagLine);
// The text of a compose editor as om-theme.tmp holds it: every CR LF (and any lone CR or LF) as
// two characters 254, every double quote as the character 255.
std::string WorkingThemeText(std::string_view text);
// The line of om-theme.rbk without its CR LF (the home page's double quotes as the character
// 255), and the record read back from the file's bytes with its double quotes restored; false
// for a missing or damaged first line.
std::string ThemeRollbackLine(ThemeRecord theme);
bool ReadThemeRollback(std::string_view bytes, ThemeRecord& theme);
