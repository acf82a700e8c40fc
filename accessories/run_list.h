#pragma once
// The RUN list file: one program, file or web address a line, each line ended by CR LF. Commands
// are kept as the user typed them and compared and sorted without regard to letter case.
#include <string>
#include <vector>

// The entries a missing or empty list starts with.
const std::vector<std::string>& DefaultRunEntries();

// The file's lines in their order; a last line without its CR LF counts, and a blank line is kept
// as an empty entry (its row shows empty).
std::vector<std::string> ReadRunListText(const std::string& text);
// The file text of the entries, each followed by CR LF.
std::string RunListText(const std::vector<std::string>& entries);

// The list RUN! leaves when `command` is run: false when a listed entry equals it but for letter
// case (the file stays as it is); else true, with `updated` holding the non-blank entries and the
// command, sorted without regard to case.
bool AddRunCommand(const std::vector<std::string>& entries, const std::string& command,
                   std::vector<std::string>& updated);

// True when the command would start this program itself ("\oml.exe" in any case).
bool IsOwnProgram(const std::string& command);

// The entries whose mark is not set, in their order; blank entries stay.
std::vector<std::string> WithoutMarked(const std::vector<std::string>& entries, const std::vector<bool>& marked);

// What Cancel says while rows are check-marked: " 1 record is checkmarked for removal..." and
// " 2 records are ...".
std::string MarkedForRemovalText(int count);
