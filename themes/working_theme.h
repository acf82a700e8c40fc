#pragma once
// The working theme file om-theme.tmp (the theme with the message being written) and the theme
// rollback file om-theme.rbk (the theme as it was when the theme editor opened).
#include <string>
#include <string_view>

#include "themes/theme_record.h"

// The compose form's texts the working theme is saved from.
struct WorkingThemeForm {
    std::string subject, text, tagLine;  // tagLine: the tag line field
    std::string fromName, signature, fromAddress, toNick, server, hello, re, bye;
    bool logChecked = false;
};

// Writes CurrentTheme with the form's subject and text and `messageTagLine` (the tag line held
// for the message, its double quotes made apostrophes in place) to om-theme.tmp; a blank text
// leaves the file as it was.
void SaveWorkingTheme(const WorkingThemeForm& form, std::string& messageTagLine);
// On closing the compose window: LogReplies and the sender fields into the settings, then the
// working theme as above with the form's tag line (kept in `messageTagLine`); a text holding
// only blanks deletes om-theme.tmp instead.
void SaveWorkingThemeAndSender(const WorkingThemeForm& form, std::string& messageTagLine);
// CurrentTheme to om-theme.rbk, and back from it for the theme editor's Cancel (which also
// runs the follower, reloads the scroll-bar colours and closes the editor). A missing or damaged
// file leaves CurrentTheme as it was.
void SaveThemeRollback();
void RestoreThemeRollback();
// What RestoreThemeRollback runs once the theme is back: the open compose window shows it again
// (start-up installs the compose window's refresh); null for nothing.
void SetThemeRestoredFollower(void (*follower)());

// The message font of CurrentTheme as the compose window shows it: Face + ", " + " <size>pt " +
// "Bold " or "Normal " + "Italic " when italic.
std::string MessageFontDescription();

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
