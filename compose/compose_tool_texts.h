#pragma once
// Texts of the compose window's preview, theme and attach commands: the body a preview shows, the
// theme-script line, and the attachments field with the files chosen added. Pure functions.
#include <string>
#include <string_view>

// The editor's text as the preview builds it: "YOUR TEXT HERE" for a blank text.
std::string PreviewBodyText(const std::string& text);
// Every "<BR />", "<BR>" and "<br>" as "<br />".
std::string UnifiedLineBreakTags(std::string_view body);

// The text without its theme-script lines: a line break, "[[" + anything + "]]" on one line and
// the line break after it. Two lines the removed one stood between stay apart by one line break;
// at the end of the text nothing is left of it. False when nothing was removed.
bool RemoveThemeScriptLines(std::string& text);
// The text ending in CR LF, then "[[" + path + "]]" + CR LF.
std::string WithThemeScriptLine(std::string text, const std::string& scriptPath);

// The attachments field tidied: blanks around ";" dropped, blanks and ";" off both ends.
std::string CleanAttachmentField(const std::string& field);
// The open dialog's answer with its zero characters as CR LF: one path, or the folder and one
// name per line.
std::string ChosenFilesLines(std::string_view answer);
// What the user is asked to confirm.
std::string ChosenFilesQuestion(const std::string& lines);
// The field with the chosen files appended, ";"-separated, and the folder the next Attach starts
// in (for one file, the file itself).
struct AttachedFiles {
    std::string field, lastAttached;
};
AttachedFiles AddChosenFiles(const std::string& field, const std::string& lines);
