#pragma once
// The file-name and folder parts of a path, as the file choosers take them apart.
#include <string>

// The part after the last "\" (the whole path without one); "" for a blank path or one without
// a ".", which is taken for a folder.
std::string FileNameFromPath(const std::string& path);
// The folder of a path: dataFolder for a blank path; the part before the last "\" for an
// existing file or a path whose last "\" comes before its last "."; else the path without its
// trailing backslashes.
std::string FolderPartOf(const std::string& path, bool isExistingFile, const std::string& dataFolder);

// A filter written with "|" ("Text files (*.TXT)|*.txt|All Files (*.*)|*.*") in the system's form:
// every "|" a zero character, one more zero at the end.
std::string DialogFilterText(const std::string& filter);
// What a file dialog's buffer chose: up to the first zero character, or for several files (the
// folder and the names separated by zero characters) up to the first double zero; never what an
// earlier, longer text left behind it.
std::string ChosenFileText(const std::string& buffer, bool severalFiles);
