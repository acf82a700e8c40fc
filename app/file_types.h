#pragma once
#include <string>

// The result of RegisterFileType for a description without exactly four fields.
constexpr long FileTypeBadDescription = 999999;

// Registers one file type under HKEY_CLASSES_ROOT from "extension,ProgID,command,description":
// the extension key names the ProgID, the ProgID key holds the description, and its
// shell\open\command runs the quoted, lower-cased command with " %1". Returns the registry's
// result of the last step (0 = success), or FileTypeBadDescription.
long RegisterFileType(const std::string& description);
// The worker behind RegisterFileType; mode 1 writes the open command.
long WriteFileTypeKeys(const std::string& description, int mode);
// True when IncrediMail's InstallationPath is in the registry and its bin\IncMail.exe exists.
bool IncrediMailInstalled();
